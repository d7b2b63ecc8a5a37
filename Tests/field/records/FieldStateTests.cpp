/*
 * Checks the records that a field map's scripts work on: the actor, the party's slots and the
 * stored fault. The actor and party tests build a bare record with no map behind it. The fault
 * tests go two ways: one raises and takes a fault through the state, the others turn a code and
 * its argument into a sentence, with map, actor, pc and opcode in front where a script image is
 * set.
 */
#include "field/map/EventScriptImage.h"
#include "field/state/FieldState.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

TEST(FieldActor, AResetKeepsOnlyWhatOutlivesItsScripts)
{
    FieldActor actor;
    actor.flags = ActorFlag::Removed;
    actor.threads[3].priority = 2;
    actor.message = {.messageFace = 4, .choiceResult = 2};
    actor.gearSlot = 3;
    actor.pc = 0x40;
    actor.speed = 3;
    actor.scale.y = 1;
    actor.colour[1].g = 7;
    actor.threads[5].savedPc = 0x40;
    // The values set above differ from what a reset writes, so a field it skipped would show. Its
    // argument becomes wanderCounter. choiceResult survives although messageFace, in the same
    // record, goes back to 255.
    actor.reset(1234);
    EXPECT_EQ(actor.flags.bits(), 0x0000'0800'0000'00B0u);
    EXPECT_EQ(std::tuple(actor.pc, actor.speed, actor.turnSpeed), std::tuple(0, 256, 512));
    EXPECT_EQ(actor.scale, (ShortVector{4096, 4096, 4096}));
    EXPECT_EQ(actor.colour[1], (Rgb{128, 128, 128}));
    for (const ThreadSlot& thread : actor.threads)
        EXPECT_EQ(thread, ThreadSlot{});
    EXPECT_EQ(ThreadSlot{}.savedPc, 0xFFFF);
    EXPECT_EQ(actor.wanderCounter, 1234);
    EXPECT_EQ(actor.message.messageFace, 255);
    EXPECT_EQ(actor.message.choiceResult, 2);
    EXPECT_EQ(actor.gearSlot, 3);
}

TEST(FieldActor, AMoveLatchesItsStartOnce)
{
    FieldActor actor;
    // Positions are 16.16 fixed point and the latched start is in whole units, rounded down:
    // -0x18000 is -1.5 and gives -2, 0x28000 is 2.5 and gives 2. The second latch changes neither
    // the start nor the move kind.
    actor.position = {-0x18000, 0, 0x28000};
    actor.latchMoveStart(MoveKind::ByOffset);
    actor.position = {};
    actor.latchMoveStart(MoveKind::AlongDirection);
    EXPECT_EQ(actor.moveStart, (LongVector{-2, 0, 2}));
    EXPECT_EQ(actor.thread().moveKind, MoveKind::ByOffset);
}

TEST(FieldParty, ASlotBehindAnEmptyOneIsNotFound)
{
    FieldParty party;
    // 255 marks an empty slot and ends the search, so it cannot be looked up itself either.
    party.partyCharacters = {4, 255, 6};
    EXPECT_EQ(party.partySlotOf(4), 0);
    EXPECT_EQ(party.partySlotOf(6), -1);
    EXPECT_EQ(party.partySlotOf(255), -1);
}

TEST(FieldFault, TheFirstOneIsKept)
{
    FieldState state;
    state.actors.resize(2);
    EXPECT_TRUE(state.requireActor(1));
    EXPECT_FALSE(state.findActor(-1));
    EXPECT_FALSE(state.requireActor(2));
    // requireActor(2) has already recorded its fault, so this one is dropped; findActor(-1) failed
    // without recording one. Taking the fault also clears it.
    state.raiseFault(FieldFault::NoMusic);
    EXPECT_EQ(takeFieldFault(state), "actor 2 has no script state");
    EXPECT_FALSE(state.hasFault());
}

TEST(FieldFault, NamesTheMapActorPcAndOpcode)
{
    // 0x1A8 is 424 bytes, so the FE at 0x1A7 is the last byte and its absent second half prints as
    // 00. A pc of 0x1A8 is one past the end, and the opcode is left out.
    Bytes bytecode(0x1A8);
    bytecode[0x1A4] = bytecode[0x1A7] = 0xFE;
    bytecode[0x1A5] = 0x05;
    EventScriptImage image;
    image.appendBytecode(bytecode);
    FieldState state;
    state.map.scriptImage = &image;
    state.map.mapNumber12 = 12;
    state.run.currentActorIndex = 3;

    EXPECT_EQ(formatFieldFault(state, 0x1A4, FieldFault::NoSuchActor, 40),
              "field map 12, actor 3, pc 01A4, opcode FE 05: actor 40 has no script state");
    EXPECT_EQ(formatFieldFault(state, 0x1A7, FieldFault::None, 0),
              "field map 12, actor 3, pc 01A7, opcode FE 00: no fault");
    EXPECT_EQ(formatFieldFault(state, 0x1A8, FieldFault::PcOutsideBytecode, 0x1A8),
              "field map 12, actor 3, pc 01A8: the pc 01A8 is outside the 424-byte bytecode");
}

TEST(FieldFault, EachOfThe32CodesShowsItsArgumentItsOwnWay)
{
    // How the argument is read depends on the code. Code 31 splits it in halves: 0x7FFFF is 7
    // above and 0xFFFF below, shown as -1.
    const struct {
        u8 code;
        u32 argument;
        std::string_view shown;
    } cases[] = {
        {1, 0x5B, "opcode 5B is"},
        {1, 0xFEE3, "opcode FE E3 is"},
        {4, 0x802, "address 0802 is"},
        {7, 0xFFFF, "triangle -1)"},
        {8, 0x80000000, "of 80000000"},
        {9, 0xFFFFFFFD, "index -3 is"},
        {21, 0, "sprite files"},
        {21, 9, "file 4/9"},
        {24, 0x30000, "of 3 bands 0 texels"},
        {31, 0x7FFFF, "file 7/-1"},
        {32, 0, "sound RAM"},
        {33, 0, "no fault"},
    };
    const FieldState state;
    for (const auto& c : cases) {
        const std::string sentence = describeFieldFault(state, FieldFault{c.code}, c.argument);
        EXPECT_NE(sentence.find(c.shown), std::string::npos) << sentence;
    }
}

} // namespace
} // namespace corvath::test
