/*
 * Runs short scripts of raw bytes on a rig and checks what they do to its object, its child tasks
 * and its fault text. A script runs on within one step until it waits, ends or faults, so single
 * instructions can be judged after one call. Later tests cover what outlasts a script: facing,
 * part groups, rotation, saved animation state and spawned children. A fault stays on the engine
 * once set, so a test that expects one builds a fresh rig.
 */
#include "SpriteRig.h"
#include "graphics/sprite/SpriteScript.h"

namespace corvath::test {
namespace {

// One whole pixel in 16.16 fixed point.
constexpr s32 kUnit = 65536;

TEST(SpriteScript, IsWrittenAStepAndAnInstructionAtATime)
{
    const SpriteScript script = SpriteScript()
                                    .step(SpriteStep::NextInList, 16)
                                    .op(SpriteOp::Restart)
                                    .step(SpriteStep::Wait, 17)
                                    .op(SpriteOp::Stop);
    // The low four bits hold the wait less one, so 16 becomes 0xF in 0x1F. A wait of 17 does not
    // fit: it adds no byte and is kept in refusedWait.
    EXPECT_EQ(script.bytes, (Bytes{0x1F, 0x82, 0x81}));
    EXPECT_EQ(script.refusedWait, 17);
}

TEST(SpriteScript, AStepShowsTheNextFrameForItsUnits)
{
    auto rig = SpriteRig::playing({3, 128});
    // The byte 3 waits 3 + 1 = 4 units, so the script still runs after four steps and ends on the
    // fifth. Stepping further leaves the last frame showing.
    rig.step(4);
    EXPECT_EQ(rig.object.frame, 1);
    EXPECT_EQ(rig.object.state.endState, SpriteEndState::Running);
    rig.step();
    EXPECT_EQ(rig.object.state.endState, SpriteEndState::Ended);
    rig.step(9);
    EXPECT_EQ(rig.object.frame, 1);
}

TEST(SpriteScript, InstructionsHaveTheirEffects)
{
    using Object = const SpriteObject&;
    struct Case {
        Bytes script;
        s32 (*read)(Object);
        s32 expected;
    };
    // The stack grows down within 16 bytes, so a pointer of 16 means that it is empty and the
    // pointer itself gives the top byte.
    const auto top = [](Object o) -> s32 { return o.variables[o.variables.stackPointer()]; };
    const auto counter = [](Object o) -> s32 { return o.counter; };
    const auto delay = [](Object o) -> s32 { return o.variables.delay(); };
    const auto frame = [](Object o) -> s32 { return o.frame; };
    // The expected numbers can be worked by hand. The first script pushes 3 and its loop jumps
    // back by -2, so the body runs once and three times more, giving 4. In bytes, 200 / -2 = -100
    // reads as 156, and 0xF0 shifted right by 2 keeps its sign as 0xFC. Colours are held between 0
    // and 255: 250 + 10 gives 0xFF, 5 - 16 gives 0 and 9 + 1 gives 0x0A.
    const Case cases[] = {
        {{180, 3, 187, 1, 228, 0xFE, 0xFF}, counter, 4},
        {{180, 3, 228, 0, 0}, [](Object o) { return o.variables.stackPointer(); }, 16},
        {{226, 6, 0, 187, 1, 128, 187, 10, 133}, counter, 11},
        {{180, 1, 250, 0, 6, 0, 187, 1, 187, 2}, counter, 2},
        {{184, 3, 223, 0, 9, 200, 187, 0}, counter, 9},
        {{167, 0}, delay, 2},
        {{190, 2, 0x98}, delay, 4},
        {{190, 2, 0x80}, frame, 7},
        {{190, 0, 0x80}, frame, 0},
        {{190, 5, 0x02}, [](Object o) -> s32 { return o.flags.has(SpriteFlag::Mirrored); }, 1},
        {{161, 0xFF, 134}, delay, 1},
        {{180, 7, 180, 200, 208, 0, 1}, top, 207},
        {{180, 7, 180, 200, 210, 0, 1}, top, 28},
        {{180, 200, 216, 0, 0xFE}, top, 156},
        {{180, 0xF0, 218, 0, 2}, top, 0xFC},
        {{180, 3, 180, 0, 220, 0, 4}, top, 0x30},
        {{204, 9, 0, 180, 2, 209, 0, 0x81, 128, 0, 21}, top, 42},
        {{160, 16}, [](Object o) { return o.stepX; }, kUnit},
        {{160, 16, 168, 64}, [](Object o) { return o.stepZ; }, -kUnit},
        {{163, 2}, [](Object o) { return o.gravity; }, 4096},
        {{181, 8, 170, 0xF6}, [](Object o) { return o.y; }, -5 * kUnit},
        {{237, 10, 0, 188, 0x83}, [](Object o) { return o.x; }, 5 * kUnit},
        {{237, 10, 0, 188, 0xD8}, [](Object o) -> s32 { return o.variables.targetPoint().x; }, 10},
        {{207, 4, 0x05}, [](Object o) -> s32 { return o.partGroups[2].angles.z; }, 260 * 8},
        {{234, 16, 0}, [](Object o) -> s32 { return o.scales.y; }, 4128},
        {{241, 250, 5, 9, 242, 10, 0xF0, 1, 145}, [](Object o) -> s32 { return o.colourWord(); }, 0x2C0A00FF},
        {{131, 253, 0, 0, 0, 201, 0x34, 0x12}, [](Object o) -> s32 { return o.ownerValue; }, 0x1234},
    };
    // Taken by value because an end instruction is appended, without which a script would run on
    // into the bytes behind it.
    for (Case each : cases) {
        SCOPED_TRACE(testing::PrintToString(each.script));
        each.script.push_back(128);
        auto rig = SpriteRig::playing(each.script);
        rig.step();
        EXPECT_EQ(rig.fault(), "");
        EXPECT_EQ(each.read(rig.object), each.expected);
    }
}

TEST(SpriteScript, TheOwnerIsToldWhichWayTheScriptEnded)
{
    struct Recorder final : SpriteScriptCallback {
        std::vector<u8> codes;
        void scriptEvent(SpriteObject&, u32 code) override { codes.push_back(code); }
    };
    // An end tells 0, a stop 1, a restart 2, and a jump that asks for it the low byte of its distance.
    const std::pair<Bytes, std::vector<u8>> cases[] = {
        {{128}, {0}},
        {{129}, {1}},
        {{212, 3, 0, 128}, {3, 0}},
        {{130}, {2}},
    };
    for (const auto& [script, codes] : cases) {
        SCOPED_TRACE(testing::PrintToString(script));
        auto rig = SpriteRig::playing(script);
        Recorder recorder;
        rig.object.scriptCallback = &recorder;
        rig.step();
        // A restarting script reports 2 again and again within the step, so there may be more
        // codes than expected. The size is checked first, since resize would otherwise fill up
        // with zeros that look like an end.
        ASSERT_GE(recorder.codes.size(), codes.size());
        recorder.codes.resize(codes.size());
        EXPECT_EQ(recorder.codes, codes);
    }
}

TEST(SpriteScript, FaultsAreNamed)
{
    // The script starts at 32.
    const std::pair<Bytes, const char*> cases[] = {
        {{64}, "sprite script: instruction 64 is not supported"},
        {{140}, "sprite script: instruction 140 is not supported"},
        {{197, 1}, "sprite script: instruction 197 is not supported"},
        {{216, 0, 0}, "sprite script: instruction 216 is not supported"},
        {{188, 0xA7}, "sprite script: instruction 188 is not supported"},
        {{224, 2, 0, 0, 5}, "sprite script: instruction 224 is not supported"},
        {{225, 0x10, 0x27}, "sprite script: a read at 10032 lies outside its file"},
        {{214, 8, 1}, "sprite script: its stack goes past its 16 bytes"},
        {{204, 0, 0, 208, 0x80, 0}, "sprite script: it changes its file's own data"},
        {{245, 0, 0, 0, 205, 1, 2}, "sprite: its anchors were replaced by a model"},
        {{225, 0, 0}, "sprite script: it runs on at 32 without ever waiting"},
        {{130}, "sprite script: it runs on at 32 without ever waiting"},
    };
    for (const auto& [script, sentence] : cases) {
        auto rig = SpriteRig::playing(script);
        rig.step();
        // The first fault must stand, so this later one may not replace the sentence.
        rig.engine.setFault(SpriteFault::TextureSlot, 1);
        EXPECT_EQ(rig.fault(), sentence);
    }

    // A list's entries are not checked with the file, since the counter can reach any of 64.
    auto rig = SpriteRig::playing({16, 128});
    const u32 lastByte = static_cast<u32>(rig.file.bytes.size() - 1);
    // Entries are two bytes wide, so the next one, entry 1, starts on the file's last byte and its
    // second byte lies outside.
    rig.object.directionList = lastByte - 2;
    rig.object.state.listEntry = 0;
    rig.step();
    EXPECT_EQ(rig.fault(),
              concat("sprite: a frame is taken from a direction list at ", lastByte, ", outside its file"));
}

SpriteArt walker()
{
    return numberedFrames({SpriteAnimationArt::cycle({{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}, 4)});
}

TEST(SpriteScript, TurningKeepsTheStrideAndTheWait)
{
    struct Facing {
        s32 angle;
        u16 frame;
        bool mirrored;
        u8 direction;
    };
    const std::pair<SpriteArt, std::vector<Facing>> turns[] = {
        {walker(),
         {{0, 6, false, 2}, {1024, 10, false, 4}, {2048, 6, true, 2}, {2560, 4, true, 1}, {3072, 2, false, 0}}},
        // With four directions the back is the side list mirrored, yet a direction of its own.
        {numberedFrames({SpriteAnimationArt::cycle({{1, 2}, {3, 4}, {5, 6}}, 4)}),
         {{1024, 6, false, 2}, {2048, 4, true, 3}, {3072, 2, false, 0}, {0, 4, false, 1}}},
    };
    for (const auto& [art, facings] : turns) {
        SpriteRig rig(art);
        // Two frames of four units make a cycle of 8, and 6 more steps reach the second frame with
        // 3 units left. That is why the turns below show the second frame of a list, as 6 from {5,
        // 6}, and must leave the delay at 3.
        rig.step(8 + 6);
        for (const auto& [angle, frame, mirrored, direction] : facings) {
            rig.engine.setFacing(rig.object, angle);
            EXPECT_EQ(rig.object.frame, frame) << angle;
            EXPECT_EQ(rig.object.flags.has(SpriteFlag::Mirrored), mirrored) << angle;
            EXPECT_EQ(rig.object.state.direction, direction) << angle;
            EXPECT_EQ(rig.object.variables.delay(), 3);
        }
    }
}

TEST(SpriteScript, ANewScriptClearsAPartsSpritesGroupsOrLeavesThatToItsNextFrame)
{
    auto rig = SpriteRig::playing({0, 128});
    SpriteObject& object = rig.object;
    ASSERT_EQ(object.type, SpriteType::Parts);
    // Sets the group and the anchor anew before binding, so that one call's result does not depend
    // on the last. The returned dx is 0 if the group was cleared and 5 if it was kept.
    const auto bindAgain = [&](bool deferred, bool active) {
        object.partGroups[1] = {5, -3, {0, 0, 64}};
        object.anchorOffset = {7, 9};
        object.groupsActive = active;
        object.mode.set(SpriteMode::ClearGroupsAtNextFrame, deferred);
        rig.engine.bindScript(object, &rig.file, object.animHeader);
        EXPECT_EQ(object.anchorOffset.x, 0);
        EXPECT_EQ(object.anchorOffset.y, 0);
        return object.partGroups[1].dx;
    };
    EXPECT_EQ(bindAgain(false, true), 0);
    EXPECT_EQ(object.partGroups[1].angles.z, 0);
    EXPECT_EQ(bindAgain(false, false), 5) << "groups that are not in use are kept";
    EXPECT_EQ(bindAgain(true, true), 5) << "a deferred clear waits for the frame change";
    // The frame change carries out the clear that the last bind put off.
    rig.show(1);
    EXPECT_EQ(object.partGroups[1].dx, 0);

    // Only a sprite with parts has its groups and anchor cleared.
    object.type = SpriteType::Model;
    object.partGroups[1] = {5, -3, {0, 0, 64}};
    object.anchorOffset = {7, 9};
    object.groupsActive = true;
    object.mode.clear(SpriteMode::ClearGroupsAtNextFrame);
    rig.engine.bindScript(object, &rig.file, object.animHeader);
    EXPECT_EQ(object.partGroups[1].dx, 5);
    EXPECT_EQ(object.anchorOffset.x, 7);
}

TEST(SpriteScript, ANewAnimationTurnsTheObjectBackUnlessItKeepsItsRotation)
{
    SpriteAnimationArt keeping{{Bytes{0, 128}}};
    keeping.options = SpriteAnimationHeader::kKeepRotation;
    SpriteRig rig(numberedFrames({{{Bytes{0, 128}}}, keeping}));
    SpriteObject& object = rig.object;
    // The three angles differ from 0, so a reset shows. Besides the option in the animation, an
    // object that is not transformable also keeps its angles.
    const auto anglesAfter = [&](s32 animation, bool transformable) {
        object.transformable = transformable;
        object.angles = {100, 200, 300};
        rig.engine.playAnimation(object, animation);
        return object.angles.y;
    };
    EXPECT_EQ(anglesAfter(0, true), 0);
    EXPECT_EQ(object.angles.x, 0);
    EXPECT_EQ(object.angles.z, 0);
    EXPECT_EQ(anglesAfter(1, true), 200);
    EXPECT_EQ(anglesAfter(0, false), 200);
}

TEST(SpriteScript, ARestoredAnimationCatchesUp)
{
    SpriteRig before(walker()), after(walker());
    before.engine.setFacing(before.object, 1024);
    // Five units pass the first step of four and enter the second, so two script steps are saved.
    // Restoring has to run both in the list for this facing, {9, 10}, which gives frame 10.
    before.step(5);
    SpriteAnimationState state;
    SpriteEngine::saveAnimationState(state, before.object);
    after.engine.restoreAnimationState(after.object, state);
    EXPECT_EQ(after.object.frame, 10);

    // This script has one step before its end, fewer than the two it is asked to catch up on.
    auto brief = SpriteRig::playing({0, 128});
    brief.engine.restoreAnimationState(brief.object, state);
    EXPECT_EQ(brief.fault(), "sprite: its animation stops before the 2 steps it had run when it was saved");
}

TEST(SpriteScript, AChildInheritsWaitsForItsParentAndFinishes)
{
    auto rig = SpriteRig::playing({237, 7, 0, 224, 4, 0, 50, 128, /* header */ 0, 2, 2, 0, 152, 142});
    rig.step();
    // The rig's own object is not in the task list, so the one task is the child.
    ASSERT_EQ(rig.engine.tasks.size(), 1u);
    const SpriteObject& child = rig.engine.tasks[0].node->object;
    EXPECT_EQ(child.type, SpriteType::Model);
    EXPECT_EQ(child.x, 7 * kUnit);
    EXPECT_EQ(rig.engine.findChild(rig.object, rig.object.view(), 0), &child);
    // The child has to last four rounds and be gone after the fifth. Tasks run before the rig's
    // object in each round, and the count depends on that order.
    for (const size_t left : {1, 1, 1, 1, 0}) {
        rig.engine.runTasks();
        rig.step();
        EXPECT_EQ(rig.engine.tasks.size(), left);
    }
}

TEST(SpriteScript, ChildrenThatSpawnThemselvesWithoutEndStopAtTheLimit)
{
    // The object spawns a child whose script spawns one like itself every frame, so the objects double each frame.
    auto rig =
        SpriteRig::playing({224, 4, 0, 0, 128, /* header */ 0, 2, 2, 0, /* the child */ 224, 0xFB, 0xFF, 0, 130});
    rig.step();
    int frames = 0;
    // From one child, doubling reaches 4096 after twelve passes. The bound of 20 leaves room for
    // that and still ends the loop if no fault comes.
    while (!rig.engine.faulted() && rig.engine.tasks.size() <= kSpriteTaskLimit && frames++ < 20)
        rig.engine.runTasks();
    EXPECT_EQ(rig.fault(), "sprite: its objects and tasks grow past 4096, more than the console's memory holds");
    // The count stops exactly at the limit, so a refused object leaves no entry behind.
    EXPECT_EQ(rig.engine.tasks.size(), kSpriteTaskLimit);
    EXPECT_GT(frames, 8) << "the children did double";

    // Nor does an object spawned from a file's table, or a callback task, find room then.
    EXPECT_EQ(rig.engine.spawnObject(rig.object.view(), 0, {}), nullptr);
    EXPECT_EQ(rig.engine.tasks.size(), kSpriteTaskLimit);
    struct Callback final : SpriteTaskCallback {
        void run() override {}
        void removed() override {}
    } callback;
    // addTask returns nothing that is used here, so the refusal is read from hasTask.
    rig.engine.addTask(callback, nullptr);
    EXPECT_FALSE(rig.engine.hasTask(callback));
}

} // namespace
} // namespace corvath::test
