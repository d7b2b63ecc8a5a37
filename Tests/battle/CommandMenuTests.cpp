/*
 * Opens the menus behind the ring's commands and plays them to their end: the lists, the target
 * choice, the gear call and the attack input. MenuFixture confirms a command in its constructor,
 * which pushes that command's task over the ring's own, and each later press is one frame. A list
 * hands over to the target choice, and the confirm there leads to the records in kernel.queue. The
 * tests read the top of the task stack, the queue, the combatants and the HUD commands in the
 * order they were sent.
 */
#include "battle/data/ItemRecord.h"
#include "battle/enemyscript/EnemyScriptRun.h"
#include "battle/session/CommandLists.h"
#include "battle/support/CommandFixture.h"

#include <gmock/gmock.h>

#include <cstring>

namespace corvath {
namespace {

using testing::CommandFixture;
using ::testing::Contains;

constexpr std::array<u8, 3> hud(u8 command, u8 a = 0, u8 b = 0)
{
    return {command, a, b};
}

/// A member on the ring, whose confirm opens the command `command` puts under the cursor.
struct MenuFixture : CommandFixture {
    // The opening picks its own command, so the wanted one is written after openRing and then
    // confirmed. By the time a test has the fixture the confirm has run, so fields the test sets
    // on it are seen from the next frame on.
    explicit MenuFixture(u8 command)
    {
        kernel.input.firstTargets[0] = kEnemy;
        kernel.standingMask = static_cast<u16>(1u | 1u << kEnemy);
        openRing();
        kernel.input.menuKind = command;
        press(MenuInput::Circle);
    }

