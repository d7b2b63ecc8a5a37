// The target markers and the acting slot's pulse, as tasks of the battle's sprite engine.
#include "battleview/show/TargetMarkers.h"

#include "battleview/slots/BattleSlots.h"
#include "graphics/sprite/SpriteEngine.h"
#include "kernel/geometry/Trigonometry.h"

#include <algorithm>

namespace corvath {

namespace {

/// 128 to 255 as the sine goes round.
u8 pulseLevel(s32 sine)
{
    // A sine of -4096 gives 128, 0 gives 192, and 4096 gives 128 + 128, which the cap at 127 holds
    // to 255. Without the cap the byte would wrap to 0 at the peak.
    return static_cast<u8>(128 + std::min((sine + 4096) >> 6, 127));
}

/// The raw-texture bit keeps the texture's own colours; cleared, the object's colour tints it.
void keepOwnColour(SpriteObject& object, bool keep)
{
    object.command = keep ? object.command | gpu::kRawTexture : object.command & ~gpu::kRawTexture;
    SpriteEngine::applyObjectColour(object);
}

} // namespace

TargetMarkers::TargetMarkers()
{
    // The markers point back to this very object, so a copy of it would still point to the first
    // one.
    for (SlotMarker& marker : markers)
        marker.markers = this;
}

s32 TargetMarkers::heightOf(const SpriteObject& object) const
{
    // Without slots the height is 0, and the marker then sits 32 above the object's own position.
    return slots ? const_cast<BattleSlots*>(slots)->extrasOf(object).size : 0;
}

void TargetMarkers::reset()
{
    for (SlotMarker& marker : markers) {
        // Asking the engine first lets this run without an engine, or after it has already dropped
        // the task.
        if (marker.active && engine && engine->hasTask(marker))
            engine->removeTask(marker);
        marker.active = false;
    }
    if (pulse.active && engine && engine->hasTask(pulse))
        engine->removeTask(pulse);
    pulse = {};
    selection = 0;
}

void TargetMarkers::select(u16 mask, u8 actingSlot, const std::array<SpriteObject*, 11>& slotObjects)
{
    selection = mask & 0x7FF;
    if (mask != 0)
        markActing(actingSlot, slotObjects);
    else
        stopPulse();
    // Only slots whose state changes are touched, so a marker that stays named keeps its counter
    // and spin. Going from mask 1 to mask 5 starts marker 2 and leaves marker 0 running.
    for (size_t i = 0; i < markers.size(); ++i) {
        SpriteObject* object = slotObjects[i];
        SlotMarker& marker = markers[i];
        if (!object)
            continue;
        const bool named = (mask >> i) & 1;
        if (named && !marker.active)
            startMarker(marker, *object);
        else if (!named && marker.active)
            stopMarker(marker);
    }
}

void TargetMarkers::markActing(u8 slot, const std::array<SpriteObject*, 11>& slotObjects)
{
    // Selecting the same slot again leaves the cycle running instead of setting it back to its
    // start.
    if (pulse.active && pulse.slot == slot)
        return;
    stopPulse();
    if (slot > 10 || !slotObjects[slot])
        return;
    pulse.active = true;
    pulse.slot = slot;
    pulse.object = slotObjects[slot];
    pulse.counter = 0;
    engine->addTask(pulse, pulse.object);
    // The pulse runs until it is stopped, so it must not count among the tasks a show routine
    // waits for. startMarker() does the same.
    engine->unmarkTasks(pulse);
    keepOwnColour(*pulse.object, false);
}

void TargetMarkers::stopPulse()
{
    if (!pulse.active)
        return;
    pulse.active = false;
    if (pulse.object)
        keepOwnColour(*pulse.object, true);
    if (engine->hasTask(pulse))
        engine->removeTask(pulse);
}

void TargetMarkers::startMarker(SlotMarker& marker, SpriteObject& object)
{
    marker.active = true;
    marker.serial = ++serialCounter;
    marker.object = &object;
    marker.height = heightOf(object);
    marker.frameCounter = 0;
    marker.spin = 0;
    engine->addTask(marker, &object);
    engine->unmarkTasks(marker);
    keepOwnColour(object, false);
    marker.x = object.x >> 16, marker.y = (object.y >> 16) - marker.height - 32, marker.z = object.z >> 16;
    // The first run is made at once so that the sprite is tinted without waiting for the engine.
    // It needs the height set above, and it leaves the counter at 1, for a level of 198.
    marker.run();
}

void TargetMarkers::stopMarker(SlotMarker& marker)
{
    engine->removeTask(marker);
    marker.active = false;
    keepOwnColour(*marker.object, true);
}

const SlotMarker* TargetMarkers::findMarker(const SpriteTaskCallback* task) const
{
    const auto found = std::ranges::find_if(markers, [&](const SlotMarker& marker) { return &marker == task; });
    return found != markers.end() && found->active ? &*found : nullptr;
}

void SlotMarker::run()
{
    x = object->x >> 16, y = (object->y >> 16) - height - 32, z = object->z >> 16;
    ++frameCounter;
    // 4096 is a full turn, so the brightness repeats every 64 runs and peaks at the 16th.
    const u8 level = pulseLevel(rsin(frameCounter * 64));
    object->colour = {level, level, level};
    SpriteEngine::applyObjectColour(*object);
    spin = static_cast<s16>(spin + 16);
}

void SlotMarker::removed()
{
    active = false;
    // Gives the sprite its own colours back when the marker's task goes, or it would keep the last
    // tint.
    if (object)
        keepOwnColour(*object, true);
}

void ActingPulse::run()
{
    // Red follows the sine and the other two the cosine, a quarter turn apart: counter 0 gives red
    // 192 and the others 255, and counter 16 gives the reverse.
    const s32 angle = counter * 64;
    const u8 red = pulseLevel(rsin(angle));
    const u8 other = pulseLevel(rcos(angle));
    object->colour = {red, other, other};
    SpriteEngine::applyObjectColour(*object);
    ++counter;
}

} // namespace corvath
