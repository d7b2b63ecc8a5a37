/*
 * Drives a battle's closing events from beginClosingEvents through repeated runClosingEvents calls
 * until the driver reports that it is done. The end code chooses an end kind, the entry mode
 * written to the game state and the controls sent to the stage. An event battle may first run its
 * scripts once more, with the end code set aside meanwhile and given back afterwards. The tests
 * read the outcome from the kernel, the script variables and the fixture's recording stage.
 */
#include "battle/support/ScriptFixture.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::Code;
using testing::ScriptFixture;
using Controls = std::vector<std::array<s32, 2>>;

/// Runs the closing events to their end; the calls they took.
u32 close(ScriptFixture& f, u32 limit = 64)
{
    // Begins afresh on each use, so a test that wants to continue a closing already under way
    // calls runClosingEvents itself.
    f.kernel.beginClosingEvents();
    for (u32 n = 1; n <= limit; ++n)
        if (!f.kernel.runClosingEvents())
            return n;
    // One more than the limit means the closing was still running when the calls ran out.
    return limit + 1;
}

TEST(ClosingEvents, ABattleWithoutEventsWritesHowItEndedAndPlaysItsEnd)
{
    struct Case {
        u8 endCode;
        bool closingFlag;
        u8 endKind;
        EntryMode header;
        Controls controls;
    };
    // End code 1 gives kind 0, 64 gives kind 1, and 128 and 129 give kind 2. The closing flag
    // takes the last control away from a win, and 129 sends {3, 0} where 128 stops at {2, 0}.
    const Case cases[] = {
        {1, false, 0, EntryMode::Ordinary, {{0, 0}, {1, 0}, {2, 0}}},
        {1, true, 0, EntryMode::Ordinary, {{0, 0}, {1, 0}}},
        {64, false, 1, EntryMode::SaveLoaded, {{0, 0}, {1, 2}}},
        {129, false, 2, EntryMode::AtStart, {{0, 0}, {1, 1}, {2, 0}, {3, 0}}},
        {128, false, 2, EntryMode::AtStart, {{0, 0}, {1, 1}, {2, 0}}},
    };
    for (const Case& c : cases) {
        ScriptFixture f;
        // A value that none of the endings writes, so that each case shows its own.
        f.game.entryMode = EntryMode::LostInEvent;
        f.kernel.endCode = c.endCode;
        if (c.closingFlag)
            f.kernel.setup.flags.set(BattleFlag::ClosingEvents);
        EXPECT_EQ(close(f), 1u) << int{c.endCode};
        EXPECT_EQ(f.kernel.closing.endKind, c.endKind) << int{c.endCode};
        EXPECT_EQ(f.game.entryMode, c.header) << int{c.endCode};
        EXPECT_EQ(f.stage.showControls, c.controls) << int{c.endCode};
        EXPECT_EQ(f.kernel.endCode, c.endCode);
        EXPECT_EQ(f.kernel.script.run.mode, ScriptMode::Idle) << "no scripts are closed";
        // Once ended, the driver does nothing more.
        EXPECT_FALSE(f.kernel.runClosingEvents());
        EXPECT_EQ(f.stage.showControls, c.controls) << int{c.endCode};
    }
}

// Without a stage the show is not asked for anything, and nothing waits for it.
TEST(ClosingEvents, WithoutAStageTheEndIsWrittenAndNothingWaits)
{
    for (const u8 endCode : {u8{1}, u8{64}, u8{129}}) {
        ScriptFixture f;
        // The fixture's stage object still exists, so its empty record below shows that nothing
        // reached it.
        f.kernel.links.stage = nullptr;
        f.kernel.endCode = endCode;
        EXPECT_EQ(close(f), 1u) << int{endCode};
        EXPECT_EQ(f.stage.showControls, Controls{}) << int{endCode};
        EXPECT_EQ(f.kernel.closing.running, 0) << int{endCode};
    }
}

TEST(ClosingEvents, TheEndWaitsWhileTheStageIsBusy)
{
    ScriptFixture f;
    f.kernel.endCode = 1;
    f.stage.showRunning = true;
    // Six is the limit of five plus one: all five calls found the stage busy and asked to be
    // called again.
    EXPECT_EQ(close(f, 5), 6u);
    EXPECT_EQ(f.stage.showControls, (Controls{{0, 0}}));
    f.stage.showRunning = false;
    // Called directly because close would begin the events anew. This one call sends the two
    // controls held back, {1, 0} and {2, 0}, which makes three with the first.
    EXPECT_FALSE(f.kernel.runClosingEvents());
    EXPECT_EQ(f.stage.showControls.size(), 3u);
}

