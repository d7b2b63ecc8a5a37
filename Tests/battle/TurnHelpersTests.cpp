/*
 * Checks the helpers that run around a turn, from escaping, the write-back to the game state and a
 * gear's figures to guarding, the end of the battle and the choice of the next actor, and then the
 * moves between positions on the stage. The tests fill the kernel's combatants, clock, places and
 * occupancy by hand and call one helper at a time. Where lasting records matter, a GameState is
 * linked through kernel.links.game before the call. Rolls are steered by the fixture's seed, and a
 * fault set on the kernel stops the helpers that follow.
 */
#include "battle/session/Places.h"
#include "battle/session/TurnHelpers.h"
#include "battle/support/KernelFixture.h"
#include "kernel/state/GameState.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::KernelFixture;

// Seeds whose next percent roll is the one named (worked out from seed x 1103515245 + 12345).
constexpr u32 kRoll49 = 58;
// 27 x 1103515245 + 12345 is 4025120184 modulo 2^32; its bits 16 to 30 hold 28650, which leaves 50
// when divided by 100. With 49 from the other seed the two lie on either side of the escape limit.
constexpr u32 kRoll50 = 27;

TEST(TurnHelpers, ThePartyEscapesOnARollBelowFiftyAndIsWrittenBack)
{
    for (const auto& [seed, escapes] : {std::pair{kRoll49, true}, std::pair{kRoll50, false}}) {
        KernelFixture f;
        GameState game;
        f.kernel.links.game = &game;
        f.seed = seed;
        game.character(2).stat(CharacterStat::MaxHp) = 300;
        f.kernel.party.characters = {2, 127, 127};
        // 250 lies under the maximum of 300, so the cap does not touch it. After a failed roll the
        // record still holds 0, which shows that only an escape writes back.
        f.standing(0, 250).character = 2;
        f.kernel.combatants[0].gearNumber = kNoGear;
        EXPECT_EQ(tryEscape(f.kernel), escapes) << seed;
        EXPECT_EQ(game.character(2).stat(CharacterStat::Hp), escapes ? 250 : 0) << seed;
    }
}

TEST(TurnHelpers, TheWriteBackKeepsToTheRecordsMaxima)
{
    KernelFixture f;
    GameState game;
    f.kernel.links.game = &game;
    f.kernel.party.characters = {1, 3, 127};
    CharacterRecord& first = game.character(1);
    first.stat(CharacterStat::MaxHp) = 200;
    first.stat(CharacterStat::MaxEp) = 20;
    Combatant& a = f.standing(0, 450);
    a.character = 1;
    a.ep = 35;
    a.actionUses = {1, 2, 3, 4, 5, 6, 7};
    a.gearNumber = 2;
    a.fuel = 900;
    a.gearHp = 5000;
    game.gear(2).maxFuel = 800;
    game.gear(2).maxHp = 4000;
    Combatant& b = f.standing(1, 30);
    b.character = 3;
    b.status0 = 0x4000;
    b.gearNumber = kNoGear;
    game.character(3).stat(CharacterStat::MaxHp) = 90;
    // Slot 0 exceeds each of its limits, so 450 becomes 200, 35 becomes 20, and the gear's 900 and
    // 5000 become 800 and 4000. Slot 1 has 30 of 90 hit points, but its 0x4000 in status0 makes
    // the write-back store 1 instead.
    storePartyToGameState(f.kernel);
    EXPECT_EQ(first.stat(CharacterStat::Hp), 200);
    EXPECT_EQ(first.stat(CharacterStat::Ep), 20);
    EXPECT_EQ(first.commandProgress, a.actionUses);
    EXPECT_EQ(game.gear(2).fuel, 800);
    EXPECT_EQ(game.gear(2).hp, 4000u);
    EXPECT_EQ(game.character(3).stat(CharacterStat::Hp), 1) << "who is out of the fight keeps one hit point";
}