    // Needs a task on the stack: with taskCount at 0 the index would fall outside the storage.
    u8 topKind() const { return kernel.input.tasks[kernel.input.taskCount - 1].kind; }
    /// Idle frames until the ring has an attack's input open, or until `limit` frames have gone.
    void idleUntilAttackInput(u32 limit = 8)
    {
        // The limit keeps an input that does not open from hanging the test. The loop then ends
        // without a sign, so the state still has to be checked.
        for (u32 i = 0; i < limit && !attackInputOpen(); ++i)
            press(MenuInput::None);
    }
    /// Idle frames until the top task is `kind`, or until `limit` frames have gone.
    void idleUntil(TaskKind kind, u32 limit = 8)
    {
        for (u32 i = 0; i < limit && topKind() != static_cast<u8>(kind); ++i)
            press(MenuInput::None);
    }
    /// Idle frames until the list browses: its panel has opened a row a frame.
    void openPanel(u32 frames)
    {
        for (u32 i = 0; i < frames; ++i)
            press(MenuInput::None);
    }
    void setItem(u32 entry, u8 id, u8 count, u16 targeting)
    {
        kernel.items.ids[entry] = id;
        kernel.items.counts[entry] = count;
        std::array<u8, kItemRecordSize>& bytes = kernel.items.table[id];
        // Cleared first, so the item has no effect beyond the fields written here. The record
        // belongs to the id and not to the entry: two entries with one id would share it.
        bytes.fill(0);
        std::memcpy(bytes.data(), &targeting, 2);
        const u16 recovers = static_cast<u16>(ItemEffect::RecoversHp);
        std::memcpy(bytes.data() + 4, &recovers, 2);
        bytes[2] = 2; // 100 hit points.
    }
};

TEST(CommandLists, TheCursorMovesInTwoColumnsAndScrollsARowInThirteenUnits)
{
    CommandFixture f;
    // Right stops at 47 and down at 45; the list has 2 columns, shows 8 rows and takes 13 units to
    // scroll one.
    const ListShape items{47, 45, 2, 8, 13};
    openList(f.kernel, items);
    EXPECT_FALSE(moveListCursor(f.kernel, items, MenuInput::Left)) << "nothing left of the first";
    EXPECT_TRUE(moveListCursor(f.kernel, items, MenuInput::Right));
    EXPECT_EQ(f.kernel.input.list.entry, 1);
    // Entry 1 is the right column of the top row. Seven rows down is 1 + 7 x 2 = 15, in the eighth
    // row, so the next press down has to scroll.
    for (int i = 0; i < 7; ++i)
        moveListCursor(f.kernel, items, MenuInput::Down);
    EXPECT_EQ(f.kernel.input.list.entry, 15) << "the last row shown";
    EXPECT_TRUE(moveListCursor(f.kernel, items, MenuInput::Down));
    EXPECT_TRUE(isListScrolling(f.kernel));
    EXPECT_EQ(f.kernel.input.list.entry, 15) << "the cursor waits for the scroll";
    EXPECT_FALSE(moveListCursor(f.kernel, items, MenuInput::Up)) << "no move while it scrolls";
    // Twelve of the 13 units leave it still scrolling. The step after them ends the scroll and
    // moves the first row and the cursor together, 15 + 2 = 17.
    for (int i = 0; i < 12; ++i)
        stepListScroll(f.kernel);
    EXPECT_TRUE(isListScrolling(f.kernel));
    stepListScroll(f.kernel);
    EXPECT_FALSE(isListScrolling(f.kernel));
    EXPECT_EQ(f.kernel.input.list.firstRow, 1);
    EXPECT_EQ(f.kernel.input.list.entry, 17);

    // Rows 16 to 23 hold entries 32 to 47, so the end of the list is in view and these moves need
    // no scroll. Right from 45 runs on into the next row, to 46 and then 47.
    f.kernel.input.list.entry = 43;
    f.kernel.input.list.firstRow = 16;
    EXPECT_TRUE(moveListCursor(f.kernel, items, MenuInput::Down));
    EXPECT_FALSE(moveListCursor(f.kernel, items, MenuInput::Down)) << "down stops at 45";
    EXPECT_TRUE(moveListCursor(f.kernel, items, MenuInput::Right));
    EXPECT_TRUE(moveListCursor(f.kernel, items, MenuInput::Right));
    EXPECT_EQ(f.kernel.input.list.entry, 47);
    EXPECT_FALSE(moveListCursor(f.kernel, items, MenuInput::Right)) << "right stops at 47";
}

TEST(ItemList, AnItemChosenForATargetIsUsedSpentAndQueued)
{
    MenuFixture f(2);
    f.setItem(0, 5, 1, 0x0000); // On the party.
    ASSERT_EQ(f.topKind(), static_cast<u8>(TaskKind::ItemList));
    f.openPanel(2);
    EXPECT_THAT(f.stage.hudCommands, Contains(hud(13, 0, 0)));
    EXPECT_THAT(f.stage.hudCommands, Contains(hud(13, 0, 1)));
    // The list is typed, with a new menu, before it is shown.
    const auto typed = std::ranges::find(f.stage.hudCommands, hud(14, 0, 1));
    EXPECT_LT(typed, std::ranges::find(f.stage.hudCommands, hud(15, 0, 0)));
    EXPECT_EQ(f.kernel.input.listMode, 2);

    // Id 0 is an empty entry, so the confirm there must buzz and open nothing. Left then goes back
    // to the filled entry 0.
    f.kernel.items.ids[1] = 0;
    f.press(MenuInput::Right);
    f.stage.stageEffects.clear();
    f.press(MenuInput::Circle);
    EXPECT_THAT(f.stage.stageEffects, Contains(MenuSound::Locked)) << "an empty entry buzzes";
    f.press(MenuInput::Left);

    f.kernel.combatants[0].hp = 100;
    f.press(MenuInput::Circle);
    EXPECT_THAT(f.stage.hudCommands, Contains(hud(20, 0, 0)));
    ASSERT_EQ(f.topKind(), static_cast<u8>(TaskKind::TargetChoice));
    f.press(MenuInput::None);
    f.press(MenuInput::Circle); // The member himself, the party's only one.
    // chosenEntry holds the item's id, 5, and not its place in the list, which is 0.
    EXPECT_EQ(f.kernel.input.chosenEntry, 5);
    // If this count were kept, the item's record would land behind stale ones. It is expected at
    // place 0, with 254 right behind it.
    f.kernel.queueCount = 3; // What an earlier turn left counted.
    f.press(MenuInput::None);
    ASSERT_EQ(f.topKind(), static_cast<u8>(TaskKind::CarryOutItem));
    ASSERT_FALSE(f.stage.performances.empty());
    EXPECT_EQ(f.stage.performances.back().a, kStayHome) << "used where he stands: the rules laid out no route";
    // The task was on top a frame before it took effect. On this frame 100 points are added to 100
    // and the single item is spent.
    f.press(MenuInput::None);
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.kernel.combatants[0].hp, 200);
    EXPECT_EQ(f.kernel.items.counts[0], 0);
    EXPECT_EQ(f.kernel.items.ids[0], 0) << "the last one empties the entry";
    EXPECT_EQ(f.kernel.queue[0].performance, 245) << "the first record the show plays";
    EXPECT_EQ(f.kernel.queue[1].performance, 254) << "the input is closed";
}

// The ring's labels stand where the list is drawn: the ring gives way to the list, and the list's words go with its
// windows while a target is chosen.
TEST(ItemList, CancellingTheTargetGoesBackToTheListAndCancelClosesIt)
{
    MenuFixture f(2);
    EXPECT_EQ(f.kernel.hudBytes.ringShown, 0) << "the ring is drawn over the list";
    f.setItem(0, 5, 3, 0x0000);
    f.openPanel(2);
    f.press(MenuInput::Circle);
    EXPECT_EQ(f.kernel.input.listMode, 0) << "the list's words stay on the battlefield without their windows";
    f.press(MenuInput::None);
    // The first cancel goes back from the target choice to the list and the second closes the
    // list. Neither spends anything, so the count is still 3 at the end.
    f.press(MenuInput::Cross);
    EXPECT_EQ(f.topKind(), static_cast<u8>(TaskKind::ItemList));
    EXPECT_THAT(f.stage.hudCommands, Contains(hud(21)));
    EXPECT_EQ(f.kernel.input.listMode, 2) << "the list is drawn again";
    EXPECT_EQ(f.kernel.hudBytes.ringShown, 0);
    f.press(MenuInput::Cross);
    f.press(MenuInput::None);
    EXPECT_THAT(f.stage.hudCommands, Contains(hud(24, 0, 1)));
    EXPECT_EQ(f.kernel.input.listMode, 0) << "the closed list is drawn no more";
    const auto hidden = std::ranges::find(f.stage.hudCommands, hud(29));
    EXPECT_LT(hidden, std::ranges::find(f.stage.hudCommands, hud(23))) << "nor its frame and hand";
    EXPECT_EQ(f.topKind(), static_cast<u8>(TaskKind::CommandFlow));
    EXPECT_EQ(f.kernel.items.counts[0], 3);
    // The ring's task is on top a frame before the ring is drawn; it takes one run of that task to
    // show it again.
    f.press(MenuInput::None);
    EXPECT_EQ(f.kernel.hudBytes.ringShown, 1) << "the ring stands again once the list has closed";
}

// Every list the ring opens lies where the ring's labels stand, on foot and in a gear: the ring gives way to it as it
// opens and stands again once it has closed.
TEST(CommandLists, EachListTakesTheRingsPlaceUntilItCloses)
{
    struct Case {
        u8 ringCommand;
        bool inGear;
        TaskKind list;
        u32 panelFrames;
    };
    for (const Case c : {Case{2, false, TaskKind::ItemList, 2}, Case{4, false, TaskKind::VidizList, 4},
                         Case{19, true, TaskKind::VidizList, 4}, Case{24, true, TaskKind::GearSpecials, 3},
                         Case{7, false, TaskKind::DaravuvadChain, 3}}) {
        SCOPED_TRACE(u32{c.ringCommand});
        MenuFixture f(c.ringCommand);
        // He enters the gear once the confirm has run, so it is the list's own frames that find
        // him there.
        if (c.inGear)
            f.kernel.combatants[0].presence.set(Presence::InGear);
        ASSERT_EQ(f.topKind(), static_cast<u8>(c.list));
        EXPECT_EQ(f.kernel.hudBytes.ringShown, 0) << "the ring is drawn over the list";
        f.openPanel(c.panelFrames);
        EXPECT_EQ(f.kernel.hudBytes.ringShown, 0) << "while the list is browsed";
        f.press(MenuInput::Cross);
        // Lists may differ in how long they take to close, within the limit of 8 frames; the
        // assertion that follows catches one that stays open.
        f.idleUntil(TaskKind::CommandFlow);
        ASSERT_EQ(f.topKind(), static_cast<u8>(TaskKind::CommandFlow)) << "cancel closes the list";
        f.press(MenuInput::None);
        EXPECT_EQ(f.kernel.hudBytes.ringShown, 1) << "the ring stands again once the list has closed";
    }
}

/// How often the HUD was sent `command`.
size_t sent(const MenuFixture& f, u8 command)
{
    // Looks at the command byte alone and counts from the fixture's start, confirm included, so a
    // caller has to take a difference to see what some frames added.
    return static_cast<size_t>(
        std::ranges::count_if(f.stage.hudCommands, [&](const auto& c) { return c[0] == command; }));
}

TEST(CommandLists, EachListHasTheHudFollowItsCursorEveryFrameOfBrowsing)
{
    struct Case {
        u8 ringCommand;
        u32 panelFrames;
        u8 follow;
    };
    for (const Case c : {Case{2, 2, 16}, Case{4, 4, 19}, Case{7, 2, 28}}) {
        MenuFixture f(c.ringCommand);
        f.openPanel(c.panelFrames);
        // The baseline before browsing. Three frames, one of them idle, have to add three follow
        // commands, whether or not the cursor moves.
        const size_t opened = sent(f, c.follow);
        EXPECT_GE(opened, 1u) << u32{c.follow} << " as the list opens";
        f.press(MenuInput::Right);
        f.press(MenuInput::None);
        f.press(MenuInput::Down);
        EXPECT_EQ(sent(f, c.follow), opened + 3) << u32{c.follow};
        EXPECT_EQ(sent(f, 29), 0u) << "the chain's frame and pointer stay while it changes";
    }
}

TEST(DaravuvadChain, TheChainShowsItsDetailBarWhileOpenAndHidesItsPartsAsItCloses)
{
    MenuFixture f(7);
    f.openPanel(3);
    EXPECT_EQ(f.kernel.input.listMode, 3);
    // The chain is empty here, so cancel closes the list. With daravuvads in it, cancel takes back
    // the last one instead.
    f.press(MenuInput::Cross);
    f.press(MenuInput::None);
    EXPECT_EQ(f.kernel.input.listMode, 0);
    const auto hidden = std::ranges::find(f.stage.hudCommands, hud(29));
    ASSERT_NE(hidden, f.stage.hudCommands.end());
    EXPECT_LT(hidden, std::ranges::find(f.stage.hudCommands, hud(23))) << "before the menu closes";
    EXPECT_THAT(f.stage.hudCommands, Contains(hud(24, 0, 1))) << "with both its windows";
}

TEST(VidizList, AVidizNeedsItsEpAndToBeLearned)
{
    struct Case {
        u16 ep;
        u16 learned;
        bool chosen;
    };
    // Each refused case misses by one condition: 9 EP against a cost of 10, or the learned bit
    // off. 0x8000 stands for the first vidiz, as the learned masks count entries from the top bit.
    for (const Case c : {Case{9, 0x8000, false}, Case{10, 0x0000, false}, Case{10, 0x8000, true}}) {
        MenuFixture f(4);
        f.kernel.attacks[attackRecordIndex(0, false, 22)].cost = 10;
        f.kernel.attacks[attackRecordIndex(0, false, 22)].availability = 0x1000;
        f.kernel.combatants[0].ep = c.ep;
        f.game.sideRecord(CommandFixture::kCharacter).learned(Learned::Ethers) = c.learned;
        f.openPanel(4);
        f.stage.stageEffects.clear();
        f.press(MenuInput::Circle);
        if (!c.chosen) {
            EXPECT_THAT(f.stage.stageEffects, Contains(MenuSound::Locked)) << c.ep << " " << c.learned;
            EXPECT_EQ(f.topKind(), static_cast<u8>(TaskKind::VidizList));
            continue;
        }
        EXPECT_THAT(f.stage.hudCommands, Contains(hud(20, 0, 1)));
        f.press(MenuInput::None);
        f.press(MenuInput::Circle); // The enemy.
        // The EP go with the target's confirm, 10 - 10 = 0, a frame before the cast's task is seen
        // on the stack.
        EXPECT_EQ(f.kernel.combatants[0].ep, 0);
        EXPECT_EQ(f.kernel.input.chosenEntry, 0);
        f.kernel.queueCount = 3; // What an earlier turn left counted.
        f.press(MenuInput::None);
        EXPECT_EQ(f.topKind(), static_cast<u8>(TaskKind::CarryOutVidiz));
        ASSERT_FALSE(f.stage.performances.empty());
        EXPECT_EQ(f.stage.performances.back().a, kStayHome) << "cast where he stands";
        EXPECT_EQ(f.kernel.queueCount, 0u) << "the cast's records come first";
        // A record queued on each of these frames would bring the count to 4.
        for (s32 frame = 0; frame < 4; ++frame)
            f.press(MenuInput::None);
        EXPECT_EQ(f.kernel.queueCount, 1u) << "the cast is queued once, however long the show takes to start";
    }
}

TEST(GearSpecials, ASpecialNeedsItsFuelItsBitAndCommandsThatAreFree)
{
    struct Case {
        u16 fuel;
        u16 known;
        u16 flags;
        bool chosen;
    };
    // The first three cases each fail by one thing: 29 fuel against a cost of 30, the known bit
    // off, or bit 13 set in the command flags. The last has exactly the fuel it needs.
    for (const Case c : {Case{29, 0x8000, 0, false}, Case{30, 0, 0, false}, Case{30, 0x8000, 1u << 13, false},
                         Case{30, 0x8000, 0, true}}) {
        MenuFixture f(24);
        Combatant& member = f.kernel.combatants[0];
        member.presence.set(Presence::InGear);
        member.fuel = c.fuel;
        member.commandFlags = c.flags;
        // The ring's opening has already worked out lock words; clearing them leaves commandFlags
        // as the lock under test.
        f.kernel.input.commandWords[0] = {};
        f.kernel.attacks[attackRecordIndex(0, true, 37)].word32 = 30;
        f.game.sideRecord(CommandFixture::kCharacter).flagWord = c.known;
        f.openPanel(3);
        f.stage.stageEffects.clear();
        f.press(MenuInput::Circle);
        if (!c.chosen) {
            EXPECT_THAT(f.stage.stageEffects, Contains(MenuSound::Locked)) << c.fuel;
            continue;
        }
        f.press(MenuInput::None);
        f.press(MenuInput::Circle);
        EXPECT_EQ(member.fuel, 0);
        // The first special is recorded as 16, where the first vidiz is recorded as 0, so the
        // number is not the cursor's place.
        EXPECT_EQ(f.kernel.input.chosenEntry, 16);
    }
}

TEST(DaravuvadChain, TheChainIsPaidWithSavedPointsAndLoosedOnTheEnemy)
{
    MenuFixture f(7);
    ASSERT_EQ(f.topKind(), static_cast<u8>(TaskKind::DaravuvadChain));
    f.kernel.states[0].actionPoints = 10;
    // Daravuvads 0 and 1 are actions 7 and 8 and cost 4 points each. 0xC000 is their two learned
    // bits, counted from the top.
    for (u32 k = 0; k < 2; ++k)
        f.kernel.attacks[attackRecordIndex(0, false, 7 + k)].carried19 = 4;
    f.game.sideRecord(CommandFixture::kCharacter).learned(Learned::Daravuvads) = 0xC000;
    f.openPanel(2);
    f.press(MenuInput::Circle); // Daravuvad 0.
    f.press(MenuInput::Right);
    f.press(MenuInput::Circle); // Daravuvad 1.
    // 10 - 4 - 4 leaves 2, less than the 4 points a third would cost. Cancel then takes the last
    // daravuvad off the chain and gives its 4 points back, making 6.
    EXPECT_EQ(f.kernel.input.list.budget, 2);
    f.stage.stageEffects.clear();
    f.press(MenuInput::Circle);
    EXPECT_THAT(f.stage.stageEffects, Contains(MenuSound::Locked)) << "the budget does not cover a third";
    f.press(MenuInput::Cross);
    EXPECT_EQ(f.kernel.input.list.chainCount, 1);
    EXPECT_EQ(f.kernel.input.list.budget, 6);
    // Daravuvad 0 is chosen a second time, so the chain is 0, 0 and both queue records are action
    // 7. From entry 0, three downs and a right pass 2, 4 and 6 to reach entry 7.
    f.press(MenuInput::Left);
    f.press(MenuInput::Circle);
    f.press(MenuInput::Down);
    f.press(MenuInput::Down);
    f.press(MenuInput::Down);
    f.press(MenuInput::Right); // Done.
    EXPECT_EQ(f.kernel.input.list.entry, 7);
    f.press(MenuInput::Circle);
    ASSERT_EQ(f.topKind(), static_cast<u8>(TaskKind::TargetChoice));
    f.press(MenuInput::None);
    f.press(MenuInput::Circle);
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.kernel.states[0].actionPoints, 2);
    ASSERT_EQ(f.kernel.queueCount, 2u) << "the first daravuvad takes the opening's place";
    EXPECT_EQ(f.kernel.queue[0].performance, 7) << "daravuvad 0 is action 7";
    EXPECT_EQ(f.kernel.queue[1].performance, 7);
    // The closing 254 sits right behind the counted records and is not counted itself.
    EXPECT_EQ(f.kernel.queue[2].performance, 254);
}

