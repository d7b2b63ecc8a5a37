/*
 * Checks how a turn's recorded actions are interpreted, for a fighter on foot and for one in a
 * gear. The rig writes records into the table and brings the playback to the point where the
 * performer may act. A test then runs a routine by hand and looks at which state the record's code
 * changed and whether slots.actionNumber moved on. Codes that start something lasting are followed
 * until the request stack is empty. Faults are read as sentences, from message() for the show and
 * from machine.objects.fault for a gear's objects.
 */
#include "ShowFixture.h"

#include "BattleFileFixtures.h"
#include "battleview/files/BattleSpriteSources.h"

#include "battleview/HudBridge.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using test::ShowRig;

/// An attacker standing at its target, its records waiting: each call of `perform` interprets the current record.
struct RecordRig : ShowRig {
    // Slot 0 acts from x 100 and slot 3 is its target at x 180, which is the 80 units of distance
    // at which a walk up to a target stops.
    SpriteObject& attacker = fighter(0, 100, 0);
    SpriteObject& defender = fighter(3, 180, 0);

    RecordRig()
    {
        giveAttackFile(0);
        // Code 255 does not consume its record, so the action number is still 0 after the setup
        // and a test can overwrite record 0 and have it read first. The third argument is a mask
        // of target slots, here slot 3.
        record(0, 0, 1u << 3, 255);
        // Flag 1 leaves out the walk to the target. The playback begins only after two calls of
        // the request routines, so both calls below are needed before a record can be performed.
        show.startPlayback(1, 0, 0, 3);
        show.runRequestRoutines();
        show.runRequestRoutines();
    }

    void perform() { show.runRoutine(ShowRoutineKind::RecordPerformance); }
};

struct RecordFixture : RecordRig, testing::Test {};

// Code 249 must leave the action number at 0 however often it is performed, which is why it is run
// twice.
TEST_F(RecordFixture, ThePoseIsPlayedAgainAndItsRecordStays)
{
    record(0, 0, 1u << 3, 249);
    perform();
    EXPECT_EQ(attacker.animation, 5);
    EXPECT_EQ(machine.slots.actionNumber, 0);
    perform();
    EXPECT_EQ(machine.slots.actionNumber, 0);
}

// The remap table is looked up by the performer's slot and then by the code: entry 5 of table 0
// holds 9. The animation is stored as the complement, ~9 or -10, the negative form that stands for
// an animation of the attack file.
TEST_F(RecordFixture, APartyActorsCodeIsRemappedAndTheRecordAdvances)
{
    record(0, 0, 1u << 3, 5);
    kernel->remaps[0].present = true;
    kernel->remaps[0].entries[5] = 9;
    perform();
    EXPECT_EQ(attacker.animation, ~9);
    EXPECT_EQ(machine.slots.actionNumber, 1);
    EXPECT_FALSE(show.animationDone);
}

TEST_F(RecordFixture, ControlCodesSetTheirStateAndAdvance)
{
    record(0, 0, 1u << 3, 243, 0x0030);
    record(1, 0, 1u << 3, 247, 2);
    record(2, 0, 1u << 3, 252, 14);
    record(3, 0, 1u << 3, 253, 1);
    // Call 1 consumes 243 and call 2 consumes 247, whose argument 2 makes calls 3 and 4 pass
    // without reading a record. The number therefore stands at 2 here, and the two calls further
    // down consume 252 and 253 and bring it to 4.
    for (int i = 0; i < 4; ++i)
        perform();
    EXPECT_EQ(kernel->presentation.keepStandingMask, 0x0030);
    EXPECT_EQ(machine.slots.actionNumber, 2) << "247 holds the next two records back";
    perform();
    perform();
    EXPECT_EQ(attacker.chainedAnimation, 14);
    EXPECT_TRUE(show.animationDone);
    EXPECT_EQ(machine.slots.actionNumber, 4);
    EXPECT_EQ(show.walkMode, WalkMode::AtTarget) << "253 with an argument walks nowhere";
}

