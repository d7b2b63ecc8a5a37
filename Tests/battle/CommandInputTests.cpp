/*
 * Drives the command ring of one party member through CommandFixture, a press per frame, and
 * compares what the kernel and the stage hold afterwards. The ring tests set locks and combatant
 * fields, call openRing, which works out the lock words and the opening command, then press codes
 * and read the command the ring rests on from kernel.input.menuKind. A confirmed command either
 * ends the input or pushes a task over the ring's own. The task tests push tasks by hand and count
 * runs of runCommandTasks instead.
 */
#include "battle/support/CommandFixture.h"

#include <gmock/gmock.h>

#include <utility>
#include <vector>

namespace corvath {
namespace {

using testing::CommandFixture;

// Seeds and the first percent roll they give, from seed x 1103515245 + 12345.
constexpr u32 kRoll47 = 3;
// 27 x 1103515245 + 12345, kept to 32 bits, is 4025120184; bits 16 to 30 of that hold 28650, whose
// remainder by 100 is 50. Seed 3 gives 17747 in the same way, so 47.
constexpr u32 kRoll50 = 27;

/// The command the ring rests on after these presses, from command 1.
u8 ringAfter(std::initializer_list<u8> presses, std::initializer_list<u32> locked = {})
{
    CommandFixture f;
    for (const u32 word : locked)
        f.lock(word);
    // The locks come first because the ring picks its opening command by them: with word 9 locked
    // it opens on command 4, and the presses start from there.
    f.openRing();
    for (const u8 code : presses)
        f.press(code);
    return f.kernel.input.menuKind;
}

TEST(CommandRing, DirectionsFollowTheRingAndItsLocks)
{
    using namespace MenuInput;
    EXPECT_EQ(ringAfter({}), 1);
    EXPECT_EQ(ringAfter({Right}), 7);
    EXPECT_EQ(ringAfter({Right}, {5}), 1) << "rule 2 refuses a locked command";
    EXPECT_EQ(ringAfter({Left}), 3);
    EXPECT_EQ(ringAfter({Left, Left}), 9) << "the escape, behind the guard";
    EXPECT_EQ(ringAfter({Up}), 4);
    EXPECT_EQ(ringAfter({Up}, {10}), 1) << "rule 3's first press on a locked command only arms";
    EXPECT_EQ(ringAfter({Up, Up}, {10}), 10) << "and the second takes the alternate";
    EXPECT_EQ(ringAfter({Up, Up}, {10, 7}), 1) << "unless the alternate is locked too";
    EXPECT_EQ(ringAfter({Up, Right, Up}, {10, 5}), 10) << "a refused rule 2 press between leaves it armed";
    EXPECT_EQ(ringAfter({Up, Down}), 2);
    EXPECT_EQ(ringAfter({Down, Right}), 1) << "rule 3 moves freely while unlocked";
    // With word 9 locked the ring opens on 4, not 1. Left is free from 4 to 3; right from 3 asks
    // word 9, so this first press just arms and the ring stays on 3.
    EXPECT_EQ(ringAfter({Left, Right}, {9}), 3) << "command 3's right is rule 3 on word 9";
}

TEST(CommandRing, EveryCommandsFourDirectionsFollowTheRingTable)
{
    using namespace MenuInput;
    constexpr u8 kNo = 255;
    // Rule, next command, lock word, and for rule 3 the alternate and its word; right, down, left, up.
    struct Step {
        // Rule 1 moves without asking for a lock, rule 2 moves unless the word is locked, and rule
        // 3 adds the alternate on a second press. The word belongs to the command being entered:
        // command 1 is behind word 9 and command 10 behind word 7, whichever command leads there.
        u8 rule, next, word, alternate = kNo, alternateWord = kNo;
    };
    struct Row {
        u8 command;
        std::array<Step, 4> steps;
    };
    // The table holds two closed sets, 1 to 10 and 16 to 24; no step crosses between them. To read
    // an entry: {3, 1, 9, 7, 5} under command 2 goes right to 1, or, with word 9 locked, stays for
    // one press and goes to 7 on the second, which is behind word 5.
    const Row rows[] = {
        {1, {{{2, 7, 5}, {2, 2, 11}, {1, 3, kNo}, {3, 4, 10, 10, 7}}}},
        {2, {{{3, 1, 9, 7, 5}, {2, 8, 11}, {1, 3, kNo}, {3, 4, 10, 10, 7}}}},
        {3, {{{3, 1, 9, 7, 5}, {2, 2, 11}, {2, 9, 8}, {3, 4, 10, 10, 7}}}},
        {4, {{{3, 1, 9, 7, 5}, {2, 2, 11}, {1, 3, kNo}, {2, 10, 7}}}},
        {7, {{{2, 1, 9}, {2, 8, 11}, {3, 9, 8, 3, kNo}, {3, 10, 7, 4, 10}}}},
        {8, {{{3, 7, 5, 1, 9}, {2, 2, 11}, {3, 9, 8, 3, kNo}, {3, 10, 7, 4, 10}}}},
        {9, {{{3, 7, 5, 1, 9}, {2, 8, 11}, {1, 3, kNo}, {3, 10, 7, 4, 10}}}},
        {10, {{{3, 7, 5, 1, 9}, {2, 8, 11}, {3, 9, 8, 3, kNo}, {2, 4, 10}}}},
        {16, {{{2, 21, 13}, {2, 17, 12}, {1, 18, kNo}, {3, 19, 6, 24, 4}}}},
        {17, {{{2, 16, 9}, {2, 22, 12}, {1, 18, kNo}, {3, 19, 6, 24, 4}}}},
        {18, {{{2, 16, 9}, {2, 17, 12}, {2, 23, 8}, {3, 19, 6, 24, 4}}}},
        {19, {{{2, 16, 9}, {2, 17, 12}, {1, 18, kNo}, {2, 24, 4}}}},
        {21, {{{2, 16, 9}, {2, 22, 12}, {3, 23, 8, 18, kNo}, {3, 24, 4, 19, 6}}}},
        {22, {{{3, 21, 13, 16, 9}, {2, 17, 12}, {3, 23, 8, 18, kNo}, {3, 24, 4, 19, 6}}}},
        {23, {{{3, 21, 13, 16, 9}, {2, 22, 12}, {1, 18, kNo}, {3, 24, 4, 19, 6}}}},
        {24, {{{3, 21, 13, 16, 9}, {2, 22, 12}, {3, 23, 8, 18, kNo}, {2, 19, 6}}}},
    };
    // This order has to match the four steps of a row, since the index d is used for both.
    const std::array<u8, 4> directions{Right, Down, Left, Up};
    const auto from = [](u8 command, u8 direction, u8 locked, s32 presses) {
        CommandFixture f;
        if (locked != kNo)
            f.lock(locked);
        f.openRing();
        // Written after openRing, which sets menuKind itself. It also lets commands 16 to 24 be
        // tested with a member on foot.
        f.kernel.input.menuKind = command;
        f.press(None);
        for (s32 press = 0; press < presses; ++press)
            f.press(direction);
        return f.kernel.input.menuKind;
    };
    for (const Row& row : rows) {
        for (size_t d = 0; d < 4; ++d) {
            const Step& step = row.steps[d];
            SCOPED_TRACE(::testing::Message() << "command " << int{row.command} << ", direction " << d);
            EXPECT_EQ(from(row.command, directions[d], kNo, 1), step.next);
            if (step.rule == 2) {
                EXPECT_EQ(from(row.command, directions[d], step.word, 1), row.command);
            }
            if (step.rule == 3) {
                // Each call builds its own fixture, so the arming press is not carried over from
                // one check to the next.
                EXPECT_EQ(from(row.command, directions[d], step.word, 1), row.command);
                EXPECT_EQ(from(row.command, directions[d], step.word, 2), step.alternate);
            }
        }
    }
}

TEST(CommandRing, ALockedPressBuzzesOnce)
{
    CommandFixture f;
    f.lock(10);
    f.openRing();
    // Emptied after the opening because ElementsAre wants the exact list in order, and this press
    // alone is to be compared.
    f.stage.stageEffects.clear();
    f.press(MenuInput::Up);
    EXPECT_THAT(f.stage.stageEffects, ::testing::ElementsAre(MenuSound::Cursor, MenuSound::Locked));
}

TEST(CommandRing, AnIdleFrameKeepsTheRingAndABlockedOneEndsIt)
{
    CommandFixture f;
    f.openRing();
    EXPECT_TRUE(f.press(MenuInput::None));
    EXPECT_EQ(f.kernel.input.menuKind, 1);
    // Blocked is what filterMenuInput returns for a press while inputBlocked is set; here the ring
    // gets it directly.
    EXPECT_FALSE(stepCommandInput(f.kernel, MenuInput::Blocked));
    EXPECT_EQ(f.kernel.input.hudReadiness[0], 0);
}

TEST(CommandRing, TheEscapeWritesThePartyBackWhenItSucceeds)
{
    for (const u32 seed : {kRoll47, kRoll50}) {
        CommandFixture f;
        f.openRing();
        f.press(MenuInput::Left);
        f.press(MenuInput::Left);
        ASSERT_EQ(f.kernel.input.menuKind, 9);
        // Set last, so that the escape's roll is the first one drawn from this seed. 47 gets away
        // and 50 does not, which puts the limit between the two.
        f.seed = seed;
        EXPECT_FALSE(f.press(MenuInput::Circle)) << "the input ends either way";
        EXPECT_EQ(f.kernel.input.actionDone, 1);
        const bool escaped = seed == kRoll47;
        EXPECT_EQ(f.kernel.endCode, escaped ? 64 : 0) << seed;
        EXPECT_EQ(f.game.character(CommandFixture::kCharacter).stat(CharacterStat::Hp), escaped ? 321 : 0)
            << "the hit points are written back with the escape";
    }
}

TEST(CommandRing, GuardingBanksTheTurnsPointsUpTo28UnderTheAlternativeRules)
{
    for (const bool alternative : {false, true}) {
        CommandFixture f;
        f.kernel.options.alternativeRules = alternative;
        // Two below the cap, so the saved points take him to 28 and stop there. Guarding itself is
        // set under both rule sets; the points and the panel change under the alternative one.
        f.kernel.states[0].actionPoints = 26;
        f.openRing();
        f.press(MenuInput::Left);
        EXPECT_FALSE(f.press(MenuInput::Circle));
        EXPECT_TRUE(f.kernel.combatants[0].presence.has(Presence::Guarding));
        EXPECT_EQ(f.kernel.states[0].actionPoints, alternative ? 28 : 26);
        EXPECT_EQ(f.kernel.turn.affectedCopy[0], alternative ? 1 : 0) << "his panel shows the points he saved";
    }
}

TEST(CommandRing, EveryConfirmedCommandDoesItsWork)
{
    struct Case {
        u8 command;
        TaskKind pushed; ///< Wait: none.
    };
    const Case cases[] = {
        {1, TaskKind::AttackTarget},  {16, TaskKind::AttackTarget}, {7, TaskKind::DaravuvadChain},
        {2, TaskKind::ItemList},      {8, TaskKind::ItemList},      {17, TaskKind::ItemList},
        {22, TaskKind::ItemList},     {4, TaskKind::VidizList},     {19, TaskKind::VidizList},
        {24, TaskKind::GearSpecials}, {10, TaskKind::CallGear},     {3, TaskKind::Wait},
        {18, TaskKind::Wait},         {21, TaskKind::Wait},         {9, TaskKind::Wait},
        {23, TaskKind::Wait},
    };
    for (const Case& c : cases) {
        CommandFixture f;
        // This roll makes the escape of command 9 fail, so its case ends the input without ending
        // the battle.
        f.seed = kRoll50;
        f.kernel.input.firstTargets[0] = CommandFixture::kEnemy;
        f.openRing();
        f.kernel.input.menuKind = c.command;
        // Entry 0 is the ring's own task and a pushed one lands in entry 1. Emptying entry 1 first
        // makes sure that the kind read back comes from this confirm.
        f.kernel.input.tasks[1] = {};
        // A charge of 40 on 100 would make 140, so command 18 has to stop at the maximum of 120.
        f.kernel.gearTurn.fuelPerCharge = 40;
        f.kernel.combatants[0].fuel = 100;
        f.kernel.combatants[0].maxFuel = 120;
        const bool goesOn = f.press(MenuInput::Circle);
        // A pushed task keeps the input going, so press returns true; a command marked Wait does
        // its work at once and ends the input.
        if (c.pushed != TaskKind::Wait) {
            // The pushed task has run and gone; its entry is still in the stack's storage.
            EXPECT_EQ(f.kernel.input.tasks[1].kind, static_cast<u8>(c.pushed)) << u32{c.command};
            EXPECT_TRUE(goesOn) << u32{c.command};
            continue;
        }
        EXPECT_FALSE(goesOn) << u32{c.command};
        EXPECT_EQ(f.kernel.input.actionDone, 1) << u32{c.command};
        const Combatant& member = f.kernel.combatants[0];
        if (c.command == 3 || c.command == 18) {
            EXPECT_TRUE(member.presence.has(Presence::Guarding)) << u32{c.command};
        }
        if (c.command == 18) {
            EXPECT_EQ(member.fuel, 120) << "charged up to the maximum";
            EXPECT_EQ(f.kernel.input.charged[0], 1);
        }
        if (c.command == 21) {
            EXPECT_EQ(member.gearStatus2 & 0x8000, 0x8000);
            EXPECT_EQ(member.status5 & 0x8000, 0x8000) << "the third status word follows the booster";
        }
    }
}

TEST(CommandRing, TheHudDrawsTheRingFromItsOpeningToItsCloseAndFadesItForAnAttacksInput)
{
    CommandFixture f;
    f.openRing();
    EXPECT_EQ(f.kernel.hudBytes.ringShown, 1) << "shown with command 0";
    EXPECT_EQ(f.kernel.hudBytes.ringFade, 0) << "command 4 builds the page of command 1";

    f.kernel.input.firstTargets[0] = CommandFixture::kEnemy;
    // Put in by hand in place of an attack played through. One idle frame is then enough for the
    // ring to send it to the HUD.
    f.kernel.input.menuKind = 100;
    f.kernel.input.comboFinished = 1; // The combo input it pushes ends at once, and the ring is shown again.
    f.press(MenuInput::None);
    EXPECT_EQ(f.kernel.hudBytes.ringFade, 1) << "command 4 for command 100 fades the ring";
    EXPECT_EQ(f.kernel.hudBytes.ringShown, 1);

    CommandFixture guard;
    guard.openRing();
    guard.kernel.input.menuKind = 3;
    EXPECT_FALSE(guard.press(MenuInput::Circle));
    EXPECT_EQ(guard.kernel.hudBytes.ringShown, 0) << "command 1 closes the ring with the member's turn";
    EXPECT_EQ(guard.stage.hudCommands.back()[0], 1);
}

TEST(CommandRing, AnAttackWithoutATargetBuzzes)
{
    CommandFixture f;
    f.openRing();
    // 255 means no target. The confirm sound still comes first and the buzz after it, and press
    // returns true, so the member may choose again.
    f.kernel.input.firstTargets[0] = 255;
    f.stage.stageEffects.clear();
    EXPECT_TRUE(f.press(MenuInput::Circle));
    EXPECT_THAT(f.stage.stageEffects, ::testing::ElementsAre(MenuSound::Confirm, MenuSound::Locked));
}

TEST(CommandTasks, AFifthTaskIsFault17AndAWaitOfNoFramesEndsAtOnce)
{
    CommandFixture f;
    // Four tasks fill the stack, and this fixture has no ring open to take a place. With the
    // ring's task at the bottom, three places remain for what a command opens.
    for (int i = 0; i < 4; ++i)
        pushTask(f.kernel, TaskKind::Wait);
    EXPECT_FALSE(f.kernel.failed());
    pushTask(f.kernel, TaskKind::Wait);
    EXPECT_EQ(f.kernel.fault, RulesFault::StackFullOrBadField);

    CommandFixture g;
    pushWait(g.kernel, 0);
    runCommandTasks(g.kernel);
    EXPECT_EQ(g.kernel.input.taskCount, 0);
    // A wait of n frames goes on run n + 1: 2 is still there after two runs and gone on the third,
    // while 0 is gone on the first.
    pushWait(g.kernel, 2);
    runCommandTasks(g.kernel);
    runCommandTasks(g.kernel);
    EXPECT_EQ(g.kernel.input.taskCount, 1);
    runCommandTasks(g.kernel);
    EXPECT_EQ(g.kernel.input.taskCount, 0);
}

/// The HUD commands sent since the last call.
std::vector<std::array<u8, 3>> takeHudCommands(CommandFixture& f)
{
    // Leaves the record empty, so each check sees what was sent since the one before, and an empty
    // result means a silent frame.
    return std::exchange(f.stage.hudCommands, {});
}

TEST(CommandTasks, TheGunnerPanelOpensOverTwoFramesAndClosesOverThree)
{
    using Commands = std::vector<std::array<u8, 3>>;
    CommandFixture f;
    // Slot 1 rather than 0, so that the middle byte of the HUD commands shows which member they
    // are for.
    f.kernel.combatants[1].character = 4;
    f.kernel.input.partySlot = 1;
    pushTask(f.kernel, TaskKind::GunnerPanelOn);
    runCommandTasks(f.kernel);
    EXPECT_EQ(takeHudCommands(f), (Commands{{30, 1, 0}}));
    EXPECT_EQ(f.kernel.input.taskCount, 1) << "it waits a frame";
    EXPECT_EQ(f.kernel.input.gunnerPanel, 0);
    runCommandTasks(f.kernel);
    EXPECT_EQ(f.kernel.input.taskCount, 0);
    EXPECT_EQ(f.kernel.input.listMode, 5);
    EXPECT_EQ(f.kernel.input.gunnerPanel, 1);
    EXPECT_TRUE(takeHudCommands(f).empty());

    pushTask(f.kernel, TaskKind::GunnerPanelOff);
    runCommandTasks(f.kernel);
    EXPECT_EQ(takeHudCommands(f), (Commands{{24, 1, 0}}));
    runCommandTasks(f.kernel);
    EXPECT_TRUE(takeHudCommands(f).empty()) << "one more frame";
    EXPECT_EQ(f.kernel.input.taskCount, 1);
    // The third run sends 23 because gunnerPanel is still 1. Repeating the three runs with it at 0
    // sends 24 alone.
    runCommandTasks(f.kernel);
    EXPECT_EQ(takeHudCommands(f), (Commands{{23, 1, 0}})) << "the show routine's end closes the open panel";
    EXPECT_EQ(f.kernel.input.gunnerPanel, 0);
    EXPECT_EQ(f.kernel.input.taskCount, 0);
    EXPECT_FALSE(f.kernel.failed());

    // With the panel already closed the routine's end has nothing to close.
    pushTask(f.kernel, TaskKind::GunnerPanelOff);
    for (int frame = 0; frame < 3; ++frame)
        runCommandTasks(f.kernel);
    EXPECT_EQ(takeHudCommands(f), (Commands{{24, 1, 0}}));
    EXPECT_EQ(f.kernel.input.taskCount, 0);
}

TEST(CommandTasks, TheFilterSoundsAndBlocks)
{
    CommandFixture f;
    // Three inputs give two sounds: Down moves the cursor, Cross cancels, and Select passes in
    // silence.
    f.kernel.input.menuSounds = 1;
    EXPECT_EQ(filterMenuInput(f.kernel, MenuInput::Down), MenuInput::Down);
    EXPECT_EQ(f.kernel.input.lastDirection, MenuInput::Down);
    EXPECT_EQ(filterMenuInput(f.kernel, MenuInput::Cross), MenuInput::Cross);
    EXPECT_EQ(filterMenuInput(f.kernel, MenuInput::Select), MenuInput::Select);
    EXPECT_THAT(f.stage.stageEffects, ::testing::ElementsAre(MenuSound::Cursor, MenuSound::Cancel));
    f.kernel.input.inputBlocked = 1;
    // Under a block a real press becomes Blocked, but None stays None, so an idle frame does not
    // look like a refused press.
    EXPECT_EQ(filterMenuInput(f.kernel, MenuInput::Circle), MenuInput::Blocked);
    EXPECT_EQ(filterMenuInput(f.kernel, MenuInput::None), MenuInput::None);
}

TEST(CommandTasks, CombatantBits)
{
    CommandFixture f;
    // Slot 3 gives 1 << 3, but slot 17 gives 0x4000, which is bit 14, so a slot number must not be
    // used as the shift. 255 yields an empty mask without complaint; 40 yields one too, but sets
    // the fault.
    EXPECT_EQ(combatantBit(f.kernel, 3), 0x0008);
    EXPECT_EQ(combatantBit(f.kernel, 17), 0x4000);
    EXPECT_EQ(combatantBit(f.kernel, 255), 0);
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(combatantBit(f.kernel, 40), 0);
    EXPECT_EQ(f.kernel.fault, RulesFault::StackFullOrBadField);
}

// The gunner's rounds are counted at block byte 8,838 + item on foot and 8,886 + item in a gear, both of which end
// with the block at 9,047; an item past that, or a gear numbered 41 or more, is fault 12 and locks the attack.
TEST(CommandRing, TheGunnersSpentOrUnknownRoundsLockTheirAttacks)
{
    struct Case {
        bool inGear;
        u8 gear, itemA, itemB;
        bool fault;
        u16 word0, word2;
    };
    // On foot the last item is 9,047 - 8,838 = 209 and in a gear 9,047 - 8,886 = 161, so 209 and
    // 161 merely have no rounds while 210 and 162 also set the fault. Item A locks word 0 and item
    // B word 2; a locked word n holds 1 << n, hence 1 and 4.
    const Case cases[] = {
        {false, 0, 209, 61, false, 1, 0},      {false, 0, 210, 61, true, 1, 0}, {false, 0, 61, 210, true, 0, 4},
        {true, 40, 161, 12, false, 1, 0},      {true, 40, 12, 162, true, 0, 4}, {true, 41, 12, 12, true, 0, 0},
        {false, kNoGear, 61, 61, false, 0, 0}, // a gunner without a gear fights on foot
    };
    for (const Case& c : cases) {
        CommandFixture f;
        Combatant& gunner = f.kernel.combatants[0];
        gunner.character = 4;
        gunner.gearNumber = c.gear;
        gunner.presence.set(Presence::InGear, c.inGear);
        (c.inGear ? gunner.gearAmmoA : gunner.ammoItemA) = c.itemA;
        (c.inGear ? gunner.gearAmmoB : gunner.ammoItemB) = c.itemB;
        for (const u8 item : {61, 12})
            f.game.setAmmunitionCharge(c.inGear, item, 100);
        // Opened last, since this is when the rounds are read into the lock words.
        f.openRing();
        EXPECT_EQ(f.kernel.fault, c.fault ? RulesFault::ReadPastTable : RulesFault::None) << c.inGear << int{c.itemA};
        EXPECT_EQ(f.kernel.input.commandWords[0][0], c.word0) << c.inGear << int{c.itemA};
        EXPECT_EQ(f.kernel.input.commandWords[0][2], c.word2) << c.inGear << int{c.itemA};
    }
}

// In his gear character 7 has commands 4 and 13 locked whatever his flags say; on foot, and for anyone else, the
// flags decide.
TEST(CommandRing, TheGearedFriendHasTwoCommandsLockedInHisGear)
{
    for (const auto& [character, inGear] : {std::pair{7, false}, {7, true}, {1, true}}) {
        CommandFixture f;
        Combatant& friendly = f.kernel.combatants[0];
        friendly.character = static_cast<u8>(character);
        // 0x0FEF sets bits 0 to 11 except 4, so the flags lock words 0 and 11 and leave 4 and 13
        // open. A lock found in 4 or 13 then comes from the gear rule.
        friendly.commandFlags = 0x0FEF;
        friendly.presence.set(Presence::InGear, inGear);
        f.openRing();
        const CommandWords& words = f.kernel.input.commandWords[0];
        // The ring table asks words 4 and 13 before commands 24 and 21, so those are the two he
        // loses in his gear.
        const bool locked = character == 7 && inGear;
        EXPECT_EQ(words[4], locked ? 0x10 : 0) << character << inGear;
        EXPECT_EQ(words[13], locked ? 0x2000 : 0) << character << inGear;
        EXPECT_EQ(words[0], 0x01) << character << inGear;
        EXPECT_EQ(words[11], 0x800) << character << inGear;
    }
}

} // namespace
} // namespace corvath

