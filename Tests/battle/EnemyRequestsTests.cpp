/*
 * Each test runs enemy script instructions or a list of turn requests on a freshly built kernel,
 * then checks the script variables, the action queue, the draw seed and the recorded fault. A
 * query goes through a short-lived run of bank 0 and leaves its answer in a variable, which a
 * later run can read because the variables outlast the run. A turn request is written as raw bytes
 * into the kernel's request buffer, and performTurnRequests turns the buffer into queue records
 * and changes to the fighters. Fighters are named by slot, party 0 to 2 and enemies from 3, and a
 * set of fighters is a word with bit n for slot n.
 */
#include "battle/enemyscript/EnemyRequests.h"
#include "battle/enemyscript/EnemyScript.h"
#include "battle/support/KernelFixture.h"
#include "kernel/state/GameState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace corvath {
namespace {

using testing::KernelFixture;

// Per-enemy script data is indexed by slot minus 3: enemy 3 owns bank 0 and enemy 4 owns bank 1,
// as the transform test shows.
constexpr u32 kEnemy = 3; ///< The running enemy: bank 0.

/// Enemy 3 with three party members and a second enemy, all on foot at place 0.
struct QueryFixture : KernelFixture {
    QueryFixture()
    {
        // The kernel keeps a pointer to this fixture's own member, so a copied fixture would still
        // point at the game state of the one it was copied from.
        kernel.links.game = &game;
        for (u32 s : {0u, 1u, 2u, kEnemy, 4u})
            standing(s, 100);
    }

    /// Runs one instruction as enemy 3's.
    void query(u8 opcode, u8 b1, u8 b2 = 0, u8 b3 = 0)
    {
        // A new run for each instruction: what carries over from one query to the next is the
        // state held in the kernel, not in the run.
        EnemyScriptRun run{kernel, 0, 0};
        execEnemyScriptOp(run, {opcode, b1, b2, b3});
    }
    // Returns a temporary, yet setWord on one and word on the next refer to the same variable,
    // since the storage belongs to the kernel.
    EnemyScriptRun vars() { return {kernel, 0, 0}; }