TEST(TurnHelpers, AFallenGearIsWrittenBackAtATenth)
{
    KernelFixture f;
    GameState game;
    f.kernel.links.game = &game;
    f.kernel.party.characters = {0, 127, 127};
    Combatant& a = f.standing(0, 10);
    a.gearNumber = 4;
    // With this bit set the gear's stored hit points come from the record's maximum, 5000 / 10 =
    // 500; the combatant's own gearHp is not even set here.
    a.gearStatus = 0x8000;
    game.gear(4).maxHp = 5000;
    storePartyToGameState(f.kernel);
    EXPECT_EQ(game.gear(4).hp, 500u);
}

TEST(TurnHelpers, BoosterChanceFollowsTheGearsDamage)
{
    struct Case {
        const char* name;
        u32 slot;
        u32 gearHp, gearMaxHp;
        bool damageAlone;
        u8 gear;
        u8 chance;
    };
    // With the booster enabled by bit 14 of the progress flags (bit 0x40 of the byte the game counts as item 49's)
    // and level 50: chance = (gain 5 + 5) x t, at most 99.
    const Case cases[] = {
        {"full, slot 2 counts 3", 2, 1000, 1000, false, 1, 30},
        {"full under the fix counts 1", 2, 1000, 1000, true, 1, 10},
        {"lost four tenths", 0, 600, 1000, false, 1, 40},
        {"a tiny gear that lost some counts all bits", 0, 5, 9, false, 1, 99},
        {"gear 15 is always 99", 0, 1000, 1000, false, 15, 99},
        {"gear 3 never boosts", 0, 600, 1000, false, 3, 0},
    };
    for (const Case& c : cases) {
        KernelFixture f;
        GameState game;
        game.setProgressFlags(0x4000);
        f.kernel.links.game = &game;
        f.kernel.options.infinityByDamageAlone = c.damageAlone;
        Combatant& m = f.riding(c.slot, c.gearHp, c.gearMaxHp);
        m.level = 50;
        m.attackLevelGain = 5;
        m.gearNumber = c.gear;
        // The base is 5 + 5 = 10, so t of 3, 1 and 4 give 30, 10 and 40. The tiny gear's product
        // goes past 99 and is cut there, while gears 15 and 3 get 99 and 0 whatever the damage.
        prepareGearTurn(f.kernel, c.slot);
        EXPECT_EQ(f.kernel.gearTurn.boosterChance, c.chance) << c.name;
    }

    // The item list's own count in its place 49 is not the flag.
    KernelFixture f;
    GameState game;
    game.inventoryCounts(InventoryKind::Items)[49] = 0x40;
    f.kernel.links.game = &game;
    // Same slot, damage, level and gain as the case that gives 40, so the 0 below can only come
    // from the missing progress flag.
    Combatant& m = f.riding(0, 600, 1000);
    m.level = 50;
    m.attackLevelGain = 5;
    m.gearNumber = 1;
    prepareGearTurn(f.kernel, 0);
    EXPECT_EQ(f.kernel.gearTurn.boosterChance, 0);
}

TEST(TurnHelpers, GearFiguresOfTheTurn)
{
    KernelFixture f;
    Combatant& m = f.riding(1, 100, 100);
    m.chargeFuel = 3;
    m.attackLevel = 2;
    m.gearPowerMul = 4;
    m.gearPowerAdd = 5;
    m.gearEntries[0].attackPart = 7;
    m.fuel = 10;
    m.maxFuel = 100;
    m.gearStatus = 0x0100 | 0x0010;
    m.gearAgility = 12;
    for (u32 i = 0; i < 15; ++i)
        f.kernel.attacks[attackRecordIndex(1, true, i)].word32 = static_cast<u16>(10 * i);
    // Record 0 is set after the loop, which has just given it a word32 of 0. The 25 then enters
    // fuelPerCharge as 3 x 25 + 40 = 115, the 3 being chargeFuel.
    f.kernel.attacks[attackRecordIndex(1, true, 0)].delayCost = 0;
    f.kernel.attacks[attackRecordIndex(1, true, 0)].word32 = 25;
    prepareGearTurn(f.kernel, 1);
    const GearTurnFigures& g = f.kernel.gearTurn;
    EXPECT_EQ(g.fuelCosts[3], 30);
    EXPECT_EQ(g.fuelPerCharge, 3 * 25 + 40);
    // gearPowerAdd 5 times gearPowerMul 4 is 20, and entry 0's attackPart adds 7, which makes 27.
    // The inputs differ from one another so that a swapped field would show.
    EXPECT_EQ(g.attackFigure, 5 * 4 + 7);
    EXPECT_EQ(g.agility, 12);
    // An eighth of maxFuel is 12.5, so a fuel of 10 counts as low and adds its bit to those raised
    // by the two gearStatus bits.
    EXPECT_EQ(g.displayWord, 0x8000 | 0x1000 | 0x0800) << "fuel below an eighth";
    EXPECT_EQ(g.attackLevel, 2);
}

