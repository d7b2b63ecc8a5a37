// Between actions the battle must look settled: the defeated lie down, the living stand in the stance their
// condition calls for with the marks of their statuses, everyone is back at his place and the next fighter is
// ready. The collapses, stances and battle-wide routines do this.
#include "battle/session/BattleKernel.h"
#include "battleview/BattleMachine.h"
#include "battleview/objects/ModelFiles.h"
#include "battleview/objects/ObjectOperations.h"
#include "battleview/objects/RulesReads.h"

#include <algorithm>

namespace corvath {

namespace {

// Lies one past the last index of kStanceAnimations, so it must not be used as an index.
// stanceAnimationOf() tests the range, and the other users compare with this value first.
constexpr u8 kStanceOut = 8;
/// By stance 0 to 7; 1 stands for the fighter's own idle animation.
constexpr std::array<s32, 8> kStanceAnimations{1, 21, 0, 7, 1, 20, 1, 1};
// waitStances() accepts these whatever the fighter's stance. 16 and 3, getting up and running, are
// not among them, so the wait holds while they play unless one of them is the animation he is
// meant to be in.
constexpr std::array<s32, 10> kRestingAnimations{0, 1, 5, 7, 14, 15, 20, 21, 22, 24};
constexpr std::array<s32, 5> kGetUpCandidates{5, 7, 14, 15, 21};
constexpr s32 kIdleStands = 1, kLyingDown = 21, kGettingUp = 16, kRunning = 3;
/// How far from home a fighter may stand before he runs back.
constexpr s32 kHomeSlack = 9;

/// The three marks shown as child sprites, by the bit of the mark word, and the shared script's entries.
struct MarkChild {
    u16 bit;
    s32 entry;
};
// The bits are the ones markWordOf() fills: 13 from status0, 14 and 15 from status2. Its bits 5 to
// 12 have no child sprite here.
constexpr std::array<MarkChild, 3> kMarkChildren{{{1u << 13, 9}, {1u << 14, 10}, {1u << 15, 11}}};

u16 markWordOf(const Combatant& fighter)
{
    // A fighter with 0x8000 has an empty mark word whatever his other statuses, so
    // updateStatusMarks() then takes away the children of the marks he had.
    if (fighter.status0 & 0x8000)
        return 0;
    // Bits 8 to 15 of either word land on bits 5 to 12, so 0x0100 becomes 0x0020. The mask drops
    // what the shift brings down from the lower byte.
    u16 marks = static_cast<u16>(((fighter.status5 | fighter.status7) >> 3) & 0x1FE0);
    // The next three shifts fill the top bits: 0x1000 of status2 becomes 0x8000, 0x2000 becomes
    // 0x4000, and 0x0800 of status0 becomes 0x2000.
    marks |= static_cast<u16>((fighter.status2 & 0x1000) << 3);
    marks |= static_cast<u16>((fighter.status2 & 0x2000) << 1);
    marks |= static_cast<u16>((fighter.status0 & 0x0800) << 2);
    return marks;
}

bool isResting(s32 animation)
{
    return std::ranges::find(kRestingAnimations, animation) != kRestingAnimations.end();
}

bool isGetUpCandidate(s32 animation)
{
    return std::ranges::find(kGetUpCandidates, animation) != kGetUpCandidates.end();
}

u16 slotBit(u32 slot)
{
    return static_cast<u16>(1u << slot);
}

} // namespace

// The order of the tests is the order of precedence, as the first match returns. A fighter with
// both 0x8000 and 0x0002 in status0 lies down with stance 1 and does not reach stance 3. The
// kernel must be set and the slot must have a combatant, since neither is tested.
u8 BattleShow::stanceOf(u32 slot) const
{
    const Combatant& fighter = machine->kernel->combatants[slot];
    const u16 first = fighter.status0, second = fighter.status2;
    if (first & 0x4000)
        return kStanceOut;
    if (first & 0x8000)
        return 1;
    // With 0x4000 and 0x8000 ruled out above, a value over 0x1FFF means that bit 0x2000 is set:
    // 0x2003 gives stance 2. The later test against 0x0FFF finds bit 0x1000 in the same way and
    // depends on this one coming first.
    if (first > 0x1FFF)
        return 2;
    if (second & 0x1000)
        return 3;
    if (second & 0x2000)
        return 4;
    if (first & 0x0800)
        return 5;
    if (first > 0x0FFF)
        return 6;
    if (first & 0x0002)
        return 3;
    // Stance 7 stands here, for a fighter either of whose two condition words is negative; which words of his
    // record those are is not known, so no fighter takes it.
    if (fighter.hp < fighter.maxHp / 8)
        return 5;
    // Reached when hp is at least an eighth of maxHp. The division drops the remainder: with maxHp
    // 100 the limit is 12, so 11 hp takes stance 5 and 12 hp comes here.
    return 0;
}

s32 BattleShow::stanceAnimationOf(u32 slot, const SpriteObject& sprite) const
{
    const u8 stance = stanceOf(slot);
    if (stance >= kStanceAnimations.size())
        return sprite.chainedAnimation;
    const s32 animation = kStanceAnimations[stance];
    // The table's 1 is replaced by the sprite's own idle animation, so the result differs from
    // fighter to fighter and can be negative for one who has none.
    return animation == kIdleStands ? sprite.chainedAnimation : animation;
}

void BattleShow::applyStance(u32 slot)
{
    SpriteObject* sprite = slotSprite(slot);
    if (!sprite)
        return;
    if (stanceOf(slot) != kStanceOut) {
        const s32 animation = stanceAnimationOf(slot, *sprite);
        const bool laidDown = (machine->kernel->presentation.keepStandingMask & slotBit(slot)) != 0;
        // Animation 21 is started here only for slots in keepStandingMask, which are the ones
        // collapse() passes over; for the others it is left to collapse(). An animation that is
        // already playing is not started again, so repeated calls do not set it back to its
        // beginning.
        if ((animation != kLyingDown || laidDown) && !isWithdrawn(slot) && sprite->animation != animation)
            startAnimation(*sprite, animation);
    }
    // The marks follow the statuses even when no animation was started, as for a withdrawn fighter
    // or one with kStanceOut.
    updateStatusMarks(*sprite, slot);
}

void BattleShow::updateStatusMarks(SpriteObject& sprite, u32 slot)
{
    BattleSlots& slots = machine->slots;
    SpriteEngine& engine = machine->sprites;
    BattleObjectExtras& extras = slots.extrasOf(sprite);
    const u16 now = markWordOf(machine->kernel->combatants[slot]);
    // Storing the new word while keeping the old one lets both loops act on the difference alone.
    // With 0x2000 before and 0x6000 now, only entry 10 is spawned, and entry 9 stays as it is.
    const u16 before = std::exchange(extras.statusMarks, now);
    SpriteScriptFile& shared = slots.sharedScript;
    for (const MarkChild& mark : kMarkChildren) {
        if ((now & mark.bit) == 0 || (before & mark.bit) != 0 || !sprite.primaryFile)
            continue;
        // A child of this entry that is already there is kept, so the sprite does not get a second
        // one.
        if (engine.findChild(sprite, shared, mark.entry))
            continue;
        if (!shared.file) {
            latchError(StopCode::BattleFileMissing, "a status mark wants the common effects, which are not read");
            return;
        }
        const u32 script = shared.animationTable().header(static_cast<u32>(mark.entry));
        // A mark stays for as long as its status, so a routine waiting for the marked tasks to end
        // would wait on it. Marking is off for this one spawn and is put back before the result is
        // tested, so a failed spawn restores it too.
        const bool pending = std::exchange(engine.taskMark, false);
        SpriteObject* child = engine.spawnFromParent(sprite, shared.file, script, shared);
        engine.taskMark = pending;
        if (!child) {
            latchError(StopCode::SpriteFault);
            return;
        }
        child->animation = static_cast<s8>(mark.entry);
        child->target = &sprite;
        // Nor are the tasks of what the mark spawns in its turn.
        child->links.set(SpriteLink::ChildrenUnmarked);
    }
    for (const MarkChild& mark : kMarkChildren)
        if ((before & mark.bit) != 0 && (now & mark.bit) == 0)
            engine.destroyMatchingChildren(sprite, shared, mark.entry);
}

// State 0 picks the slots and starts their falls, states 2 and 1 repeat the wait for images, and
// state 3 ends the routine after the objects' sequences. argA carries the number of slots that
// fell, and argB is 1 if one of them is in gear.
ShowStepResult BattleShow::collapse(ShowRoutineFrame& frame)
{
    BattleKernel& kernel = *machine->kernel;
    if (frame.state == 0) {
        // Slots that are already down are left out: a shownMask of 0x0C with a collapsedMask of
        // 0x04 leaves 0x08. This lets returnToStancesStep() push this routine once per slot
        // without repeating a fall.
        const u16 mask = static_cast<u16>(kernel.action.shownMask & ~collapsedMask);
        frame.argB = 0;
        std::array<SpriteObject*, 12> list{};
        const s32 found = collectTargets(mask, list, machine->slots.actorObject);
        collapseSlots.fill(kNoSlot);
        for (s32 i = 0; i < found; ++i)
            collapseSlots[static_cast<size_t>(i)] =
                static_cast<s32>(BattleSlots::slotOf(*list[static_cast<size_t>(i)]));
        s32 count = 0;
        for (s32 i = found - 1; i >= 0; --i) {
            const u32 slot = static_cast<u32>(collapseSlots[static_cast<size_t>(i)]);
            SpriteObject& sprite = *list[static_cast<size_t>(i)];
            if (kernel.presentation.keepStandingMask & slotBit(slot)) {
                // A kept slot leaves a gap, so collapsedCount is not the length of the list. If
                // slots 3, 4 and 5 are found and 4 is kept, the count is 2 and the middle entry is
                // kNoSlot.
                collapseSlots[static_cast<size_t>(i)] = kNoSlot;
                continue;
            }
            sprite.variables.setDelay(0);
            // A fighter in gear falls through a sequence on his object slot instead of a sprite
            // animation. Setting argB makes the routine wait for the objects before it ends.
            if (isInGear(slot)) {
                ObjectSlot* object = slot < kObjectSlotCount ? &machine->objects.slots[slot] : nullptr;
                if (!object || object->inUse != 1) {
                    latchError(StopCode::ShowFault, "a collapsing model's slot holds no object");
                    return ShowStepResult::Done;
                }
                frame.argB = 1;
                object->busy = 1;
                playSequence(*machine, static_cast<s32>(slot), slotBit(slot), kLyingDown);
            } else if (sprite.animation != kLyingDown) {
                startAnimation(sprite, kLyingDown);
            }
            collapsedMask |= slotBit(slot);
            ++count;
        }
        frame.argA = count;
    } else if (frame.state == 2) {
        // AwaitImages comes back in state 2. One step is given up here, and state 1 then repeats
        // the delay test below, so the routine goes on only when no kept slot's sprite has a delay
        // left.
        frame.state = 1;
        return ShowStepResult::Yield;
    } else if (frame.state != 1) {
        return ShowStepResult::Done;
    }

    // When nothing fell there is nothing to wait for, and the routine ends in its first step with
    // a collapsedCount of 0.
    if (frame.argA != 0) {
        for (u32 slot = 0; slot < kBattleSlotCount; ++slot) {
            const SpriteObject* sprite = slotSprite(slot);
            if ((kernel.presentation.keepStandingMask & slotBit(slot)) && sprite && sprite->primaryFile &&
                sprite->variables.delay() != 0)
                return push(frame, 2, ShowRoutineKind::AwaitImages);
        }
    }
    collapsedCount = frame.argA;
    // State 3 has no branch of its own above; it meets the last test there and returns Done.
    if (frame.argB == 1)
        return push(frame, 3, ShowRoutineKind::WaitObjects);
    return ShowStepResult::Done;
}

// Keeps no state: the slots are looked at afresh in each step, and the first unsettled one makes
// the routine yield.
ShowStepResult BattleShow::waitStances(ShowRoutineFrame&)
{
    for (u32 slot = 0; slot < kBattleSlotCount; ++slot) {
        const SpriteObject* sprite = slotSprite(slot);
        if (!sprite)
            continue;
        if (isInGear(slot)) {
            // For a fighter in gear only the script counts: he is settled once pc is 0, whatever
            // animation number his sprite holds.
            if (sprite->pc != 0)
                return ShowStepResult::Yield;
            continue;
        }
        if (stanceOf(slot) == kStanceOut || isWithdrawn(slot))
            continue;
        const s32 animation = sprite->animation;
        if (!isResting(animation) && animation != stanceAnimationOf(slot, *sprite) &&
            animation != sprite->chainedAnimation)
            return ShowStepResult::Yield;
    }
    return ShowStepResult::Done;
}

// Brings the fighters back in a fixed order: get up, run home, then turn, collapse and take the
// stance slot by slot. WaitStances stands between the first passes so that nobody is sent running
// while he is still getting up.
ShowStepResult BattleShow::returnToStancesStep(ShowRoutineFrame& frame)
{
    BattleSlots& slots = machine->slots;
    const auto standing = [&](u32 slot) -> SpriteObject* {
        SpriteObject* sprite = slotSprite(slot);
        return sprite && !isInGear(slot) && stanceOf(slot) != kStanceOut ? sprite : nullptr;
    };
    switch (frame.state) {
    case 0:
        for (u32 slot = 0; slot < kBattleSlotCount; ++slot) {
            SpriteObject* sprite = standing(slot);
            // A defeated fighter's stance animation is 21, so he is left lying. Once 0x8000 is
            // gone from his status the two differ, he gets up, and his bit leaves collapsedMask so
            // that he can fall again later.
            if (sprite && isGetUpCandidate(sprite->animation) &&
                sprite->animation != stanceAnimationOf(slot, *sprite)) {
                startAnimation(*sprite, kGettingUp);
                collapsedMask &= static_cast<u16>(~slotBit(slot));
            }
        }
        return push(frame, 1, ShowRoutineKind::WaitStances);
    case 1:
        for (u32 slot = 0; slot < kBattleSlotCount; ++slot) {
            SpriteObject* sprite = standing(slot);
            if (!sprite || liesDown(*sprite))
                continue;
            const ShortVector home = slots.homeOf(slot);
            // Sprite positions carry 16 fraction bits and home is in whole units, hence the
            // shifts. One axis is enough: with home x at 100, a fighter at 108 stays and one at
            // 109 runs.
            if (std::abs((sprite->x >> 16) - home.x) >= kHomeSlack ||
                std::abs((sprite->z >> 16) - home.z) >= kHomeSlack) {
                sprite->paceFlags.set(SpritePaceFlag::StepsTwice);
                sprite->variables.setTargetPoint({home.x, 0, home.z});
                startAnimation(*sprite, kRunning);
            }
        }
        return push(frame, 2, ShowRoutineKind::WaitStances);
    case 2:
        // The double pace was meant for the run alone. It is cleared on all these objects, whether
        // they ran or not, before the stances start.
        for (SpriteObject* sprite : slots.slotObjectsB)
            if (sprite)
                sprite->paceFlags.clear(SpritePaceFlag::StepsTwice);
        frame.argA = 0;
        [[fallthrough]];
    case 3:
        // argA is the slot counter that states 3 and 4 share. Its range is tested first, so the
        // lookups do not see a slot past the end. Slots in gear or without a sprite are passed
        // over.
        while (frame.argA < static_cast<s32>(kBattleSlotCount) &&
               (isInGear(static_cast<u32>(frame.argA)) || !slotSprite(static_cast<u32>(frame.argA))))
            ++frame.argA;
        if (frame.argA >= static_cast<s32>(kBattleSlotCount))
            return ShowStepResult::Done;
        faceDefault(static_cast<u32>(frame.argA));
        return push(frame, 4, ShowRoutineKind::Collapse);
    case 4:
        // The stance has to wait for the collapse pushed in state 3, because applyStance() leaves
        // the fall of a slot outside keepStandingMask to that routine.
        applyStance(static_cast<u32>(frame.argA));
        ++frame.argA;
        frame.state = 3;
        return ShowStepResult::Again;
    default: return ShowStepResult::Done;
    }
}

ShowStepResult BattleShow::prepareNextTurnStep(ShowRoutineFrame& frame)
{
    // A negative argA turns into a very large slot here, so the single range test in state 1
    // catches it as well.
    const u32 slot = static_cast<u32>(frame.argA);
    switch (frame.state) {
    case 0: clearPending(); return push(frame, 1, ShowRoutineKind::WaitObjects);
    case 1:
        if (slot >= kBattleSlotCount) {
            latchError(StopCode::ShowFault, "no slot is ready as the next turn is prepared");
            return ShowStepResult::Done;
        }
        // The gear test comes before the party tests, so a party member in gear takes the settling
        // path and does not load an attack file. State 3 then sees to the second sound bank before
        // joining the common end in state 2.
        if (isInGear(slot))
            return push(frame, 3, ShowRoutineKind::Settle);
        if (isPartySlot(slot) && slotSprite(slot))
            return push(frame, 2, ShowRoutineKind::LoadAttackFile, frame.argA);
        // Without a sprite there is no attack file to load, so the end that state 2 gives the
        // other paths is done at once.
        if (isPartySlot(slot)) {
            machine->camera.pitch = 192;
            return ShowStepResult::Done;
        }
        return push(frame, 2, ShowRoutineKind::Settle);
    case 2: machine->camera.pitch = 192; return ShowStepResult::Done;
    case 3:
        machine->ensureSecondSoundBank();
        frame.state = 2;
        return ShowStepResult::Again;
    default: return ShowStepResult::Done;
    }
}

ShowStepResult BattleShow::hitNumbersStep(ShowRoutineFrame& frame)
{
    BattleNumbers& numbers = machine->numbers;
    SpriteObject* sprite = slotSprite(static_cast<u32>(frame.argA));
    switch (frame.state) {
    case 0:
        startPending();
        numbers.totalHeld = 1;
        if (sprite) {
            // Animation 10 interrupts whatever the sprite was playing. argB keeps that number so
            // that state 2 can start it again once 10 is over.
            frame.argB = sprite->animation;
            startAnimation(*sprite, 10);
            // The numbers are shown even while they are switched off; the former setting is put
            // back within the same step.
            const bool enabled = std::exchange(numbers.enabled, true);
            // The place in hitNumbers chooses the kind, and zeros are skipped: {25, 0, 7} shows 25
            // as kind 0 and 7 as kind 10.
            constexpr std::array<u8, 3> kKinds{0, 1, 10};
            for (size_t i = 0; i < hitNumbers.size(); ++i)
                if (hitNumbers[i] != 0)
                    numbers.showNumber(*sprite, hitNumbers[i], kKinds[i]);
            numbers.enabled = enabled;
            frame.state = 1;
            return ShowStepResult::Again;
        }
        break;
    case 1:
        if (numbers.ownPending() != 0)
            return ShowStepResult::Yield;
        frame.state = 2;
        [[fallthrough]];
    case 2:
        if (sprite && sprite->animation == 10)
            return ShowStepResult::Yield;
        if (sprite)
            startAnimation(*sprite, frame.argB);
        break;
    default: return ShowStepResult::Done;
    }
    // Reached with or without a sprite, so the held total and the marking that state 0 turned on
    // are undone in both cases.
    numbers.totalHeld = 0;
    numbers.stopTotal();
    clearPending();
    return ShowStepResult::Done;
}

ShowStepResult BattleShow::changeFormStep(ShowRoutineFrame& frame)
{
    const u32 slot = static_cast<u32>(frame.argA);
    switch (frame.state) {
    case 0:
        machine->aimCamera(slotBit(slot & 15));
        machine->aimCamera(0);
        // The number of sprite tasks before animation 22 starts. State 3 goes on only when the
        // count is the same again: with 12 here and 15 during the animation, it waits until it is
        // back to 12.
        frame.argB = static_cast<s32>(machine->sprites.tasks.size());
        return push(frame, 1, ShowRoutineKind::Settle);
    case 1:
        if (SpriteObject* sprite = slotSprite(slot))
            startAnimation(*sprite, 22);
        frame.state = 2;
        [[fallthrough]];
    case 2: {
        SpriteObject* sprite = neededSprite(slot);
        if (!sprite)
            return ShowStepResult::Done;
        if (sprite->variables.delay() != 0 && sprite->animation == 22)
            return ShowStepResult::Yield;
        frame.state = 3;
        [[fallthrough]];
    }
    case 3:
        if (static_cast<s32>(machine->sprites.tasks.size()) != frame.argB)
            return ShowStepResult::Yield;
        // The old sprite goes before the new model is asked for. This state and the next each give
        // up a step, so the load is queued two steps after the sprite was destroyed.
        machine->slots.destroySlotObject(slot);
        frame.state = 4;
        return ShowStepResult::Yield;
    case 4: frame.state = 5; return ShowStepResult::Yield;
    case 5:
        queueGearModelLoad(*machine, slot);
        frame.state = 6;
        [[fallthrough]];
    case 6: return machine->objects.gearLoadsPending != 0 ? ShowStepResult::Yield : ShowStepResult::Done;
    default: return ShowStepResult::Done;
    }
}

// argA selects the ending: 2 fades the picture while the standing party members play animation 5,
// 0 aims the camera and has them play 24, and other values go straight to the clearing up in state
// 2.
ShowStepResult BattleShow::endBattleStep(ShowRoutineFrame& frame)
{
    BattleSlots& slots = machine->slots;
    switch (frame.state) {
    case 0:
        if (frame.argA == 2) {
            machine->aimCamera(0);
            machine->colourFade.start(40, 2, 255, 255, 255, 0);
            for (u32 slot = 0; slot < kPartySlotCount; ++slot)
                if (SpriteObject* sprite = slotSprite(slot); sprite && !liesDown(*sprite))
                    startAnimation(*sprite, 5);
            frame.argB = 40;
            frame.state = 1;
            return ShowStepResult::Yield;
        }
        if (frame.argA == 0) {
            machine->camera.aim(-1, slots.snapshotSlots(), machine->gte);
            for (u32 slot = 0; slot < kPartySlotCount; ++slot) {
                SpriteObject* sprite = slotSprite(slot);
                if (!sprite || liesDown(*sprite))
                    continue;
                machine->sprites.destroyMatchingChildren(*sprite, slots.sharedScript, 0);
                startAnimation(*sprite, 24);
            }
        }
        frame.state = 2;
        return ShowStepResult::Again;
    case 1:
        // The old value is tested and then lowered, so an argB of 40 yields 39 times and the 40th
        // pass through this state goes on.
        if (frame.argB-- > 1)
            return ShowStepResult::Yield;
        frame.state = 2;
        [[fallthrough]];
    case 2:
        // Only the slots from the first enemy on are emptied; the party's sprites stay.
        for (u32 slot = kFirstEnemySlot; slot < kBattleSlotCount; ++slot) {
            machine->freeObjectSlot(static_cast<s32>(slot));
            slots.destroySlotObject(slot);
        }
        machine->restoreSongBank();
        machine->ready = 0;
        return ShowStepResult::Done;
    default: return ShowStepResult::Done;
    }
}

} // namespace corvath
