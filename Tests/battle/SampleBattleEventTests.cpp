// The sample's story battle event, written by the sample's own writer of event scripts and played by the
// machine; and damaged copies of the events' archive, read and played.
#include "Formats/BattleEventWriter.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "battle/events/BattleEventArchive.h"
#include "battle/events/ScriptInstructions.h"
#include "battle/support/ScriptFixture.h"
#include "disc/files/DiscFileIndex.h"
#include "text/TextContext.h"
#include "text/window/MessageWindow.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::ScriptFixture;

TEST(BattleEventWriter, SpellsEveryInstructionAtTheLengthTheMachineSteps)
{
    const auto& spellings = sample::eventInstructionSpellings();
    // An assert, because the loop below indexes the spellings by opcode.
    ASSERT_EQ(spellings.size(), kScriptOpcodeCount);
    for (u32 opcode = 0; opcode < kScriptOpcodeCount; ++opcode) {
        const sample::EventInstructionSpelling& spelling = spellings[opcode];
        const ScriptInstruction& instruction = scriptInstructions()[opcode];
        EXPECT_EQ(spelling.opcode, opcode);
        // The end and the jump set the pc themselves; the machine steps no length for them.
        if (opcode > 1) {
            EXPECT_EQ(sample::spelledLength(spelling), instruction.length) << instruction.name;
        }
        EXPECT_TRUE(spelling.name.starts_with(instruction.name)) << instruction.name;
    }
}

TEST(BattleEventWriter, MakesFlagBytesFromTheFormsOfTheValuesAndRefusesWhatTheMachineCannotRead)
{
    const Bytes image = sample::writeBattleEventScript(R"(
        context start - next
        start:
            testOrJump v3 #255 atLeast next   ; a comment
            set v1 #7
        next:
            say 2 16
    )");
    // `v3` is stored as 2 * 3 = 6 and `v1` as 2; a second value written with `#` sets 0x40 in the
    // flag byte, and `atLeast` adds 4. The jump target 14 is the offset of `say`, after 8 bytes of
    // `testOrJump` and 6 of `set`.
    const Bytes code{2, 6, 0, 0xFF, 0, 0x44, 14, 0, 6, 2, 0, 7, 0, 0x40, 24, 2, 0, 16};
    ASSERT_EQ(image.size(), 68u + 16u + code.size());
    // The count of contexts is at 64, and the context's entries are two-byte code offsets from 68
    // on; the code follows their 16 bytes at 84. An entry written as `-` is stored as 0, the same
    // value as the offset of `start`.
    EXPECT_EQ(image[64], 1);
    EXPECT_EQ(image[68], 0);
    EXPECT_EQ(image[70], 0) << "no entry 1";
    EXPECT_EQ(image[72], 14);
    EXPECT_EQ(Bytes(image.begin() + 84, image.end()), code);
    // In turn: a missing operand, a constant as the target of `set`, an unknown label, an unknown
    // instruction, a constant too large, an operand too many and an unknown comparison.
    for (const char* bad :
         {"say 1", "set #1 #2", "jump nowhere", "flee", "wait #40000", "end 1", "testOrJump v0 v1 sometimes x\nx:"})
        EXPECT_THROW(sample::writeBattleEventScript(bad), sample::BuildError) << bad;
}

struct StoryFixture : ScriptFixture {
    StoryFixture()
    {
        const sample::OpenedDisc disc = test::openSampleDisc();
        Result<BattleEventArchive> loaded = loadBattleEventArchive(disc.image, disc.index);
        EXPECT_OK(loaded);
        archive = std::move(*loaded);
        kernel.startEventScripts(archive.scripts[0], archive.messages[0], 0, nullptr);
        // The event's first run is played out before a test begins. Nothing feeds frames or
        // confirmations here, so that run must end without waiting for either.
        while (runBattleScripts(kernel)) {
        }
    }

    /// Calls the machine as the frames would, with the HUD opening frames and typing, and the player confirming
    /// every page; the lines shown.
    u32 playRun(u32 frames = 400)
    {
        for (u32 frame = 1; frame <= frames; ++frame) {
            kernel.presentation.frameReady = 1;
            if (kernel.script.window)
                for (int tick = 0; tick < 8; ++tick)
                    kernel.script.window->tick(text);
            // The confirm code is sent only while the machine waits for it, so the pad stays idle
            // while text is being typed.
            kernel.input.inputCode = kernel.script.confirmWait ? 4 : kNoInput;
            if (!runBattleScripts(kernel))
                return frame;
        }
        // The result is the number of the frame on which the run ended; one more than the limit
        // says that it did not end in time.
        return frames + 1;
    }