    GameState game;
};

TEST(EnemyQueries, ARetryPickWithNothingFittingDrawsUntilEverySlotWasTried)
{
    QueryFixture f;
    // Bit 0x8000 rules a member out, so no slot can satisfy the pick.
    for (u32 s = 0; s < 3; ++s)
        f.kernel.combatants[s].status0 = 0x8000;
    // Filled beforehand so that the expected 0 shows the query stored a result, not that the
    // variable was left alone.
    f.vars().setWord(1, 0xFFFF);
    f.query(0x40, 1, 0);
    EXPECT_EQ(f.vars().word(1), 0);
    // A draw replaces the seed with seed * 1103515245 + 12345 in 32 bits, and bits 16 to 23 modulo
    // 3 give the slot. From seed 1 the slots come up as 0, 0, 0, 2, 0, 2, 1, so slot 1 is first
    // tried on the seventh draw and the loop ends there. Repeated slots cost a draw too, and a
    // changed draw count would shift every later random result.
    EXPECT_EQ(f.seed, 3655513600u) << "seven draws from seed 1 before slots 0, 1 and 2 had all come up";
}

TEST(EnemyQueries, LowestScansKeepTheLaterFighterAndSkipTheRunningEnemy)
{
    QueryFixture f;
    // Members 1 and 2 tie at 50 HP and the answer is slot 2, so the scan has to accept an equal
    // value as a new lowest.
    f.kernel.combatants[1].hp = 50;
    f.kernel.combatants[2].hp = 50;
    f.query(0x47, 1, 0);
    EXPECT_EQ(f.vars().word(1), 1u << 2);

    // Enemy 3 has the lower counter, 0 against 9, and is still passed over. The HP scan 0x48
    // tested further down differs: it may answer with the running enemy.
    f.kernel.clock.counters[kEnemy] = 0;
    f.kernel.clock.counters[4] = 9;
    f.query(0x46, 2, 0);
    EXPECT_EQ(f.vars().word(2), 1u << 4) << "never the running enemy itself";

    f.kernel.clock.counters = {300, 40, 40};
    f.query(0x45, 3, 0);
    EXPECT_EQ(f.vars().word(3), 1u << 2);
}

TEST(EnemyQueries, AListPickOfOneMakesNoDraw)
{
    QueryFixture f;
    // With slot 4 absent the list holds enemy 3 alone, because this pick may choose the running
    // enemy. A list of one needs no index, so the seed stays at 1.
    f.kernel.present[4] = 0;
    f.query(0x42, 1, 0);
    EXPECT_EQ(f.vars().word(1), 1u << kEnemy);
    EXPECT_EQ(f.seed, 1u);
}

TEST(EnemyQueries, CountsMasksAndLookUps)
{
    // One fixture serves the whole table, so the set-up has to suit each row at once. Members 0
    // and 2 share place 0 while member 1 is alone on place 2, and member 2 is the one in a gear.
    QueryFixture f;
    f.kernel.places[1].position = 2;
    f.kernel.places[2].inGear = 1;
    // Takes enemy 4 out of the counts and masks of standing enemies, which leaves 1 and bit 3 as
    // their answers.
    f.kernel.combatants[4].status0 = 0x4000;
    f.kernel.items.ids[5] = 12;
    f.kernel.items.counts[5] = 7;
    // More than 16 bits can hold (65535), so the query must store all of a dword.
    f.game.setMoney(70000);
    f.kernel.action.outcomes[kEnemy] = ActionOutcome::Guarded;
    f.kernel.combatants[1].character = 6;
    f.vars().setWord(9, 1u << 1); // names party member 1, at place 2
    struct Case {
        const char* name;
        std::array<u8, 4> op;
        // Counts are read back as a byte and masks as a word.
        bool word;
        u32 variable, expected;
    };
    const Case cases[] = {
        {"party on place 0", {0x4C, 1, 0, 0}, false, 1, 2},
        {"enemies on place 0", {0x4D, 1, 0, 0}, false, 1, 1},
        {"party on member 1's place", {0x4F, 1, 9, 0}, false, 1, 1},
        {"party standing", {0x58, 1, 0, 0}, false, 1, 3},
        {"enemies standing", {0x59, 1, 0, 0}, false, 1, 1},
        {"item 12", {0x51, 1, 12, 0}, false, 1, 7},
        {"item 13 is not listed", {0x51, 1, 13, 0}, false, 1, 0},
        {"its outcome", {0x55, 1, 0, 0}, false, 1, 5},
        {"its own bit", {0x64, 1, 0, 0}, true, 1, 1u << kEnemy},
        {"party in gears", {0x65, 1, 1, 0}, true, 1, 1u << 2},
        {"party on foot", {0x65, 1, 2, 0}, true, 1, 0b011},
        {"standing enemies", {0x66, 1, 0, 0}, true, 1, 1u << kEnemy},
        {"party on member 1's place", {0x67, 1, 9, 0}, true, 1, 1u << 1},
        {"character 6", {0x54, 1, 6, 0}, true, 1, 1u << 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Variable 1 still holds the previous row's answer. The row for item 13 depends on this:
        // it follows a 7, so reading 0 proves that a missing item stores zero.
        f.query(c.op[0], c.op[1], c.op[2], c.op[3]);
        EXPECT_FALSE(f.kernel.failed());
        EXPECT_EQ(c.word ? f.vars().word(c.variable) : f.vars().byte(c.variable), c.expected);
    }
    f.query(0x53, 0);
    EXPECT_EQ(f.vars().dword(0), 70000u);
}

/// The choices of the picking and scanning queries, each set up so that its filter leaves one answer: party
/// members 0 to 2 and enemies 3 (the one running) and 4 stand on foot at place 0 with 100 HP, and whatever a case
/// adds. Word 9 holds the bits the field queries look for.
TEST(EnemyQueries, EachPickFindsTheOneFighterThatFits)
{
    using Setup = void (*)(QueryFixture&);
    struct Case {
        const char* name;
        std::array<u8, 4> op;
        // A plain function pointer is enough because the set-up lambdas capture nothing.
        Setup setup;
        u16 expected;
    };
    const Case cases[] = {
        {"0x41 a member on its place",
         {0x41, 1, 0, 0},
         [](QueryFixture& f) { f.kernel.places[0].position = f.kernel.places[1].position = 1; },
         1u << 2},
        {"0x41 no member on its place",
         {0x41, 1, 0, 0},
         [](QueryFixture& f) {
             // Enemy 3 stays on place 0 with no member left beside it; an empty list stores 0 and
             // is not a fault.
             for (u32 s = 0; s < 3; ++s)
                 f.kernel.places[s].position = 1;
         },
         0},
        {"0x43 a member on another place",
         {0x43, 1, 0, 0},
         [](QueryFixture& f) { f.kernel.places[2].position = 1; },
         1u << 2},
        {"0x43 not one in a gear",
         {0x43, 1, 0, 0},
         [](QueryFixture& f) {
             // Members 1 and 2 are both elsewhere, so the gear given to member 1 is what decides
             // for slot 2.
             f.kernel.places[1].position = f.kernel.places[2].position = 1;
             f.riding(1, 500, 500);
         },
         1u << 2},
        {"0x44 an enemy on foot on another place",
         {0x44, 1, 0, 0},
         [](QueryFixture& f) {
             // Enemy 4 fails on place and enemy 6 on its gear, leaving enemy 5.
             f.standing(5, 100);
             f.riding(6, 500, 500);
             f.kernel.places[5].position = f.kernel.places[6].position = 2;
         },
         1u << 5},
        {"0x44 none on another place", {0x44, 1, 0, 0}, [](QueryFixture&) {}, 0},
        {"0x48 the weakest enemy may be itself",
         {0x48, 1, 0, 0},
         [](QueryFixture& f) { f.kernel.combatants[kEnemy].hp = 10; },
         1u << kEnemy},
        {"0x48 the later of two equally weak",
         {0x48, 1, 0, 0},
         [](QueryFixture& f) {
             // Enemies 4 and 5 tie at 30 HP, below the 100 of enemy 3, and the higher slot wins
             // the tie.
             f.standing(5, 30);
             f.kernel.combatants[4].hp = 30;
         },
         1u << 5},
        {"0x48 slot 0 when no enemy can be chosen",
         {0x48, 1, 0, 0},
         [](QueryFixture& f) { f.kernel.combatants[kEnemy].status0 = f.kernel.combatants[4].status0 = 0x8000; },
         1u << 0},
        {"0x49 a member in a gear on its place",
         {0x49, 1, 0, 0},
         [](QueryFixture& f) {
             // Both members ride, so the place alone separates them.
             f.riding(1, 500, 500);
             f.riding(2, 500, 500);
             f.kernel.places[2].position = 1;
         },
         1u << 1},
        {"0x4A a member in a gear anywhere",
         {0x4A, 1, 0, 0},
         [](QueryFixture& f) {
             // Place 3 is not the running enemy's place, which 0x4A ignores and 0x49 does not.
             f.riding(2, 500, 500);
             f.kernel.places[2].position = 3;
         },
         1u << 2},
        {"0x4B an enemy in a gear", {0x4B, 1, 0, 0}, [](QueryFixture& f) { f.riding(4, 500, 500); }, 1u << 4},
        {"0x4B a shielded one only when allowed",
         {0x4B, 1, 0, 0},
         [](QueryFixture& f) { f.riding(4, 500, 500).status5 = 0x0020; },
         0},
        {"0x4B a shielded one allowed",
         {0x4B, 1, 1, 0},
         [](QueryFixture& f) { f.riding(4, 500, 500).status5 = 0x0020; },
         1u << 4},
        {"0x56 a hidden enemy", {0x56, 1, 0, 0}, [](QueryFixture& f) { f.kernel.places[4].hidden = 0x80; }, 1u << 4},
        {"0x56 none hidden", {0x56, 1, 0, 0}, [](QueryFixture&) {}, 0},
        {"0x56 a hidden one that is down",
         {0x56, 1, 0, 0},
         [](QueryFixture& f) {
             // The hidden flag is not enough: bit 0x8000 in status0 still excludes the enemy.
             f.kernel.places[4].hidden = 0x80;
             f.kernel.combatants[4].status0 = 0x8000;
         },
         0},
        {"0x57 the member who is down and nothing more",
         {0x57, 1, 0, 0},
         [](QueryFixture& f) {
             // Bit 0x8000 is set on all three, but 0xC000 adds 0x4000 and 0x8002 adds 0x0002. The
             // value must equal 0x8000 exactly, so a plain bit test would wrongly accept members 0
             // and 2.
             f.kernel.combatants[0].status0 = 0xC000;
             f.kernel.combatants[1].status0 = 0x8000;
             f.kernel.combatants[2].status0 = 0x8002;
         },
         1u << 1},
        {"0x57 none down", {0x57, 1, 0, 0}, [](QueryFixture&) {}, 0},
        {"0x5A the member whose gear is weakest",
         {0x5A, 1, 0, 0},
         [](QueryFixture& f) {
             // Member 0's 5 HP is a decoy: he is on foot, and the comparison uses the gears, 200
             // against 500.
             f.kernel.combatants[0].hp = 5;
             f.riding(1, 500, 900);
             f.riding(2, 200, 900);
         },
         1u << 2},
        {"0x5B the weakest enemy in a gear",
         {0x5B, 1, 0, 0},
         [](QueryFixture& f) {
             // Enemy 3 has the least HP but no gear. The two gears are equal at 500, so the
             // fighters' own HP decides here, 60 against 80, unlike 0x5A.
             f.kernel.combatants[kEnemy].hp = 10;
             f.riding(4, 500, 500).hp = 80;
             f.riding(5, 500, 500).hp = 60;
         },
         1u << 5},
        {"0x5C a member whose second status shares a bit",
         {0x5C, 4, 1, 9},
         [](QueryFixture& f) { f.kernel.combatants[1].status2 = 0x0104; },
         1u << 1},
        {"0x5D an enemy whose second status shares a bit",
         {0x5D, 4, 1, 9},
         [](QueryFixture& f) { f.kernel.combatants[4].status2 = 0x0100; },
         1u << 4},
        {"0x5E such a member in a gear",
         {0x5E, 4, 1, 9},
         [](QueryFixture& f) {
             // Members 1 and 2 both carry the bit, so the gear is the deciding filter.
             f.kernel.combatants[1].status2 = 0x0100;
             f.riding(2, 500, 500).status2 = 0x0100;
         },
         1u << 2},
        {"0x5F such an enemy in a gear",
         {0x5F, 4, 1, 9},
         [](QueryFixture& f) {
             f.kernel.combatants[4].status2 = 0x0100;
             f.riding(5, 500, 500).status2 = 0x0100;
         },
         1u << 5},
        {"0x5C never a shielded member",
         {0x5C, 6, 1, 10},
         [](QueryFixture& f) { f.kernel.combatants[1].status5 = 0x0020; },
         0},
        {"0x60 a shielded member is allowed",
         {0x60, 6, 1, 10},
         [](QueryFixture& f) { f.kernel.combatants[1].status5 = 0x0020; },
         1u << 1},
        {"0x61 a shielded enemy in a gear is allowed",
         {0x61, 6, 1, 10},
         [](QueryFixture& f) {
             // Both enemies carry the shield bit and 0x61 accepts it; enemy 4 drops out for being
             // on foot.
             f.kernel.combatants[4].status5 = 0x0020;
             f.riding(5, 500, 500).status5 = 0x0020;
         },
         1u << 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, since the set-ups move fighters and change their status.
        QueryFixture f;
        // Word 9 matches a bit of status2, read with first operand 4; word 10 matches the shield
        // bit of status5, read with first operand 6.
        f.vars().setWord(9, 0x0100);
        f.vars().setWord(10, 0x0020);
        c.setup(f);
        // From 0x5C on, the first operand selects the status field, the second names the result
        // variable and the third names the word of bits to look for.
        const bool intoB2 = c.op[0] >= 0x5C;
        // Presetting the result variable keeps the cases that expect 0 from passing when nothing
        // is stored.
        f.vars().setWord(intoB2 ? c.op[2] : c.op[1], 0xFFFF);
        f.query(c.op[0], c.op[1], c.op[2], c.op[3]);
        EXPECT_FALSE(f.kernel.failed());
        EXPECT_EQ(f.vars().word(intoB2 ? c.op[2] : c.op[1]), c.expected);
    }
}

TEST(EnemyQueries, AListPickDrawsItsIndexAmongThoseThatFit)
{
    // Enemies 5 and 6 on another place: one draw from seed 3, bits 16 to 23 of 3310558080 (83), modulo 2 is 1.
    QueryFixture f;
    // Seed 1 would give 198 modulo 2, index 0; seed 3 gives index 1, which tells a real draw from
    // simply taking the first entry.
    f.seed = 3;
    f.standing(5, 100);
    f.standing(6, 100);
    // Enemy 4 stays on place 0, so the list is 5 then 6.
    f.kernel.places[5].position = f.kernel.places[6].position = 2;
    f.query(0x44, 1, 0);
    EXPECT_EQ(f.vars().word(1), 1u << 6);
    EXPECT_EQ(f.seed, 3310558080u);
}

TEST(EnemyQueries, APlaceOutsideTheFightersIsAFault)
{
    QueryFixture f;
    f.query(0x4E, 1, 9); // word 9 is 0: no fighter
    EXPECT_EQ(f.kernel.fault, RulesFault::CombatantOutOfRange);
    QueryFixture g;
    // The fighter named by word 9 is valid this time; it is his place 8 that lies outside the
    // stage layout.
    g.kernel.places[0].position = 8;
    g.vars().setWord(9, 1);
    g.query(0x4E, 1, 9);
    EXPECT_EQ(g.kernel.fault, RulesFault::PlacePastStage);

    // Only the stage layout's lookup is bounded by the stage: counts and masks on such a place go on.
    QueryFixture h;
    // Counting and masking compare place numbers with each other and look nothing up, so place 9
    // works and enemy 4 finds himself there.
    h.kernel.places[4].position = 9;
    h.vars().setWord(9, 1u << 4);
    h.query(0x50, 1, 9);
    h.query(0x68, 2, 9);
    EXPECT_FALSE(h.kernel.failed());
    EXPECT_EQ(h.vars().byte(1), 1);
    EXPECT_EQ(h.vars().word(2), 1u << 4);
}

/// Requests written straight into the buffer, performed for enemy 3.
struct RequestFixture : QueryFixture {
    // A request is 8 bytes: the kind, three byte operands, a 16-bit word and a 16-bit target, both
    // in the machine's byte order. Keep n below 32, the length of the list. Entries left untouched
    // end the list, which is why most tests write no terminator.
    void request(u32 n, u8 kind, u8 a = 0, u8 b = 0, u8 c = 0, u16 word = 0, u16 target = 0)
    {
        u8* at = kernel.enemyScripts.requests.data() + 8 * n;
        const std::array<u8, 4> head{kind, a, b, c};
        std::memcpy(at, head.data(), 4);
        std::memcpy(at + 4, &word, 2);
        std::memcpy(at + 6, &target, 2);
    }
    // Reads up to queueCount, so the closing EndOfRequests record does not appear in the lists
    // compared below.
    std::vector<u8> performances() const
    {
        std::vector<u8> list;
        for (u32 i = 0; i < kernel.queueCount; ++i)
            list.push_back(kernel.queue[i].performance);
        return list;
    }
};

TEST(EnemyRequests, ARequestListWithoutAnEndIsAFaultAfterAllThirtyTwo)
{
    RequestFixture f;
    // Every entry is filled, so nothing ends the list. The fault comes after the work: all 32
    // records are queued, the last with parameter 31.
    for (u32 n = 0; n < 32; ++n)
        f.request(n, 3, 0, 0, 0, static_cast<u16>(n));
    performTurnRequests(f.kernel, kEnemy);
    EXPECT_EQ(f.kernel.fault, RulesFault::RequestsWithoutEnd);
    EXPECT_EQ(f.kernel.queueCount, 32u);
    EXPECT_EQ(f.kernel.queue[31].parameter, 31);
}

TEST(EnemyRequests, AnEnemysAttackIsResolvedAndDoesItsDamage)
{
    RequestFixture f;
    f.kernel.combatants[kEnemy].attackBase = 40;
    f.kernel.combatants[kEnemy].hitValue = 100;
    f.kernel.attacks[240].powerFlags = 0x80;
    f.kernel.attacks[240].power = 20;
    // Ample HP, so that the whole damage amount can be subtracted and the exact comparison below
    // holds.
    f.kernel.combatants[0].hp = 999;
    f.request(0, 1, 0, 7, 0, 0x1234, 1u << 0);
    performTurnRequests(f.kernel, kEnemy);
    ASSERT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.performances(), (std::vector<u8>{7}));
    const PerformanceRecord& record = f.kernel.queue[0];
    EXPECT_EQ(record.actor, kEnemy);
    EXPECT_EQ(record.parameter, 0x1234);
    EXPECT_EQ(record.targetMask, 1u);
    // Stops the test here on any other outcome, because the amount checked next is meant as HP
    // damage.
    ASSERT_EQ(record.outcomes[0], ActionOutcome::HpDamage);
    EXPECT_GT(record.amounts[0], 0);
    EXPECT_EQ(f.kernel.combatants[0].hp, 999 - record.amounts[0]) << "the outcome is committed";
    EXPECT_EQ(f.kernel.queue[1].performance, Performance::EndOfRequests);
    EXPECT_EQ(f.kernel.queueCount, 1u) << "the closing record is not counted";
}

TEST(EnemyRequests, MessagesTakeNineSlotsAtMost)
{
    RequestFixture f;
    // Ten messages for nine slots: the tenth leaves no record and raises no fault, and the list
    // carries on to the request that shows them.
    for (u32 n = 0; n < 10; ++n)
        f.request(n, 12, 0, 0, static_cast<u8>(20 + n));
    f.request(10, 16);
    performTurnRequests(f.kernel, kEnemy);
    EXPECT_FALSE(f.kernel.failed());
    std::vector<u8> expected(9, Performance::MessagePrepared);
    expected.push_back(Performance::MessageShown);
    EXPECT_EQ(f.performances(), expected);
    // Nine records numbered from 0 precede this one, and its parameter 8 is the last message slot
    // in use.
    EXPECT_EQ(f.kernel.queue[9].parameter, 8);

    RequestFixture speech;
    // A single request of kind 13 expands into four records, so the queue can fill faster than the
    // request list is read.
    speech.request(0, 13, 0, 0, 5, 44);
    performTurnRequests(speech.kernel, kEnemy);
    EXPECT_EQ(speech.performances(), (std::vector<u8>{Performance::MessagePrepared, Performance::Pause,
                                                      Performance::MessageShown, Performance::Speech}));
    EXPECT_EQ(speech.kernel.queue[1].parameter, 30);
    EXPECT_EQ(speech.kernel.queue[3].parameter, 44);
}

TEST(EnemyRequests, EveryKindLeavesItsRecord)
{
    RequestFixture f;
    f.standing(5, 40);
    // Being in a gear adds the InGearAtEnd record after the requests. Unlike the closing record it
    // is counted, which puts EndOfRequests at index 6.
    f.kernel.places[kEnemy].inGear = 1;
    f.request(0, 2, 0, 0, 0, 1, 1u << 0); // a move that does not walk
    f.request(1, 3, 0, 0, 0, 9);
    // The low byte of the word becomes the performance: 0x0133 gives 0x33. The pause further down
    // is cut in the same way, 0x0212 to 0x12.
    f.request(2, 4, 0, 0, 0, 0x0133);
    // The value travels in the target half here, goes to the clock and leaves no queue record.
    f.request(3, 5, 0, 0, 0, 0, 0x0042);
    // Kind 8 stores and kind 9 adds, on a byte field: 70 + 200 = 270, less 256 is 14. Neither
    // leaves a record.
    f.request(4, 8, 5, 0, 0, 70);  // defence = 70
    f.request(5, 9, 5, 0, 0, 200); // wraps to 14
    // Kinds 10 and 11 do the same on a wider field, so 999 + 1 reaches 1000 without wrapping.
    f.request(6, 10, 1, 0, 0, 999);
    f.request(7, 11, 1, 0, 0, 1);
    f.request(8, 14, 0, 0, 0, 0x0212);
    f.request(9, 15, 0, 0, 0, 3, 0x0007);
    performTurnRequests(f.kernel, kEnemy);
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.performances(), (std::vector<u8>{Performance::Move, Performance::Pose, 0x33, Performance::Pause,
                                                 Performance::Effect, Performance::InGearAtEnd}));
    EXPECT_EQ(f.kernel.queue[0].targetMask, 1u);
    EXPECT_EQ(f.kernel.queue[3].parameter, 0x12);
    EXPECT_EQ(f.kernel.queue[4].targetMask, 7u);
    EXPECT_EQ(f.kernel.clock.enemyRequestWord, 0x42);
    EXPECT_EQ(f.kernel.combatants[kEnemy].defence, 14);
    EXPECT_EQ(f.kernel.combatants[kEnemy].hp, 1000);
    EXPECT_EQ(f.kernel.queue[6].performance, Performance::EndOfRequests);
}

TEST(EnemyRequests, EscapeTransformAndTheRest)
{
    RequestFixture f;
    // After the escape, the bits of 0x0011 are gone and 0x8000 remains.
    f.kernel.combatants[kEnemy].status0 = 0x8011;
    f.request(0, 6);
    performTurnRequests(f.kernel, kEnemy);
    EXPECT_EQ(f.performances(), (std::vector<u8>{Performance::Escape}));
    EXPECT_EQ(f.kernel.clock.ready[kEnemy], 255);
    EXPECT_EQ(f.kernel.combatants[kEnemy].status0, 0x8000);
    EXPECT_EQ(f.kernel.enemyScripts.standsAside[0], 1);

    RequestFixture t;
    t.kernel.combatants[4].maxHp = 777;
    t.kernel.enemyScripts.banks[1].entries = {1, 2, 3, 4};
    t.kernel.enemyScripts.hasEntry2[1] = 1;
    // The target mask has one bit, and its slot number 4 becomes the record's parameter. Enemy 3
    // takes over enemy 4's maximum HP, and bank 0 receives bank 1's entry points together with the
    // flag for entry 2.
    t.request(0, 7, 0, 0, 0, 0, 1u << 4);
    performTurnRequests(t.kernel, kEnemy);
    EXPECT_EQ(t.performances(), (std::vector<u8>{Performance::Transform}));
    EXPECT_EQ(t.kernel.queue[0].parameter, 4);
    EXPECT_EQ(t.kernel.combatants[kEnemy].maxHp, 777);
    EXPECT_EQ(t.kernel.enemyScripts.banks[0].entries, (std::array<u32, 4>{1, 2, 3, 4}));
    EXPECT_EQ(t.kernel.enemyScripts.hasEntry2[0], 1);

    RequestFixture party;
    // Party slots have no script bank to copy from, so a member as the target is a fault.
    party.request(0, 7, 0, 0, 0, 0, 1u << 1);
    performTurnRequests(party.kernel, kEnemy);
    EXPECT_EQ(party.kernel.fault, RulesFault::CombatantOutOfRange);

    RequestFixture clear;
    clear.request(0, 3);
    // The first request has already queued its record, so the 255 below shows that kind 17 reaches
    // back over earlier records.
    clear.request(1, 17);
    performTurnRequests(clear.kernel, kEnemy);
    EXPECT_EQ(clear.kernel.queue[0].performance, 255) << "a kind above 16 clears every performance";
}

TEST(EnemyRequests, AFullQueueIsAFault)
{
    RequestFixture f;
    // The queue is full before the list starts, so the first request that needs a record faults.
    // The list itself does end, which keeps this apart from RequestsWithoutEnd.
    f.kernel.queueCount = 32;
    f.request(0, 3);
    performTurnRequests(f.kernel, kEnemy);
    EXPECT_EQ(f.kernel.fault, RulesFault::ActionQueueFull);
}

} // namespace
} // namespace corvath
