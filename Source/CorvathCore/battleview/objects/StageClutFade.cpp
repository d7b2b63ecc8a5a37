#include "battleview/objects/StageClutFade.h"

#include "battleview/BattleMachine.h"

namespace corvath {

namespace {

/// Bits of the collector's mode: its first source read from VRAM, and room for a first and a second source.
constexpr u32 kCollectorMode = ClutMode::kHoldsFirst | ClutMode::kHoldsSecond | 1;

ObjectSlot* stageSlot(BattleMachine& machine)
{
    ObjectSlot& slot = machine.objects.slots[kStageModelSlot];
    return slot.inUse != 0 ? &slot : nullptr;
}

void pointRunningStageAnimations(BattleMachine& machine, s16 target)
{
    if (ObjectSlot* stage = stageSlot(machine))
        for (ClutAnimation& animation : stage->clutAnimations)
            if (animation.running)
                animation.target = target;
}

} // namespace

void stepStageClutAnimations(BattleMachine& machine, s32 count)
{
    ObjectSlot* stage = stageSlot(machine);
    if (!stage)
        return;
    for (ClutAnimation& animation : stage->clutAnimations)
        stepClutAnimation(machine, stage->clutAnimations, animation, count);
}

void startStageClutFade(BattleMachine& machine, const BattleVramRect& rect)
{
    ClutAnimation& collector = machine.objects.collector;
    if (collector.running)
        return;
    pointRunningStageAnimations(machine, kClutToCollector);
    const s16 x = static_cast<s16>(rect.x);
    const s16 y = static_cast<s16>(rect.y);
    startClutAnimation(machine, collector,
                       {.kind = static_cast<u8>(ClutKind::Blend),
                        .mode = kCollectorMode,
                        .target = kClutToVram,
                        .firstSource = {static_cast<u16>(x), static_cast<u16>(y), 0},
                        .x = x,
                        .y = y,
                        .width = rect.width,
                        .rows = rect.height});
}

void stopStageClutFade(BattleMachine& machine)
{
    ClutAnimation& collector = machine.objects.collector;
    if (!collector.running)
        return;
    pointRunningStageAnimations(machine, kClutToVram);
    // Its colours go back over the rectangle they came from: laid out as one row, as the original writes them
    // first, an area of several rows would run over the rest of its first VRAM row.
    stopClutAnimation(machine, collector);
}

} // namespace corvath