namespace corvath {
namespace {

TEST(AttackTarget, TheMemberWalksUpAndTheRingTakesTheAttacksInput)
{
    using testing::CommandFixture;
    CommandFixture f;
    f.kernel.input.firstTargets[0] = CommandFixture::kEnemy;
    f.openRing();
    // A running show holds the attack back. Idle frames pass with menuKind still 1, and the first
    // frame after the show has ended moves the ring to 5 and sets the target cursor.
    f.stage.showRunning = true;
    EXPECT_TRUE(f.press(MenuInput::Circle));
    ASSERT_EQ(f.stage.performances.size(), 1u);
    EXPECT_EQ(f.stage.performances[0].b, 0u);
    EXPECT_EQ(f.stage.performances[0].c, CommandFixture::kEnemy);
    EXPECT_EQ(f.kernel.queue[31].targetMask, 1u << CommandFixture::kEnemy) << "the whole queue is made ready";
    EXPECT_TRUE(f.press(MenuInput::None));
    EXPECT_EQ(f.kernel.input.menuKind, 1) << "the approach plays first";
    f.stage.showRunning = false;
    EXPECT_TRUE(f.press(MenuInput::None));
    EXPECT_EQ(f.kernel.input.menuKind, 5);
    EXPECT_EQ(f.kernel.input.targetCursor, CommandFixture::kEnemy);
    EXPECT_THAT(f.stage.hudCommands, ::testing::Contains(std::array<u8, 3>{8, 0, 0}));

    lockTarget(f.kernel, 0);
    EXPECT_EQ(f.kernel.queue[0].performance, 253);
    EXPECT_EQ(f.kernel.queue[0].targetMask, 1u << CommandFixture::kEnemy);
    // Zeroed so that a second write of 253 would show.
    f.kernel.queue[0].performance = 0;
    lockTarget(f.kernel, 0);
    EXPECT_EQ(f.kernel.queue[0].performance, 0) << "once an input";
}

// The gunner's lock opens the action queue as anyone's does, so that his hits start at its first record whatever the
// last actor left there, but places no record that would walk him up.
TEST(AttackTarget, TheGunnersLockOpensTheQueueWithoutTheRecordThatWalksHimUp)
{
    using testing::CommandFixture;
    constexpr u8 kGunner = 4;
    for (const u8 character : {CommandFixture::kCharacter, kGunner}) {
        CommandFixture f;
        f.kernel.combatants[0].character = character;
        f.kernel.input.targetCursor = CommandFixture::kEnemy;
        // 5 and 0xFF play the part of an earlier actor's leftovers. The count goes back to 0 for
        // both characters; the ordinary member's 253 replaces the 0xFF but is not counted.
        f.kernel.queueCount = 5;
        f.kernel.queue[0].performance = 0xFF;
        lockTarget(f.kernel, 0);
        EXPECT_EQ(f.kernel.queueCount, 0u) << int{character};
        EXPECT_EQ(f.kernel.queue[0].actor, 0) << int{character};
        EXPECT_EQ(f.kernel.queue[0].performance, character == kGunner ? 0xFF : 253) << int{character};
    }
}

} // namespace
} // namespace corvath

namespace corvath {
namespace {

TEST(CommandRing, TheRingOpensOnTheCommandTheMemberCanUse)
{
    using testing::CommandFixture;
    struct Case {
        bool inGear, escapeLocked, marked;
        u8 first;
    };
    // Word 9 is the lock the ring table asks before commands 1 and 16, so with it locked the ring
    // opens on 4 or 19 instead. The mark in status0 sends it to 2 and outranks that lock, as the
    // fourth row shows.
    const Case cases[] = {
        {false, false, false, 1}, {false, true, false, 4},  {false, false, true, 2},
        {false, true, true, 2},   {true, false, false, 16}, {true, true, false, 19},
    };
    for (const Case& c : cases) {
        CommandFixture f;
        if (c.inGear)
            f.kernel.combatants[0].presence.set(Presence::InGear);
        if (c.escapeLocked)
            f.lock(9);
        if (c.marked)
            f.kernel.combatants[0].status0 = 0x0002;
        f.openRing();
        EXPECT_EQ(f.kernel.input.menuKind, c.first) << c.inGear << c.escapeLocked << c.marked;
    }
}

} // namespace
} // namespace corvath
