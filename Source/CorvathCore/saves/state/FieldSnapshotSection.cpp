/*
 * Writes and reads the field's battle snapshot through one set of templates, so a single list of
 * members serves both directions. The coder decides the direction: a `StateWriter` takes the
 * values out of a const record, a `StateReader` fills a mutable one. The order of the arguments is
 * therefore the file format, and moving, adding or resizing one shifts everything after it. The
 * two public functions differ only in how they handle the counts of actors and walkmesh words,
 * which must be known before the loops over them can run.
 */
#include "saves/state/FieldSnapshotSection.h"

#include "fieldrunner/FieldBattleSnapshot.h"
#include "saves/state/StateCoding.h"

namespace corvath {
namespace {

// The lists below name every member of these records. A record that changes must change its list too.
static_assert(sizeof(FieldActor) == 464 && sizeof(SavedFieldValues) == 3228 && sizeof(FieldCamera) == 572,
              "a snapshot record has changed: bring its list in the state file up to date");

/// A thread's last five members, packed as the game packs them.
constexpr auto kThreadStateFields = [](auto& thread, auto field) {
    // Each entry gives a member, its lowest bit and its width. A `waitPhase` of 2 and a `priority`
    // of 5 make (2 << 16) + (5 << 18) = 0x160000. The ranges must not overlap.
    field(thread.waitValue, 0, 16);
    field(thread.waitPhase, 16, 2);
    field(thread.priority, 18, 4);
    field(thread.blocked, 22, 1);
    field(thread.moveKind, 23, 2);
};

template <typename Coder, typename Thread>
void codeThread(Coder& coder, Thread& thread)
{
    // A thread takes 8 bytes, the packed word being the last 4 of them.
    code(coder, thread.savedPc, thread.counter, thread.entry);
    codeBitFields<u32>(coder, thread, kThreadStateFields);
}

/// The record's controlling word.
constexpr auto kControlWordFields = [](auto& a, auto field) {
    // Bits 2 to 4, 9 to 11, 18 to 23 and 28 to 31 belong to no member here and are written as
    // zeros. A new member may take such a bit only if the game's own word has the same meaning
    // there, since the layout follows that word.
    field(a.extraRotationAxis, 0, 2);
    field(a.doorMoving, 5, 1);
    field(a.callDepth, 6, 3);
    field(a.moveBoundsOn, 12, 1);
    field(a.gearSlot, 13, 3);
    field(a.sprite.sheetMode, 16, 2);
    field(a.sprite.imagePage, 24, 4);
};

/// The texture word: the image's row, and the colour table's page and row.
constexpr auto kTextureWordFields = [](auto& a, auto field) {
    // Image row 256, colour page 3 and colour row 2 make 0x100 + 0x18000 + 0x100000 = 0x118100.
    field(a.sprite.imageRow, 0, 9);
    field(a.sprite.colourPage, 15, 4);
    field(a.sprite.colourRow, 19, 9);
};

/// The draw byte: the draw mode, and whether the actor rides another.
constexpr auto kDrawByteFields = [](auto& a, auto field) {
    // Draw mode 2 on a riding actor makes (2 << 5) + (1 << 7) = 0xC0.
    field(a.drawMode, 5, 2);
    field(a.riding.mark, 7, 1);
};

/// The octant word: the leader's side as of the last talk or touch.
constexpr auto kOctantWordFields = [](auto& a, auto field) { field(a.talkOctant, 9, 3); };

/// A vector that the record holds with a fourth, unused word.
template <typename Coder, typename Vector>
void codeWideVector(Coder& coder, Vector& v, size_t padding)
{
    // The padding is as wide as one component: 4 bytes after the 12 of a position, 2 after the 6
    // of a scale.
    code(coder, v);
    coder.unkept(padding);
}

/// The 452 bytes of a `FieldActor`; the comments give the offsets within them.
template <typename Coder, typename Actor>
void codeFieldActor(Coder& coder, Actor& a)
{
    // The offsets count file bytes, not places in the C++ struct, which is larger at 464 bytes.
    // They are the quickest check of an edit: the bytes coded between two of them must equal their
    // difference, gaps included.
    code(coder, a.flags, a.layerTriangles, a.walkmeshLayer); // 0
    coder.unkept(2);
    code(coder, a.floorWord); // 20
    auto& sizes = a.collisionSizes;
    code(coder, sizes.halfWidth, sizes.height, sizes.halfDepth, sizes.radius);
    // Four vectors of 16 bytes each lead from 32 to 96.
    for (auto* vector : {&a.position, &a.velocity, &a.push, &a.floorNormal}) // 32
        codeWideVector(coder, *vector, 4);
    code(coder, a.interactOffset, a.previousPosition, a.stuckCount, a.extraRotationAngle, a.drawnHeight); // 96
    codeBitFields<u16>(coder, a, kOctantWordFields);
    code(coder, a.standingOnActor, a.attachedTo, a.speed, a.returnStack); // 116
    auto& m = a.message;
    code(coder, m.messageFace, m.choiceResult, m.windowWidth, m.windowLines, m.messageOptions, m.windowX, m.windowY);
    for (auto& thread : a.threads) // 140
        codeThread(coder, thread);
    code(coder, a.pc, a.currentThread, a.waitSlot, a.moveStart); // 204
    // One byte here, one for the portrait slot and two unkept ones fill the four from 220 to 224.
    codeBitFields<u8>(coder, a, kDrawByteFields);                // 220
    code(coder, m.portraitSlot);
    coder.unkept(2);
    code(coder, a.jumpFrames, a.doorStep, a.bumpCount); // 224
    code(coder, a.character, a.idleAnimation, a.currentAnimation, a.scriptAnimation, a.heightWord, a.drawWord);
    code(coder, a.fallSpeed); // 240
    codeWideVector(coder, a.scale, 2);
    code(coder, a.colour, a.wanderCounter, a.requestedDirection, a.facing, a.modelFacing, a.actorSound); // 252
    code(coder, a.actorSoundVolume, a.actorSoundMode);
    auto& s = a.sprite;
    code(coder, s.kind, s.palette, s.noAnimationCheck); // 270
    coder.unkept(3);
    code(coder, a.savedFacing, a.turnSpeed, a.extraAnimationFile, s.source, s.number, a.jointLink); // 276
    coder.unkept(2);
    codeBitFields<u32>(coder, a, kControlWordFields); // 288
    codeBitFields<u32>(coder, a, kTextureWordFields);
    // The ridden slot's position, which this field does not keep: it swings the rider by the slot's angle alone.
    coder.unkept(6);
    // Only the y angle of the riding rotation is stored; after a read, the other parts keep what
    // the default snapshot gave them.
    code(coder, a.riding.rotation.y, a.riding.distance); // 302
    coder.unkept(2);
    for (auto& point : a.moveBounds) // 308
        code(coder, point.x, point.z);
    code(coder, a.partValues); // 324
}

template <typename Coder, typename Sprite>
void codeSpriteState(Coder& coder, Sprite& s)
{
    // Together with the rotation and status coded before it, this takes 48 bytes, which with the
    // actor's 452 makes the 500 of `kActorSaveSize`.
    code(coder, s.x, s.y, s.z, s.facing, s.listEntry, s.animation, s.chainedAnimation, s.stepCount, s.ownerFallSpeed,
         s.ownerGravity, s.scales, s.scale, s.gravityScale);
}

template <typename Coder, typename Tween>
void codeCameraTween(Coder& coder, Tween& tween)
{
    code(coder, tween.frames, tween.value, tween.step);
}

/// The camera, at offsets 0 to 560 of the values after the variables. Its seventh matrix place, which this camera
/// does not use, carries the values that the format has no place for.
template <typename Coder, typename Values>
void codeCamera(Coder& coder, Values& b)
{
    auto& c = b.camera;
    code(coder, c.eye, c.target, c.eyeGoal, c.targetGoal, c.pathPoints, c.pathFlags); // 0
    // The target's path comes first here, although the eye precedes the target in the line above.
    for (auto* path : {&c.targetPath, &c.eyePath})
        code(coder, path->frames, path->position, path->step);
    // The orientation's three angles; only the heading, the second, ever changes.
    code(coder, c.tilt, c.distance, c.distanceScale);
    coder.unkept(2);
    code(coder, c.heading);
    coder.unkept(2);
    code(coder, c.headingTotal, c.headingTarget, c.headingStep, c.turnFrames, c.turnByButton, c.cameraActor); // 164
    code(coder, c.extraAngles, c.viewAngles, c.lookAt, c.flags);
    // Each tween takes 10 bytes, so the three lead from 226 to 256. Their order is not that of the
    // plain values above, which run tilt, distance, distance scale.
    for (auto* tween : {&c.distanceScaleTween, &c.tiltTween, &c.distanceTween}) // 226
        codeCameraTween(coder, *tween);
    code(coder, c.snapFrames, c.sectorsForced, c.sectorsBlocked, c.mode, c.targetSpeed, c.eyeSpeed); // 256
    code(coder, c.scriptHeading, c.scriptTilt, c.scriptDistance, c.orbitScale);                      // 272
    code(coder, c.region.x0, c.region.z0, c.region.width, c.region.depth, c.keepTargetHeight, c.targetHeightSet);
    code(coder, c.followFrames, c.returnFrames);
    auto& shake = c.shake;
    code(coder, shake.shakeOn, shake.shakeFrames, shake.shakeEnd, shake.amplitudes, shake.steps, shake.offsets);
    code(coder, c.viewYaw, c.cameraYaw, c.cameraPitch); // 340
    auto& v = c.view;
    code(coder, c.worldRotation, v.unscaled, v.camera, v.scenery, v.tiltOnly, v.extraRotation); // 348
    // The seventh matrix place. The six matrices before it take 30 bytes each, 348 + 6 * 30 = 528,
    // and this one must fill 30 as well: 26 bytes of values and 4 unkept. Any value added here has
    // to come out of those 4, or `v.distance` leaves its place at 558.
    code(coder, b.pointLightColour, b.gears.gearMotionIndex, b.gears.gearChangeCount);          // 528
    coder.unkept(4);
    code(coder, v.distance); // 558
}

template <typename Coder, typename Tween>
void codeColourTween(Coder& coder, Tween& tween)
{
    // Both the fade and the screen fade use this layout, so a change here moves the later offsets
    // twice.
    code(coder, tween.colour, tween.steps, tween.mode, tween.active, tween.frames);
}

/// The screen's look, at offsets 560 to 895.
template <typename Coder, typename Values>
void codeLook(Coder& coder, Values& b)
{
    auto& fog = b.fog;
    code(coder, b.clearColor, b.backdropDepth, fog.on, fog.baseColour, fog.farColour, fog.fogNear, fog.fogFar);
    auto& sky = b.sky;
    code(coder, sky.enabled, sky.bandsOn, sky.textureX, sky.textureY, sky.width, sky.height, sky.clutX, sky.clutY,
         sky.textureMode, sky.scrollFactor, sky.horizon, sky.colours, sky.farHorizonFactor, sky.fadeRange,
         sky.fadeStart);
    code(coder, b.backdropHidden, b.lightMatrices, b.ambientColor); // 621
    for (auto& light : b.pointLights)
        code(coder, light.actor, light.nearColour, light.farColour, light.range, light.position);
    code(coder, b.sceneryDrift, b.sceneryScroll, b.driftSum); // 761
    codeColourTween(coder, b.fade);
    codeColourTween(coder, b.screenFade);
    auto& wave = b.screenWave; // 838
    code(coder, wave.active, wave.returnToZero, wave.frames, wave.values, wave.steps, wave.accumulators, wave.stepped);
}

/// The 1,090 bytes of values after the script variables.
template <typename Coder, typename Values>
void codeFieldValues(Coder& coder, Values& b)
{
    // The camera's 560 bytes and the look's 335 end at 895, where the lists below continue for the
    // last 195 of the 1,090.
    codeCamera(coder, b);
    codeLook(coder, b);
    code(coder, b.encounterPeriod, b.encounterCount, b.encounterCountdown, b.encounterMarks); // 895
    code(coder, b.scriptPadMask, b.reverseControls, b.followersOff, b.followTight, b.followersStand);
    auto& action = b.action; // 977
    code(coder, action.actionAnimation, action.actionMode, action.actionCooldownLength, action.actionCooldown);
    code(coder, b.floorPushAngle, b.walkSpeedScale, b.checksRan);
    code(coder, b.soundListener, b.soundRange, b.soundKeepMask); // 990
    auto& g = b.gears;
    code(coder, g.gearCount, g.gearSlotModel, g.gearSlotAnimation, g.gearSlotStep, g.gearSlotBank, g.gearPoolSize);
    code(coder, b.exitArea, b.menuDisabled, b.compassHidden, b.encounterBattleKind, b.scriptBattleKind);
    code(coder, b.gearModeOverride, b.modelTurnSpeed, b.partyActorsPaused, b.noTalkChecks, b.messageInterval); // 1044
    code(coder, b.extraFrameLength, b.leader, b.partyGearMode, b.snapParty, b.savedLeaderFlags, b.pauseDisabled);
    code(coder, b.partySpriteNumbers, b.partyCharacters, b.partySlots, b.parkedGearActors, b.riding); // 1066
}

} // namespace

void writeFieldBattleSnapshot(ByteWriter& out, const FieldBattleSnapshot& snapshot)
{
    // The fixed part adds up to `kSnapshotFixedSize`: 4 bytes of CRC, two counts of 4, 1,024
    // variables of 2 and 1,090 of further values make 3,150.
    StateWriter writer(out);
    writer.value(snapshot.scriptCrc);
    writer.value(static_cast<u32>(snapshot.actors.size()));
    for (const ActorSave& save : snapshot.actors) {
        code(writer, save.rotation, save.status);
        codeSpriteState(writer, save.sprite);
        codeFieldActor(writer, save.actor);
    }
    writer.value(static_cast<u32>(snapshot.walkmeshAttributes.size()));
    for (const u32 word : snapshot.walkmeshAttributes)
        writer.value(word);
    writer.value(snapshot.block.variables.words);
    codeFieldValues(writer, snapshot.block);
}

void readFieldBattleSnapshot(StateReader& in, FieldBattleSnapshot& snapshot)
{
    in.value(snapshot.scriptCrc);
    // The reader gets the size of an actor in the file, not `sizeof(ActorSave)`. The resize must
    // come before the loop, which reads as many actors as the vector then holds.
    snapshot.actors.resize(in.count(kActorSaveSize));
    for (ActorSave& save : snapshot.actors) {
        code(in, save.rotation, save.status);
        codeSpriteState(in, save.sprite);
        codeFieldActor(in, save.actor);
    }
    snapshot.walkmeshAttributes.resize(in.count(sizeof(u32)));
    for (u32& word : snapshot.walkmeshAttributes)
        in.value(word);
    // The variables have no count in front of them, because their number is fixed.
    in.value(snapshot.block.variables.words);
    codeFieldValues(in, snapshot.block);
}

} // namespace corvath
