/*
 * Moves the screen wave, sets up texture scrollers and adds up texture shifts for actors' models.
 * The wave's six values approach their targets in 16.16 steps, and the last two of them serve as
 * speeds that feed the 16-bit phase accumulators on every active tick.
 */
#include "field/state/ScreenEffects.h"

#include "base/Arithmetic.h"

#include <algorithm>

namespace corvath {
namespace {

/// Where the two phase speeds are among the wave's values.
constexpr size_t kFirstPhaseSpeed = 4;

} // namespace

void SixValueTween::start(const std::array<s32, 6>& targets, s32 frameCount)
{
    const s32 count = frameCount == 0 ? 1 : frameCount;
    frames = wrap16(count);
    // The steps lead from the current values, so a new start takes over midway without a jump.
    // Going from 0 to 2 in 4 frames takes 0x8000, half a unit, a tick.
    for (size_t i = 0; i < steps.size(); ++i)
        steps[i] = divide((targets[i] << 16) - values[i], count);
}

void SixValueTween::step()
{
    stepped = active;
    if (!active)
        return;
    if (frames > 0) {
        for (size_t i = 0; i < values.size(); ++i)
            values[i] += steps[i];
        --frames;
    } else if (returnToZero) {
        active = false;
        values = {};
    }
    // This comes after the values change and goes on once they have arrived, so the phases keep
    // moving at the final speed.
    for (size_t i = 0; i < accumulators.size(); ++i)
        accumulators[i] = wrap16(accumulators[i] + (values[kFirstPhaseSpeed + i] >> 16));
}

VramScroller makeVramScroller(s16 x, s16 y, s16 width, s16 height, s16 bands, s16 destinationX, s16 destinationY,
                              s8 step)
{
    const size_t count = std::max<s16>(bands, 0);
    return {.sourceX = x,
            .sourceY = y,
            .width = width,
            .height = height,
            .bandHeight = wrap16(bands > 0 ? height / bands : 0),
            .destinationX = destinationX,
            .destinationY = destinationY,
            .steps = std::vector<s8>(count, step),
            .positions = std::vector<s16>(count)};
}

void ModelUvScroll::add(s16 actor, u16 value)
{
    auto entry = std::ranges::find(entries, actor, &Entry::actor);
    if (entry == entries.end())
        entry = entries.insert(entry, {actor, 0, 0});
    // The two bytes wrap separately: a u of 250 plus 10 gives 4 and carries nothing into v.
    entry->u = static_cast<u8>(entry->u + value);
    entry->v = static_cast<u8>(entry->v + (value >> 8));
}

u16 ModelUvScroll::offsetOf(s16 actor) const
{
    const auto entry = std::ranges::find(entries, actor, &Entry::actor);
    return entry == entries.end() ? 0 : static_cast<u16>(entry->u | entry->v << 8);
}

} // namespace corvath
