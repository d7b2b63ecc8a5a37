#include "field/runner/FieldBattleSnapshot.h"
#include "field/windows/FieldMessageWindows.h"
#include "saves/state/StateRanges.h"

namespace corvath {
namespace {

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

Outcome checkLinks(const FieldActor& actor, size_t actors)
{
    if (!namesActor(actor.standingOnActor, kNoActor, actors) || !namesActor(actor.attachedTo, kNoActor, actors))
        return failure("it stands on actor ", u32{actor.standingOnActor}, " and is carried by actor ",
                       u32{actor.attachedTo}, " of ", actors);
    if (actor.jointLink != kNoJointLink && actor.jointLink >> 12 >= FieldGearSlots::kCount)
        return failure("it is held at a joint of gear slot ", actor.jointLink >> 12);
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
    CORVATH_CHECK(checkLinks(actor, actors));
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
        if (!namesActor(values.partyCharacters[slot], kNoCharacter, kCharacterCount))
            return failure("party slot ", slot, " is character ", u32{values.partyCharacters[slot]});
    }
    return {};
}

Outcome checkCameraAndLights(const SavedFieldValues& values, size_t actors)
{
    if (values.camera.cameraActor >= actors)
        return failure("its camera follows actor ", u32{values.camera.cameraActor}, " of ", actors);
    if (values.camera.mode > CameraMode::Returning)
        return failure("its camera is in mode ", static_cast<u32>(values.camera.mode));
    for (const PointLight& light : values.pointLights)
        if (!namesActor(light.actor, PointLight::kForNobody, actors))
            return failure("a point light follows actor ", light.actor, " of ", actors);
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
    if (values.encounterCount < 0 || values.encounterCount > EncounterSchedule::kMaxCount)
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
    CORVATH_CHECK(checkCameraAndLights(snapshot.block, actors));
    return checkCounts(snapshot.block);
}

} // namespace corvath
