#include "battleview/camera/BattleCamera.h"
#include "battleview/objects/RulesReads.h"
#include "battleview/objects/SequenceStep.h"

#include "HudSheetFixture.h"
#include "SequenceFixture.h"

#include <gmock/gmock.h>

#include <set>

namespace corvath {
namespace {

using sample::BattleSequence;
using test::kObjectsPrefix;
using test::SequenceFixture;

/// What became of one instruction run on a fresh object: where its sequence parked, counted from the sequence's
/// start, or the fault it raised, or that it freed its object.
struct OpcodeCase {
    u8 opcode;
    u8 operand;
    std::vector<s32> halves;
    s64 parksAt = 0;
    std::string_view fault = {};
    bool frees = false;
};

// The instruction lengths and effects of the instruction table, each on an object that has just been made: no
// target, no marks, no current record, no extension and a sequence that started this very run.
const std::vector<OpcodeCase> kOpcodeCases = {
    {0, 0, {}, 0},  // end parks
    {1, 0, {1}, 0}, // a wait of steps counts from the next run
    {2, 0, {}, 2},  // not signalled: notifies and goes on
    {3, 0, {}, 2},  //
    {4, 0, {0}, 0, "the battle has no model files to read from"},
    {5, 0, {}, 2},                // no extension to place
    {6, 0, {}, 2},                //
    {7, 0, {}, 2},                //
    {8, 0, {}, 2},                //
    {9, 0, {}, 2},                //
    {10, 1, {}, 2},               //
    {11, 0, {}, 2},               //
    {12, 0, {}, 2},               //
    {13, 1, {}, 2},               //
    {14, 1, {}, 2},               //
    {15, 0, {}, 2},               //
    {16, 0, {}, 2},               // animation 0 is a static pose
    {17, 1, {0x0100}, 4},         //
    {18, 1, {0}, 4},              //
    {19, 0, {0x0001, 0x0200}, 6}, //
    {20, 249, {0x00FF}, 4},       // starts its own sequence 0, then goes on
    {21, 255, {1}, 4},            // clones bone 1
    {22, 0, {}, 0, "a clone merges back into the empty slot 0"},
    {23, 0, {}, 0, {}, true},        //
    {24, 1, {1}, 4},                 //
    {25, 0, {}, 2},                  //
    {26, 0, {0, 0, 8, 0, 3, 1}, 14}, //
    {27, 0, {0x00FF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 1, 1, 0}, 32},
    {28, 0, {}, 2}, //
    {29, 1, {0, 0, 0, 0, 0, 0, 0, 0, 4}, 20},
    {30, 0, {}, 2},                  //
    {31, 249, {}, 2},                //
    {32, 0, {}, 0},                  // every event bit stands right after a start
    {33, 0, {}, 0},                  //
    {34, 0, {1}, 0},                 //
    {35, 1, {1}, 4},                 //
    {36, 1, {}, 2},                  //
    {37, 0, {4, 0, 0, 0}, 10},       // slot 4 is empty
    {38, 4, {}, 2},                  //
    {39, 0, {}, 2},                  //
    {40, 10, {0}, 0},                // the root has no channel
    {41, 0, {0}, 0},                 //
    {42, 0, {}, 2},                  // at the target, nearer than its speed of 1
    {43, 0, {}, 0},                  //
    {44, 0, {0, 0, 0}, 8},           //
    {45, 0, {0, 0, 0}, 0},           //
    {46, 0, {0}, 4},                 //
    {47, 0, {}, 2},                  //
    {48, 0, {0}, 4},                 //
    {49, 0, {0}, 4},                 // its own head, whose count of 0 is reached
    {50, 0, {8}, 8},                 //
    {51, 0, {8}, 4},                 //
    {52, 0, {8}, 8},                 // not made from model files
    {53, 0, {8}, 8},                 // seed 1 draws 0x41C67EA6, whose bit 30 is set
    {54, 0, {1, 0}, 6},              //
    {55, 0, {0}, 4},                 //
    {56, 0, {0}, 4},                 //
    {57, 0, {0}, 4},                 //
    {58, 0, {}, 2},                  //
    {59, 0, {8}, 4},                 //
    {60, 4, {0}, 4},                 //
    {61, 0, {}, 2},                  //
    {62, 0, {8}, 8},                 // no marked slot fails the test
    {63, 0, {}, 2},                  //
    {64, 0, {0, 0, 0}, 8},           //
    {65, 0, {0, 0, 0}, 8},           //
    {66, 0, {}, 2},                  //
    {67, 0, {}, 2},                  //
    {68, 0, {1, 2, 3}, 8},           //
    {69, 0, {1, 2, 3}, 8},           //
    {70, 0, {1, 2, 3}, 8},           //
    {71, 0, {1, 2, 3}, 8},           //
    {72, 1, {}, 2},                  //
    {73, 0, {1, 2, 3}, 8},           //
    {74, 251, {}, 2},                //
    {75, 0, {1, 2, 3}, 8},           //
    {76, 0, {1, 2, 3}, 8},           //
    {77, 0, {1, 2, 3}, 8},           //
    {78, 0, {1, 2, 3}, 8},           //
    {79, 0, {}, 2},                  //
    {80, 0, {1, 2, 3}, 8},           //
    {81, 3, {}, 2},                  //
    {82, 0, {0, 0, 0, 0}, 10},       //
    {83, 0, {}, 2},                  //
    {84, 0, {5}, 4},                 //
    {85, 0, {5}, 4},                 //
    {86, 0, {5}, 4},                 //
    {87, 249, {}, 2},                //
    {88, 0, {}, 2},                  //
    {89, 0, {}, 2},                  //
    {90, 0, {}, 2},                  //
    {91, 0, {}, 2},                  //
    {92, 0, {8}, 8},                 // the root stands on the target
    {93, 1, {1}, 4},                 //
    {94, 0, {4096}, 4},              //
    {95, 0, {0}, 4},                 //
    {96, 0, {}, 2},                  //
    {97, 0, {8}, 4},                 // nobody stands in its group
    {98, 0, {1, 0, 0, 0}, 10},       //
    {99, 0, {4}, 4},                 // no key events, jumped over
    {100, 0, {1}, 4},                //
    {101, 0, {0, 0, 0}, 8},          //
    {102, 0, {0, 0, 0}, 8},          //
    {103, 0, {0x0600, 0, 0, 0}, 10}, //
    {103,
     0,
     {0x0700, 0, 0, 0},
     0,
     "the model camera moves channel 7, whose value the original reads from an unset "
     "register"},
    {104, 0, {}, 2},    //
    {105, 0, {}, 0},    //
    {106, 0, {}, 2},    //
    {107, 1, {1}, 4},   //
    {108, 0, {}, 2},    //
    {109, 1, {}, 2},    //
    {110, 249, {1}, 4}, // not busy
    {111, 1, {}, 2},    //
    {112, 0, {8}, 4},   //
    {113, 0, {5}, 4},   //
    {114, 0, {}, 0},    // the show has not answered
    {115, 0, {}, 2},    //
    {116, 0, {}, 0},    // the first special frame ends the run where it is
    {117, 0, {8}, 8},   // faces its target
    {118, 0, {}, 0},    // past the table: parked for ever
};

struct OpcodeTable : SequenceFixture {};

TEST_F(OpcodeTable, EveryOneOfTheHundredAndEighteenInstructionsHasItsLengthAndEffect)
{
    const SequenceOpTable& table = sequenceOpTable();
    EXPECT_TRUE(std::ranges::all_of(table, [](SequenceHandler handler) { return handler != nullptr; }));
    std::set<u8> covered;
    for (const OpcodeCase& row : kOpcodeCases)
        covered.insert(row.opcode);
    EXPECT_EQ(covered.size(), kSequenceOpcodeCount + 1);

    for (const OpcodeCase& row : kOpcodeCases) {
        SCOPED_TRACE(testing::Message() << "opcode " << int{row.opcode});
        test::SequenceWorld fresh;
        BattleSequence sequence;
        std::vector<s32> halves = row.halves;
        halves.resize(16);
        sequence.add(row.opcode, row.operand);
        for (const s32 half : halves)
            sequence.add(static_cast<u8>(half), static_cast<u8>(half >> 8));
        fresh.make({sequence});
        ASSERT_FALSE(fresh.machine.objects.faulted()) << fresh.fault();
        startSequence(fresh.machine, 3, 3, 1);
        if (!row.fault.empty()) {
            EXPECT_EQ(fresh.fault(), std::string(kObjectsPrefix) + std::string(row.fault));
            continue;
        }
        EXPECT_EQ(fresh.fault(), "");
        if (row.frees) {
            EXPECT_EQ(fresh.machine.objects.slots[3].inUse, 0);
            continue;
        }
        EXPECT_EQ(fresh.parkedAt(3, 1), row.parksAt);
    }
}

TEST(ObjectSteps, ExtraStepsGiveOneStepEveryOtherFrameOneEveryFrameOrThree)
{
    struct Case {
        s32 extra;
        std::vector<s32> steps;
    };
    for (const Case& row : std::vector<Case>{{0, {0, 1, 0, 1}}, {1, {1, 1, 1}}, {2, {1, 2, 1, 2}}, {10, {3, 3, 3}}}) {
        BattleMachine machine;
        std::vector<s32> steps;
        for (size_t frame = 0; frame < row.steps.size(); ++frame)
            steps.push_back(takeObjectSteps(machine, row.extra));
        EXPECT_EQ(steps, row.steps) << "extra " << row.extra;
    }
}

struct SequenceMachine : SequenceFixture {
    void frame(s32 extra = 1) { updateObjects(machine, {}, extra, 0); }
};

TEST_F(SequenceMachine, WaitingForTheCameraTracksLastsWhileTheirStatusSaysTheyMove)
{
    // Instruction 105 names the tracks to watch, then waits while status bit 0 is set.
    make({sample::BattleSequence().add(105, 6).add(0)});
    startSequence(machine, 3, 3, 1);
    EXPECT_EQ(parkedAt(3, 1), 0);
    EXPECT_EQ(machine.objects.watchedCameraTag, 6);
    machine.objects.cameraStatus = 1;
    for (int k = 0; k < 3; ++k) {
        frame();
        EXPECT_EQ(parkedAt(3, 1), 0) << k;
    }
    machine.objects.cameraStatus = 2;
    frame();
    EXPECT_EQ(parkedAt(3, 1), 2);
    EXPECT_EQ(machine.objects.watchedCameraTag, 255);
    EXPECT_EQ(fault(), "");
}

TEST_F(SequenceMachine, ASignalledSequenceClearsItsFirstMarkedSlotsByteOfTheShownRecord)
{
    make({});
    machine.slots.actionNumber = 1; // As the performance's slots leave it.
    PerformanceRecord& shown = kernel.queue[0];
    struct Case {
        u16 marks;
        u16 amount;
        u32 whole;
        u16 amountAfter;
        u32 wholeAfter;
    };
    const Case cases[] = {
        {0x0000, 0x1234, 0x51234, 0x0034, 0x50034}, // No slot marked: slot 13, the amount's high byte.
        {0x1000, 0x1234, 0x51234, 0x1200, 0x51200}, // Slot 12, its low byte.
        {0x1000, 0x0034, 0x50034, 0x0000, 0},       // An amount left at 0 takes its whole copy with it.
    };
    for (const Case& c : cases) {
        shown.shownAmounts[0] = c.amount;
        shown.shownWholeAmounts[0] = c.whole;
        playSignalledSequence(machine, 3, c.marks, 0);
        EXPECT_EQ(shown.shownAmounts[0], c.amountAfter) << c.marks;
        EXPECT_EQ(shown.shownWholeAmounts[0], c.wholeAfter) << c.marks;
    }
    shown.outcomes.fill(ActionOutcome::Miss);
    shown.actor = 6;
    kernel.action.outcomes.fill(ActionOutcome::Untouched);
    playSignalledSequence(machine, 3, 0x0030, 0);
    EXPECT_EQ(shown.outcomes[4], ActionOutcome::HpDamage) << "the first marked slot's result";
    EXPECT_EQ(shown.outcomes[5], ActionOutcome::Miss);
    EXPECT_EQ(kernel.action.outcomes[4], ActionOutcome::Untouched) << "the action being resolved is not touched";
    playSignalledSequence(machine, 3, 0x0800, 0);
    EXPECT_EQ(shown.actor, 0) << "slot 11 falls on the actor byte";
}

// A signalled sequence makes its own slot the performance's actor and the first marked slot its target, for the slot
// scripts that the performance starts, and begins counting the overlay's tasks afresh.
TEST_F(SequenceMachine, ASignalledSequenceTakesItsSlotAsActorAndTheFirstMarkedAsTarget)
{
    std::array<SpriteObject, kBattleSlotCount> slotSprites{};
    for (u32 slot = 0; slot < kBattleSlotCount; ++slot)
        machine.slots.slotObjects[slot] = &slotSprites[slot];
    make({BattleSequence().add(0)});
    machine.sprites.markedTasks = 5;
    playSignalledSequence(machine, 3, 0x0006, 1);
    EXPECT_EQ(fault(), "");
    EXPECT_EQ(machine.slots.actorObject, &slotSprites[3]);
    EXPECT_EQ(slotSprites[3].target, &slotSprites[1]);
    EXPECT_EQ(machine.slots.targets[0], &slotSprites[1]);
    EXPECT_EQ(machine.slots.targetMask, 1 << 1);
    EXPECT_EQ(machine.sprites.markedTasks, 0);
}

// Instruction 63 shows the numbers of the action that the show plays, from its performance record, and nothing while
// no show plays.
TEST_F(SequenceMachine, TheAttackEffectInstructionShowsTheActionsNumbersWhileTheShowPlays)
{
    const BattleHudSheet sheet = test::numberedSheet();
    machine.numbers.hudSheet = &sheet;
    machine.numbers.enabled = true;
    std::array<SpriteObject, kBattleSlotCount> slotSprites{};
    for (u32 slot = 0; slot < kBattleSlotCount; ++slot)
        machine.slots.slotObjects[slot] = &slotSprites[slot];
    PerformanceRecord& shown = kernel.queue[0];
    shown.outcomes.fill(ActionOutcome::Untouched);
    shown.amounts.fill(0xFFFF);
    shown.outcomes[4] = ActionOutcome::HpDamage;
    shown.amounts[4] = 31;
    machine.slots.actionNumber = 1;
    make({BattleSequence().add(63).add(0)});
    for (const bool plays : {false, true}) {
        machine.show.playbackActive = plays;
        startSequence(machine, 3, 3, 1);
        EXPECT_EQ(parkedAt(3, 1), 2);
        EXPECT_EQ(machine.numbers.popups[0].active, plays) << plays;
    }
}

// Instruction 116 counts its runs and frees the special model's slot 11 on the second, whichever object runs it.
TEST_F(SequenceMachine, TheSecondCountAndFreeFreesTheSpecialModelsSlot)
{
    make({}, 11);
    make({BattleSequence().add(116)}, 3);
    make({BattleSequence().add(116)}, 4);
    startSequence(machine, 3, 3, 1);
    EXPECT_NE(machine.objects.slots[11].inUse, 0) << "after one count";
    startSequence(machine, 4, 4, 1);
    EXPECT_EQ(machine.objects.slots[11].inUse, 0) << "after two";
    EXPECT_EQ(fault(), "");
}

// A signalled object's end of performance waits while the numbers overlay still has tasks of its own marked, then
// clears the signal, tells the object's script context and goes on.
TEST_F(SequenceMachine, ASignalledEndWaitsForTheNumbersOverlayAndThenSignalsItsContext)
{
    ObjectSlot& object = make({BattleSequence().add(2).add(0)});
    object.signalled = 1;
    machine.sprites.markedTasks = 1;
    startSequence(machine, 3, 3, 1);
    for (int k = 0; k < 3; ++k) {
        frame();
        EXPECT_EQ(parkedAt(3, 1), 0) << k;
    }
    EXPECT_EQ(object.signalled, 1);
    EXPECT_NE(kernel.script.contexts[3].signal, BattleScriptContext::Signalled);
    machine.sprites.markedTasks = 0;
    frame();
    EXPECT_EQ(parkedAt(3, 1), 2);
    EXPECT_EQ(object.signalled, 0);
    EXPECT_EQ(kernel.script.contexts[3].signal, BattleScriptContext::Signalled);
}

TEST_F(SequenceMachine, AWaitOfStepsBeginsCountingOnTheNextFrame)
{
    make({BattleSequence().add(1, 0, {2}).add(0)});
    startSequence(machine, 3, 3, 1);
    EXPECT_EQ(parkedAt(3, 1), 0);
    frame();
    EXPECT_EQ(parkedAt(3, 1), 0);
    frame();
    EXPECT_EQ(parkedAt(3, 1), 4);
}

TEST_F(SequenceMachine, ARunThatNeverWaitsFaultsInsteadOfHanging)
{
    make({BattleSequence().add(86, 0, {1}).add(50, 0, {-4})});
    startSequence(machine, 3, 3, 1);
    EXPECT_EQ(fault(), std::string(kObjectsPrefix) + "object 3's sequence runs without ever waiting, where the "
                                                     "original hangs");
    EXPECT_EQ(machine.objects.slots[3].speed, wrap16(1 + 65536 / 2));
}

TEST_F(SequenceMachine, StartsPastTheTablesOrOnAnEmptyEntryFault)
{
    make({BattleSequence().add(0), BattleSequence().add(0)});
    startSequence(machine, 3, 3, 2);
    EXPECT_EQ(fault(), "");
    startSequence(machine, 3, 3, 3);
    EXPECT_EQ(fault(), std::string(kObjectsPrefix) + "object 3 starts sequence 3 of object 3's, past its tables (2 "
                                                     "sequences)");
}

TEST_F(SequenceMachine, AnExtensionsSequenceNeedsItsExtensionPlaced)
{
    make({});
    startSequence(machine, 3, 3, 80);
    EXPECT_EQ(fault(), std::string(kObjectsPrefix) + "object 3 starts sequence 80 of object 3's, past its tables (0 "
                                                     "sequences)");
}

TEST_F(SequenceMachine, StartsOnFreeOrPastSlotsAreIgnored)
{
    make({});
    startSequence(machine, 4, 3, 0);
    startSequence(machine, 3, 4, 0);
    startSequence(machine, 32, 3, 0);
    EXPECT_EQ(fault(), "");
}

TEST_F(SequenceMachine, AHeldQueueTakesFourStartsAndTheLastOverwritesTheFourth)
{
    ObjectSlot& object = make({BattleSequence().add(0)});
    object.queueCount = 1;
    for (s32 sequence = 1; sequence <= 5; ++sequence)
        startSequence(machine, 3, 3, sequence);
    EXPECT_EQ(object.queueCount, 5);
    EXPECT_THAT(object.queuedSequences, testing::ElementsAre(1, 2, 3, 5));
}

TEST_F(SequenceMachine, AQueueCountPastTheTableIsHeldAtItsFourEntries)
{
    // Queue control stores its operand as the count; a count past 5 would start entries past the four.
    ObjectSlot& object = make({BattleSequence().add(91, 200).add(0), BattleSequence().add(0)});
    startSequence(machine, 3, 3, 1);
    EXPECT_EQ(object.queueCount, 5);
    object.queuedOwners = {3, 3, 3, 3};
    object.queuedSequences = {2, 2, 2, 2};
    SequenceStep step;
    startQueuedSequences(machine, step, object, 200);
    EXPECT_EQ(fault(), "");
    EXPECT_TRUE(step.end);
    EXPECT_EQ(object.queueCount, 0);
}

TEST_F(SequenceMachine, ASequenceThatRestartsItselfFaultsOnDepthInsteadOfRecursingWithoutEnd)
{
    // Code 253 clears the queue for the start, so the restarted sequence restarts again, each inside the last.
    make({BattleSequence().add(20, 253, {BattleSequence::pair(255, 1)})});
    startSequence(machine, 3, 3, 1);
    EXPECT_EQ(fault(), std::string(kObjectsPrefix) + "object 3's sequences start one another 64 deep without "
                                                     "waiting, where the original recurses without end");
}

TEST_F(SequenceMachine, RestartingItsOwnSequenceKeepsTheQueueCount)
{
    ObjectSlot& object = make({BattleSequence().add(20, 253, {BattleSequence::pair(255, 2)}), BattleSequence().add(0)});
    object.queueCount = 1;
    machine.objects.slots[3].queueCount = 0;
    startSequence(machine, 3, 3, 1);
    EXPECT_EQ(fault(), "");
    EXPECT_EQ(parkedAt(3, 2), 0);
}

TEST_F(SequenceMachine, AFollowedBoneMustLieInsideTheBonesOnBothSides)
{
    make({}, 4);
    make({BattleSequence().add(82, 5, {-1, 0, 0, 0}).add(0)});
    startSequence(machine, 3, 3, 1);
    EXPECT_EQ(fault(), std::string(kObjectsPrefix) + "an object's target follows bone -1, which its object does not "
                                                     "have");
}

TEST_F(SequenceMachine, AFollowedBonePastTheBonesFaults)
{
    make({}, 4);
    make({BattleSequence().add(82, 5, {4, 0, 0, 0}).add(0)});
    startSequence(machine, 3, 3, 1);
    EXPECT_EQ(fault(), std::string(kObjectsPrefix) + "an object's target follows bone 4, which its object does not "
                                                     "have");
}

TEST_F(SequenceMachine, AFollowedObjectsBoneGivesTheTarget)
{
    ObjectSlot& host = make({}, 4);
    host.root().translation = {100, 0, 200};
    frame();
    make({BattleSequence().add(82, 5, {0, 10, 0, 0}).add(0)});
    startSequence(machine, 3, 3, 1);
    EXPECT_EQ(fault(), "");
    EXPECT_EQ(machine.objects.slots[3].target, (ShortVector{110, 0, 200}));
}

TEST_F(SequenceMachine, MovesToAPointKeepTheRootTurningTowardsTheTarget)
{
    // A target 64 away: the channel starts at the distance plus one, with the operand's base step and the half's
    // multiplier and frame step, and is the root's turn (owner 254) that never ends by itself.
    for (const auto& [opcode, kind] : {std::pair{56, ChannelKind::TurnAndTilt}, std::pair{57, ChannelKind::Turn}}) {
        test::SequenceWorld world;
        ObjectSlot& object = world.make({BattleSequence()
                                             .add(80, 0, {0, 0, 64})
                                             .add(static_cast<u8>(opcode), 3, {BattleSequence::pair(5, 9)})
                                             .add(0)});
        startSequence(world.machine, 3, 3, 1);
        ASSERT_EQ(world.fault(), "");
        ASSERT_NE(object.root().rotationChannel, kNoChannel) << opcode;
        const AnimationChannel& channel = world.machine.objects.channels[object.root().rotationChannel];
        EXPECT_EQ(channel.kind(), kind);
        EXPECT_EQ(channel.owner, kRootTurnOwner);
        EXPECT_EQ(channel.a, (ShortVector{65, 3, 5}));
        EXPECT_EQ(channel.b, (ShortVector{0, 0, 64}));
        EXPECT_EQ(channel.frames, 9);
    }
}

TEST_F(SequenceMachine, AWaitForLoopsTakesItsAnimationAsTheObjectsOwn)
{
    // Animation 1 loops over four frames under tag 5; the wait names tag 5 itself, with no wait for the
    // animation before it, and goes on after two wraps.
    ObjectSlot& object =
        make({BattleSequence().add(17, 1, {BattleSequence::pair(5, 1)}).add(34, 5, {2}).add(0)}, 3, {});
    startSequence(machine, 3, 3, 1);
    EXPECT_EQ(parkedAt(3, 1), 4);
    for (int i = 0; i < 24 && parkedAt(3, 1) == 4; ++i)
        frame();
    EXPECT_EQ(fault(), "");
    EXPECT_EQ(object.ownerTag, 5);
    EXPECT_EQ(parkedAt(3, 1), 8);
}

TEST_F(SequenceMachine, PlayingOnFreeBonesPosesOnlyTheTracksItStarts)
{
    // Animation 2: bone 1 has no rotation track but a translation track, bone 2 a rotation track, bone 3 none.
    // Each first key poses its bone only where the track starts; a script channel (owner 255) keeps bone 2's
    // translation.
    std::vector<sample::BoneMotion> bones(4);
    const sample::KeyTrack keys = sample::absoluteKeys(std::vector<ShortVector>(4));
    bones[1] = {.angles = {100, 0, 0}, .translation = {7, 8, 9}, .translationKeys = keys};
    bones[2] = {.angles = {200, 0, 0}, .translation = {1, 2, 3}, .rotationKeys = keys, .translationKeys = keys};
    bones[3] = {.angles = {300, 0, 0}, .translation = {4, 5, 6}};
    std::vector<sample::GearAnimation> animations = test::objectAnimations();
    animations.push_back({.frames = 4, .bones = bones});
    motions.push_back(
        sample::writeBattleMotionPack(animations, {BattleSequence().add(0), BattleSequence().add(18, 2, {0}).add(0)}));
    makeObjectFromPacks(machine, 3, 0, motions.back(), modelBytes, 640, 256, 480);
    ObjectSlot& object = machine.objects.slots[3];
    machine.objects.animateBone(object, 2, {1}, {.mode = 3, .owner = 255, .frames = 8}, {}, {});
    for (ModelBone& bone : object.bones)
        bone.angles = {5, 5, 5}, bone.translation = {50, 50, 50};
    startSequence(machine, 3, 3, 1);
    ASSERT_EQ(fault(), "");
    EXPECT_EQ(object.bones[1].angles, (ShortVector{5, 5, 5}));
    EXPECT_EQ(object.bones[1].translation, (LongVector{7, 8, 9}));
    EXPECT_EQ(object.bones[2].angles, (ShortVector{200, 0, 0}));
    EXPECT_EQ(object.bones[2].translation, (LongVector{50, 50, 50}));
    EXPECT_EQ(object.bones[3].angles, (ShortVector{5, 5, 5}));
    EXPECT_EQ(object.bones[3].translation, (LongVector{50, 50, 50}));
}

TEST_F(SequenceMachine, TheModelCameraTakesTheBattleCameraAndGivesItBack)
{
    // A reset hands the camera's points to the model camera; its end lets the camera frame its slots again.
    // A held camera record changes mode neither way.
    make({BattleSequence().add(104).add(0), BattleSequence().add(15).add(0)});
    startSequence(machine, 3, 3, 1);
    EXPECT_EQ(machine.camera.mode, BattleCameraMode::Frozen);
    EXPECT_EQ(machine.objects.modelCamera, 1);
    startSequence(machine, 3, 3, 2);
    EXPECT_EQ(machine.camera.mode, BattleCameraMode::Framing);
    EXPECT_EQ(machine.objects.modelCamera, 0);
    machine.camera.held = true;
    startSequence(machine, 3, 3, 1);
    EXPECT_EQ(machine.camera.mode, BattleCameraMode::Framing);
    EXPECT_EQ(fault(), "");
}

TEST_F(SequenceMachine, AFrameOfExtraStepsMovesItsObjectOnceForEachFrameItStandsFor)
{
    ObjectSlot& object = make({BattleSequence().add(75, 0, {0, 0, 64}).add(1, 0, {100})});
    startSequence(machine, 3, 3, 1);
    frame(1);
    EXPECT_EQ(object.root().translation.z, 128);
    frame(0);
    EXPECT_EQ(object.root().translation.z, 128);
    frame(0);
    EXPECT_EQ(object.root().translation.z, 192);
}

} // namespace
} // namespace corvath