TEST(CallGear, TheMemberTakesTheFirstFreeGearPositionAndRidesOnceItHasCome)
{
    // The confirm in the constructor has already started the call. Gear positions are occupancy
    // entries from 16 on, so position 0 is entry 16.
    MenuFixture f(10);
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.kernel.places[0].position, 0);
    EXPECT_EQ(f.kernel.occupancy.entries[16].count, 1);
    EXPECT_EQ(f.kernel.input.actionDone, 0) << "the gear has not come yet";
    // The turn stays open for as long as the show runs. After it, the ride is written to the
    // member's presence, his state, his place and the game's party slot, which have to agree.
    f.stage.showRunning = true;
    f.press(MenuInput::None);
    EXPECT_EQ(f.kernel.input.actionDone, 0);
    f.stage.showRunning = false;
    f.press(MenuInput::None);
    EXPECT_EQ(f.kernel.input.actionDone, 1);
    EXPECT_TRUE(f.kernel.combatants[0].presence.has(Presence::InGear));
    EXPECT_EQ(f.kernel.states[0].gearState, CombatantState::InGear) << "called, and the ring closed";
    EXPECT_EQ(f.kernel.places[0].inGear, 1);
    EXPECT_EQ(f.game.partySlotInGear(0), 1);
    EXPECT_THAT(f.stage.hudCommands, Contains(hud(38)));

    CommandFixture full;
    // Entries 16 to 23 are the eight gear positions; with all of them taken the search finds none
    // and sets the fault.
    for (u32 p = 0; p < 8; ++p)
        full.kernel.occupancy.entries[16 + p].count = 1;
    startGearCall(full.kernel, 0);
    EXPECT_EQ(full.kernel.fault, RulesFault::NoFreeGearPosition);
}

