/*
 * Runs the field script machine on scripts given as text and on random bytecode. Most tests go
 * through a Stage, which enters the map afresh at each load and puts one End byte at offset 0, so
 * the tested code begins at pc 1. The tests that depend on a map's own init or entry scripts build
 * a RunningField instead and call enter. Two tests share allInstructions and randomInstruction,
 * which turn the instruction index into encoded bytes. Their generators have fixed seeds, so a
 * failure comes back on the next run.
 */
#include "Stage.h"
#include "fieldscript/run/FieldOpTable.h"
#include "fieldscript/run/Scheduler.h"

#include <random>
#include <set>

namespace corvath::test {

namespace {

/// The instruction with operands that name small things: mostly ones that exist.
Bytes randomInstruction(const InstructionInfo& info, std::mt19937& random, bool wild)
{
    // The buffer is filled with the prefix and its last byte then overwritten, so a one-byte
    // opcode ends up with no prefix and a two-byte one keeps it in front.
    Bytes bytes(opcodeLength(info.opcode), kExtendedPrefix);
    bytes.back() = opcodeByte(info.opcode);
    const auto small = [&] {
        return wild && random() % 6 == 0 ? static_cast<u32>(random()) : static_cast<u32>(random() % 4);
    };
    // The layout can depend on the first operand byte. It is drawn before the layout is chosen and
    // used again at offset 0, or the bytes written would disagree with the layout they were
    // written for.
    const u8 first = static_cast<u8>(small());
    for (const OperandDescriptor operand : layoutFor(info, first).operands()) {
        u32 value = operand.offset == 0 && info.hasAlternative() ? first : small();
        if (operand.kind == OperandKind::Value && random() % 4 != 0)
            value |= kValueLiteralBit;
        // A Value without the literal bit names a variable, so it is folded into 0x400 to 0x40F
        // like a plain variable operand: 0x12345 becomes 0x405. Even wild instructions therefore
        // stay within the variables that the random test fills.
        if (operand.kind == OperandKind::Variable ||
            (operand.kind == OperandKind::Value && !(value & kValueLiteralBit)))
            value = 0x400 + value % 16;
        if (operand.kind == OperandKind::Flags)
            value = wild ? random() | 0xFC : 0xFF;
        // Operands are stored low byte first, and bits above the operand's width are dropped.
        for (size_t i = 0; i < operandWidth(operand); ++i)
            bytes.push_back(static_cast<u8>(value >> (8 * i)));
    }
    return bytes;
}

std::vector<const InstructionInfo*> allInstructions()
{
    std::vector<const InstructionInfo*> infos;
    for (const u16 place : instructionIndex().placesByName)
        infos.push_back(&instructionIndex().places[place]);
    return infos;
}

} // namespace

TEST(ScriptMachine, ExactlySeventeenInstructionsHaveNoHandler)
{
    std::vector<std::string_view> names;
    for (const InstructionInfo* info : allInstructions()) {
        if (!hasHandler(info->opcode))
            names.push_back(info->name);
    }
    // The comparison is exact in both directions: giving one of these a handler fails the test
    // just as losing another handler does, so the list has to change along with the table.
    EXPECT_THAT(names, testing::UnorderedElementsAreArray(
                           {"PreloadMap", "OrWalkAttrByte", "GetWalkAttrByte", "AndWalkAttrByte", "SetCameraPushMask",
                            "CameraSave", "CameraRestore", "WaitCameraFlags2", "ClearPadFlag", "SnapshotCamera",
                            "SetCameraYaw", "SetPartyHP", "SetPartyEP", "EnableMovieOverlay", "SetWorldMapObjectPos",
                            "SetSpriteFogOff", "SoftReset"}));
}

TEST(ScriptMachine, AnInstructionThatFallsThroughAdvancesByItsLength)
{
    Stage stage;
    std::mt19937 random;
    std::set<std::string_view> others;
    for (const InstructionInfo* info : allInstructions()) {
        for (int round = 0; round < 4 && !info->endsFlow; ++round) {
            const Bytes bytes = randomInstruction(*info, random, false);
            stage.load(bytes);
            const DecodedInstruction decoded = decodeInstruction(stage.image.bytecode(), 1).value();
            // Three places are legitimate after one call: the instruction's own offset, for one
            // that waits and runs again, the offset behind it, and its jump targets.
            std::set<u32> expected{decoded.offset, decoded.end()};
            decoded.forEachOperand(OperandKind::Jump, [&](u32 target) { expected.insert(target); });

            makeActorCurrent(stage.state(), 2);
            Instruction instruction(stage.state(), *info, 1);
            fieldOpTable()[InstructionIndex::placeOf(info->opcode)].handler(instruction);
            // A fault is no failure here, since random operands may name things that do not exist.
            // The names are collected in a set and checked after the loop, so one run reports each
            // offender.
            if (!stage.state().hasFault() && !expected.contains(stage.player().pc))
                others.insert(info->name);
        }
    }
    // The last two pass over the PartyAddWait behind them when there is nobody to add.
    EXPECT_THAT(others, testing::IsSubsetOf({"JumpTable", "PartyAdd", "JoinParty"}));
}

TEST(ScriptMachine, ATickRunsEightInstructionsOfTheBestThread)
{
    Stage stage;
    std::string nops;
    for (int i = 0; i < 9; ++i)
        nops += "Nop0E\n";
    stage.load(nops);
    // Nine Nop0E and the End that load appends are ten instructions: eight in the first frame, two
    // in the second.
    EXPECT_EQ(stage.play(), 2);

    stage.load("ExtendBudget\nExtendBudget\nagain:\nIncVar var[400]\nJump again");
    ASSERT_OK(stage.step());
    // The count fits a budget of 8 + 2 * 32 = 72 instructions: the two ExtendBudget, then 35
    // rounds of IncVar and Jump.
    EXPECT_EQ(stage.variable(0x400), 35);

    stage.load("Hang");
    for (const auto& [slot, priority] : {std::pair{1, 3}, {2, 5}})
        stage.player().threads[slot] = {.savedPc = 1, .priority = static_cast<u8>(priority)};
    ASSERT_OK(scheduleFieldScripts(stage.state()));
    // The smaller number wins: thread 1 at priority 3 goes before thread 2 at 5, and before thread
    // 0 with its talk priority.
    EXPECT_EQ(stage.player().currentThread, 1);
    // Thread 0 already carries the talk entry, and a second start of it is refused. The touch
    // entry is on no thread yet and lands in slot 3, behind the three in use.
    EXPECT_FALSE(startActorThread(stage.state(), 2, kTalkEntry, 1));
    EXPECT_TRUE(startActorThread(stage.state(), 2, kTouchEntry, 1));
    EXPECT_EQ(stage.player().threads[3].entry, kTouchEntry);
}

TEST(ScriptMachine, ALoopingInitScriptIsCutOffWithoutAFault)
{
    RunningField field({.script = kLeaderScript + "actor 2 script 0:\nagain:\nIncVar var[400]\nJump again"});
    ASSERT_OK(field.enter());
    // The loop is cut after 1,025 instructions: 513 IncVar with 512 Jump between them.
    EXPECT_EQ(field.variable(0x400), 513);
    EXPECT_TRUE(field.actor(2).flags.hasAll({ActorFlag::NoShadow, ActorFlag::NoTalkScript}));
}

TEST(ScriptMachine, TheFirstActorsEntryRunsAtOnceAndWhatWaitsBehindAWindowNeverRuns)
{
    // As a battle returns: a Wait counts down within the run, but a wait that lasts (Hang here, a wait for a window to
    // close alike) spends the run's 1,025 instructions, and the director's record is put back as it was, so what
    // follows the wait never runs.
    RunningField field({.script = kLeaderScript + R"(
actor 0 script 0:
    End
actor 0 script 2:
    IncVar var[400]
    Wait #30
    IncVar var[400]
    Hang
    IncVar var[400]
    ChangeMap #5 #0
    End
)"});
    ASSERT_OK(field.enter());
    const u16 pc = field.actor(0).pc;
    ASSERT_OK(runFirstActorEntry(field.state(), 2));
    EXPECT_EQ(field.variable(0x400), 2);
    EXPECT_EQ(field.actor(0).pc, pc);
    EXPECT_FALSE(field.state().departures.mapChangePending);
}

TEST(ScriptMachine, AnActorLeftWithoutASpriteFaultsWhereItsInitEnded)
{
    // With no sprite files the default sprite is missing too. Actor 0's init is a lone End.
    RunningField field(
        {.edit = [](FieldArchive& archive) { archive.section(MapSection::Sprites).assign(sizeof(u32), 0); }});
    EXPECT_THAT(field.enter().error(),
                testing::MatchesRegex("field map 1, actor 0, pc [0-9A-F]{4}, opcode 00: there is no sprite for file "
                                      "or party slot 0"));
}

TEST(ScriptMachine, AFaultSaysWhereAndWhy)
{
    // The pc counts from the End at offset 0. The Jump case has 5 bytes: that End, three for the
    // Jump and the appended End. In the last case each of the two differences squares to 40000000
    // hexadecimal, and their sum is the 80000000 in the message.
    const std::pair<const char*, const char*> cases[] = {
        {"IfActorWalkmesh actor40 #0 @0", "pc 0001, opcode FE 05: actor 40 has no script state"},
        // Bytes that the game itself has no instruction for stop the field in the game's own words.
        {"data FE E3", "pc 0001, opcode FE E3: opcode FE E3 is not implemented"},
        {"Invalid78", "pc 0002, opcode 78: opcode 78 is not implemented"},
        {"Jump @0x40", "pc 0040: the pc 0040 is outside the 5-byte bytecode"},
        {"If var[802] == var[900] else @0", "pc 0001, opcode 02: variable address 0802 is past the variables"},
        {"IfLeaderInArea 1 @0", "pc 0001, opcode C9: zone 1 is past the map's 1 zones"},
        {"SetFacingScreenDir 8", "pc 0001, opcode AA: index 16 is past the table the instruction reads"},
        {"CopyCharacter #2 #12", "pc 0001, opcode FE D0: index 12 is past the table the instruction reads"},
        {"Distance2D var[0] #0 #0 #-32768 #-32768",
         "pc 0001, opcode FE 73: the square root of 80000000 lies outside libgte's table"},
    };
    Stage stage;
    for (const auto& [lines, sentence] : cases) {
        stage.load(lines);
        EXPECT_EQ(stage.run().error(), concat("field map 1, actor 2, ", sentence));
    }
}

TEST(ScriptMachine, RandomBytecodeFaultsOrKeepsRunning)
{
    const std::vector<const InstructionInfo*> infos = allInstructions();
    Stage stage;
    int survivors = 0;
    for (u32 seed = 0; seed < 1500; ++seed) {
        std::mt19937 random(seed);
        Bytes code;
        std::vector<u16> starts;
        while (starts.size() < 24) {
            const InstructionInfo& info = *infos[random() % infos.size()];
            if (!hasHandler(info.opcode))
                continue;
            // The added 1 is the End that load puts before the code, without which the entries
            // would point one byte short of each instruction.
            starts.push_back(static_cast<u16>(1 + code.size()));
            const Bytes bytes = randomInstruction(info, random, true);
            code.insert(code.end(), bytes.begin(), bytes.end());
        }
        code.push_back(0);
        stage.load(code);
        // This comes after load, which replaces the image and its entries. Seed 4 gives random
        // entries to all four actors, seed 7 to actor 3 alone; the rest keep offset 0, the leading
        // End.
        for (u32 actor = seed % 4; actor < 4; ++actor)
            std::ranges::generate(stage.image.entries[actor], [&] { return starts[random() % starts.size()]; });
        // Half of the eight words take 16 random bits, the others a value from -2 to 2, where the
        // wrapped subtraction makes -1 into 0xFFFF. Small values reach more real actors and slots,
        // large ones the range checks.
        for (u32 address = 0x400; address < 0x410; address += 2)
            stage.variable(address) = static_cast<u16>(random() % 2 ? random() : random() % 5 - 2);
        survivors += stage.step(12, PadButton::Up).ok();
    }
    // Either outcome of a seed is accepted. The lower bound keeps the test from passing when
    // nearly each script faults early and little of the machine has run.
    EXPECT_GT(survivors, 50);
}

} // namespace corvath::test