TEST(ClosingEvents, AnEventBattlesScriptsRunOnceMoreWithTheEndCodeSetAside)
{
    ScriptFixture f;
    f.kernel.party.eventBattle = 1;
    // The script copies variables 0, 17 and the end code's absence, then marks the closing.
    f.load(Code{}.op(6).var(1).var(0).byte(0).op(6).var(2).var(17).byte(0).op(33).endPass());
    // This is the state that variable 17 reports to the scripts for party slot 1. As a signed word
    // 0x8000 is negative, hence the cast in the check below.
    f.kernel.combatants[1].gearStatus = 0x8000;
    f.kernel.endCode = 1;
    f.kernel.beginClosingEvents();
    EXPECT_EQ(f.kernel.endCode, 0) << "the scripts run as in a battle that goes on";
    EXPECT_EQ(f.kernel.closing.savedEndCode, 1);
    // close calls beginClosingEvents a second time. Without this line it would set aside the 0
    // left by the first call, and the end code given back would be 0.
    f.kernel.endCode = 1;
    EXPECT_EQ(close(f), 3u) << "the run's pick, its slice with the end and the objects' release, the close's end";
    EXPECT_EQ(f.var(1), 0xFF) << "the scripts are told the battle ends";
    EXPECT_EQ(f.var(2), static_cast<s16>(0x8000)) << "party slot 1 is down";
    EXPECT_EQ(f.kernel.endCode, 1) << "given back";
    EXPECT_EQ(f.stage.showControls, (Controls{{0, 0}, {1, 1}})) << "instruction 33 asks for the party's end";
    EXPECT_EQ(f.ops(), (std::vector<std::vector<u16>>{{32, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(f.kernel.script.loaded, 0);
}

TEST(ClosingEvents, ALostEventBattleIsLostOnlyWhereTheScriptsOrTheFixSaySo)
{
    struct Case {
        bool allowDefeat;
        bool fix;
        u8 endKind;
        EntryMode header;
        u8 endCode;
    };
    const Case cases[] = {
        {true, false, 3, EntryMode::LostInEvent, 1},
        {false, true, 2, EntryMode::AtStart, 129},
        {false, false, 0xFF, EntryMode::SaveLoaded, 129},
    };
    for (const Case& c : cases) {
        ScriptFixture f;
        f.kernel.party.eventBattle = 1;
        f.kernel.options.unscriptedDefeatIsLost = c.fix;
        // Starts at the value the third case expects, so that row shows an entry mode left
        // untouched, next to an end kind of 0xFF.
        f.game.entryMode = EntryMode::SaveLoaded;
        // The scripts copy variable 0, so variable 1 shows whether they ran once more.
        f.load(Code{}.op(6).var(1).var(0).byte(0).endPass());
        // Request 3 is how the scripts allow a defeat. With it the end code 129 becomes 1 and the
        // scripts run again; without it they do not, and both variables stay 0.
        f.kernel.endRequests.requests[3] = c.allowDefeat;
        f.kernel.endCode = 129;
        EXPECT_LT(close(f), 10u);
        EXPECT_EQ(f.kernel.closing.endKind, c.endKind);
        EXPECT_EQ(f.game.entryMode, c.header);
        EXPECT_EQ(f.kernel.endCode, c.endCode);
        EXPECT_EQ(f.var(0), c.allowDefeat ? 0xFF : 0);
        EXPECT_EQ(f.var(1), c.allowDefeat ? 0xFF : 0);
    }
}

TEST(ClosingEvents, AWinOfTheScriptsOwnRunsThemNoMore)
{
    ScriptFixture f;
    f.kernel.party.eventBattle = 1;
    f.load(Code{}.op(13).var(5).endPass());
    f.kernel.endRequests.requests[2] = 1;
    f.kernel.endCode = 1;
    EXPECT_EQ(close(f), 2u) << "only the close";
    // Variable 5 is untouched, so the loaded script did not run, although variable 0 was still set
    // to announce the end.
    EXPECT_EQ(f.var(5), 0);
    EXPECT_EQ(f.var(0), 0xFF);
}

} // namespace
} // namespace corvath