TEST(TurnHelpers, TheBoosterRunsDownItsCountdown)
{
    KernelFixture f;
    Combatant& m = f.riding(0, 100, 100);
    m.attackLevel = 4;
    m.attackLevelGain = 9;
    m.gearStatus2 = 0x4000;
    m.statusCountdown[6] = 2;
    m.fuel = 50;
    prepareGearTurn(f.kernel, 0);
    EXPECT_EQ(f.kernel.gearTurn.attackLevel, 4);
    EXPECT_EQ(m.attackLevel, 4);
    // The first call took the countdown from 2 to 1; this one brings it to 0. The turn's figure
    // still reads 4 while the member's own level, gain and booster bit are cleared, so the last
    // boosted turn keeps its level.
    prepareGearTurn(f.kernel, 0);
    EXPECT_EQ(f.kernel.gearTurn.attackLevel, 4);
    EXPECT_EQ(m.attackLevel, 0);
    EXPECT_EQ(m.attackLevelGain, 0);
    EXPECT_EQ(m.gearStatus2, 0);
}

// At attack level 3 the booster may start only while bit 14 of the progress flags is set: gear 15's chance is always
// 99, so without the flag no roll is made at all.
TEST(TurnHelpers, TheBoosterStartsOnlyWithTheProgressFlag)
{
    struct Case {
        const char* name;
        u16 progressFlags;
        u16 reactionFlags;
        u8 level;
        u16 boosted;
        u8 countdown;
    };
    const Case cases[] = {
        {"flag set", 0x4000, 0, 4, 0x4000, 3},
        {"flag set, long booster", 0x4000, 0x0040, 4, 0x4000, 6},
        {"flag clear", 0, 0, 3, 0, 0},
        {"only the whole-share flag", 0x8000, 0, 3, 0, 0},
    };
    for (const Case& c : cases) {
        KernelFixture f;
        GameState game;
        game.setProgressFlags(c.progressFlags);
        f.kernel.links.game = &game;
        f.seed = kRoll49;
        Combatant& m = f.riding(0, 100, 100);
        m.gearNumber = 15;
        m.attackLevel = 3;
        m.reactionFlags = c.reactionFlags;
        m.fuel = 50;
        prepareGearTurn(f.kernel, 0);
        // The turn's figure is taken before the booster starts: it stays 3 while the member's own
        // level rises to 4. The seed's roll of 49 lies under the chance of 99, and reaction bit
        // 0x0040 doubles the countdown from 3 to 6.
        EXPECT_EQ(f.kernel.gearTurn.attackLevel, 3) << c.name;
        EXPECT_EQ(m.attackLevel, c.level) << c.name;
        EXPECT_EQ(m.gearStatus2 & 0x4000, c.boosted) << c.name;
        EXPECT_EQ(m.statusCountdown[6], c.countdown) << c.name;
        EXPECT_EQ(f.seed == kRoll49, c.boosted == 0) << c.name << ": a roll is made only with the flag";
    }
}

