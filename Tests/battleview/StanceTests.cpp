/*
 * Checks how the battle show chooses a fighter's stance from its status bits and hit points, and
 * how its routines carry fighters through falling, returning home, hits, form changes and the end
 * of a battle. Tests set the kernel's combatants directly, start a routine and look at the sprite
 * at once; they then run frames until the request stack is empty and look again. The masks for
 * fallen and laid-down fighters outlive a routine and decide what the next one does.
 */
#include "ShowFixture.h"

#include "battleview/objects/ModelFiles.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using test::ShowRig;

struct StanceFixture : ShowRig, testing::Test {
    // Runs frames until no request is left waiting. A failure here ends this helper but not the
    // test that called it, so the checks after it still run.
    void settleRequests()
    {
        ASSERT_TRUE(framesUntil([&] { return show.requestStack.count == 0; }));
    }
};

TEST_F(StanceFixture, TheNineStancesTakeTheFirstRuleThatMatches)
{
    struct Case {
        u16 first, second, hp, maxHp;
        u8 stance;
    };
    // The row 0xA000 carries both 0x8000 and 0x2000, whose stances are 1 and 2, and the earlier
    // rule gives 1. Bit 0x1000 means stance 6 in the first word but 3 in the second. The last two
    // rows meet at an eighth of the full hit points: 64 / 8 is 8, so 7 is low and 8 is not.
    const Case cases[] = {
        {0x4000, 0, 100, 100, 8}, {0x8000, 0, 0, 100, 1},   {0xA000, 0, 0, 100, 1},   {0x2000, 0, 100, 100, 2},
        {0, 0x1000, 100, 100, 3}, {0, 0x2000, 100, 100, 4}, {0x0800, 0, 100, 100, 5}, {0x1000, 0, 100, 100, 6},
        {0x0002, 0, 100, 100, 3}, {0, 0, 7, 64, 5},         {0, 0, 8, 64, 0},
    };
    fighter(3, 500, 0);
    for (const Case& c : cases) {
        Combatant& fighter = kernel->combatants[3];
        // The same fighter serves all rows, so the four values are set anew each time and nothing
        // carries over from the row before.
        fighter.status0 = c.first, fighter.status2 = c.second, fighter.hp = c.hp, fighter.maxHp = c.maxHp;
        EXPECT_EQ(show.stanceOf(3), c.stance) << c.first << " " << c.second << " " << c.hp;
    }
}

TEST_F(StanceFixture, AFighterLowOnHitPointsStandsWearyAndOneWithEnoughIdles)
{
    SpriteObject& weary = fighter(3, 500, 0);
    SpriteObject& fit = fighter(4, 600, 0);
    kernel->combatants[3].hp = 7, kernel->combatants[3].maxHp = 64;
    kernel->combatants[4].hp = 8, kernel->combatants[4].maxHp = 64;
    // Set to something other than the idle animation, so that the 1 below can come only from
    // applyStance.
    fit.animation = 9;
    show.applyStance(3);
    show.applyStance(4);
    EXPECT_EQ(weary.animation, 20);
    EXPECT_EQ(fit.animation, 1);
}

TEST_F(StanceFixture, TheDefeatedCollapseOnceAndOnlyTheLaidDownAreKeptLying)
{
    SpriteObject& fallen = fighter(3, 500, 0);
    SpriteObject& laid = fighter(4, 600, 0);
    kernel->combatants[3].status0 = kernel->combatants[4].status0 = 0x8000;
    kernel->action.shownMask = 1u << 3 | 1u << 4;
    // Both fighters are defeated and shown; this bit alone tells the one already lying from the
    // one that has still to fall.
    kernel->presentation.keepStandingMask = 1u << 4;
    machine.sprites.startAnimation(laid, 21);
    show.runRoutine(ShowRoutineKind::Collapse);
    EXPECT_EQ(fallen.animation, 21);
    EXPECT_EQ(show.collapsedMask, 1u << 3) << "a laid-down fighter is not collapsed";
    EXPECT_EQ(show.collapseSlots[0], 3);
    // The slots that fall are listed from the front, and -1 marks an unused place.
    EXPECT_EQ(show.collapseSlots[1], -1);
    settleRequests(); // while the laid-down fighter's script waits, the images are placed and a frame passes
    EXPECT_EQ(show.collapsedCount, 1);

    // Bit 3 is still set in collapsedMask from the first run, so the second finds nobody new and
    // its count is 0.
    show.runRoutine(ShowRoutineKind::Collapse);
    settleRequests();
    EXPECT_EQ(show.collapsedCount, 0) << "nobody falls twice";

    fallen.animation = 9;
    show.applyStance(3);
    show.applyStance(4);
    EXPECT_EQ(fallen.animation, 9) << "without the laid-down bit a defeated fighter's stance starts nothing";
    EXPECT_EQ(laid.animation, 21);
}

