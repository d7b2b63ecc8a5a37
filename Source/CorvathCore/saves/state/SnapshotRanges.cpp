#include "field/windows/FieldMessageWindows.h"
#include "fieldrunner/FieldBattleSnapshot.h"
#include "saves/state/StateRanges.h"

#include <limits>

namespace corvath {
namespace {

/// A map has at most 256 actors, and an actor operand names 255 as nobody.
constexpr u16 kLastActorNumber = 254;

/// An actor number of the snapshot's map, or the mark of none.
bool namesActor(u32 actor, u32 none, size_t actors)
{
    return actor == none || actor < actors;
}

Outcome checkThreads(const FieldActor& actor)
{
    if (actor.currentThread >= FieldActor::kThreadCount || actor.waitSlot >= FieldActor::kThreadCount)
        return failure("it runs thread ", u32{actor.currentThread}, " and waits on thread ", u32{actor.waitSlot},
                       " of ", FieldActor::kThreadCount);
    if (actor.callDepth > FieldActor::kMaxCallDepth)
        return failure("its calls are ", u32{actor.callDepth}, " deep");
    for (const ThreadSlot& thread : actor.threads)
        if (thread.waitPhase > WaitPhase::AwaitingEnd)
            return failure("a thread waits in phase ", static_cast<u32>(thread.waitPhase));
    return {};
}

/// Only the leader's contacts make an actor stand on another. AttachToActor and AttachToGearJoint take what the
/// script names, unchecked, so the actor that carries one and the joint that holds it may be any.
Outcome checkFloor(const FieldActor& actor, size_t actors)
{
    if (!namesActor(actor.standingOnActor, kNoActor, actors))
        return failure("it stands on actor ", u32{actor.standingOnActor}, " of ", actors);
    return {};
}

Outcome checkLook(const FieldActor& actor)
{
    if (actor.sprite.kind > SpriteSource::PartySecond || actor.sprite.sheetMode > SheetMode::ImageAndColours)
        return failure("its sprite is of kind ", static_cast<u32>(actor.sprite.kind), " in sheet mode ",
                       static_cast<u32>(actor.sprite.sheetMode));
    if (actor.message.portraitSlot >= kPortraitSlotCount)
        return failure("its portrait is in slot ", u32{actor.message.portraitSlot});
    return {};
}

Outcome checkActor(const FieldActor& actor, size_t actors)
{
    CORVATH_CHECK(checkThreads(actor));
    CORVATH_CHECK(checkFloor(actor, actors));
    return checkLook(actor);
}

Outcome checkParty(const SavedFieldValues& values, size_t actors)
{
    if (values.leader >= actors)
        return failure("its leader is actor ", u32{values.leader}, " of ", actors);
    for (u32 slot = 0; slot < kPartySize; ++slot) {
        if (!namesActor(values.partySlots[slot], kNoActor, actors) ||
            !namesActor(values.parkedGearActors[slot], kNoActor, actors))
            return failure("party slot ", slot, " is actor ", u32{values.partySlots[slot]}, " with gear actor ",
                           u32{values.parkedGearActors[slot]}, " of ", actors);
    }
    return {};
}

/// SetCameraFollowActor and SetPointLightPos take any actor number a script names; the map's entry refuses a
/// camera actor that it lacks, and a light that follows one stops the field when it is coloured.
Outcome checkCameraAndLights(const SavedFieldValues& values)
{
    if (values.camera.mode > CameraMode::Returning)
        return failure("its camera is in mode ", static_cast<u32>(values.camera.mode));
    for (const PointLight& light : values.pointLights)
        if (light.actor > kLastActorNumber && light.actor != PointLight::kForNobody)
            return failure("a point light follows actor ", light.actor);
    return {};
}

/// What a frame, the gear slots, the encounter marks and the message windows can hold.
Outcome checkCounts(const SavedFieldValues& values)
{
    const s32 extra = values.extraFrameLength;
    if (extra < FieldClock::kFewestExtraBlanks || extra > FieldClock::kMostExtraBlanks)
        return failure("its frames last ", extra, " vertical blanks more than 2");
    if (values.gears.gearCount < 0 || values.gears.gearCount > FieldGearSlots::kCount)
        return failure("it has ", values.gears.gearCount, " gear slots");
    // SetEncounterRate takes at most 32 of a variable's signed value, and a count below 1 draws no marks.
    if (values.encounterCount < std::numeric_limits<s16>::min() || values.encounterCount > EncounterSchedule::kMaxCount)
        return failure("it has ", values.encounterCount, " encounter marks");
    if (values.noTalkChecks >> kFieldWindowCount != 0)
        return failure("its open message windows are ", values.noTalkChecks);
    return {};
}

} // namespace

Outcome checkFieldBattleSnapshot(const FieldBattleSnapshot& snapshot)
{
    const size_t actors = snapshot.actors.size();
    for (size_t index = 0; index < actors; ++index)
        CORVATH_CHECK(checkActor(snapshot.actors[index].actor, actors).withContext(concat("actor ", index)));
    CORVATH_CHECK(checkParty(snapshot.block, actors));
    CORVATH_CHECK(checkCameraAndLights(snapshot.block));
    return checkCounts(snapshot.block);
}

} // namespace corvath