TEST(TurnHelpers, GuardingInAGearSheds)
{
    KernelFixture f;
    Combatant& m = f.riding(0, 100, 100);
    m.gearInnate2 = 0x0010;
    m.gearStatus = 0x01B0 | 0x0001;
    m.status0 = 0x1000;
    // The turn's figures are set by hand because prepareGearTurn is not called here.
    f.kernel.gearTurn.attackLevel = 4;
    f.kernel.action.actionNumber = 9;
    guardCombatant(f.kernel, 0);
    EXPECT_TRUE(m.presence.has(Presence::Guarding));
    // Guarding takes the 0x01B0 bits off gearStatus and leaves 0x0001. It also clears 0x1000 in
    // status0 and resets the action number; clearGuard afterwards undoes the Guarding flag.
    EXPECT_EQ(m.gearStatus, 0x0001);
    EXPECT_EQ(m.status0, 0);
    EXPECT_EQ(f.kernel.action.actionNumber, 0);
    EXPECT_EQ(f.kernel.action.messageCode, 61);
    clearGuard(f.kernel, 0);
    EXPECT_FALSE(m.presence.has(Presence::Guarding));
}

TEST(TurnHelpers, StandingMaskEndsTheBattle)
{
    {
        KernelFixture f;
        f.standing(0, 0).status0 = 0x8000;
        f.standing(3, 0).status0 = 0x8000;
        updateStandingMask(f.kernel);
        EXPECT_EQ(f.kernel.standingMask, 0);
        // Both sides are down here, and the code is 129 rather than the 1 of a won battle, so the
        // test for a lost party takes precedence.
        EXPECT_EQ(f.kernel.endCode, 129) << "with nobody standing the battle is lost";
        EXPECT_EQ(f.kernel.clock.ready[3], 255);
    }
    {
        KernelFixture f;
        f.standing(0, 10);
        f.standing(4, 0).status0 = 0x8000;
        updateStandingMask(f.kernel);
        EXPECT_EQ(f.kernel.endCode, 1);
    }
    {
        KernelFixture f;
        f.standing(0, 10);
        f.standing(4, 0).status0 = 0x8000;
        f.kernel.presentation.keepStandingMask = 1u << 4;
        f.standing(5, 10);
        // standsAside is indexed by enemy number, the slot less 3, so slot 5 is entry 2.
        f.kernel.enemyScripts.standsAside[5 - 3] = 1;
        f.standing(6, 10);
        f.kernel.places[6].hidden = 0x80;
        updateStandingMask(f.kernel);
        // Slot 4 is down, but its kept bit stays in the mask and holds the end code at 0. Slots 5
        // and 6 have hit points and still drop out, one standing aside and one hidden. The mask is
        // 1 + 16 = 17.
        EXPECT_EQ(f.kernel.standingMask, 1u << 0 | 1u << 4);
        EXPECT_EQ(f.kernel.endCode, 0);
        EXPECT_EQ(f.kernel.combatants[4].hp, 0);
    }
}

TEST(TurnHelpers, OnlyTheFirstOfAllHeldIsFreed)
{
    KernelFixture f;
    for (const u32 slot : {1u, 2u, 7u})
        f.standing(slot, 10).status2 = 0x1000;
    // Every fighter placed here is held, two party members and an enemy; one call frees the lowest
    // slot and leaves the others as they were.
    updateStandingMask(f.kernel);
    EXPECT_EQ(f.kernel.combatants[1].status2, 0);
    EXPECT_EQ(f.kernel.combatants[2].status2, 0x1000);
    EXPECT_EQ(f.kernel.combatants[7].status2, 0x1000);
}

TEST(TurnHelpers, PartyIsDownOnlyWhenSomeoneIsThere)
{
    KernelFixture f;
    // An empty party is not a beaten one. A hidden member counts as absent, so slot 1's 0x4000
    // matters only once its place is shown.
    EXPECT_FALSE(isPartyDown(f.kernel));
    f.standing(1, 0).status0 = 0x4000;
    f.kernel.places[1].hidden = 0x80;
    EXPECT_FALSE(isPartyDown(f.kernel));
    f.kernel.places[1].hidden = 0;
    EXPECT_TRUE(isPartyDown(f.kernel));
    f.standing(2, 5);
    EXPECT_FALSE(isPartyDown(f.kernel));
}