    // Counts from the making of the fixture, so a later expectation includes the lines of earlier
    // runs.
    u32 linesShown() const
    {
        return static_cast<u32>(std::ranges::count(stage.hudCommands, std::array<u8, 3>{39, 0, 0}));
    }

    BattleEventArchive archive;
    TextContext text;
};

TEST(SampleBattleEvent, TheStoryBattleOpensWithTwoLinesAndClosesWithTwoMoreAndAChain)
{
    StoryFixture f;
    ASSERT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.kernel.script.contextCount, 1u);
    f.kernel.startScriptRun();
    EXPECT_LT(f.playRun(), 400u);
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.linesShown(), 2u);
    ASSERT_GE(f.ops().size(), 2u);
    EXPECT_EQ(f.ops()[0], (std::vector<u16>{0, 20, 2, 0, 0, 0})) << "the stage fades back in over 20 frames first";
    EXPECT_EQ(f.ops()[1], (std::vector<u16>{30, 0, 0x1F0, 20, 16, 280})) << "Wren's face beside the line";
    EXPECT_EQ(f.kernel.input.inputMode, 1) << "the turns take the pad again";
    // Later runs have nothing left to say: they end within a few frames and the count stays at
    // two.
    for (int point = 0; point < 3; ++point) {
        f.kernel.startScriptRun();
        EXPECT_LT(f.playRun(), 10u) << "a turn's script point";
    }
    EXPECT_EQ(f.linesShown(), 2u);
    f.kernel.endCode = 1;
    f.kernel.party.eventBattle = 1;
    f.kernel.beginClosingEvents();
    u32 frames = 0;
    // The limit of 400 frames turns a closing that does not end into a failed expectation.
    while (f.kernel.runClosingEvents() && frames < 400) {
        ++frames;
        f.kernel.presentation.frameReady = 1;
        if (f.kernel.script.window)
            f.kernel.script.window->tick(f.text);
        f.kernel.input.inputCode = f.kernel.script.confirmWait ? 4 : kNoInput;
    }
    EXPECT_LT(frames, 400u);
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.linesShown(), 4u) << "the last of them";
    EXPECT_EQ(f.kernel.endCode, 1);
    // setResultWord #0 #3: the battle of setup 0 follows, plus 1, with transition kind 3.
    EXPECT_EQ(f.kernel.endRequests.chainFlag, 1);
    EXPECT_EQ(f.kernel.endRequests.chainedBattle, 1);
    EXPECT_EQ(f.kernel.endRequests.chainedTransition, 3);
    EXPECT_EQ(f.ops().back()[0], 32) << "the event's objects go";
}

TEST(SampleBattleEvent, DamagedArchivesAreRefusedOrTheirScriptsEndInAFaultOrPlayOn)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    const Bytes archive = *readDiscFileOrFail(disc.image, disc.index, 32, 2);
    const TextContext text;
    // The callback returns whether the copy was still readable. Nothing is expected of the play
    // itself except that its calls return; the limit of 200 calls bounds scripts that loop or wait
    // for good.
    test::forEachMutation(archive, [&](const Bytes& copy) {
        Result<BattleEventArchive> parsed = parseBattleEventArchive(copy);
        if (parsed.failed())
            return false;
        for (size_t event = 0; event < parsed->scripts.size(); ++event) {
            // Each event gets a fresh kernel, so a fault in one script cannot stop the next.
            ScriptFixture f;
            // Scripts and messages are paired by index, so an accepted archive must hold a message
            // table for each script.
            f.kernel.startEventScripts(parsed->scripts[event], parsed->messages[event], 0, nullptr);
            for (u32 call = 0; call < 200 && !f.kernel.failed(); ++call) {
                f.kernel.presentation.frameReady = 1;
                if (f.kernel.script.window)
                    f.kernel.script.window->tick(text);
                f.kernel.input.inputCode = f.kernel.script.confirmWait ? 4 : kNoInput;
                if (!runBattleScripts(f.kernel))
                    f.kernel.startScriptRun();
            }
        }
        return true;
    });
}

} // namespace
} // namespace corvath
