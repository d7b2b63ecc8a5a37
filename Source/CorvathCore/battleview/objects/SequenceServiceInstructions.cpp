// The instructions that reach the battle around the objects: extensions, sounds, the attack's effect, the model
// camera, the show's highlight and the special model.
#include "battleview/BattleMachine.h"
#include "battleview/camera/BattleCamera.h"
#include "battleview/files/StageRecord.h"
#include "battleview/objects/ModelCamera.h"
#include "battleview/objects/ObjectOperations.h"
#include "battleview/objects/RulesReads.h"
#include "battleview/objects/SequenceStep.h"

#include "battle/session/BattleKernel.h"
#include "gears/packs/BattleModelFiles.h"

namespace corvath {

namespace {

using Machine = BattleMachine;
using Step = SequenceStep;
using Slot = ObjectSlot;

constexpr u8 kNoCameraTag = 255;
/// The model camera's tracks that sequences move by a parameter; the rest aim it.
constexpr u8 kCameraParameterTracks = 7;

/// The file of extension group h1 past the base file B, unless the object has an extension already.
void loadExtension(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 4;
    // An object holds one extension at a time, so a second load is passed over until
    // unloadOwnExtension has run.
    if (o.extensionPack)
        return;
    if (!m.objects.modelFiles) {
        m.objects.raiseFault("the battle has no model files to read from");
        return;
    }
    const s16 group = readSequenceSigned(m, s, 1);
    const std::optional<s32> file = m.objects.modelFiles->tables.extensionGroupFile(group, s.operand);
    if (!file) {
        m.objects.raiseFault("a sequence loads extension group ", group, ", past the program's table");
        return;
    }
    loadExtensionFile(m, o, *file);
}

// Takes two passes. The first places the images, sets extensionPlacing and waits; when the
// instruction runs again the mark is cleared and the script goes on. startSequence clears the mark
// too, so an interrupted placing does not make the next sequence skip its own.
void placeExtension(Machine& m, Step& s, Slot& o)
{
    if (o.extensionPlacing == 1) {
        o.extensionPlacing = 0;
        return;
    }
    if (o.extensionPack && o.extensionReady == 0) {
        placeExtensionImages(m, o);
        o.extensionPlacing = 1;
        s.wait();
    }
}

void unloadOwnExtension(Machine& m, Step&, Slot& o)
{
    unloadExtension(m, o);
}

void serviceNoOperation(Machine& m, Step&, Slot&)
{
    m.ignore({});
}

void endModelCamera(Machine& m, Step&, Slot&)
{
    // The battle camera frames its slots again, unless its record is held.
    m.camera.resume();
    releaseCameraTracks(m);
    m.objects.modelCamera = 0;
}

void fadeSound(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 4;
    const u16 operands = readSequenceHalf(m, s, 1);
    // The low byte of the half is added to the set's word to name the sound. When the operand
    // names no set, nothing is faded.
    if (const std::optional<u32> set = soundSetWord(m, o, s.operand))
        m.fadeEffectVolume({static_cast<s32>(*set + (operands & 0xFF)), 0, operands >> 8});
}

void startAttackEffect(Machine& m, Step&, Slot&)
{
    m.startAttackEffect();
    // Withdraws a pending request to keep the camera, so the next cameraReset takes effect.
    if (m.kernel)
        m.kernel->enemyScripts.keepCameraRequest = 0;
}

/// Slot codes by which an aim names a point and not an object: 244 a preset's target, 245 its eye.
constexpr u8 kSecondPresetPoint = 244;
constexpr u8 kTargetPoint = 246;
constexpr u8 kOwnSlotAndMarked = 249;
constexpr u8 kFirstAngleTrack = 3;

/// The point an aim goes to; none, with a fault, for a preset the stage lacks.
std::optional<ShortVector> aimPoint(Machine& m, Slot& o, u8 code, u8 preset)
{
    // The object's own target needs no stage record, so it is answered before the preset is looked
    // up.
    if (code == kTargetPoint)
        return o.target;
    const std::optional<StageCameraPreset> found =
        m.objects.stageRecord ? m.objects.stageRecord->cameraPreset(preset) : std::nullopt;
    if (!found) {
        m.objects.raiseFault("the model camera reads preset ", preset, ", past the stage's record");
        return std::nullopt;
    }
    return code == kSecondPresetPoint ? found->target : found->eye;
}

void cameraAim(Machine& m, Step& s, Slot& o, bool eye)
{
    s.next = s.pc + 8;
    // The first half holds a byte for the track and the slot code above it; the second holds the
    // preset in its low byte and another track byte in its high one. The third is a height.
    const u16 h1 = readSequenceHalf(m, s, 1), h2 = readSequenceHalf(m, s, 2);
    const s16 h3 = readSequenceSigned(m, s, 3);
    const u8 code = static_cast<u8>(h1 >> 8);
    CameraTrackKey key{.start = eye ? m.camera.eye : m.camera.target};
    u8 mode = s.operand;
    // Codes 244 to 246 aim at a fixed point. Adding 2 to the mode tells these tracks from those
    // whose end names a slot.
    if (code >= kSecondPresetPoint && code <= kTargetPoint) {
        const std::optional<ShortVector> point = aimPoint(m, o, code, static_cast<u8>(h2));
        if (!point)
            return;
        key.end = *point;
        // Heights grow downwards, so a positive third half lowers the point.
        key.end.y = static_cast<s16>(key.end.y + h3);
        mode = static_cast<u8>(mode + 2);
    } else {
        const u8 slot = resolveSlotCode(m, o, code);
        const bool inUse = slot < kObjectSlotCount && m.objects.slots[slot].inUse != 0;
        const u8 marked = firstMarkedSlot(m);
        // Here the end is no point but a slot, a height and a second slot, -1 for none. For an
        // object in use the height is a share of its own in 4096ths: a height of 200 with 2048
        // gives 100. For an empty slot the same operand gives 2048 / 64 = 32.
        key.end = {slot, static_cast<s16>(inUse ? objectHeight(m, slot) * h3 / 4096 : h3 / 64),
                   static_cast<s16>(code == kOwnSlotAndMarked && marked != kNoMarkedSlot ? marked : -1)};
    }
    startCameraTrack(m, eye ? static_cast<u32>(CameraTrack::Eye) : static_cast<u32>(CameraTrack::Target), mode,
                     static_cast<u8>(h1), key, static_cast<s16>(h2 >> 8));
}

void cameraTargetAim(Machine& m, Step& s, Slot& o)
{
    cameraAim(m, s, o, false);
}

void cameraEyeAim(Machine& m, Step& s, Slot& o)
{
    cameraAim(m, s, o, true);
}

void cameraParameterMove(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 10;
    const u16 h1 = readSequenceHalf(m, s, 1), h2 = readSequenceHalf(m, s, 2);
    const s16 h3 = readSequenceSigned(m, s, 3), h4 = readSequenceSigned(m, s, 4);
    const u8 track = static_cast<u8>(h1 >> 8);
    // Tested before the parameters are indexed by the track.
    if (track >= kCameraParameterTracks) {
        m.objects.raiseFault("the model camera moves channel ", track,
                             ", whose value the original reads from an unset register");
        return;
    }
    const bool angle = track < kFirstAngleTrack;
    s32 present = static_cast<u16>(m.objects.cameraTracks.parameters[track]);
    // Angles are relative to the object's yaw, unless operand bit 0x20 asks for absolute ones or
    // the object has no bones to read a yaw from.
    const s32 turn = (s.operand & 0x20) != 0 || o.bones.empty() ? 0 : o.root().angles.y;
    const s32 scale = m.objects.stageScale;
    // Tracks 0 to 2 are angles and are taken as they are; the others are lengths and grow with the
    // stage's scale, where 4096 is one.
    s32 from = angle ? h3 : static_cast<s16>(scale * h3 >> 12);
    s32 to = angle ? h4 : static_cast<s16>(scale * h4 >> 12);
    if (angle)
        present %= 4096;
    // Track 2 is not turned with the object, unlike the other two angles.
    const s32 turned = track == 2 ? from : from + turn;
    s32 start = 0;
    // Bit 0x20 of the second half starts the move relative to the track's present value. Otherwise
    // the start is absolute and also becomes the present value, from which a relative end is
    // counted below.
    if ((h2 & 0x20) != 0) {
        start = present + from;
    } else {
        start = angle ? turned & 4095 : from;
        present = start;
    }
    // Bit 0x40 makes the end relative to the present value. Otherwise an angle takes the shorter
    // way round: from 4000 to 100 the difference -3900 becomes 196 in 12 bits, so the track runs
    // to 4196 and not backwards to 100.
    if ((h2 & 0x40) != 0)
        to += present;
    else if (angle)
        to = (turned & 4095) + signExtend(static_cast<u32>(to - from), 12);
    startCameraTrack(m, track, static_cast<u8>((s.operand & 31) + 2), static_cast<u8>(h1),
                     {.start = {static_cast<s16>(start), 0, 0}, .end = {static_cast<s16>(to), 0, 0}},
                     static_cast<s16>(h2 >> 8));
}

void cameraReset(Machine& m, Step&, Slot&)
{
    // The request is used up by the reset it prevents, so the one after it works again.
    if (m.kernel && m.kernel->enemyScripts.keepCameraRequest != 0) {
        m.kernel->enemyScripts.keepCameraRequest = 0;
        return;
    }
    releaseCameraTracks(m);
    // The battle camera leaves its points to the model camera, unless its record is held.
    m.camera.freeze();
    m.objects.modelCamera = 1;
    m.objects.watchedCameraTag = kNoCameraTag;
    const ShortVector& eye = m.camera.eye;
    const ShortVector& target = m.camera.target;
    // The yaw from the eye towards the target, kept within one turn of 4096.
    const s16 facing = static_cast<s16>(m.objects.arctangent(target.x - eye.x, target.z - eye.z) & 4095);
    ModelCameraTracks& tracks = m.objects.cameraTracks;
    tracks.parameters.fill(0);
    // Written after the fill, so that both yaw tracks start from the view the battle camera left
    // and the rest start from 0.
    tracks.parameter(CameraTrack::EyeYaw) = facing;
    tracks.parameter(CameraTrack::TargetOffsetAngle) = facing;
    m.objects.cameraCut = 0;
}

void waitForCameraTracks(Machine& m, Step& s, Slot&)
{
    // The first pass names the tag to watch and waits, so that the status tested on later passes
    // can be that tag's. Once its bit 0 is clear the tag is reset, and the next wait instruction
    // starts afresh.
    if (m.objects.watchedCameraTag == kNoCameraTag) {
        m.objects.watchedCameraTag = s.operand;
        return s.wait();
    }
    if ((m.objects.cameraStatus & 1) != 0)
        return s.wait();
    m.objects.watchedCameraTag = kNoCameraTag;
}

void cameraCut(Machine& m, Step&, Slot&)
{
    m.objects.cameraCut = 1;
}

void highlightValue(Machine& m, Step& s, Slot&)
{
    s.next = s.pc + 4;
    // An operand other than 0 leaves the value alone, but both halves are still passed over.
    if (s.operand == 0)
        m.objects.highlightValue = readSequenceSigned(m, s, 1);
}

void waitForHighlight(Machine& m, Step& s, Slot&)
{
    // Stops in either case: on itself while the highlight runs, so it is asked again, and on the
    // next instruction once it is done.
    s.stopAt(m.highlightDone() ? s.pc + 2 : s.pc);
}

void startHighlight(Machine& m, Step& s, Slot&)
{
    // Uses the value that an earlier highlightValue stored, so that instruction has to come first.
    m.setHighlight(m.objects.highlightValue);
    s.stopAt(s.pc + 2);
}

void countAndFreeSpecial(Machine& m, Step& s, Slot&)
{
    if (m.countToTwo())
        m.freeObjectSlot(static_cast<s32>(kSpecialModelSlot));
    // Ends the run without storing a program counter, since the slot it would go to may just have
    // been freed.
    s.end = true;
}

} // namespace

void registerServiceInstructions(SequenceOpTable& table)
{
    // These numbers lie between those of the other registrars and must stay apart from them,
    // because all four write into one table.
    table[4] = loadExtension;
    table[5] = placeExtension;
    table[6] = unloadOwnExtension;
    table[7] = serviceNoOperation;
    table[15] = endModelCamera;
    table[60] = fadeSound;
    table[63] = startAttackEffect;
    table[101] = cameraTargetAim;
    table[102] = cameraEyeAim;
    table[103] = cameraParameterMove;
    table[104] = cameraReset;
    table[105] = waitForCameraTracks;
    table[106] = cameraCut;
    table[113] = highlightValue;
    table[114] = waitForHighlight;
    table[115] = startHighlight;
    table[116] = countAndFreeSpecial;
}

} // namespace corvath
