/*
 * Folds a frame's input records into one summary per port: buttons accumulate, so a press in an
 * early blank is not lost, while kind, sticks and flag follow the newest record.
 */
#include "arena/menus/SkirrowPads.h"

namespace corvath {

SkirrowPadSummary summarisePads(std::span<const SkirrowInput> records)
{
    SkirrowPadSummary summary;
    // The default summary goes back here, before `back()` is reached, which an empty span does not
    // allow.
    if (records.empty())
        return summary;
    for (size_t side = 0; side < summary.ports.size(); ++side) {
        SkirrowPadPort& port = summary.ports[side];
        for (const SkirrowInput& record : records) {
            const SkirrowPortEntry& entry = record.ports[side];
            port.held |= entry.held;
            port.pressed |= entry.pressed;
            port.repeat |= entry.word;
            port.stickWord |= entry.stickDirections;
        }
        const SkirrowPortEntry& last = records.back().ports[side];
        port.kind = last.kind == SkirrowPortKind::Empty ? 1 : static_cast<u8>(last.kind);
        port.stickX = last.stick[0];
        port.stickY = last.stick[1];
        port.flag = last.spare;
    }
    return summary;
}

} // namespace corvath