TEST(CallGear, TheSeventhRidesFiftyHitPointsToEachOfHisOwnCappedFrom2000)
{
    struct Case {
        u16 hp, maxHp;
        u32 gearHp, gearMaxHp;
    };
    // 50 x 1999 is 99950 and still fits; 50 x 2000 would be 100000, so it is held at 99999.
    // Current and maximum are worked out apart: the second case ends with 99950 of 99999.
    for (const Case c : {Case{100, 1999, 5000, 99950}, Case{1999, 2000, 99950, 99999}}) {
        CommandFixture f;
        f.kernel.combatants[0].character = 7;
        f.kernel.combatants[0].hp = c.hp;
        f.kernel.combatants[0].maxHp = c.maxHp;
        startGearCall(f.kernel, 0);
        EXPECT_EQ(f.kernel.combatants[0].gearHp, c.gearHp);
        EXPECT_EQ(f.kernel.combatants[0].gearMaxHp, c.gearMaxHp);
    }
}

/// A member in a gear whose ring has opened his attack on an enemy in a gear.
struct GearAttackFixture : MenuFixture {
    // The base constructor has already confirmed command 16; the gears, the fuel and the costs go
    // in before the idle frames bring up the attack's input. Each level costs 10 of 100 fuel, so
    // the fuel left tells how many hits were paid for.
    explicit GearAttackFixture(u8 levels) : MenuFixture(16)
    {
        Combatant& member = kernel.combatants[0];
        member.presence.set(Presence::InGear);
        member.fuel = 100;
        kernel.places[kEnemy].inGear = 1;
        kernel.gearTurn.attackLevel = levels;
        kernel.gearTurn.fuelCosts.fill(10);
        tables.gearAttacks = {5, 6, 7, 3, 4, 9, 12, 12, 12, 12, 12, 12, 13, 13, 14};
        press(MenuInput::None);
        press(MenuInput::None);
        idleUntilAttackInput();
    }
};

