#include "saves/state/FieldSnapshotSection.h"

#include "field/FieldBattleSnapshot.h"
#include "saves/state/StateCoding.h"

namespace corvath {
namespace {

// The lists below name every member of these records. A record that changes must change its list too.
static_assert(sizeof(FieldActor) == 464 && sizeof(SavedFieldValues) == 3228 && sizeof(FieldCamera) == 572,
              "a snapshot record has changed: bring its list in the state file up to date");

/// A thread's last five members, packed as the game packs them.
u32 packThreadState(const ThreadSlot& thread)
{
    return u32{thread.waitValue} | u32{static_cast<u8>(thread.waitPhase)} << 16 | u32{thread.priority} << 18 |
           u32{thread.blocked} << 22 | u32{static_cast<u8>(thread.moveKind)} << 23;
}

void unpackThreadState(ThreadSlot& thread, u32 word)
{
    thread.waitValue = static_cast<u16>(word);
    thread.waitPhase = static_cast<WaitPhase>(word >> 16 & 3);
    thread.priority = static_cast<u8>(word >> 18 & 15);
    thread.blocked = (word >> 22 & 1) != 0;
    thread.moveKind = static_cast<MoveKind>(word >> 23 & 3);
}

template <typename Coder, typename Thread>
void codeThread(Coder& coder, Thread& thread)
{
    code(coder, thread.savedPc, thread.counter, thread.entry);
    if constexpr (std::is_same_v<Coder, StateWriter>) {
        coder.value(packThreadState(thread));
    } else {
        u32 word = 0;
        coder.value(word);
        unpackThreadState(thread, word);
    }
}

template <typename Coder, typename Actor>
void codeFieldActor(Coder& coder, Actor& a)
{
    code(coder, a.flags, a.pc, a.currentThread, a.waitSlot, a.callDepth, a.returnStack);
    for (auto& thread : a.threads)
        codeThread(coder, thread);
    code(coder, a.character, a.talkOctant);
    auto& m = a.message;
    code(coder, m.messageFace, m.choiceResult, m.windowWidth, m.windowLines, m.messageOptions, m.windowX, m.windowY,
         m.portraitSlot);
    code(coder, a.position, a.previousPosition, a.layerTriangles, a.walkmeshLayer, a.floorWord, a.floorNormal,
         a.drawnHeight, a.heightWord);
    auto& sizes = a.collisionSizes;
    code(coder, sizes.halfWidth, sizes.height, sizes.halfDepth, sizes.radius);
    code(coder, a.interactOffset, a.standingOnActor, a.attachedTo, a.jointLink);
    code(coder, a.velocity, a.push, a.moveStart, a.fallSpeed, a.speed, a.requestedDirection, a.facing, a.modelFacing,
         a.savedFacing, a.turnSpeed, a.stuckCount, a.wanderCounter, a.jumpFrames, a.bumpCount, a.doorMoving, a.doorStep,
         a.moveBoundsOn);
    code(coder, a.idleAnimation, a.currentAnimation, a.scriptAnimation, a.extraAnimationFile);
    auto& s = a.sprite;
    code(coder, s.kind, s.number, s.source, s.palette, s.noAnimationCheck, s.sheetMode, s.imagePage, s.imageRow,
         s.colourPage, s.colourRow);
    code(coder, a.gearSlot, a.scale, a.colour, a.drawMode, a.drawWord, a.extraRotationAxis, a.extraRotationAngle,
         a.actorSound, a.actorSoundVolume, a.actorSoundMode);
    code(coder, a.riding.mark, a.riding.rotation, a.riding.distance);
    for (auto& point : a.moveBounds)
        code(coder, point.x, point.z);
    code(coder, a.partValues);
}

template <typename Coder, typename Sprite>
void codeSpriteState(Coder& coder, Sprite& s)
{
    code(coder, s.x, s.y, s.z, s.facing, s.listEntry, s.animation, s.chainedAnimation, s.stepCount, s.ownerFallSpeed,
         s.ownerGravity, s.scales, s.scale, s.gravityScale);
}

template <typename Coder, typename Tween>
void codeCameraTween(Coder& coder, Tween& tween)
{
    code(coder, tween.frames, tween.value, tween.step);
}

template <typename Coder, typename Camera>
void codeCamera(Coder& coder, Camera& c)
{
    code(coder, c.mode, c.flags, c.cameraActor, c.eye, c.target, c.eyeGoal, c.targetGoal, c.eyeSpeed, c.targetSpeed,
         c.snapFrames, c.followFrames, c.returnFrames, c.tilt, c.distance, c.distanceScale);
    for (auto* tween : {&c.distanceScaleTween, &c.tiltTween, &c.distanceTween})
        codeCameraTween(coder, *tween);
    code(coder, c.heading, c.headingTotal, c.headingTarget, c.headingStep, c.turnFrames, c.turnByButton,
         c.sectorsForced, c.sectorsBlocked);
    code(coder, c.region.x0, c.region.z0, c.region.width, c.region.depth, c.keepTargetHeight, c.targetHeightSet);
    code(coder, c.scriptHeading, c.scriptTilt, c.scriptDistance, c.orbitScale, c.pathPoints, c.pathFlags);
    for (auto* path : {&c.targetPath, &c.eyePath})
        code(coder, path->frames, path->position, path->step);
    auto& shake = c.shake;
    code(coder, shake.shakeOn, shake.shakeEnd, shake.shakeFrames, shake.amplitudes, shake.steps, shake.offsets);
    code(coder, c.extraAngles, c.viewAngles, c.viewYaw, c.cameraYaw, c.cameraPitch, c.lookAt, c.worldRotation);
    auto& v = c.view;
    code(coder, v.camera, v.scenery, v.extraRotation, v.tiltOnly, v.unscaled, v.distance);
}

template <typename Coder, typename Tween>
void codeColourTween(Coder& coder, Tween& tween)
{
    code(coder, tween.colour, tween.steps, tween.mode, tween.active, tween.frames);
}

template <typename Coder, typename Values>
void codeLook(Coder& coder, Values& b)
{
    code(coder, b.clearColor, b.backdropDepth);
    code(coder, b.fog.on, b.fog.baseColour, b.fog.farColour, b.fog.fogNear, b.fog.fogFar);
    auto& sky = b.sky;
    code(coder, sky.enabled, sky.textureX, sky.textureY, sky.width, sky.height, sky.clutX, sky.clutY, sky.textureMode,
         sky.scrollFactor, sky.horizon, sky.colours, sky.farHorizonFactor, sky.fadeRange, sky.fadeStart, sky.bandsOn);
    code(coder, b.backdropHidden, b.lightMatrices, b.ambientColor);
    for (auto& light : b.pointLights)
        code(coder, light.actor, light.nearColour, light.farColour, light.range, light.position);
    code(coder, b.pointLightColour, b.sceneryDrift, b.sceneryScroll, b.driftSum);
    codeColourTween(coder, b.fade);
    codeColourTween(coder, b.screenFade);
    auto& wave = b.screenWave;
    code(coder, wave.active, wave.returnToZero, wave.frames, wave.values, wave.steps, wave.accumulators, wave.stepped);
}

/// The values after the script variables, the camera first.
template <typename Coder, typename Values>
void codeFieldValues(Coder& coder, Values& b)
{
    codeCamera(coder, b.camera);
    codeLook(coder, b);
    code(coder, b.encounterPeriod, b.encounterCount, b.encounterCountdown, b.encounterMarks);
    code(coder, b.scriptPadMask, b.reverseControls, b.followersOff, b.followTight, b.followersStand);
    code(coder, b.action.actionMode, b.action.actionAnimation, b.action.actionCooldownLength, b.action.actionCooldown);
    code(coder, b.floorPushAngle, b.walkSpeedScale, b.checksRan, b.soundListener, b.soundRange, b.soundKeepMask);
    auto& g = b.gears;
    code(coder, g.gearCount, g.gearSlotModel, g.gearSlotAnimation, g.gearSlotStep, g.gearSlotBank, g.gearPoolSize,
         g.gearMotionIndex, g.gearChangeCount);
    code(coder, b.exitArea, b.menuDisabled, b.compassHidden, b.pauseDisabled, b.encounterBattleKind, b.scriptBattleKind,
         b.gearModeOverride, b.modelTurnSpeed, b.partyActorsPaused, b.noTalkChecks, b.messageInterval,
         b.extraFrameLength);
    code(coder, b.leader, b.partyGearMode, b.snapParty, b.savedLeaderFlags, b.partyCharacters, b.partySlots,
         b.parkedGearActors, b.partySpriteNumbers, b.riding);
}

/// Writes what `codeRecord` lists, then zeros up to `size`.
template <typename Record>
void writeSized(ByteWriter& out, size_t size, Record&& codeRecord)
{
    StateWriter writer(out);
    const size_t start = out.size();
    codeRecord(writer);
    if (out.size() - start > size)
        std::abort(); // the static_assert above keeps the lists in step with the records
    out.padTo(start + size);
}

/// Reads what `codeRecord` lists, and passes over the rest of `size`.
template <typename Record>
void readSized(StateReader& in, size_t size, Record&& codeRecord)
{
    const size_t start = in.position();
    codeRecord(in);
    const size_t used = in.position() - start;
    in.bytes().skip(size > used ? size - used : 0);
}

} // namespace

void writeFieldBattleSnapshot(ByteWriter& out, const FieldBattleSnapshot& snapshot)
{
    StateWriter writer(out);
    writer.value(snapshot.scriptCrc);
    writer.value(static_cast<u32>(snapshot.actors.size()));
    for (const ActorSave& save : snapshot.actors) {
        code(writer, save.rotation, save.status);
        codeSpriteState(writer, save.sprite);
        writeSized(out, kFieldActorSize, [&](StateWriter& coder) { codeFieldActor(coder, save.actor); });
    }
    writer.value(static_cast<u32>(snapshot.walkmeshAttributes.size()));
    for (const u32 word : snapshot.walkmeshAttributes)
        writer.value(word);
    writer.value(snapshot.block.variables.words);
    writeSized(out, kSnapshotValuesSize, [&](StateWriter& coder) { codeFieldValues(coder, snapshot.block); });
}

void readFieldBattleSnapshot(StateReader& in, FieldBattleSnapshot& snapshot)
{
    in.value(snapshot.scriptCrc);
    snapshot.actors.resize(in.count());
    for (ActorSave& save : snapshot.actors) {
        code(in, save.rotation, save.status);
        codeSpriteState(in, save.sprite);
        readSized(in, kFieldActorSize, [&](StateReader& coder) { codeFieldActor(coder, save.actor); });
    }
    snapshot.walkmeshAttributes.resize(in.count());
    for (u32& word : snapshot.walkmeshAttributes)
        in.value(word);
    in.value(snapshot.block.variables.words);
    readSized(in, kSnapshotValuesSize, [&](StateReader& coder) { codeFieldValues(coder, snapshot.block); });
}

Outcome checkFieldBattleSnapshot(const FieldBattleSnapshot& snapshot)
{
    const SavedFieldValues& values = snapshot.block;
    if (values.leader >= snapshot.actors.size())
        return failure("its leader is actor ", values.leader, " of ", snapshot.actors.size());
    for (size_t index = 0; index < snapshot.actors.size(); ++index) {
        const FieldActor& actor = snapshot.actors[index].actor;
        if (actor.currentThread >= FieldActor::kThreadCount || actor.waitSlot >= FieldActor::kThreadCount)
            return failure("actor ", index, " runs thread ", actor.currentThread, " and waits on thread ",
                           actor.waitSlot, " of ", FieldActor::kThreadCount);
        if (actor.callDepth > FieldActor::kMaxCallDepth)
            return failure("actor ", index, "'s calls are ", actor.callDepth, " deep");
    }
    if (values.gears.gearCount < 0 || values.gears.gearCount > FieldGearSlots::kCount)
        return failure("it has ", values.gears.gearCount, " gear slots");
    if (values.encounterCount < 0 || values.encounterCount > EncounterSchedule::kMaxCount)
        return failure("it has ", values.encounterCount, " encounter marks");
    return {};
}

} // namespace corvath
