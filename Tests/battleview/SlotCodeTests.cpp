// The battle's script machine: its steps, its own instructions and the slot codes, read back from the objects.
#include "SlotRig.h"

#include "battleview/effects/ChannelRecords.h"

#include "Support/Mutation.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace corvath::test {
namespace {

TEST(SlotCodeMachine, KnowsItsFortyOneInstructionsAndTheSlotCodesOneTo107)
{
    const std::span<const u8> instructions = battleInstructionNumbers();
    const std::set<u8> distinct(instructions.begin(), instructions.end());
    EXPECT_EQ(distinct.size(), 41u);
    EXPECT_EQ(*distinct.begin(), 128);
    for (const u8 number : {130, 139, 195, 232, 236, 243, 248, 249, 251})
        EXPECT_TRUE(distinct.contains(number)) << int(number);

    const std::span<const u8> codes = slotCodeNumbers();
    ASSERT_EQ(codes.size(), 107u);
    for (size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(codes[i], i + 1);
}

/// Every slot code on a 3-D parts object that has all the links the codes ask for: only the codes that need what
/// such an object lacks (a model's extra vectors, a palette slot) stop the script.
TEST(SlotCodeMachine, EveryCodeRunsAndOnlyTheTableFaults)
{
    std::set<int> faulting;
    for (int code = 1; code <= 107; ++code) {
        SlotRig rig;
        SpriteObject& object = rig.object();
        SpriteObject& target = rig.object();
        object.released = false;
        object.type = SpriteType::Parts;
        object.target = &target;
        object.parent = &target;
        object.anchorParent = &target;
        rig.slots.actorObject = &object;
        rig.slots.targets = {&target};
        rig.slots.targetCount = 1;
        rig.slots.actionNumber = 1;
        rig.slots.slotObjects[2] = rig.slots.slotObjectsB[2] = &target;
        rig.slots.extrasOf(object).anchorTable = 1;
        rig.slots.extrasOf(object).soundBank = 2;
        rig.code(object, static_cast<u8>(code), 1, 2, 3);
        if (rig.engine.faulted()) {
            faulting.insert(code);
            EXPECT_EQ(rig.fault(), "sprite script: instruction " + std::to_string(0xC300 + code) + " is not supported");
        }
    }
    EXPECT_EQ(faulting, (std::set<int>{61, 91, 92, 93, 94}));
}

TEST(SlotCodeMachine, StepsChangeTheFrameAndWaitByTheStepLength)
{
    SlotRig rig({0x0F, 0x30});
    SpriteObject& object = rig.object();
    object.type = SpriteType::Parts;
    const u16 frame = object.frame;
    rig.run(object);
    EXPECT_EQ(object.frame, frame + 1);
    EXPECT_EQ(object.variables.delay(), 16);

    object.variables.setDelay(0);
    object.pace = 0;
    rig.run(object);
    EXPECT_EQ(object.frame, frame + 1);
    EXPECT_EQ(object.variables.delay(), 1);
    EXPECT_EQ(rig.fault(), "");
}

TEST(SlotCodeMachine, AFrameCodeTakesTheFramesNinthBitAndItsStepsFromItsSecondOperand)
{
    // f = op1 | (op2 & 1) << 8; w = max(256, pace x ((op2 << 8 >> 11 & 15) + 1)), a delay of w >> 8.
    struct Case {
        u8 second;
        u16 frame;
        s32 delay;
    };
    for (const Case c : {Case{0x41, 0x12A, 9}, {0x42, 0x2A, 9}, {0x01, 0x12A, 1}, {0xF9, 0x12A, 16}}) {
        SlotRig rig({190, 0x2A, c.second});
        SpriteObject& object = rig.object();
        object.pace = 256;
        const u32 start = object.pc;
        rig.run(object);
        EXPECT_EQ(object.frame, c.frame) << int{c.second};
        EXPECT_EQ(object.variables.delay(), c.delay) << int{c.second};
        EXPECT_EQ(object.pc, start + 3);
    }
}

// Instruction 164 starts a reaction of a target without a sprite file of its own: of the target's slot, marked by
// this object's slot, with the instruction's sequence.
TEST(SlotCodeMachine, AnimatingATargetWithoutItsOwnFileStartsItsReactionMarkedByThisSlot)
{
    SlotRig rig({164, 7, 0x30});
    SpriteObject& performer = rig.object();
    performer.target = rig.slots.slotObjectOrNew(2, 100);
    ASSERT_EQ(performer.target->currentFile, nullptr);
    rig.run(performer);
    EXPECT_EQ(rig.fault(), "");
    EXPECT_EQ(rig.services.calls,
              (std::vector<std::string>{concat("react 2 ", 1u << BattleSlots::slotOf(performer), " 7")}));
}

// Slot code 25 runs channel 25, the wave, on its object with the six bytes of its data block: the phase << 4, the
// amplitude, its growth (signed) << 3, the phase step << 3, its growth (signed) << 3, and the phase speed.
TEST(SlotCodeMachine, TheWaveCodeRunsChannel25WithItsDataBlock)
{
    SlotRig rig({0x30, 3, 5, 0xFE, 4, 0x02, 9});
    SpriteObject& object = rig.object();
    rig.code(object, 25, 1, 0);
    EXPECT_EQ(rig.fault(), "");
    EXPECT_EQ(rig.services.calls, (std::vector<std::string>{"channel 25"}));
    const WaveParameters wave = unpackWave(rig.services.channelRecord);
    EXPECT_EQ((std::array{wave.phase, wave.amplitude, wave.amplitudeGrowth, wave.phaseStep, wave.phaseStepGrowth,
                          wave.phaseSpeed}),
              (std::array<s32, 6>{48, 5, -16, 32, 16, 9}));
}

// Slot code 29 runs channel 29, the model's pieces, with s = d0 | (signed d1) << 3 and, without a pace, s << 5,
// d2 << 13 and d3 << 13; with one those by the pace / 1,024, the first with its low byte cleared, the others to the
// 64 Ki steps of their mask. Then d4 << 4 and d5 x 4.
TEST(SlotCodeMachine, TheModelPiecesCodeRunsChannel29WithItsDataBlockByThePace)
{
    for (const auto& [pace, a, b, c] : {std::array<s32, 4>{0, 448, 16384, 24576}, {1024, 3584, 131072, 196608}}) {
        SlotRig rig({0x30, 6, 1, 2, 3, 5, 7});
        SpriteObject& object = rig.object();
        object.stepScale = static_cast<u16>(pace);
        rig.code(object, 29, 1, 0);
        EXPECT_EQ(rig.fault(), "");
        EXPECT_EQ(rig.services.calls, (std::vector<std::string>{"channel 29"}));
        const ModelPieceParameters pieces = unpackModelPieces(rig.services.channelRecord);
        EXPECT_EQ((std::array{pieces.gravity, pieces.speedBase, pieces.speedRange, pieces.spinRange, pieces.lifetime}),
                  (std::array<s32, 5>{a, b, c, 80, 28}))
            << "pace " << pace;
    }
}

// Slot codes 36, 37 and 84 run their own channel with an empty record; 87 and 88 put the battle's objects in rider
// mode 1 and 0.
TEST(SlotCodeMachine, TheEmptyChannelAndRiderCodesCallTheirServices)
{
    SlotRig rig;
    SpriteObject& object = rig.object();
    rig.services.channelRecord.fill(0xAA);
    for (const u8 code : {36, 37, 84, 87, 88})
        rig.code(object, code);
    EXPECT_EQ(rig.fault(), "");
    EXPECT_EQ(rig.services.calls,
              (std::vector<std::string>{"channel 36", "channel 37", "channel 84", "rider 1", "rider 0"}));
    EXPECT_EQ(rig.services.channelRecord, (std::array<u8, 16>{}));
}

// Code 149 waits a frame, and stays for as long as the battle's services hold slot codes; the battle itself never
// does, so there it goes on to the next code.
TEST(SlotCodeMachine, AHoldGoesOnUnlessTheServicesHoldSlotCodes)
{
    for (const bool holds : {false, true}) {
        SlotRig rig({149, 0x30});
        rig.services.holds = holds;
        SpriteObject& object = rig.object();
        const u32 start = object.pc;
        rig.run(object);
        EXPECT_EQ(object.variables.delay(), 1) << holds;
        EXPECT_EQ(object.pc, holds ? start : start + 1) << holds;
    }
}

TEST(SlotCodeMachine, AWaitWithItsTopBitSkipsFrames)
{
    SlotRig rig({167, 0x83, 0x30});
    SpriteObject& object = rig.object();
    const u32 start = object.pc;
    rig.run(object);
    EXPECT_EQ(rig.engine.skipFrames, 4);
    EXPECT_EQ(object.variables.delay(), 1);
    EXPECT_EQ(object.pc, start + 2);
}

TEST(SlotCodeMachine, AJumpThatNotifiesTellsTheWholePositionBehindIt)
{
    struct Recorder final : SpriteScriptCallback {
        std::vector<u32> codes;
        void scriptEvent(SpriteObject&, u32 code) override { codes.push_back(code); }
    };
    // The jump lies 300 bytes into the script, past any position whose low byte could read as an end.
    Bytes script(300, 0x30);
    script.insert(script.end(), {212, 3, 0, 0x31});
    SlotRig rig(script);
    SpriteObject& object = rig.object();
    Recorder recorder;
    object.scriptCallback = &recorder;
    const u32 jump = object.pc + 300;
    object.pc = jump;
    rig.run(object);
    EXPECT_EQ(recorder.codes, (std::vector<u32>{jump + 2}));
    EXPECT_EQ(object.pc, jump + 4);
    EXPECT_EQ(object.variables.delay(), 2);
}

TEST(SlotCodeMachine, TheNegatedTargetWalkAdvancesPastTheLastTargetAndJumps)
{
    // 248 with distance 6 and test 7 negated; the jump lands on the second wait.
    SlotRig rig({248, 6, 0, 0x87, 0x31, 0x00, 0x32});
    SpriteObject& object = rig.object();
    SpriteObject& other = rig.object();
    rig.slots.targets = {&other};
    rig.slots.targetCount = 1;
    object.target = &other;
    const u32 start = object.pc;
    rig.run(object);
    EXPECT_EQ(object.target, nullptr);
    EXPECT_EQ(rig.slots.lastResult, 1);
    EXPECT_EQ(object.pc, start + 7);
    EXPECT_EQ(object.variables.delay(), 3);
}

TEST(SlotCodeMachine, TestEightJumpsWhileTheActionsSpecialRollIsSet)
{
    for (const u8 roll : {0, 1}) {
        SlotRig rig({248, 6, 0, 8, 0x31, 0x00, 0x32});
        rig.kernel->action.specialRoll = roll;
        SpriteObject& object = rig.object();
        const u32 start = object.pc;
        rig.run(object);
        EXPECT_EQ(rig.slots.lastResult, roll);
        EXPECT_EQ(object.pc, start + (roll ? 7 : 5)) << int(roll);
    }
}

TEST(SlotCodeMachine, SpeedCodesScaleTheirOperandByTheMotionScale)
{
    SlotRig rig;
    SpriteObject& object = rig.object();
    ASSERT_EQ(object.gravityScale, 8192);
    rig.code(object, 33, 1);
    EXPECT_EQ(object.stepZ, 131072);
    rig.code(object, 40, 1);
    EXPECT_EQ(object.stepX, 8192);
    rig.code(object, 52, 1);
    EXPECT_EQ(object.gravity, 128);
    rig.engine.speedUp = 1;
    rig.code(object, 52, 1);
    EXPECT_EQ(object.gravity, 512);
}

TEST(SlotCodeMachine, ABlockCodeNeedsOperandsFromTheScript)
{
    // 232 reads its operands from variable 0 and carries out code 29 with them.
    SlotRig rig({232, 29, 0, 0x30});
    SpriteObject& object = rig.object();
    rig.run(object);
    EXPECT_EQ(rig.fault(), "sprite script: instruction 49949 is not supported");
    EXPECT_TRUE(rig.services.calls.empty());
}

TEST(SlotCodeMachine, CodesOutsideTheTableDoNothing)
{
    SlotRig rig;
    SpriteObject& object = rig.object();
    const SpriteObject before = object;
    for (const u8 number : {0, 108, 200, 255})
        rig.code(object, number, 1, 2, 3);
    EXPECT_EQ(object.position(), before.position());
    EXPECT_EQ(object.velocity(), before.velocity());
    EXPECT_EQ(rig.fault(), "");
    EXPECT_TRUE(rig.services.calls.empty());
}

TEST(SlotCodeMachine, TheSpecialFrameWaitRunsAgainUntilTheModelSignals)
{
    // 195 with code 80, then a wait.
    SlotRig rig({195, 80, 0x30});
    SpriteObject& object = rig.object();
    const u32 start = object.pc;
    rig.run(object);
    EXPECT_EQ(object.pc, start);
    EXPECT_EQ(object.variables.delay(), 1);

    rig.slots.specialFrameCredit = 1;
    object.variables.setDelay(0);
    rig.run(object);
    EXPECT_EQ(rig.slots.specialFrameCredit, 0);
    EXPECT_EQ(object.pc, start + 2);
}

TEST(SlotCodeMachine, ScriptsThatNeverWaitAreStoppedWithASentence)
{
    const std::vector<Bytes> endless = {
        {225, 0, 0},                       // a jump to itself
        {226, 6, 0, 225, 0xFD, 0xFF, 133}, // a call whose return jumps back to the call
        {130},                             // a restart of an animation that restarts
    };
    for (const Bytes& script : endless) {
        SlotRig rig(script);
        SpriteObject& object = rig.object();
        rig.run(object);
        EXPECT_NE(rig.fault(), "") << int(script[0]);
    }
}

TEST(SlotCodeMachine, TheFadeAndShakeInstructionsStartTheirScreenTasks)
{
    // 202 and 203 point at the same block: its bytes 1 to 3 the colour, byte 4 the frames, byte 5 the kind + 1.
    SlotRig rig({202, 7, 0, 203, 4, 0, 0x30, 0, 200, 100, 50, 20, 3});
    SpriteObject& object = rig.object();
    rig.run(object);
    EXPECT_EQ(rig.fault(), "");
    EXPECT_TRUE(rig.fade.running());
    EXPECT_EQ(rig.fade.fade.kind, 2);
    EXPECT_EQ(rig.fade.fade.target, (FadeColour{200, 100, 50}));
    EXPECT_TRUE(rig.shake.tween.active);
    EXPECT_EQ(rig.shake.tween.target, (ShortVector{200, 100, 50}));
    EXPECT_TRUE(rig.engine.hasTask(rig.fade));
    EXPECT_TRUE(rig.engine.hasTask(rig.shake));
}

TEST(SlotCodeMachine, AFadeToBlackAtOnceLeavesNoTask)
{
    SlotRig rig;
    rig.fade.start(0, 1, 0, 0, 0, 0);
    EXPECT_FALSE(rig.engine.hasTask(rig.fade));
}

TEST(SlotCodeMachine, SoundCodesTakeTheObjectsBankOrTheBattles)
{
    SlotRig rig;
    SpriteObject& object = rig.object();
    rig.code(object, 77, 5);
    EXPECT_TRUE(rig.services.calls.empty()) << "a negative bank plays nothing";
    rig.slots.extrasOf(object).soundBank = 2;
    rig.slots.soundBank = 3;
    rig.code(object, 77, 5);
    rig.code(object, 78, 6);
    rig.code(object, 82, 7, 9);
    rig.code(object, 106);
    EXPECT_EQ(rig.services.calls,
              (std::vector<std::string>{"stop 131077", "stop 196614", "playIn 131079 9", "song 0 120"}));
    EXPECT_EQ(rig.slots.soundPreset, 256);
}

TEST(SlotCodeMachine, SoundInstructionsPlayFromTheObjectsBankOrWithTheBattlesOne)
{
    // 176 through the engine to the host with the object's bank, 177 with the battle's, then a wait.
    SlotRig rig({176, 4, 177, 5, 0x30});
    SpriteObject& object = rig.object();
    rig.slots.extrasOf(object).soundBank = 1;
    rig.slots.soundBank = 6;
    rig.run(object);
    EXPECT_EQ(rig.fault(), "");
    EXPECT_EQ(rig.services.calls, (std::vector<std::string>{"play 65540", "play 393221"}));
}

/// Random scripts of battle instructions and slot codes run on, or stop with the engine's sentence.
TEST(SlotCodeMachine, RandomScriptsEndInASentenceOrPlayOn)
{
    std::mt19937 random(26);
    for (int round = 0; round < 400; ++round) {
        Bytes script(48);
        for (u8& byte : script)
            byte = static_cast<u8>(random());
        for (size_t at = 0; at + 4 < script.size(); at += 5) {
            script[at] = static_cast<u8>(random() % 2 ? 195 : 128 + random() % 128);
            script[at + 1] = static_cast<u8>(random() % 110);
        }
        SlotRig rig(script);
        SpriteObject& object = rig.object();
        SpriteObject& other = rig.object();
        object.target = &other;
        rig.slots.targets = {&other};
        rig.slots.targetCount = 1;
        rig.slots.actionNumber = 1;
        for (int frame = 0; frame < 30 && !rig.engine.faulted(); ++frame)
            rig.engine.runTasks();
        SUCCEED();
    }
}

TEST(SlotCodeMachine, DamagedScriptsThroughTheMutationDriverStopOrPlayOn)
{
    const Bytes sound = {195, 33, 1,    195, 40,   1,    202, 12, 0, 248, 6,  0,  7,
                         167, 2,  0x31, 225, 0xF0, 0xFF, 0,   0,  0, 0,   10, 20, 30};
    forEachMutation(sound, [](const Bytes& script) {
        SlotRig rig(script);
        rig.object();
        for (int frame = 0; frame < 20 && !rig.engine.faulted(); ++frame)
            rig.engine.runTasks();
        return !rig.engine.faulted();
    });
}

} // namespace
} // namespace corvath::test
