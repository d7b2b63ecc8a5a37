/*
 * Runs short gear scripts on the bench's jointed model and compares the state they leave with
 * values worked out by hand. Loading a model runs its first script at once up to its first wait or
 * halt, and each later step moves the model and then carries the script on. Many tests therefore
 * look at the state straight after the load, and others after a counted number of steps. The
 * script's range doubles as a counter that shows which instructions were reached. Faults come back
 * as sentences from the step, and the last test runs random scripts that may either fault or keep
 * going.
 */
#include "GearBench.h"

#include <gmock/gmock.h>

#include <random>

namespace corvath::test {

using testing::ElementsAre;

namespace {

/// Scripts count in `range`, which starts at 1.
GearScript counting(s32 amount = 1)
{
    // The amount is added to what is there, so the sum over several scripts tells which of them
    // ran.
    return GearScript().add(Op::AddRange, 0, {amount});
}

// The closing addition of 100 marks the step in which the script got past everything under test: 1
// turns into 101 there. A script that is held or halted before it never shows the 100.
std::vector<s32> rangesOver(int steps, GearScript script)
{
    // The load has already run the script to its first wait, so the first value returned is the
    // one after the load and one step.
    GearBench bench;
    EXPECT_OK(bench.load({script.add(Op::AddRange, 0, {100})}));
    return bench.watch(steps, [&] { return bench.model().run.range; });
}

/// One event at frame 0, run from an inline timeline.
GearScript withEvent(u8 kind, u8 first, u8 second)
{
    // After the first two arguments the words are the event's bytes: frame 0, then the kind in the
    // low byte with the first parameter above it, then the second parameter. The zeros are
    // padding.
    return GearScript().add(Op::InlineTimeline, 1, {32, 0, pair(kind, first), second, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}

} // namespace

TEST(GearScript, WaitsLoopsAndContinuations)
{
    // The animation has three frames, so it wraps every third step, and waiting for two wraps ends
    // on the sixth. The range is set to 1, so the expected values start as in the other cases.
    const GearScript cycle = GearScript().add(Op::Play, 0, {pair(0, 1)}).add(Op::SetScaledRange, 0, {1});
    // From y -25 at 10 a step the root is at -15, then at -5, and meets the floor in the third
    // step, which is when the landing continuation runs.
    const GearScript falling =
        GearScript().add(Op::SetGroundFree, 1).add(Op::SetPosition, 0, {0, -25, 0}).add(Op::SetVelocity, 0, {0, 10, 0});
    // The distance to the target goes 32, 16, 0, 16, 32 over five steps. With a range of 20 the
    // model is near from the second step and beyond again in the fifth. The range is 20 here, so
    // the end shows as 120.
    const GearScript nearing = GearScript()
                                   .add(Op::SetScaledRange, 0, {20})
                                   .add(Op::SetTarget, 0, {0, 0, 48})
                                   .add(Op::SetVelocity, 0, {0, 0, 16});
    // Offsets are in bytes from the start of the instruction that holds them, and each word is two
    // bytes. An offset of 6 thus passes a two-word instruction and the halt after it, landing on
    // the closing addition, and the timer's 8 does the same for three words. The loop's -8 goes
    // back to its head; three passes without a wait give 1 + 3 + 100 = 104 in one value.
    const std::pair<GearScript, std::vector<s32>> cases[] = {
        {GearScript().add(Op::Wait, 0, {3}), {1, 1, 101}},
        {GearScript().add(Op::LoopHead, 3, {9}).add(Op::AddRange, 0, {1}).add(Op::LoopEnd, 0, {-8}), {104}},
        {GearScript().add(Op::Jump, 0, {8}).add(Op::AddRange, 0, {1}).add(Op::SkipWord51, 0, {0}).add(Op(106)), {101}},
        {GearScript().add(Op(113)), {1, 1}},
        {GearScript().add(Op::SkipWord52, 0, {9}).add(Op::SkipWord59, 0, {9}), {101}},
        // Outside a battle the group jump is one word: the battle's offset after it runs as an instruction, here the
        // empty opcode 0 that holds the script there for good.
        {GearScript().add(Op::JumpIfGroupFilled, 0, {0}), {1, 1}},
        {GearScript().add(Op::AddScaledRange, 0, {10}), {111}},
        {GearScript(cycle).add(Op::WaitForWraps, 255, {2}), {1, 1, 1, 1, 1, 101}},
        {GearScript(cycle).add(Op::WaitForFrameWhenNear, 1, {pair(1, 2)}), {1, 101}},
        {GearScript(cycle).add(Op::WaitForFrameWhenFar, 1, {pair(1, 2)}), {1, 1, 1}},
        {GearScript().add(Op::WaitForFrameWhenNear, 1, {pair(1, 0)}), {1, 1}},
        {GearScript().add(Op::OnTimer, 1, {2, 8}).add(Op::Halt), {1, 101}},
        {GearScript(falling).add(Op::OnLanding, 1, {6}).add(Op::Halt), {1, 1, 101}},
        {GearScript(nearing).add(Op::OnNear, 1, {6}).add(Op::Halt), {20, 120}},
        {GearScript(nearing).add(Op::WaitUntilWithinRange).add(Op::WaitUntilBeyondRange), {20, 20, 20, 20, 120}},
        {GearScript().add(Op::JumpIfAtTarget, 0, {6}).add(Op::Halt), {101}},
        {GearScript().add(Op::SetMarker, 1).add(Op::ResumeIfMarked, 0, {6}).add(Op::Halt), {101}},
        {GearScript().add(Op::SetMarker, 0).add(Op::ResumeIfMarked, 0, {6}).add(Op::Halt), {1}},
        // From the seed 1 the first number is 16838, in the upper half, and the second 5758.
        {GearScript().add(Op::JumpAtRandom, 0, {6}).add(Op::Halt).add(Op::JumpAtRandom, 0, {-2}), {101}},
        {GearScript().add(Op::AddMeasureToRange, 249).add(Op::SetFlags, 0, {8}).add(Op::AddMeasureToRange, 0), {181}},
        {GearScript()
             .add(Op::SetSignal, 1)
             .add(Op::WaitWhileSignal, 0, {0})
             .add(Op::AddRange, 0, {1})
             .add(Op::WaitWhileSignal, 0, {1}),
         {2}},
    };
    // The number of values a case lists is also the number of steps it runs.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(rangesOver(cases[i].second.size(), cases[i].first), cases[i].second) << "case " << i;
}

TEST(GearScript, MovesAndTurnsTheRoot)
{
    const GearScript aimed = GearScript().add(Op::SetTarget, 0, {-256, 0, 0});
    // The expected values are the root's after two steps. A velocity step is added before the
    // move: 5 + 10 gives z 15. Spin is in eighths of an angle unit: 80 with a step of 8 gives (88
    // + 96) / 8 = 23, and a constant 88 gives 22. A full turn is 4096, so turning by 4000 over
    // four steps is -24 a step, and 100 becomes 52. Facing a target straight along -x is a quarter
    // turn, 1024.
    const std::tuple<GearScript, LongVector, ShortVector> cases[] = {
        {GearScript()
             .add(Op::SetVelocity, 0, {1, 0, 0})
             .add(Op::AddVelocity, 0, {2, 0, 0})
             .add(Op::SetVelocityStep, 0, {0, 0, 5}),
         {6, 0, 15},
         {}},
        {GearScript().add(Op::SetSpin, 0, {0, 80, 0}).add(Op::AddSpinStep, 0, {0, 8, 0}), {}, {0, 23, 0}},
        {GearScript().add(Op::SetSpin, 0, {0, 80, 0}).add(Op::StopMotion), {}, {}},
        {GearScript().add(Op::SetSpin, 0, {0, 80, 0}).add(Op::AddSpin, 0, {0, 8, 0}), {}, {0, 22, 0}},
        {GearScript().add(Op::SetSpinStep, 0, {0, 8, 0}).add(Op::SetSpin, 0, {0, 80, 0}), {}, {0, 23, 0}},
        {GearScript().add(Op::SetVelocity, 0, {3, 0, 0}).add(Op::AddVelocityStep, 0, {0, 0, 5}), {6, 0, 15}, {}},
        {GearScript().add(Op::TurnTo, 1, {0, 100, 0}).add(Op::TurnBy, 4, {0, 4000, 0}), {}, {0, 52, 0}},
        {GearScript(aimed).add(Op::FaceTargetLevel, 2), {}, {0, 1024, 0}},
        {GearScript().add(Op::SetTarget, 0, {0, 256, -256}).add(Op::FaceTarget, 0), {}, {512, 0, 0}},
        {GearScript(aimed).add(Op::SetScaledRange, 0, {100}).add(Op::PlaceAtRange, 251), {-157, 0, 0}, {}},
        {GearScript().add(Op::SetTarget, 0, {0, 0, -256}).add(Op::SetSpeedToTarget, 4), {0, 0, -64}, {}},
    };
    for (const auto& [script, translation, angles] : cases) {
        GearBench bench;
        ASSERT_OK(bench.load({script}));
        // A single step could not tell a growing velocity or spin from a constant one.
        ASSERT_OK(bench.step(2));
        EXPECT_EQ(bench.bone(0).translation, translation);
        EXPECT_EQ(bench.bone(0).angles, angles);
    }
}

TEST(GearScript, TheOperationsWithoutARunLeaveTheScriptGoingOn)
{
    constexpr u8 kNoOperations[] = {2,  3,  4,  5,  6,  7,  9,  15, 18, 27,  28,  44,  45,  47,  58,  62,
                                    63, 81, 82, 83, 88, 89, 90, 96, 97, 101, 102, 103, 104, 105, 106, 108};
    // Reaching 101 in one step shows that the opcode takes just its own word. If it took more, it
    // would swallow the addition that follows, and if it waited, the value would still be 1.
    for (const u8 opcode : kNoOperations)
        EXPECT_EQ(rangesOver(1, GearScript().add(Op(opcode), 7)), std::vector<s32>{101}) << int{opcode};
}

TEST(GearScript, ReleasesChannelsByModelBoneAndTrack)
{
    // The animation has rotation keys alone, so bone 1's translation channel comes from the first
    // AnimateBone. The second gives bone 2 a rotation channel under the protected owner.
    const GearScript turning = GearScript()
                                   .add(Op::Play, 0, {pair(0, 1)})
                                   .add(Op::AnimateBone, 1, {pair(1, 0), 0, 0, 0, 0, 9, 0, 0, 4})
                                   .add(Op::AnimateBone, 2, {0, pair(kProtectedOwner, 0), 0, 0, 0, 40, 0, 0, 4});
    const auto channelsAfter = [&](Op release, u8 operand = 0) {
        GearBench bench;
        GearScript script(turning);
        // The wait is the case with nothing released, and it needs a word after it, where the
        // release instructions take their operand byte alone.
        if (release == Op::Wait)
            script.add(release, 0, {1});
        else
            script.add(release, operand);
        EXPECT_OK(bench.load({script}));
        // No step is run before this: the load has already carried the script through the release.
        const auto running = [&](size_t bone, BoneTrack track) {
            return bench.bone(bone).channel(track) != kNoChannel;
        };
        return std::vector<bool>{running(1, kRotationTrack), running(1, kTranslationTrack), running(2, kRotationTrack)};
    };
    EXPECT_EQ(channelsAfter(Op::Wait), (std::vector<bool>{true, true, true}));
    // Releasing all channels passes over the protected one on bone 2, while ReleaseBone with that
    // bone's number ends it all the same.
    EXPECT_EQ(channelsAfter(Op::ReleaseChannels), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(channelsAfter(Op::ReleaseRotation, 1), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(channelsAfter(Op::ReleaseTranslation, 1), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(channelsAfter(Op::ReleaseBone, 2), (std::vector<bool>{true, true, false}));
}

TEST(GearScript, SetsBonesAndShowsThem)
{
    GearBench bench;
    // SetBone's operand chooses what is set, 0 for angles and 1 for translation, and its first
    // word is the bone. The single wait splits the script: what stands before it is done by the
    // load, and the rest in the first step.
    ASSERT_OK(bench.load({GearScript()
                              .add(Op::SetPosition, 0, {9, 0, 0})
                              .add(Op::SetBone, 1, {1, 5, 6, 7})
                              .add(Op::ComputeMatrices)
                              .add(Op::ShowBone, 0x80, {1})
                              .add(Op::ShowBone, 1, {4})
                              .add(Op::SetWindLift, 0, {-12})
                              .add(Op::Wait, 0, {1})
                              .add(Op::SetBone, 0, {1, 100, 200, 300})
                              .add(Op::ResetPose)}));
    // The matrices are made at once, so the limb that hangs from the body already stands where the body does.
    EXPECT_EQ(bench.bone(2).world.t, (LongVector{5, 6, 7}));
    // Hiding bone 1 with 0x80 takes everything that hangs from it along. Bone 4 is then shown by
    // itself and stays visible although its parent, bone 2, is hidden.
    EXPECT_THAT(
        (std::array{bench.bone(1).visible, bench.bone(2).visible, bench.bone(3).visible, bench.bone(4).visible}),
        ElementsAre(0, 0, 0, 1));
    EXPECT_EQ(bench.model().windLift, -12);
    ASSERT_OK(bench.step());
    // The angles set just before the reset are cleared along with the translation from the first
    // half, but the root keeps its position.
    EXPECT_EQ(bench.bone(1).angles, ShortVector{});
    EXPECT_EQ(bench.bone(1).translation, LongVector{});
    EXPECT_EQ(bench.bone(0).translation.x, 9);
}

TEST(GearScript, HeldStartsWaitAndTheLastOfTooManyReplacesTheFourth)
{
    GearBench bench;
    const GearScript holder =
        GearScript().add(Op::HoldStarts, 1).add(Op::Wait, 0, {1}).add(Op::AcceptHeldStart, 3).add(Op::HoldStarts, 2);
    ASSERT_OK(bench.load({holder, counting(1), counting(10), counting(100), counting(1000)}));
    // Five starts arrive while four can be held, so script 4 takes the place of script 3, and
    // script 1 is held twice. Nothing runs until the wait ends; then 1 + 1 + 1 + 10 + 1000 makes
    // 1013, without the 100 of script 3.
    for (const s32 script : {1, 1, 2, 3, 4})
        ASSERT_OK(bench.module.playAnimation(0, 0, script));
    EXPECT_EQ(bench.model().run.range, 1);
    ASSERT_OK(bench.step());
    EXPECT_EQ(bench.model().run.range, 1013);
}

TEST(GearScript, ActsOnOtherSlots)
{
    GearBench bench;
    // Slot 4 is loaded first because the script in slot 0 acts on it during its own load.
    ASSERT_OK(bench.load({{}, counting(7)}, 4));
    ASSERT_OK(bench.load({GearScript()
                              .add(Op::StartScripts, 4, {pair(255, 1)})
                              .add(Op::StartScripts, 4, {pair(249, 1)})
                              .add(Op::SetBone, 1, {2, 0, -90, 0})
                              .add(Op::Carry, 0, {pair(4, 2), 5, 0, 0})
                              .add(Op::Wait, 0, {2})
                              .add(Op::SetDown, 4)
                              .add(Op::SwitchModel, 4)
                              .add(Op::Show, 0)
                              .add(Op::Wait, 0, {0})
                              .add(Op::Free),
                          counting(20)}));
    // Both starts ran on slot 4, one with its own script 1 and one with slot 0's: 1 + 7 + 20 = 28.
    EXPECT_EQ(bench.model(4).run.range, 28);
    ASSERT_OK(bench.step());
    // The carried root stands at the host's bone 2, which was put at (0, -90, 0), plus the offset
    // of 5 along x.
    EXPECT_EQ(bench.model(4).root().translation, (LongVector{5, -90, 0}));
    ASSERT_OK(bench.step());
    // After the switch the instructions work on slot 4, so that model is the one hidden and freed,
    // while slot 0 is still shown.
    EXPECT_EQ(bench.module.modelIn(4), nullptr);
    EXPECT_FALSE(bench.module.drawings[4].filled);
    EXPECT_TRUE(bench.module.drawings[0].shown);
}

TEST(GearScript, AVramMoveCountsFromThePlaceAndHasAnEvenWidth)
{
    GearBench bench;
    ASSERT_OK(bench.load({GearScript().add(Op::MoveVram, 1, {1, 2, 3, 4, 5, 6})}));
    const GearVramMove move = bench.module.vramMoves.at(0);
    // The words are the source, the destination, the width and the height, with both corners
    // counted from (640, 256). The width of 5 is rounded up to 6.
    EXPECT_EQ(move.source, (VramRect{641, 258, 6, 6}));
    EXPECT_EQ(std::pair(move.destinationX, move.destinationY), (std::pair<s16, s16>(643, 260)));
}

TEST(GearTimeline, EachEventIsPassedByItsOwnSizeAndTheListLoops)
{
    // An event is its frame, a zero, its kind and its parameters, filled with zeros up to the size
    // its kind has.
    const auto event = [](u8 frame, u8 kind, size_t size, Bytes parameters = {}) {
        parameters.insert(parameters.begin(), {frame, 0, kind});
        parameters.resize(size);
        return parameters;
    };
    GearAnimation animation = nod();
    // The event that hides bone 2 stands after one of every other kind, so a wrong size for any of
    // them would make it be read from the wrong byte. The last event shows the bone again at frame
    // 2.
    animation.events = {event(0, 1, 20),          event(0, 2, 6, {1}), event(0, 3, 28, {0, 1}),
                        event(0, 4, 6),           event(0, 5, 8),      event(0, 6, 4),
                        event(0, 8, 10),          event(0, 9, 6),      event(0, 7, 6, {0, 2, 0}),
                        event(2, 7, 6, {0, 2, 1})};
    GearBench bench;
    ASSERT_OK(bench.load({GearScript().add(Op::StartTimeline, 0, {1})}, 0, {animation}));
    // Frame 0 hides the bone, frame 2 shows it in the third step, and the fourth step is frame 0
    // of the next round, which hides it again.
    EXPECT_THAT(bench.watch(4, [&] { return bench.bone(2).visible; }), ElementsAre(0, 0, 1, 0));
}

TEST(GearScript, WhatCannotBeDoneEndsInItsSentence)
{
    // Every model here has just two scripts, the case's own and one that frees the model, so
    // script 1 is the freeing one and 2 is past the end. An empty sentence means that the script
    // must run without a fault.
    const std::pair<GearScript, const char*> cases[] = {
        {GearScript().add(Op::Jump, 0, {0}), "a gear's script runs on without ever waiting"},
        {GearScript().add(Op::StartScripts, 249, {249}), "a gear's scripts start one another without end"},
        {GearScript().add(Op::StartScripts, 249, {pair(249, 1)}), "a gear's model is freed while its script runs"},
        {GearScript().add(Op::StartScripts, 253, {pair(249, 1)}), ""},
        {GearScript().add(Op::StartScripts, 0, {pair(0, 2)}), "a gear plays animation 2, past its scripts"},
        {GearScript().add(Op::StartScripts, 0, {250}), "a gear's script names owner 10, past the models' slots"},
        {GearScript().add(Op::HoldStarts, 6), "a gear's script holds 5 starts, past the four it has room for"},
        {GearScript().add(Op::SetBoneWord, 1, {-1}),
         "a model's script names bone -1, which its skeleton does not have"},
        {GearScript().add(Op::SetBoneOrder, 1, {5}), "a model's script names bone 5, which its skeleton does not have"},
        {GearScript().add(Op::Pose, 1),
         "a gear plays record 1, which is past its bank (or in a second bank no model has)"},
        {GearScript().add(Op::SwitchModel, 250), "a gear's script switches to slot 10, past the models' slots"},
        {GearScript().add(Op::SetDown, 252), "a gear's script names its model's parent, which only a clone has"},
        {GearScript().add(Op::FadeSound), "a gear's script fades a sound effect, which the port's gears do not play"},
        {GearScript().add(Op::Clone),
         "a gear's script clones part of its model, whose clone shares scale channels its model frees"},
        {GearScript().add(Op::CloneOther),
         "a gear's script clones part of its model, whose clone shares scale channels its model frees"},
        {GearScript().add(Op::SetScaledBones, 1).add(Op::SetBone, 2, {1, 0, 0, 0}).add(Op::ComputeMatrices),
         "a gear's scaled bones divide by a parent's scale of 0"},
        {GearScript().add(Op::AnimateBone, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "a model's arithmetic divides by zero, which stops the original"},
        {GearScript().add(Op::Carry, 0, {pair(0, 9), 0, 0, 0}),
         "a gear is attached to bone 9, which its host does not have"},
        {withEvent(2, 2, 0), "a gear's timeline sets a point light, which the port does not light"},
        {withEvent(3, 1, 0), "a gear's timeline stops trail 1, which it does not have"},
        {withEvent(7, 0, 5), "a model's script names bone 5, which its skeleton does not have"},
        {withEvent(9, 0, 1), "a gear's timeline runs a texture animation, which the port does not have"},
    };
    for (const auto& [script, sentence] : cases) {
        GearBench bench;
        (void)bench.load({script, GearScript().add(Op::Free)});
        // The load's outcome is dropped because the sentence is read from the step, even for a
        // script that faults as soon as it is loaded. The prefix is joined only to a real
        // sentence, so that an empty one demands an empty error.
        EXPECT_EQ(bench.step().error(), *sentence ? concat("the gears' models: ", sentence) : "");
    }
}

TEST(GearTimeline, AStartOnThePlayMasksModelsEndsInItsSentenceOnlyWithItsWord)
{
    // Kind 8 with its third parameter set, from a script started with play flags that name slot 0.
    const auto started = [](u16 flags, u8 third) {
        GearBench bench;
        EXPECT_OK(bench.load({{},
                              GearScript().add(Op::InlineTimeline, 1,
                                               {32, 0, pair(8, 0), pair(0, third), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})}));
        // The flags are a mask with one bit a slot: 1 names slot 0, which holds this model, and 2
        // names the empty slot 1. The start itself succeeds, and the event is met only in the
        // step.
        EXPECT_OK(bench.module.playAnimation(0, flags, 1));
        return bench.step().error();
    };
    EXPECT_EQ(started(1, 1), "the gears' models: a gear's timeline starts animations on the play mask's models, "
                             "choosing how by a word the original never writes");
    EXPECT_EQ(started(1, 0), "");
    EXPECT_EQ(started(2, 1), "") << "slot 1 holds no model";
}

TEST(GearScript, RandomScriptsFaultOrKeepRunning)
{
    GearModelPack plain = jointedModel();
    plain.textures.clear();
    // The first part is emptied and not removed, because the skeleton's entries still name part 0.
    plain.parts.front() = {};
    plain.clothDescriptions.clear();
    int survivors = 0;
    for (u32 seed = 0; seed < 1500; ++seed) {
        std::mt19937 random(seed);
        // Three in four operands are 0 to 3, which often name a real bone, slot or script. The
        // rest are 246 to 255, where the special owner numbers used in the tests above lie.
        const auto operand = [&] { return static_cast<u8>(random() % 4 ? random() % 4 : 246 + random() % 10); };
        std::vector<GearScript> scripts(4);
        for (GearScript& script : scripts) {
            // Half of the words are drawn as opcodes from 0 to 113 and half as operand values, so
            // that instructions which take further words often find usable ones.
            for (int words = 0; words < 12; ++words)
                script.add(Op(random() % 2 ? random() % 114 : operand()), operand());
        }
        GearBench bench;
        // Three slots get the same scripts, so that one model's script can start, carry or free
        // another model. The load works on a copy, so the halts it adds do not pile up in
        // `scripts`.
        for (u32 slot = 0; slot < 3; ++slot)
            (void)bench.load(scripts, slot, {nod()}, plain);
        survivors += bench.step(20).ok();
    }
    // Faults are allowed, but if nearly every script ended in one, the later steps would hardly be
    // exercised.
    EXPECT_GT(survivors, 50);
}

} // namespace corvath::test