TEST_F(RecordFixture, AimingAtTheTargetsMovesTheCameraUnlessItIsHeld)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held);
        // A rig of its own for each pass, because the first pass consumes the record and changes
        // the camera.
        RecordRig rig;
        rig.machine.camera.held = held;
        const s32 before = rig.machine.camera.shotSlots;
        rig.record(0, 0, 1u << 3, 246);
        rig.perform();
        // The shot takes the record's target mask, 1 << 3 = 8. A held camera keeps its old mask,
        // but the record is consumed all the same, so the performance cannot get stuck on it.
        EXPECT_EQ(rig.machine.camera.shotSlots, held ? before : s32{1 << 3});
        EXPECT_EQ(rig.machine.slots.actionNumber, 1);
        EXPECT_EQ(rig.stop(), StopCode::None);
    }

    // A gear fighter's record does the same, and the objects go on to their next record.
    kernel->places[0].inGear = 1;
    record(0, 0, 1u << 4 | 1u << 3, 246);
    show.runRoutine(ShowRoutineKind::PlaybackRecord);
    show.runRoutine(ShowRoutineKind::PlaybackRecord);
    EXPECT_EQ(machine.camera.shotSlots, s32{1 << 4 | 1 << 3});
    EXPECT_EQ(show.walkMode, WalkMode::GearNextRecord);
    EXPECT_EQ(machine.slots.actionNumber, 1);
}

TEST_F(RecordFixture, ASpecialPoseCastsTheEffectItNamesAndThenStrikesThePose)
{
    const auto disc = test::battleFilesDisc();
    const BattleSpriteSources sources = loadBattleEffects(disc.image, disc.index).value();
    // The machine keeps a pointer to this local, so the sources have to live until the effect has
    // played to its end below.
    machine.setup.spriteSources = &sources;
    // Bits 9 to 14 of the argument are the effect's variant, its low 9 bits the effect.
    record(0, 0, 1u << 3, 245, 5 << 9 | 0);
    perform();
    const ShowRoutineStack& stack = show.requestStack;
    // An assertion rather than an expectation, because frames 2 and 3 are read next. The special
    // record's frame lies below the queued animation's and resumes once that one is popped.
    ASSERT_GE(stack.count, 4u) << "the effect's file is being read";
    EXPECT_EQ(stack.frames[2].kind, u8(ShowRoutineKind::RecordSpecial));
    EXPECT_EQ(stack.frames[2].argA, 245);
    EXPECT_EQ(stack.frames[2].argB, 0) << "the performer's slot";
    EXPECT_EQ(stack.frames[3].kind, u8(ShowRoutineKind::QueuedAnimation));
    EXPECT_EQ(stack.frames[3].argA, 0);
    EXPECT_EQ(machine.slots.effectVariant, 5u);
    EXPECT_EQ(machine.slots.actorObject, &attacker);
    EXPECT_EQ(show.poseFlag, 0);

    // The record's own routines run on, the sprites stepping, until the effect has played.
    for (int frame = 0; frame < 400 && stack.count != 0; ++frame) {
        // Sprites step before the routines, so that a routine waiting for the effect sees this
        // frame's state. The limit of 400 frames keeps an effect that does not end from hanging
        // the test.
        machine.sprites.runTasks();
        show.runRequestRoutines();
    }
    ASSERT_EQ(stack.count, 0u);
    EXPECT_EQ(stop(), StopCode::None) << message();
    EXPECT_EQ(attacker.animation, 19) << "the pose, once the effect has played";
    EXPECT_EQ(show.poseFlag, 1);
    EXPECT_EQ(machine.slots.lastPicked, &attacker);
    EXPECT_EQ(machine.slots.actionNumber, 1);
}