TEST(GearAttack, TheTurnsLevelsBoundThePressAndFuelPaysForIt)
{
    GearAttackFixture f(0);
    ASSERT_TRUE(f.attackInputOpen());
    f.stage.stageEffects.clear();
    // Square is level 0 and Triangle level 1. With attackLevel at 0 the Triangle is refused before
    // a hit is counted, and the Square that follows is still accepted.
    f.press(MenuInput::Triangle);
    EXPECT_THAT(f.stage.stageEffects, Contains(MenuSound::Locked)) << "level 1 past a turn's level of 0";
    EXPECT_EQ(f.kernel.input.gearHits, 0);

    f.idleUntilAttackInput();
    f.press(MenuInput::Square);
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.kernel.input.gearHits, 1);
    EXPECT_EQ(f.kernel.combatants[0].fuel, 90);
    EXPECT_EQ(f.kernel.input.comboFinished, 1) << "no continuation learned";
}

TEST(GearAttack, AnInputThatTheShowBlocksEndsTheMembersTurn)
{
    GearAttackFixture f(4);
    ASSERT_TRUE(f.attackInputOpen());
    // filterMenuInput passes None through even under a block, so the attack's input has to notice
    // the flag itself. The loop allows it four frames and stops at the first false.
    f.kernel.input.inputBlocked = 1;
    bool goesOn = true;
    for (int frame = 0; frame < 4 && goesOn; ++frame)
        goesOn = f.press(MenuInput::None);
    EXPECT_FALSE(goesOn) << "the input waits for a press that cannot come";
    EXPECT_FALSE(f.kernel.failed());
}

