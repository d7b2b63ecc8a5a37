// The instructions that reach the battle around the objects: extensions, sounds, the attack's effect, the model
// camera, the show's highlight and the special model.
#include "battleview/BattleMachine.h"
#include "battleview/objects/ObjectOperations.h"
#include "battleview/objects/RulesReads.h"
#include "battleview/objects/SequenceStep.h"

#include "battle/session/BattleKernel.h"

namespace corvath {

namespace {

using Machine = BattleMachine;
using Step = SequenceStep;
using Slot = ObjectSlot;

constexpr u8 kNoCameraTag = 255;
/// The model camera's tracks that sequences move by a parameter; the rest aim it.
constexpr u8 kCameraParameterTracks = 7;

void loadExtension(Machine&, Step& s, Slot&)
{
    s.next = s.pc + 4;
    // The extension group's file is loaded here with the model files; until then no extension is attached.
}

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
    m.ignoreRequest({});
}

void endModelCamera(Machine& m, Step&, Slot&)
{
    // The camera's return to the stage's mode and the release of the model camera's tracks join here with them.
    m.objects.modelCamera = 0;
}

void fadeSound(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 4;
    const u16 operands = readSequenceHalf(m, s, 1);
    if (const std::optional<u32> set = soundSetWord(m, o, s.operand))
        m.fadeEffectVolume({static_cast<s32>(*set + (operands & 0xFF)), 0, operands >> 8});
}

void startAttackEffect(Machine& m, Step&, Slot&)
{
    m.showActionNumbers();
    if (m.kernel)
        m.kernel->enemyScripts.keepCameraRequest = 0;
}

void cameraAim(Machine&, Step& s, Slot&)
{
    s.next = s.pc + 8;
    // The aim of the model camera's target or eye track starts here with the model camera.
}

void cameraParameterMove(Machine& m, Step& s, Slot&)
{
    s.next = s.pc + 10;
    const u8 track = static_cast<u8>(readSequenceHalf(m, s, 1) >> 8);
    if (track >= kCameraParameterTracks) {
        m.objects.raiseFault("the model camera moves channel ", track,
                             ", whose value the original reads from an unset register");
        return;
    }
    // The parameter's track starts here with the model camera.
}

void cameraReset(Machine& m, Step&, Slot&)
{
    if (m.kernel && m.kernel->enemyScripts.keepCameraRequest != 0) {
        m.kernel->enemyScripts.keepCameraRequest = 0;
        return;
    }
    // The tracks' release, the camera's model mode and the parameters taken from its eye join here with the
    // model camera.
    m.objects.modelCamera = 1;
    m.objects.watchedCameraTag = kNoCameraTag;
    m.objects.cameraCut = 0;
}

void waitForCameraTracks(Machine& m, Step& s, Slot&)
{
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
    if (s.operand == 0)
        m.objects.highlightValue = readSequenceSigned(m, s, 1);
}

void waitForHighlight(Machine& m, Step& s, Slot&)
{
    s.stopAt(m.isShowRequestDone() ? s.pc + 2 : s.pc);
}

void startHighlight(Machine& m, Step& s, Slot&)
{
    m.requestShowStep(m.objects.highlightValue);
    s.stopAt(s.pc + 2);
}

void countAndFreeSpecial(Machine& m, Step& s, Slot&)
{
    if (m.countSpecialFrames())
        m.freeObjectSlot(static_cast<s32>(kSpecialModelSlot));
    s.end = true;
}

} // namespace

void registerServiceInstructions(SequenceOpTable& table)
{
    table[4] = loadExtension;
    table[5] = placeExtension;
    table[6] = unloadOwnExtension;
    table[7] = serviceNoOperation;
    table[15] = endModelCamera;
    table[60] = fadeSound;
    table[63] = startAttackEffect;
    table[101] = cameraAim;
    table[102] = cameraAim;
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