TEST(TurnHelpers, TheNextActorIsTheFirstLowestInTheWalk)
{
    KernelFixture f;
    f.kernel.clock.randomOrder = {4, 1, 7, 0, 2, 3, 5, 6, 8, 9, 10, 0};
    f.kernel.clock.counters.fill(300);
    f.kernel.clock.counters[1] = 12;
    f.kernel.clock.counters[7] = 12;
    f.kernel.clock.counters[4] = 3;
    // Slot 4 has the lowest counter but is the one asked about. Slots 1 and 7 tie at 12, and the
    // walk from index 0 meets 1 first; from startIndex 2 it meets 7 first.
    EXPECT_EQ(lowestTurnCounter(f.kernel, 4).combatant, 1) << "never the fighter asked about; ties keep the first";
    EXPECT_EQ(lowestTurnCounter(f.kernel, 4).counter, 12);
    f.kernel.clock.startIndex = 2;
    EXPECT_EQ(lowestTurnCounter(f.kernel, 4).combatant, 7);
    EXPECT_EQ(lowestTurnCounter(f.kernel, 0).combatant, 4);
    f.kernel.clock.counters.fill(255);
    // A counter of 255 is not low enough to be picked, so the result 255 stands for nobody. The
    // announcement below carries the same value in its field d.
    EXPECT_EQ(lowestTurnCounter(f.kernel, 0).combatant, 255);
    announceNextActor(f.kernel, 3);
    ASSERT_EQ(f.stage.performances.size(), 1u);
    EXPECT_EQ(f.stage.performances[0].b, 3u);
    EXPECT_EQ(f.stage.performances[0].d, 255);
}

TEST(TurnHelpers, OpeningTheQueueResetsItsFirstRecord)
{
    KernelFixture f;
    f.kernel.queueCount = 4;
    PerformanceRecord& first = f.kernel.queue[0];
    first.amounts.fill(9);
    first.outcomes.fill(ActionOutcome::HpDamage);
    first.targetMask = 0x18;
    first.performance = 77;
    first.parameter = 5;
    f.kernel.shown.kinds[2] = ShownKind::Damage;
    // The record was filled with stale values beforehand, so each reset can be told from a
    // default. Since targetMask, performance and parameter survive, whoever reuses the record has
    // to write them anew.
    openActionQueue(f.kernel, 6);
    EXPECT_EQ(f.kernel.queueCount, 0u);
    EXPECT_EQ(first.actor, 6);
    EXPECT_EQ(first.amounts[10], 0);
    EXPECT_EQ(first.outcomes[0], ActionOutcome::Untouched);
    EXPECT_EQ(first.shownKinds[0], ShownKind::Nothing);
    EXPECT_EQ(first.further, 0xFF);
    EXPECT_EQ(first.targetMask, 0x18) << "the mask, performance and parameter stay";
    EXPECT_EQ(first.performance, 77);
    EXPECT_EQ(first.parameter, 5);
    EXPECT_EQ(f.kernel.shown.kinds[2], ShownKind::Nothing);
}

TEST(TurnHelpers, StatusWordsByOffset)
{
    KernelFixture f;
    Combatant& c = f.kernel.combatants[2];
    c.commandFlags = 1;
    c.status5 = 2;
    c.innate7 = 3;
    c.innate9 = 4;
    // The offsets count bytes over 16-bit words: 132 lies ten bytes, or five words, after 122.
    // Four different values show which word answered.
    EXPECT_EQ(statusWordAt(f.kernel, 2, 122), 1);
    EXPECT_EQ(statusWordAt(f.kernel, 2, 132), 2);
    EXPECT_EQ(statusWordAt(f.kernel, 2, 138), 3);
    EXPECT_EQ(statusWordAt(f.kernel, 2, 142), 4);
    EXPECT_EQ(statusWordAt(f.kernel, 2, 133), 4) << "an odd offset gives the last word";
}