TEST_F(StanceFixture, FightersEightUnitsFromHomeStayAndNineUnitsAwayRunBack)
{
    SpriteObject& near = fighter(3, 500, 0);
    SpriteObject& far = fighter(4, 600, 0);
    // Positions are 16.16 fixed point, and home is where the fighter was placed: 508 is 8 units
    // from 500, and z = 9 is 9 units from 0.
    near.x = 508 << 16;
    far.z = 9 << 16;
    show.runRoutine(ShowRoutineKind::ReturnToStances);
    EXPECT_EQ(near.animation, 1);
    EXPECT_EQ(far.animation, 3);
    EXPECT_EQ(far.variables.targetPoint().z, 0);
    EXPECT_TRUE(far.paceFlags.has(SpritePaceFlag::StepsTwice));
    // The arrival is made by hand instead of letting the run play out; the waiting request then
    // sees the fighter at home and takes the double step away.
    far.z = 0, far.animation = 1; // it arrives
    settleRequests();
    EXPECT_FALSE(far.paceFlags.has(SpritePaceFlag::StepsTwice));
    EXPECT_EQ(stop(), StopCode::None);
}

TEST_F(StanceFixture, AFighterGetsUpFromAGetUpAnimation)
{
    SpriteObject& down = fighter(3, 500, 0);
    // Stands in for an earlier collapse: the bit and animation 21 together make the routine play
    // the get-up, 16, before the idle stance, 1.
    show.collapsedMask = 1u << 3;
    down.animation = 21;
    show.runRoutine(ShowRoutineKind::ReturnToStances);
    EXPECT_EQ(show.collapsedMask, 0);
    EXPECT_EQ(down.animation, 16);
    settleRequests();
    EXPECT_EQ(down.animation, 1);
}

TEST_F(StanceFixture, TheNextTurnNeedsASlotOfTheBattle)
{
    show.prepareNextTurn(11);
    EXPECT_EQ(message(), "no slot is ready as the next turn is prepared");
}

TEST_F(StanceFixture, AHitShowsItsNumbersOverTheFighterAndItsAnimationComesBack)
{
    SpriteObject& hit = fighter(3, 500, 0);
    hit.animation = 7;
    show.showHit(3, {1234, 0, 5});
    EXPECT_EQ(hit.animation, 10);
    // The totals are held while the hit plays and let go when its request ends, in step with the
    // return of the old animation 7.
    EXPECT_EQ(machine.numbers.totalHeld, 1);
    const auto shown = std::ranges::count(machine.numbers.popups, true, &NumberPopup::active);
    EXPECT_EQ(shown, 1) << "a second number over the same fighter replaces the first";
    EXPECT_FALSE(machine.numbers.enabled);
    settleRequests();
    EXPECT_EQ(hit.animation, 7);
    EXPECT_EQ(machine.numbers.totalHeld, 0);
}

TEST_F(StanceFixture, TheBattleEndsWhiteAfterFortyWaitsAndTheEnemiesAreReleased)
{
    SpriteObject& member = fighter(0, 100, 0);
    fighter(3, 500, 0);
    show.endBattle(2);
    EXPECT_EQ(member.animation, 5);
    // Starts at 1 for the wait that endBattle has already reached; the loop adds one for each call
    // that reports the routine unfinished, which must be 39.
    int yields = 1;
    while (!show.runRequestRoutines())
        ++yields;
    EXPECT_EQ(yields, 40);
    EXPECT_EQ(machine.slots.slotObject(3), nullptr);
    EXPECT_NE(machine.slots.slotObject(0), nullptr);
    EXPECT_EQ(machine.ready, 0);
}