TEST_F(RecordFixture, TheWalkHomeStartsFromAwayAndEndsAtOnceAtHome)
{
    // Positions are fixed point with 16 fraction bits. Home is x 100, where the fighter was
    // placed, so 160 leaves a way to walk.
    attacker.x = 160 << 16;
    record(0, 0, 1u << 3, 254);
    perform();
    EXPECT_EQ(show.walkMode, WalkMode::WalkingHome);
    EXPECT_EQ(attacker.animation, 4) << "walking";
    EXPECT_FALSE(show.animationDone);
    EXPECT_EQ(machine.slots.actionNumber, 0) << "254 is not consumed";

    RecordRig home;
    home.record(0, 0, 1u << 3, 254);
    home.perform();
    EXPECT_EQ(home.show.walkMode, WalkMode::WalkingHome);
    // With no distance to cover there is no walk animation whose end could be reported, so the end
    // is set at once, with the mode as its arrival code.
    EXPECT_TRUE(home.show.animationDone) << "already at home: as if the walk had ended";
    EXPECT_EQ(home.show.arrivalCode, WalkMode::WalkingHome);

    // A gear fighter's objects play the home sequence of the playback's slot instead.
    RecordRig gear;
    gear.kernel->places[0].inGear = 1;
    gear.record(0, 0, 1u << 3, 254);
    gear.show.runRoutine(ShowRoutineKind::PlaybackRecord);
    gear.show.runRoutine(ShowRoutineKind::PlaybackRecord);
    EXPECT_EQ(gear.show.walkMode, WalkMode::Home);
    EXPECT_EQ(gear.machine.slots.actionNumber, 0);
    // The fault is the proof that a sequence was asked of slot 0: this rig puts no object there.
    EXPECT_EQ(gear.machine.objects.fault.value_or(""),
              "the battle's objects: a sequence is performed by the empty slot 0");
}

TEST_F(RecordFixture, ATakenLookNeedsASpriteInThatSlot)
{
    record(0, 0, 1u << 3, 251, 3);
    attacker.blend = 1;
    perform();
    EXPECT_EQ(attacker.view().file, defender.view().file);
    EXPECT_EQ(attacker.blend, 3) << "bit 0x40 of the draw flags, which keep the blend plus one from bit 5";
    EXPECT_EQ(machine.slots.actionNumber, 1);
    record(1, 0, 1u << 3, 251, 7);
    // Slot 7 holds no fighter, so there is no look to take and the show stops with a sentence.
    perform();
    EXPECT_EQ(message(), "a record gives its performer the look of a slot without a sprite");
}

TEST_F(RecordFixture, AnEffectCodeCastsBelowItsCharactersLimitAndNotFromIt)
{
    CharacterEffectTable tables;
    tables.bases[0] = 100;
    tables.limits[0] = 103;
    // The effect is the character's base plus the code less 16: 18 gives 100 + 2 = 102 and 19
    // gives 103. The first lies below the limit of 103 and goes with pose 28. The second equals
    // the limit and goes with pose 17, though its effect number is queued too.
    for (const auto& [code, effect, animation] : {std::tuple{18, 102, 28}, std::tuple{19, 103, 17}}) {
        RecordRig rig;
        rig.show.effectTables = &tables;
        rig.record(0, 0, 1u << 3, u8(code));
        rig.perform();
        // The queued animation asks for the effect's file, which a battle without sprite sources lacks.
        EXPECT_EQ(rig.show.requestStack.frames[2].kind, u8(ShowRoutineKind::QueuedAnimation)) << code;
        EXPECT_EQ(rig.show.requestStack.frames[2].argA, effect) << code;
        EXPECT_EQ(rig.attacker.animation, animation) << code;
    }

    // The fixture's own show was given no effect tables, unlike the rigs in the loop.
    record(0, 0, 1u << 3, 18);
    perform();
    EXPECT_EQ(message(), "an effect code's caster has no effect table");
}

TEST_F(RecordFixture, ARecordPastTheTableAndAnActorWithoutASprite)
{
    // Number 32 is already outside the table, and it must be refused before a record is read
    // there.
    machine.slots.actionNumber = 32;
    perform();
    EXPECT_EQ(message(), "a record lies past the performances' table");

    ShowRig other;
    // The second argument is the acting slot. No fighter was placed in slot 6, so the performer
    // cannot be found.
    other.record(0, 6, 0, 5);
    other.show.runRoutine(ShowRoutineKind::RecordPerformance);
    EXPECT_EQ(other.message(), "a record's actor has neither sprite nor model");
}