TEST(TurnHelpers, AFaultStopsEveryHelper)
{
    KernelFixture f;
    f.kernel.places[0] = {.position = 1, .placement = 0x1111};
    f.kernel.places[3] = {.position = 2};
    f.kernel.stageLayout.paths[1][2] = {0, 3, 255, 0, 0, 0, 0, 0};
    f.kernel.combatants[0].presence.set(Presence::Guarding);
    f.kernel.queue[0].amounts.fill(9);
    f.kernel.clock.currentActor = 5;
    f.kernel.clock.savedActor = 2;
    f.kernel.enemyScripts.stepCursor = 7;
    // The fault is set last, after each helper has been given something it would otherwise change:
    // a path from position 1 to 2, a guard flag, filled amounts and two different actors. The
    // helpers then leave all of it alone and the first fault stays in place.
    f.kernel.fail(RulesFault::NoAutomaticTarget);

    EXPECT_FALSE(computePath(f.kernel, 0, 3));
    EXPECT_EQ(f.kernel.enemyScripts.path.entries[0].position, 0u);
    clearGuard(f.kernel, 0);
    EXPECT_TRUE(f.kernel.combatants[0].presence.has(Presence::Guarding));
    resetPerformanceRecord(f.kernel);
    EXPECT_EQ(f.kernel.queue[0].amounts[0], 9);
    saveStepCursor(f.kernel);
    EXPECT_EQ(f.kernel.enemyScripts.stepCursor, 7);
    EXPECT_EQ(f.kernel.clock.savedActor, 2);
    restoreCurrentActor(f.kernel);
    EXPECT_EQ(f.kernel.clock.currentActor, 5);
    EXPECT_EQ(f.kernel.fault, RulesFault::NoAutomaticTarget);
}

TEST(Places, MovingOnFootTakesTheFirstFreeNumber)
{
    KernelFixture f;
    StageLayout& layout = f.kernel.stageLayout;
    layout.positions[5].party = {0x5100, 0x5101, 0x5102};
    layout.positions[5].enemies = {0x5200, 0x5201, 0x5202};
    f.kernel.places[0] = {.position = 1, .occupant = 0};
    f.kernel.places[1] = {.position = 5, .occupant = 0};
    f.kernel.occupancy.entries[1] = {1, 0x01};
    f.kernel.occupancy.entries[5] = {2, 0x05};
    // Occupants 0x05 means that numbers 0 and 2 are taken, so the mover gets 1 and with it the
    // party placement 0x5101. The bits become 0x07, the count 3, and the entry left behind falls
    // to 0.
    moveToPlaceOf(f.kernel, 0, 1);
    EXPECT_EQ(f.kernel.places[0].position, 5);
    EXPECT_EQ(f.kernel.places[0].occupant, 1);
    EXPECT_EQ(f.kernel.places[0].placement, 0x5101u);
    EXPECT_EQ(f.kernel.occupancy.entries[1].count, 0);
    EXPECT_EQ(f.kernel.occupancy.entries[5].count, 3);
    EXPECT_EQ(f.kernel.occupancy.entries[5].occupants, 0x07);
    // An enemy moving onto a party member's position joins the enemies' entry there.
    f.kernel.places[3] = {.position = 2, .occupant = 0};
    // Enemies on foot use the entries from 8 up: position 2 is entry 10 and position 5 is entry
    // 13. Entry 13 is empty although the party's entry 5 holds three, so this enemy gets number 0.
    f.kernel.occupancy.entries[10] = {1, 0x01};
    moveToPlaceOf(f.kernel, 3, 1);
    EXPECT_EQ(f.kernel.occupancy.entries[13].count, 1);
    EXPECT_EQ(f.kernel.places[3].placement, 0x5200u);
}

TEST(Places, AFullOrOwnPositionChangesNothing)
{
    KernelFixture f;
    f.kernel.places[0] = {.position = 1, .occupant = 0, .placement = 77};
    f.kernel.places[1] = {.position = 5};
    f.kernel.places[2] = {.position = 1};
    f.kernel.occupancy.entries[1] = {1, 0x01};
    f.kernel.occupancy.entries[5] = {4, 0x0F};
    // The first move meets a position holding four, the second the mover's own position. Entry 1
    // keeps its count of 1, so the old place is not given up before the move is known to be
    // possible.
    moveToPlaceOf(f.kernel, 0, 1);
    moveToPlaceOf(f.kernel, 0, 2);
    EXPECT_EQ(f.kernel.places[0].position, 1);
    EXPECT_EQ(f.kernel.places[0].placement, 77u);
    EXPECT_EQ(f.kernel.occupancy.entries[1].count, 1);
    EXPECT_EQ(f.kernel.occupancy.entries[5].count, 4);
}