TEST(GearAttack, APressOnTheFrameAfterAHitIsTheNextHit)
{
    GearAttackFixture f(4);
    f.press(MenuInput::Square);
    ASSERT_TRUE(f.attackInputOpen());
    f.press(MenuInput::Square);
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.kernel.input.gearHits, 2);
    EXPECT_EQ(f.kernel.combatants[0].fuel, 80);
}

TEST(GearAttack, AnAcceptedLevelFadesTheShownRing)
{
    GearAttackFixture f(4);
    ASSERT_EQ(f.kernel.hudBytes.ringShown, 1);
    f.press(MenuInput::Square);
    EXPECT_EQ(f.kernel.input.menuKind, 101);
    // menuKind changes on the press itself, but the HUD is told a frame later.
    f.press(MenuInput::None);
    EXPECT_EQ(f.stage.hudCommands.back(), (std::array<u8, 3>{4, 0, 101}));
    EXPECT_EQ(f.kernel.hudBytes.ringFade, 1);
}

TEST(GearAttack, ALearnedContinuationMakesTheSecondLevelItsDaravuvad)
{
    GearAttackFixture f(2);
    // 0x8000 >> 4 is the bit of entry 4, counted from the top. Square at level 0 then leaves the
    // combo open, and Triangle at level 1 gives 3 + 0 + 1 = 4, the learned entry.
    f.game.sideRecord(CommandFixture::kCharacter).learned(Learned::GearAttacks) = 0x8000 >> 4;
    f.press(MenuInput::Square);
    EXPECT_EQ(f.kernel.input.comboFinished, 0) << "entry 4 goes on from level 0";
    EXPECT_EQ(f.kernel.input.attackKind, 0);
    f.idleUntilAttackInput();
    f.press(MenuInput::Triangle);
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.kernel.input.attackKind, 4) << "entry 3 + 0 + 1";
    EXPECT_EQ(f.kernel.input.comboFinished, 1);
    EXPECT_EQ(f.kernel.combatants[0].fuel, 80);
}