TEST_F(RecordFixture, MarkersAreSwitchedThroughTheHud)
{
    test::HudRecorder hud;
    machine.hud = &hud;
    record(0, 0, 1u << 3, 250, 9);
    record(1, 0, 1u << 3, 248, 9);
    perform();
    perform();
    // Code 250 switches marker 9 on and code 248 switches it off. ElementsAre also demands that
    // the HUD got no other call.
    EXPECT_THAT(hud.calls, testing::ElementsAre("setMarker 9 1", "setMarker 9 0"));
}

TEST_F(RecordFixture, AGearFightersRecordsAreSequencesOfItsModel)
{
    kernel->places[0].inGear = 1;
    // The argument is packed as for code 245: 5 << 9 | 300 = 2860, variant 5 and effect 300. An
    // effect above 255 shows that all nine low bits are read.
    record(0, 0, 1u << 3, 244, 5 << 9 | 300);
    record(1, 0, 1u << 3, 252, 7);
    record(2, 0, 1u << 3, 255);
    for (int i = 0; i < 3; ++i)
        show.runRoutine(ShowRoutineKind::PlaybackRecord);
    EXPECT_EQ(machine.slots.effectVariant, 5u);
    EXPECT_EQ(machine.objects.effectNumber, 300);
    EXPECT_EQ(machine.slots.actionNumber, 2) << "255 is looked at again";
    EXPECT_EQ(show.walkMode, WalkMode::GearNextRecord);

    // Record 2 can be replaced now because 255 left the number on it. Code 5 is an ordinary
    // sequence, so it reaches slot 0, which is empty and faults.
    record(2, 0, 1u << 3, 5);
    show.runRoutine(ShowRoutineKind::PlaybackRecord);
    EXPECT_TRUE(show.objectRecordStarted);
    EXPECT_EQ(machine.objects.fault.value_or(""), "the battle's objects: a sequence is performed by the empty slot 0");
}

TEST_F(RecordFixture, AGearFighterTakingALookSwapsObjectsWithThatSlot)
{
    kernel->places[0].inGear = 1;
    machine.objects.slots[0].inUse = machine.objects.slots[3].inUse = 1;
    // Different stances mark the two objects, so the swap shows in the numbers: 13 arrives in slot
    // 0 and 10 in slot 3.
    machine.objects.slots[0].stance = 10;
    machine.objects.slots[3].stance = 13;
    record(0, 0, 1u << 3, 251, 3);
    record(1, 0, 1u << 3, 251, 7);
    show.runRoutine(ShowRoutineKind::PlaybackRecord);
    EXPECT_EQ(machine.objects.slots[0].stance, 13);
    EXPECT_EQ(machine.objects.slots[0].active, 1) << "slot 0 shows the object it took";
    EXPECT_EQ(machine.objects.slots[3].stance, 10);
    EXPECT_EQ(machine.objects.slots[3].active, 0);
    EXPECT_EQ(machine.slots.actionNumber, 1);
    EXPECT_EQ(show.walkMode, WalkMode::GearNextRecord);
    // Slot 7 is not in use, so this swap is refused with a fault.
    show.runRoutine(ShowRoutineKind::PlaybackRecord);
    EXPECT_EQ(machine.objects.fault.value_or(""),
              "the battle's objects: objects 0 and 7 swap places, one of them missing");
}

TEST_F(RecordFixture, TheTurnsShowBringsTheSongBackAndPreparesTheNextTurn)
{
    machine.slots.soundPreset = 0x0201;
    show.endArgument = 3;
    show.runRoutine(ShowRoutineKind::TurnShow);
    // The show spreads over several frames, and its results are complete only when the request
    // stack is empty.
    ASSERT_TRUE(framesUntil([&] { return show.requestStack.count == 0; }));
    EXPECT_EQ(stop(), StopCode::None);
    EXPECT_FALSE(show.playbackActive);
    EXPECT_THAT(sound.calls, testing::Contains("setSongVolume 127 80"));
    // The preset goes from 0x0201 to 0x0200: its high byte survives and its low byte is cleared.
    EXPECT_EQ(machine.slots.soundPreset, 0x0200);
    EXPECT_EQ(machine.camera.returnMode, 1);
    EXPECT_EQ(machine.camera.pitch, 192);
}

} // namespace
} // namespace corvath
