#include "arena/menus/SkirrowPads.h"

#include "kernel/pad/PadSample.h"

namespace corvath {
namespace {

constexpr u8 kDigitalKind = 1;
constexpr u8 kAnalogueKind = 4;

SkirrowPadPort summarisePort(std::span<const PadReading> readings)
{
    SkirrowPadPort port;
    if (readings.empty())
        return port;
    for (const PadReading& reading : readings) {
        port.held |= reading.held.bits();
        port.pressed |= reading.pressed.bits();
        port.repeat |= reading.repeat.bits();
        port.stickWord |= reading.stick.bits();
    }
    const PadReading& last = readings.back();
    port.kind = last.analogue ? kAnalogueKind : kDigitalKind;
    port.stickX = last.stickX;
    port.stickY = last.stickY;
    return port;
}

} // namespace

SkirrowPadSummary summarisePads(std::span<const PadReading> port1, std::span<const PadReading> port2)
{
    return {{summarisePort(port1), summarisePort(port2)}};
}

} // namespace corvath