/// The all-points form: character 0 whose switch gives every point at once.
struct AllPointsFixture : CommandFixture {
    // The character is changed in both the combatant and the party, so that the two agree, and all
    // of it before the ring opens. The confirm and three idle frames then bring up the attack's
    // input, so a test's next press is the first hit.
    explicit AllPointsFixture(u8 points)
    {
        kernel.combatants[0].character = 0;
        kernel.party.characters[0] = 0;
        game.characterForms.zeroAlternate = 1;
        kernel.states[0].attackPointsPerTurn = points;
        kernel.input.firstTargets[0] = kEnemy;
        for (auto& row : tables.nextAttacks)
            row = {1, 2, 3};
        openRing();
        press(MenuInput::Circle);
        press(MenuInput::None);
        press(MenuInput::None);
        press(MenuInput::None);
    }
};

TEST(ComboInput, EveryPointAtOnceFoldsItsRunOfHitsIntoOneRecord)
{
    struct Case {
        u8 button;
        u8 points;
        u8 performance;
    };
    for (const Case c :
         {Case{MenuInput::Square, 7, 29}, Case{MenuInput::Triangle, 3, 30}, Case{MenuInput::Circle, 5, 31}}) {
        AllPointsFixture f(c.points);
        // Plenty of hit points, so that the loss is not cut short at 0 and can be compared with
        // the record's sum.
        f.kernel.combatants[CommandFixture::kEnemy].hp = 9999;
        f.kernel.combatants[CommandFixture::kEnemy].maxHp = 9999;
        const u16 before = f.kernel.combatants[CommandFixture::kEnemy].hp;
        f.press(c.button);
        f.press(MenuInput::None);
        EXPECT_FALSE(f.kernel.failed());
        EXPECT_EQ(f.kernel.input.attackPoints, 0);
        EXPECT_EQ(f.kernel.input.comboFinished, 1);
        ASSERT_EQ(f.kernel.queueCount, 1u) << "the run folded at its first hit";
        const PerformanceRecord& folded = f.kernel.queue[0];
        EXPECT_EQ(folded.performance, c.performance);
        EXPECT_EQ(folded.targetMask, 1u << CommandFixture::kEnemy);
        const u32 taken = before - f.kernel.combatants[CommandFixture::kEnemy].hp;
        // The sum is compared when the fold ended as damage; another outcome need not carry the
        // hit points lost.
        if (folded.outcomes[CommandFixture::kEnemy] == ActionOutcome::HpDamage) {
            EXPECT_EQ(folded.wholeAmounts[CommandFixture::kEnemy], taken) << "the hits' amounts summed";
        }
        EXPECT_EQ(f.kernel.queue[1].performance, 254);
    }
}