TEST_F(StanceFixture, AFormChangeGivesUpTheSpriteAndWaitsForTheGearsModel)
{
    SpriteObject& member = fighter(1, 100, 0);
    show.changeForm(1);
    EXPECT_EQ(member.animation, 22) << "the sprite plays its form change first";
    ASSERT_TRUE(framesUntil([&] { return machine.objects.gearLoadsPending != 0; }));
    // From here on the member's sprite is given up, so the reference taken above must not be used
    // again.
    EXPECT_EQ(machine.slots.slotObject(1), nullptr) << "the sprite has gone before the model is asked for";
    EXPECT_EQ(machine.objects.gearLoadsPending, 1);
    ASSERT_EQ(machine.objects.gearLoadTasks.size(), 1u);
    EXPECT_TRUE(machine.sprites.hasTask(*machine.objects.gearLoadTasks.front()));
    EXPECT_NE(show.requestStack.count, 0) << "the form change waits while the model loads";
}

TEST_F(StanceFixture, StatusMarksSpawnTheirChildOnceAndLoseItWithTheStatus)
{
    SpriteObject& marked = fighter(3, 500, 0);
    // Marks take their animation from the shared script, so it has to be set before a stance with
    // a marked status is applied.
    machine.sprites.makeScriptRef(machine.slots.sharedScript, file, 0, 0, 0, 0);
    kernel->combatants[3].status2 = 0x1000; // mark bit 15
    const auto children = [&] {
        return std::ranges::count_if(machine.sprites.tasks,
                                     [&](const SpriteTask& t) { return t.node && t.node->object.parent == &marked; });
    };
    // While this is set, spawned tasks count as ones the show waits for. Applying the stance must
    // keep the mark out of that count and still leave the flag set afterwards.
    machine.sprites.taskMark = true;
    show.applyStance(3);
    EXPECT_EQ(machine.slots.extrasOf(marked).statusMarks, 0x8000);
    ASSERT_EQ(children(), 1);
    // The search result is used without a check for the end, which the assertion of one child just
    // above makes possible.
    SpriteObject& mark = std::ranges::find_if(machine.sprites.tasks, [&](const SpriteTask& t) {
                             return t.node && t.node->object.parent == &marked;
                         })->node->object;
    EXPECT_EQ(mark.animation, 11);
    EXPECT_EQ(mark.target, &marked);
    EXPECT_EQ(machine.sprites.markedTasks, 0) << "the mark is not the show's to wait for";
    EXPECT_TRUE(machine.sprites.taskMark);
    // Nor is what the mark spawns in its turn.
    ASSERT_NE(machine.sprites.spawnFromParent(mark, &file, mark.animHeader, machine.slots.sharedScript), nullptr);
    EXPECT_EQ(machine.sprites.markedTasks, 0);
    machine.sprites.taskMark = false;
    // Clearing the record while the child lives shows that the existing child itself is looked
    // for, so no second one is spawned.
    machine.slots.extrasOf(marked).statusMarks = 0;
    show.applyStance(3);
    EXPECT_EQ(children(), 1) << "the child is there already";
    // Losing the status removes the child, so the reference to the mark ends here too.
    kernel->combatants[3].status2 = 0;
    show.applyStance(3);
    EXPECT_EQ(children(), 0);

    // A rig of its own, because the first one already has the shared script; without it the stance
    // stops the battle with a message.
    ShowRig bare;
    bare.fighter(3, 500, 0);
    bare.kernel->combatants[3].status0 = 0x0800; // mark bit 13, and no shared script
    bare.show.applyStance(3);
    EXPECT_EQ(bare.stop(), StopCode::BattleFileMissing);
    EXPECT_EQ(bare.message(), "a status mark wants the common effects, which are not read");
}

} // namespace
} // namespace corvath