TEST(Places, GearsTakeAFreeGearPositionOnly)
{
    KernelFixture f;
    f.kernel.stageLayout.gearPositions[6] = {0x6100, 0x6200};
    f.kernel.places[4] = {.position = 2};
    f.kernel.states[4].gearState = CombatantState::InGear;
    f.kernel.occupancy.entries[26] = {1, 0x01};
    f.kernel.places[0] = {.position = 6};
    // An enemy's gear counts from entry 24: position 2 is 26 and position 6 is 30. The second of
    // the two gear placements is the enemies', hence 0x6200.
    moveToPlaceAs(f.kernel, 4, 0);
    EXPECT_EQ(f.kernel.places[4].position, 6);
    EXPECT_EQ(f.kernel.places[4].placement, 0x6200u);
    EXPECT_EQ(f.kernel.occupancy.entries[26].count, 0);
    EXPECT_EQ(f.kernel.occupancy.entries[30].count, 1);
    f.kernel.places[5] = {.position = 3};
    f.kernel.states[5].gearState = CombatantState::InGear;
    f.kernel.occupancy.entries[27] = {1, 0x01};
    // Entry 30 already counts one gear, and that fills a gear position. Refusing leaves the place
    // as it was and sets no fault.
    moveToPlaceAs(f.kernel, 5, 0);
    EXPECT_EQ(f.kernel.places[5].position, 3) << "the gear position is taken";
}

TEST(Places, APlacePastTheStageFaults)
{
    KernelFixture f;
    f.kernel.places[3] = {.position = 20};
    // Slot 3 is an enemy on foot, so its entry is 8 + 20 = 28, which still exists. With position
    // 24 the sum is 32, past the last entry.
    leavePlace(f.kernel, 3);
    EXPECT_EQ(f.kernel.fault, RulesFault::None) << "entry 28 lies in the enemies' gear entries";
    f.kernel.places[3].position = 24;
    leavePlace(f.kernel, 3);
    EXPECT_EQ(f.kernel.fault, RulesFault::PlacePastStage);
}

TEST(Places, APathFollowsTheLayoutsCells)
{
    KernelFixture f;
    StageLayout& layout = f.kernel.stageLayout;
    layout.positions[3].word = 0x3333;
    layout.positions[6].word = 0x6666;
    layout.paths[1][2] = {0, 3, 0x86, 255, 0, 0, 0, 0};
    f.kernel.places[0] = {.position = 1, .placement = 0x1111};
    f.kernel.places[3] = {.position = 2};
    f.kernel.party.characters = {4, 127, 127};
    // The cells come from paths[1][2], from the mover's position to the target's. Entry 0 is the
    // mover's own placement; cell 0x86 splits into position 6 and flag 0x80, and 255 ends the
    // path, with the remaining entries filled with kNoStep. The result tells whether he attacks
    // from where he stands, not whether a path was found.
    EXPECT_TRUE(computePath(f.kernel, 0, 3)) << "the gunner shoots from his place";
    const PathRecord& path = f.kernel.enemyScripts.path;
    EXPECT_EQ(path.entries[0].position, 0x1111u);
    EXPECT_EQ(path.entries[1].position, 0x3333u);
    EXPECT_EQ(path.entries[2].position, 0x6666u);
    EXPECT_EQ(path.entries[2].flag, 0x80);
    EXPECT_EQ(path.entries[3].position, PathRecord::kNoStep);
    EXPECT_EQ(path.entries[8].position, PathRecord::kNoStep);
    EXPECT_FALSE(computePath(f.kernel, 3, 0));
}

} // namespace
} // namespace corvath