TEST(QueueHit, AHitOnAnEnemyPreparesItsReactionAndTellsOfADaravuvad)
{
    CommandFixture f;
    f.kernel.input.firstTargets[0] = CommandFixture::kEnemy;
    f.tables.nextAttacks[0] = {1, 2, 3};
    EXPECT_FALSE(queueHit(f.kernel, 0, 1, false).has(HitFlag::Daravuvad));
    EXPECT_EQ(f.kernel.input.firstHit, 1);
    // The run takes the enemy's number from the first enemy slot, not from slot 0. Word 7 holds a
    // mask of who struck: actor 0 gives 1 << 0.
    EnemyScriptRun run{f.kernel, CommandFixture::kEnemy - kFirstEnemySlot, 0};
    EXPECT_EQ(run.word(7), 1u) << "1 << the actor";
    f.kernel.input.attackKind = 9;
    f.game.sideRecord(CommandFixture::kCharacter).learned(Learned::Daravuvads) = 0x4000;
    EXPECT_TRUE(queueHit(f.kernel, 0, 1, false).has(HitFlag::Daravuvad));

    // A growth row that lists one daravuvad leaves the second unlearned: the hit is an ordinary attack.
    Bytes growth(11 * 272, 0);
    // The list starts at offset 256 of the character's 272-byte row. Filling its 13 bytes with 255
    // and writing 8 into the first leaves one daravuvad in it.
    std::fill_n(growth.begin() + 272 * CommandFixture::kCharacter + 256, 13, u8{255});
    growth[272 * CommandFixture::kCharacter + 256] = 8;
    f.kernel.links.growthTable = growth;
    // Written again so that this hit starts from the same kind as the one before. The learned mask
    // is unchanged too, which leaves the growth table to decide the result.
    f.kernel.input.attackKind = 9;
    EXPECT_FALSE(queueHit(f.kernel, 0, 1, false).has(HitFlag::Daravuvad));
}

} // namespace
} // namespace corvath
