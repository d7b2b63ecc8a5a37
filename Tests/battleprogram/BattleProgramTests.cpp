#include "Game/BattleEffects.h"
#include "Game/BattleScenes.h"
#include "Support/Results.h"
#include "battle/results/OutcomeRecord.h"
#include "battleprogram/BattleData.h"
#include "battleprogram/support/SampleBattleDriver.h"
#include "battleview/BattleStageView.h"
#include "kernel/PlayTime.h"
#include "kernel/state/GameState.h"

#include <gmock/gmock.h>

#include <set>

namespace corvath {
namespace {

using testing::SampleBattleDriver;

/// The sample's first encounter: scene 1 on stage 0, a rat.
BattleSetup firstEncounter()
{
    return sample::sampleBattleSetup(sample::kFieldRatsScene, {0, 127, 127, 127, 127, 127, 127, 127});
}

/// A driver of the first encounter.
struct ProgramFixture : SampleBattleDriver {
    // The setup is passed to the driver's constructor, so a test that wants another battle
    // overwrites the request's battleSetups[3] between building the fixture and starting it.
    ProgramFixture() : SampleBattleDriver(firstEncounter()) {}
};

TEST(BattleProgram, ARequestWithoutABattleOrPastTheTableIsRefused)
{
    // Each refusal gets a fixture of its own, so a request field changed for one case can't decide
    // the answer of the next.
    ProgramFixture f;
    f.game.kernel->request.noBattlePrepared = true;
    EXPECT_EQ(f.start().error(), "the Battle program's scene select, which the debug menu reaches, is not run");

    ProgramFixture g;
    g.game.kernel->request.fieldHandOver.drawnGroup = 16;
    EXPECT_EQ(g.start().error(), "the battle's formation 16 is past the kernel's table");

    ProgramFixture h;
    // The chain is stored one higher than the formation it names, leaving 0 free to mean no chain:
    // 17 asks for formation 16, the same number that drawnGroup refuses above.
    h.game.kernel->request.chainedBattle = 17;
    EXPECT_EQ(h.start().error(), "the battle's formation 16 is past the kernel's table") << "the chain's, less 1";
    // The field is cleared even though the start fails, so a refused chain isn't left behind for a
    // later start to pick up.
    EXPECT_EQ(h.game.kernel->request.chainedBattle, 0) << "the chain is taken at once";
}

TEST(BattleProgram, EachBattleFixReachesItsOwnRule)
{
    using Fix = bool BattleFixes::*;
    using Option = bool BattleOptions::*;
    // Each row ties a player's setting to the rule it should switch on, as pointers to members, so
    // one loop can handle them all. A fix without a row is neither cleared nor checked here, so a
    // new battle fix needs its row added.
    const std::vector<std::pair<Fix, Option>> pairs{
        {&BattleFixes::eventWaitedStartNamesActor, &BattleOptions::waitedStartNamesActor},
        {&BattleFixes::eventUnscriptedDefeatIsLost, &BattleOptions::unscriptedDefeatIsLost},
        {&BattleFixes::infinityByDamageAlone, &BattleOptions::infinityByDamageAlone},
        {&BattleFixes::itemBuffsByItsUser, &BattleOptions::itemBuffsByItsUser},
        {&BattleFixes::epGrowsAtLastLevel, &BattleOptions::epGrowsAtLastLevel},
        {&BattleFixes::etherBuffsSetDirectly, &BattleOptions::etherBuffsSetDirectly},
        {&BattleFixes::everyBuffExpires, &BattleOptions::everyBuffExpires},
        {&BattleFixes::defUpOnFoot, &BattleOptions::defUpOnFoot},
        {&BattleFixes::defDownOnFoot, &BattleOptions::defDownOnFoot},
        {&BattleFixes::failedStatusKeepsCount, &BattleOptions::failedStatusKeepsCount},
        {&BattleFixes::immunityItemsWork, &BattleOptions::immunityItemsWork},
        {&BattleFixes::gearElementsExpire, &BattleOptions::gearElementsExpire},
        {&BattleFixes::gearStopEnds, &BattleOptions::gearStopEnds},
        {&BattleFixes::revealKeepsGroup, &BattleOptions::revealKeepsGroup},
        {&BattleFixes::gearPowerLoss, &BattleOptions::gearPowerLoss},
        {&BattleFixes::wholeAmounts, &BattleOptions::wholeAmounts},
        {&BattleFixes::counterKeepsGroupAttack, &BattleOptions::counterKeepsGroupAttack},
        {&BattleFixes::orrimSecondFormHp, &BattleOptions::orrimSecondFormHp},
        {&BattleFixes::etherAmmunitionElement, &BattleOptions::etherAmmunitionElement},
        {&BattleFixes::orrimKeepsCamera, &BattleOptions::orrimKeepsCamera},
    };
    for (const auto& [fix, option] : pairs) {
        ProgramFixture f;
        // The live settings are changed in place before the start. The options checked below are
        // those the started session's rules hold.
        BattleFixes& fixes = f.game.kernel->liveSettings().fix.battle;
        for (const auto& [each, unused] : pairs)
            fixes.*each = false;
        // The one fix is set after the loop has cleared them all; the other way round it would be
        // cleared again.
        fixes.*fix = true;
        Result<std::unique_ptr<BattleProgram>> started = f.start();
        ASSERT_OK(started);
        // Every option is compared, not just the expected one, so a fix wired to two rules, or two
        // fixes swapped, both show up. With defUpOnFoot set, row 7 must be true and the other
        // nineteen false.
        const BattleOptions& options = (*started)->session().kernel().options;
        for (size_t k = 0; k < pairs.size(); ++k)
            EXPECT_EQ(options.*pairs[k].second, pairs[k].second == option) << "rule " << k;
    }
}

TEST(BattleProgram, AFaultInThePartysSetupStopsTheStart)
{
    ProgramFixture f;
    f.game.kernel->gameState.character(0).gear = 200; // Past the gears' table.
    // The rules fault while start() is still running, so the caller gets an error and no program
    // to step.
    EXPECT_EQ(f.start().error(), "the battle's rules stopped (their fault 10)");
}

TEST(BattleProgram, AnEscapedBattleHandsBackToTheField)
{
    ProgramFixture f;
    Result<std::unique_ptr<BattleProgram>> started = f.start();
    ASSERT_OK(started);
    BattleProgram& program = **started;
    EXPECT_FALSE(f.game.kernel->request.fieldFlag) << "cleared at the start";
    EXPECT_EQ(program.vblanksPerFrame(), 2) << "the transition's frames";
    ASSERT_NE(program.screenWave(), nullptr) << "kind 2 waves the picture away";
    // The driver runs the battle to its end and returns the frames it took, or the error that
    // stopped it. The program must still be alive afterwards, because its status and outcome are
    // read below.
    Result<u32> frames = f.fleeUntilTheEnd(program);
    ASSERT_OK(frames);
    EXPECT_LT(*frames, 4000u);
    EXPECT_EQ(program.status(), ProgramStatus::StartRequested);
    ASSERT_NE(program.session().outcome(), nullptr);
    // 64 is the end code of a fled battle; the tables below use 1 for a won one and 129 for a lost
    // one.
    EXPECT_EQ(program.session().outcome()->endCode, 64);
    EXPECT_EQ(f.game.kernel->request.nextProgram, ProgramId::Field);
    EXPECT_TRUE(f.game.kernel->request.noBattlePrepared) << "no battle chained";
    // A finished program refuses another frame with an error, which is why the stepping loops
    // below look at status() before going on.
    EXPECT_EQ(program.runFrame({}).error(), "the Battle program has ended");
}

/// Each of the sample's battles, how the driver fights it and how it ends.
struct SampleBattleCase {
    // Used only to label failures, since all the cases run inside one test.
    const char* name;
    // Copied into battleSetups[3] before the start, in place of the fixture's own first encounter.
    BattleSetup setup;
    // What the driver presses at the command ring. The list doesn't own its elements: the braces
    // of the table below keep them alive as long as the table itself, which a case copied out of a
    // shorter-lived table wouldn't have.
    std::initializer_list<PadButton> ringPresses;
    u8 endCode;
    // The program the request must name once the battle is over: Battle where another battle is
    // chained to this one, Field otherwise.
    ProgramId next;
    // Puts party slot 0 in its gear before the start. The default lets rows fought on foot leave
    // it out.
    bool wrenRides = false;
};
const SampleBattleCase kSampleBattles[] = {
    {"the field rats", sample::fieldRatsBattle(), {PadButton::Circle}, 1, ProgramId::Field},
    {"the bandit, whose rats follow", sample::banditBattle(), {PadButton::Circle}, 1, ProgramId::Battle},
    {"the warden", sample::wardenBattle(), {PadButton::Left, PadButton::Circle}, 129, ProgramId::Field},
    {"the iron hound", sample::ironHoundBattle(), {PadButton::Circle}, 1, ProgramId::Field, true},
};

/// Fights each sample battle to its end through the stand-in stage.
void fightEachSampleBattle()
{
    // A failed ASSERT returns from this function, so the battles after the failing one aren't
    // fought in that run; a failed EXPECT lets the loop go on.
    for (const SampleBattleCase& c : kSampleBattles) {
        ProgramFixture f;
        // Both the setup and the gear flag have to be written before f.start(). The flag is
        // written for every row, also when it is false.
        f.game.kernel->request.battleSetups[3] = c.setup;
        f.game.kernel->gameState.setPartySlotInGear(0, c.wrenRides);
        Result<std::unique_ptr<BattleProgram>> started = f.start();
        ASSERT_OK(started) << c.name;
        BattleProgram& program = **started;
        // Read after the start and before the fight, so the comparison below measures just what
        // the battle itself paid.
        const u32 money = f.game.kernel->gameState.money();
        Result<u32> frames = f.fightUntilTheEnd(program, c.ringPresses);
        ASSERT_OK(frames) << c.name;
        EXPECT_LT(*frames, 20000u) << c.name;
        EXPECT_FALSE(program.session().kernel().failed()) << c.name << ": " << program.faultSentence();
        ASSERT_NE(program.session().outcome(), nullptr) << c.name;
        EXPECT_EQ(program.session().outcome()->endCode, c.endCode) << c.name;
        EXPECT_EQ(f.game.kernel->request.nextProgram, c.next) << c.name;
        // A won battle must leave more money than it began with. Every other code falls to the
        // else branch, which expects the map of a defeat; the warden's 129 is the one such row, so
        // a fled battle added to the table would need a branch of its own.
        if (c.endCode == 1) {
            EXPECT_GT(f.game.kernel->gameState.money(), money) << c.name << " pays";
        } else {
            EXPECT_EQ(f.game.kernel->gameState.placeMap(), 490) << "a lost battle goes to the field's map 490";
        }
    }
}

TEST(SampleBattles, EachIsFoughtToItsEndThroughTheRules)
{
    fightEachSampleBattle();
}

TEST(SampleBattles, EachBeginsOnTheGamesStageWithItsFightersStandingOnTheFloor)
{
    for (const SampleBattleCase& c : kSampleBattles) {
        SCOPED_TRACE(c.name);
        ProgramFixture f;
        f.game.kernel->request.battleSetups[3] = c.setup;
        f.game.kernel->gameState.setPartySlotInGear(0, c.wrenRides);
        Result<std::unique_ptr<BattleProgram>> started = f.startInGame();
        ASSERT_OK(started);
        BattleProgram& program = **started;
        auto& stage = static_cast<BattleStageView&>(*program.session().kernel().links.stage);
        // Loading takes a number of frames. The loop also leaves when the stage stops, so a fault
        // is reported at once by the assertion below, with its sentence, and not after 600 idle
        // frames.
        for (int n = 0; n < 600 && !stage.isReady() && !stage.hasStopped(); ++n)
            ASSERT_OK(f.frame(program));
        ASSERT_TRUE(stage.isReady()) << program.faultSentence();
        EXPECT_EQ(stage.stopCode(), 0);

        BattleSlots& slots = stage.machine().slots;
        // Read after the stage is ready, since the objects asked for here are the result of its
        // loading.
        const SpriteObject* wren = slots.slotObjects[0];
        // A rider and a member on foot fill the same slot differently: the rider's model is in the
        // 3D objects and its slot object has no sprite file, while a member on foot is a sprite
        // whose position can be checked.
        if (c.wrenRides) {
            EXPECT_EQ(stage.machine().objects.slots[0].inUse, 1) << "her gear's model was loaded and placed";
            ASSERT_NE(wren, nullptr) << "the placed gear gives her slot an object of its size";
            EXPECT_EQ(wren->primaryFile, nullptr) << "a member in a gear has no battle sprite";
        } else {
            ASSERT_NE(wren, nullptr);
            // Positions are fixed point with 16 bits of fraction, and the shift leaves the whole
            // part: 0x00208000 becomes 32. Homes and the ground are whole numbers, so the shift
            // has to come before the comparison.
            EXPECT_EQ(wren->x >> 16, slots.homeOf(0).x) << "at his place";
            EXPECT_EQ(wren->y >> 16, wren->ground) << "on the floor";
        }
        EXPECT_NE(slots.slotObjects[kFirstEnemySlot], nullptr) << "the enemy's model has its slot's object";

        // An event's opening lines are confirmed as they come.
        for (int n = 0; n < 600 && program.session().state() < SessionState::Turns; ++n)
            ASSERT_OK(f.fightUntilTheEnd(program, c.ringPresses, 1));
        // The states are compared by their order. At least Turns is asked for, and not exactly
        // Turns, because one step of the driver may press a button over several frames and carry
        // the session further.
        EXPECT_GE(program.session().state(), SessionState::Turns) << "the turns begin";
        EXPECT_EQ(stage.stopCode(), 0) << program.faultSentence();
    }
}

TEST(SampleBattles, TheShowPlaysTheMembersEffectCodesFromTheBattleProgramsTable)
{
    ProgramFixture f;
    Result<std::unique_ptr<BattleProgram>> started = f.startInGame();
    ASSERT_OK(started);
    auto& stage = static_cast<BattleStageView&>(*(*started)->session().kernel().links.stage);
    for (int n = 0; n < 600 && !stage.isReady() && !stage.hasStopped(); ++n)
        ASSERT_OK(f.frame(**started));
    const CharacterEffectTable* codes = stage.machine().show.effectTables;
    ASSERT_NE(codes, nullptr) << "without them a member's effect code stops the show";
    // Compares addresses, not contents: the show must point at the kernel's own loaded table and
    // not at a copy of it.
    EXPECT_EQ(codes, &f.game.kernel->battleData->programTables.effectCodes);
    // An action code becomes an effect by taking 16 off and adding the base of the member's entry.
    // Code 100 with entry 1 therefore gives 84 plus bases[1], which must be the sample's blade
    // flash.
    EXPECT_EQ(100 - 16 + codes->bases[1], s32(sample::SampleEffect::BladeFlash)) << "Tobin's first blow";
}

TEST(SampleBattles, TheStageTakesTheFourRenderStateSettingsAsOneWordLowestFirst)
{
    struct Case {
        bool trails, unlitModels, tint, eventWaited;
        u32 word;
    };
    // Each setting has a byte of the word: trails the lowest, then unlit models, tint and the
    // waited start. Trails and tint give 1 + 0x10000 = 0x00010001; the other two give 0x100 +
    // 0x1000000 = 0x01000100. Between them the two rows see each setting both on and off, so
    // swapped bytes can't pass.
    const Case cases[] = {{true, false, true, false, 0x00010001u}, {false, true, false, true, 0x01000100u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        ProgramFixture f;
        // A copy is edited and handed back through applySettings, in contrast to the tests that
        // write into liveSettings(). It must be applied before the start for the stage to be given
        // these values.
        PlayerSettings settings = f.game.kernel->settings();
        settings.fix.battle.trailsBlend = c.trails;
        settings.fix.battle.unlitModelsTakeStageLight = c.unlitModels;
        settings.fix.battle.tintKeepsStagePalettes = c.tint;
        settings.fix.battle.eventWaitedStartNamesActor = c.eventWaited;
        f.game.kernel->applySettings(settings);
        Result<std::unique_ptr<BattleProgram>> started = f.startInGame();
        ASSERT_OK(started);
        auto& stage = static_cast<BattleStageView&>(*(*started)->session().kernel().links.stage);
        EXPECT_EQ(stage.machine().fixFlags, c.word);
    }
}

TEST(SampleBattles, AStopOfTheObjectsWorldIsWordedWithItsFault)
{
    ProgramFixture f;
    Result<std::unique_ptr<BattleProgram>> started = f.startInGame();
    ASSERT_OK(started);
    BattleProgram& program = **started;
    auto& stage = static_cast<BattleStageView&>(*program.session().kernel().links.stage);
    // Both halves of the stop are set by hand: the rules' fault says that the presentation
    // stopped, and the stage's stop code says which part of it did.
    program.session().kernel().fail(RulesFault::PresentationStopped);
    stage.machine().latchStopCode(StopCode::ObjectsFault);
    EXPECT_EQ(program.faultSentence(), "the battle's 3D objects stopped: no reason kept");
    // The reason is filled in after the first sentence was read, so this also shows that
    // faultSentence() words the fault anew at each call and falls back to "no reason kept" while
    // the text is empty.
    stage.machine().objects.fault = "a model's vertices run past its file";
    EXPECT_EQ(program.faultSentence(), "the battle's 3D objects stopped: a model's vertices run past its file");
}

/// The meadow's rats, fought through the game's own show and HUD.
Result<std::unique_ptr<BattleProgram>> startTheRatsInGame(ProgramFixture& f)
{
    f.game.kernel->request.battleSetups[3] = sample::fieldRatsBattle();
    f.showStandsIn = false;
    return f.startInGame();
}

/// Fights a battle through the game's own show, a frame at a time; the performances that the members' records
/// asked the show for are kept.
struct ShownFight {
    // Either the number of steps taken or the error that ended the fight early; callers must check
    // it before using the number.
    Result<u32> frames = 0u;
    // A set, because a record that stays in the queue over several steps is met again at each of
    // them.
    std::set<u16> memberPerformances;
};
ShownFight fightThroughTheShow(SampleBattleDriver& f, BattleProgram& program,
                               std::initializer_list<PadButton> ringPresses, u32 most = 8000)
{
    ShownFight fight;
    u32 n = 0;
    // Steps the fight until the program ends or the limit is reached. Reaching it isn't an error
    // here: frames then equals most, which the caller has to test for.
    for (; n < most && program.status() == ProgramStatus::KeepRunning; ++n) {
        // One frame is asked for at a time, so that the queue can be read between steps before its
        // records are gone.
        const Result<u32> step = f.fightUntilTheEnd(program, ringPresses, 1);
        // A press of several frames may outlast the program.
        if (step.failed() && program.status() != ProgramStatus::KeepRunning)
            break;
        // The program is still meant to be running, so this is a real failure. It goes back with
        // the performances gathered so far.
        if (step.failed()) {
            fight.frames = step;
            return fight;
        }
        // Enemies' records stand in the same queue, so the actor's slot is tested to keep just the
        // party's.
        const BattleKernel& k = program.session().kernel();
        for (u32 r = 0; r < k.queueCount; ++r)
            if (k.queue[r].actor < kPartySlotCount)
                fight.memberPerformances.insert(k.queue[r].performance);
    }
    // Counts completed steps. A step that held a press over several frames counts once, and one
    // cut off by the program's end isn't counted.
    fight.frames = n;
    return fight;
}

TEST(SampleBattles, EachIsFoughtToItsEndThroughTheGamesShow)
{
    struct Ending {
        const char* name;
        BattleSetup setup;
        std::initializer_list<PadButton> ringPresses;
        u8 endCode;
        ProgramId next = ProgramId::Field;
        bool wrenRides = false;
    };
    // The rats appear twice with different presses, once won with code 1 and once fled with code
    // 64, so both ways out of one battle go through the real show. Rows that give no program or
    // gear take Field and on foot.
    const Ending endings[] = {
        {"the field rats, won", sample::fieldRatsBattle(), {PadButton::Circle}, 1},
        {"the field rats, fled", sample::fieldRatsBattle(), {PadButton::Left, PadButton::Left, PadButton::Circle}, 64},
        {"the bandit, whose rats follow", sample::banditBattle(), {PadButton::Circle}, 1, ProgramId::Battle},
        {"the warden", sample::wardenBattle(), {PadButton::Circle}, 129},
        {"the iron hound, in gears", sample::ironHoundBattle(), {PadButton::Circle}, 1, ProgramId::Field, true},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        ProgramFixture f;
        f.game.kernel->request.battleSetups[3] = ending.setup;
        f.game.kernel->gameState.setPartySlotInGear(0, ending.wrenRides);
        f.showStandsIn = false;
        Result<std::unique_ptr<BattleProgram>> started = f.startInGame();
        ASSERT_OK(started);
        BattleProgram& program = **started;
        auto& stage = static_cast<BattleStageView&>(*program.session().kernel().links.stage);
        const ShownFight fight = fightThroughTheShow(f, program, ending.ringPresses);
        ASSERT_OK(fight.frames);
        // A count of 8000 is the helper's limit, meaning the battle was still running when it gave
        // up.
        EXPECT_LT(*fight.frames, 8000u) << "the show never hands the turn back";
        EXPECT_EQ(stage.stopCode(), 0) << program.faultSentence();
        ASSERT_NE(program.session().outcome(), nullptr) << program.faultSentence();
        EXPECT_EQ(program.session().outcome()->endCode, ending.endCode);
        EXPECT_EQ(f.game.kernel->request.nextProgram, ending.next);
        // Applies to the rats when beaten and to the bandit. Either member's code is enough, since
        // which of them gets to act before the enemies fall isn't fixed by the presses.
        if (ending.endCode == 1 && !ending.wrenRides) {
            // Tobin's and Isa's records carry their action codes: the show plays their effects.
            EXPECT_TRUE(fight.memberPerformances.contains(100) || fight.memberPerformances.contains(200));
        }
    }
}

TEST(SampleBattles, TheGearsStandAtTheirStagePlacesFacingEachOtherOnceMade)
{
    // The stage's layout puts the party's gear and the enemy's facing each other across the meadow, away from its
    // middle, where every model is made. A model faces a point when its root's yaw is the bearing of its root from
    // that point, as the objects' sequences test it: its front is its own -z.
    ProgramFixture f;
    f.game.kernel->request.battleSetups[3] = sample::ironHoundBattle();
    f.game.kernel->gameState.setPartySlotInGear(0, true);
    f.showStandsIn = false;
    Result<std::unique_ptr<BattleProgram>> started = f.startInGame();
    ASSERT_OK(started);
    BattleProgram& program = **started;
    const BattleObjects& objects =
        static_cast<BattleStageView&>(*program.session().kernel().links.stage).machine().objects;
    // A slot can be in use before its model has bones. Both are asked for because the checks below
    // read bones[0], which doesn't exist in an empty list.
    const auto made = [&](u32 slot) { return objects.slots[slot].inUse != 0 && !objects.slots[slot].bones.empty(); };
    constexpr u32 kWren = 0, kHound = 3;
    for (u32 frame = 0; frame < 400 && !(made(kWren) && made(kHound)); ++frame)
        ASSERT_OK(f.fightUntilTheEnd(program, {PadButton::Circle}, 1));
    ASSERT_TRUE(made(kWren) && made(kHound)) << "the gears are never made";
    struct Stand {
        u32 slot;
        sample::GearPlace place;
        s16 yaw;
    };
    // Both stand on one line of x, the hound the further along z.
    static_assert(sample::kPartyGearPlace.x == sample::kEnemyGearPlace.x);
    // These two facts about the sample's layout are what the expected yaws rest on, so moving a
    // gear breaks the build here and not the angles below.
    static_assert(sample::kPartyGearPlace.z < sample::kEnemyGearPlace.z);
    // A full turn is 4096. A model at yaw 0 looks along -z, so the hound, further along z, faces
    // the party with 0; the party's gear must look the other way, half a turn round, which is
    // 2048.
    for (const auto& [slot, place, yaw] :
         {Stand{kWren, sample::kPartyGearPlace, 2048}, {kHound, sample::kEnemyGearPlace, 0}}) {
        const ModelBone& root = objects.slots[slot].bones[0];
        EXPECT_EQ(root.translation.x, place.x) << "slot " << slot;
        EXPECT_EQ(root.translation.z, place.z) << "slot " << slot;
        // The mask folds whole turns away, so equal directions compare equal: 4096 becomes 0 and
        // -2048 becomes 2048.
        EXPECT_EQ(root.angles.y & 4095, yaw) << "slot " << slot;
    }
}

TEST(SampleBattles, TheIronHoundGoesUpToTheGuardianAndBackToItsPlaceEachTurn)
{
    // The hound stands across the meadow from the guardian; it attacks from where its head reaches.
    ProgramFixture f;
    f.game.kernel->request.battleSetups[3] = sample::ironHoundBattle();
    f.game.kernel->gameState.setPartySlotInGear(0, true);
    f.showStandsIn = false;
    Result<std::unique_ptr<BattleProgram>> started = f.startInGame();
    ASSERT_OK(started);
    BattleProgram& program = **started;
    const BattleMachine& machine = static_cast<BattleStageView&>(*program.session().kernel().links.stage).machine();
    constexpr u32 kHound = 3;
    // Looks the bone up afresh at each call, so it follows the model as it moves. It must not be
    // called while the bones are empty, which the loop checks first.
    const auto root = [&] { return machine.objects.slots[kHound].bones[0].translation; };
    constexpr sample::GearPlace kHome = sample::kEnemyGearPlace, kGuardian = sample::kPartyGearPlace;
    s32 nearest = kHome.z;
    // 255 stands for nobody having acted yet, the same value that acting takes below while no
    // playback runs.
    u32 turns = 0, actor = 255;
    for (u32 n = 0; n < 8000 && program.status() == ProgramStatus::KeepRunning; ++n) {
        const Result<u32> step = f.fightUntilTheEnd(program, {PadButton::Circle}, 1);
        if (step.failed() && program.status() != ProgramStatus::KeepRunning)
            break;
        ASSERT_OK(step);
        // Until the hound's model is made there is no root to read, so such frames are left out of
        // the checks and of the actor's bookkeeping.
        if (machine.objects.slots[kHound].bones.empty())
            continue;
        // Each of its turns begins at home, and whoever acts after it finds it back there.
        const u32 acting = machine.show.playbackActive ? machine.show.actorSlot : 255;
        // Runs once when the actor changes, from the hound's first turn on. If slots 0, 3 and 1
        // act in that order, slot 0 is passed over, slot 3 makes turns 1 and is checked, and slot
        // 1 is checked because the hound acted before it.
        if (acting != 255 && acting != actor && (acting == kHound || actor == kHound || turns > 0)) {
            turns += acting == kHound ? 1 : 0;
            EXPECT_EQ(root().x, kHome.x) << "turn " << turns;
            EXPECT_EQ(root().z, kHome.z) << "slot " << acting << " acts with the hound away from home";
        }
        // The last actor is kept through the frames without a playback. Clearing it would make the
        // same fighter's next playback look like a change of actor.
        actor = acting != 255 ? acting : actor;
        nearest = std::min(nearest, root().z);
        // The two gears share one x, so the approach runs along z alone. Any sideways step is a
        // fault, and so is reaching the guardian's own z.
        ASSERT_EQ(root().x, kHome.x) << "frame " << n;
        ASSERT_GT(root().z, kGuardian.z) << "frame " << n << ": the hound runs past the guardian";
    }
    ASSERT_NE(program.session().outcome(), nullptr) << program.faultSentence();
    EXPECT_GE(turns, 1u);
    // nearest starts at the hound's home and can only fall, so this shows a real approach: at some
    // frame the hound was less than 480 from the guardian along z.
    EXPECT_LT(nearest, kGuardian.z + 480) << "it never goes up to the guardian";
}

TEST(SampleBattles, TheMembersUseTheirItemsWhereTheyStandTurnAfterTurn)
{
    ProgramFixture f;
    f.game.kernel->request.battleSetups[3] = sample::fieldRatsBattle();
    f.showStandsIn = false;
    Result<std::unique_ptr<BattleProgram>> started = f.startInGame();
    ASSERT_OK(started);
    BattleProgram& program = **started;
    const BattleKernel& k = program.session().kernel();
    auto& stage = static_cast<BattleStageView&>(*k.links.stage);
    // Down to the items, the first of them, on the first friend the choice offers: two turns, one after the other.
    u32 itemTurns = 0;
    bool wasUsing = false;
    for (u32 n = 0; n < 4000 && itemTurns < 2 && !stage.hasStopped(); ++n) {
        // The topmost task is the last in the list. The count is tested first because with no
        // tasks the index 0 - 1 would wrap round to a huge one.
        const CommandTask* top = k.input.taskCount ? &k.input.tasks[k.input.taskCount - 1] : nullptr;
        const bool choosing = top && (top->kind == static_cast<u8>(TaskKind::ItemList) ||
                                      top->kind == static_cast<u8>(TaskKind::TargetChoice));
        const bool using_ = top && top->kind == static_cast<u8>(TaskKind::CarryOutItem);
        // Adds 1 on the first step after the item's task has left the top. For using_ going 0, 1,
        // 1, 0 the sum grows once, at the last, so an item counts when it is finished and not for
        // each frame it takes.
        itemTurns += wasUsing && !using_;
        wasUsing = using_;
        // In the lists Circle is pressed outright at every fourth step, taking the entry the
        // cursor is on; the remaining steps are left to the driver, whose Down and Circle bring it
        // to the items.
        if (choosing && n % 4 == 0)
            ASSERT_OK(f.press(program, {PadButton::Circle}));
        else
            ASSERT_OK(f.fightUntilTheEnd(program, {PadButton::Down, PadButton::Circle}, 1));
    }
    EXPECT_EQ(stage.stopCode(), 0) << program.faultSentence();
    // The loop also ends on a stop or after 4000 steps, so the count has to be checked before the
    // tonics: three less the two used leaves 1.
    ASSERT_EQ(itemTurns, 2u) << "the second member's item never plays";
    EXPECT_EQ(k.items.counts[0], 1) << "two of the three tonics";
}

/// Where the HUD's primitives of a frame put their top left corners.
std::vector<std::pair<s16, s16>> hudCorners(const BattleStageView& stage)
{
    // Copies the corners out, so the list stays as it was when further frames are run. A
    // primitive's first vertex is taken as its top left corner.
    std::vector<std::pair<s16, s16>> corners;
    for (const GpuPrimitive& primitive : stage.machine().publishedFrame().hud.primitives)
        corners.emplace_back(primitive.vertices[0].x, primitive.vertices[0].y);
    return corners;
}

TEST(SampleBattles, TheWonBattlesResultsShowThePartysRowsInPlaceOfTheirPanels)
{
    ProgramFixture f;
    Result<std::unique_ptr<BattleProgram>> started = startTheRatsInGame(f);
    ASSERT_OK(started);
    BattleProgram& program = **started;
    auto& stage = static_cast<BattleStageView&>(*program.session().kernel().links.stage);
    const BattleKernel& kernel = program.session().kernel();
    // Reads the rules' state at each call, so the loop sees the panel as soon as it is raised.
    const auto rowsShown = [&] { return kernel.results.totalsPanel == 1; };
    for (int n = 0; n < 8000 && !rowsShown() && program.status() == ProgramStatus::KeepRunning; ++n)
        ASSERT_OK(f.fightUntilTheEnd(program, {PadButton::Circle}, 1));
    ASSERT_TRUE(rowsShown()) << program.faultSentence();
    // The rules raise the panel before the picture shows it, and hudCorners() reads the published
    // picture, so two more frames are run first.
    ASSERT_OK(f.frame(program));
    ASSERT_OK(f.frame(program));
    EXPECT_EQ(stage.stopCode(), 0) << program.faultSentence();
    // Each member's face composed at (32, 36 + 32 r), the sample's faces hanging 8 to the left of their point, and
    // the first digit of his hit points' three places at x 72.
    const std::vector<std::pair<s16, s16>> corners = hudCorners(stage);
    // The rows are 32 apart: the faces' corners are (24, 36), (24, 68) and (24, 100), and the
    // digits stand 4 higher, at y 32, 64 and 96. For the digits x is asked to be 72 or more, so a
    // corner further right in the row passes too.
    for (s16 r = 0; r < 3; ++r) {
        EXPECT_THAT(corners, ::testing::Contains(std::pair<s16, s16>{32 - 8, static_cast<s16>(36 + 32 * r)})) << r;
        EXPECT_THAT(corners, ::testing::Contains(::testing::Pair(::testing::Ge(72), static_cast<s16>(32 + 32 * r))))
            << r;
    }

    // Isa's level teaches her an ether, named at (82, 156).
    const auto learnedShown = [&] { return kernel.results.learnedNotice == 1; };
    // Circle is down for one frame in eight and up for the seven between, so each is a new press
    // that moves the results on. Held without a break it would count as one.
    for (int n = 0; n < 2000 && !learnedShown() && program.status() == ProgramStatus::KeepRunning; ++n)
        ASSERT_OK(n % 8 == 0 ? f.frame(program, PadButtons{PadButton::Circle}) : f.frame(program));
    ASSERT_TRUE(learnedShown()) << program.faultSentence();
    ASSERT_OK(f.frame(program));
    EXPECT_EQ(kernel.results.slotIndex, 2);
    EXPECT_THAT(hudCorners(stage), ::testing::Contains(std::pair<s16, s16>{82, 156}));
    // Her face, composed at (64, 164), ends before the name begins.
    const std::vector<GpuPrimitive>& parts = stage.machine().publishedFrame().hud.primitives;
    // Finds the face by what it covers and not by its exact corner: its top is at 164 and it spans
    // x 64, beginning at or before it and ending after it. The sample's faces hang to the left of
    // their point, so the corner itself isn't at 64.
    const auto face = std::ranges::find_if(parts, [](const GpuPrimitive& p) {
        return p.vertices[0].y == 164 && p.vertices[0].x <= 64 && p.vertices[1].x > 64;
    });
    // This has to be fatal, because the next check reads through the iterator.
    ASSERT_NE(face, parts.end()) << "no face at (64, 164)";
    EXPECT_LE(face->vertices[1].x, 82) << "the face runs into the name";

    // The spoils: what the rats left, its name's first line at (44, 48).
    const auto spoilsShown = [&] { return kernel.results.dropsWindow == 1; };
    // The same one press in eight carries the results past the learned ether to the spoils.
    for (int n = 0; n < 2000 && !spoilsShown() && program.status() == ProgramStatus::KeepRunning; ++n)
        ASSERT_OK(n % 8 == 0 ? f.frame(program, PadButtons{PadButton::Circle}) : f.frame(program));
    ASSERT_TRUE(spoilsShown()) << program.faultSentence();
    ASSERT_OK(f.frame(program));
    EXPECT_NE(kernel.results.drops[0].item, 0) << "a rat leaves something";
    EXPECT_THAT(hudCorners(stage), ::testing::Contains(std::pair<s16, s16>{44, 48}));
}

TEST(SampleBattles, AFighterWhoWalkedToTheRatsWalksHomeAndStandsOnItsHome)
{
    ProgramFixture f;
    Result<std::unique_ptr<BattleProgram>> started = startTheRatsInGame(f);
    ASSERT_OK(started);
    BattleProgram& program = **started;
    const BattleMachine& machine = static_cast<BattleStageView&>(*program.session().kernel().links.stage).machine();
    int homecomings = 0;
    // The walk mode at the previous step, kept so that the change from one mode to the next can be
    // seen.
    u32 walkMode = WalkMode::None;
    for (int n = 0; n < 8000 && program.status() == ProgramStatus::KeepRunning && homecomings < 3; ++n) {
        ASSERT_OK(f.fightUntilTheEnd(program, {PadButton::Circle}, 1));
        const BattleShow& show = machine.show;
        // The arrival is the step where WalkingHome gives way to Home. Testing for Home alone
        // would also count the steps on which the fighter merely stands there.
        if (walkMode == WalkMode::WalkingHome && show.walkMode == WalkMode::Home) {
            ++homecomings;
            const SpriteObject* walker = machine.slots.slotObjects[show.actorSlot];
            ASSERT_NE(walker, nullptr);
            const ShortVector home = machine.slots.homeOf(show.actorSlot);
            // The whole parts of x and z must match the home exactly, so a walk that ends a unit
            // short is caught; the height isn't compared.
            EXPECT_EQ(walker->x >> 16, home.x) << "slot " << show.actorSlot;
            EXPECT_EQ(walker->z >> 16, home.z) << "slot " << show.actorSlot;
        }
        // Updated after the comparison; done earlier, no change would ever be seen.
        walkMode = show.walkMode;
    }
    // Without this the test would pass when nobody walked home and the checks in the loop were
    // skipped.
    EXPECT_GT(homecomings, 0);
}

TEST(SampleBattles, TheSameSeedAndPressesFightTheSameBattle)
{
    std::vector<std::pair<OutcomeRecord, std::vector<u8>>> fought;
    // Each run has a fixture of its own, so nothing carries over from the first. No seed is set
    // here: both runs use the one a new fixture starts with.
    for (int run = 0; run < 2; ++run) {
        ProgramFixture f;
        f.game.kernel->request.battleSetups[3] = sample::fieldRatsBattle();
        Result<std::unique_ptr<BattleProgram>> started = f.start();
        ASSERT_OK(started);
        ASSERT_OK(f.fightUntilTheEnd(**started, {PadButton::Circle}));
        ASSERT_NE((*started)->session().outcome(), nullptr);
        const auto block = f.game.kernel->gameState.block();
        // The outcome and the block are copied, because the program and the game that hold them
        // are destroyed at the end of each run.
        fought.emplace_back(*(*started)->session().outcome(), std::vector<u8>(block.begin(), block.end()));
    }
    EXPECT_EQ(fought[0].first, fought[1].first);
    // Compared inside EXPECT_TRUE so that a mismatch gives the short message and not a dump of
    // both blocks.
    EXPECT_TRUE(fought[0].second == fought[1].second) << "the game state block, byte for byte";
}

TEST(BattleProgram, R1AndL1StepTheBattleSpeedWhileTheBattleIsUnderWay)
{
    ProgramFixture f;
    Result<std::unique_ptr<BattleProgram>> started = f.start();
    ASSERT_OK(started);
    BattleProgram& program = **started;
    // A reference, so each read below sees the setting as it is after the latest press.
    const BattleSpeed& speed = f.game.kernel->settings().game.battleSpeed;
    ASSERT_EQ(speed, BattleSpeed::Normal);
    EXPECT_OK(f.frame(program, PadButtons{PadButton::R1}));
    EXPECT_EQ(speed, BattleSpeed::Normal) << "held from the field into the battle";
    // A frame with nothing held releases R1. Without it the next R1 would still be the button held
    // since the field and wouldn't count.
    EXPECT_OK(f.frame(program));
    const PadButton presses[] = {PadButton::R1, PadButton::R1, PadButton::R1, PadButton::L1};
    // The speed after each press. The third R1 finds it at the highest step and leaves it there,
    // and L1 then goes down by one: Double, Quadruple, Quadruple, Double.
    const BattleSpeed after[] = {BattleSpeed::Double, BattleSpeed::Quadruple, BattleSpeed::Quadruple,
                                 BattleSpeed::Double};
    for (size_t i = 0; i < std::size(presses); ++i) {
        EXPECT_OK(f.press(program, {presses[i]}));
        EXPECT_EQ(speed, after[i]) << i;
    }
}

TEST(BattleProgram, TheBattleSpeedIsInForceOnlyWhileTheBattleIsUnderWay)
{
    ProgramFixture f;
    PlayerSettings& settings = f.game.kernel->liveSettings();
    settings.game.battleSpeed = BattleSpeed::Quadruple;
    BattleProgram* program = nullptr;
    // Lets the game's runner start the battle through the fixture's own start(). The raw pointer
    // is taken before ownership moves to the runner; moving a unique_ptr leaves the object where
    // it is, so the pointer stays good while the runner keeps the program.
    const ProgramFactory battle = [&](Kernel&) -> Result<std::unique_ptr<Program>> {
        CORVATH_TRY(started, f.start());
        program = started.get();
        return std::unique_ptr<Program>(std::move(started));
    };
    ASSERT_OK(f.game.start(ProgramId::Battle, {{ProgramId::Battle, battle}}));
    ASSERT_NE(program, nullptr);
    // The index is the setting's place among the speeds and the multiplier is what is in force:
    // Quadruple is index 2 and runs at 4 times.
    EXPECT_EQ(f.game.runner->speedIndex(settings), 2);
    EXPECT_EQ(f.game.runner->speedMultiplier(settings), 4) << "the badge's 4x in a battle under way";

    for (int n = 0; n < 20000 && program->session().state() < SessionState::Results; ++n)
        ASSERT_OK(f.fightUntilTheEnd(*program, {PadButton::Circle}, 1));
    // Must be exactly Results, as the loop also ends at its limit or by passing to a later state,
    // and the checks below are about the result screen.
    ASSERT_EQ(program->session().state(), SessionState::Results);
    EXPECT_EQ(program->speedRule(), SpeedRule::Normal) << "the results are not under way";
    // The setting is still Quadruple here; it is the program's speed rule that brings the
    // multiplier down to 1.
    EXPECT_EQ(f.game.runner->speedMultiplier(settings), 1);
    EXPECT_OK(f.press(*program, {PadButton::L1}));
    EXPECT_EQ(settings.game.battleSpeed, BattleSpeed::Quadruple) << "nor do L1 and R1 change the speed";
}

TEST(BattleProgram, TheHudTakesTheGamesFourConfigurationBytes)
{
    test::BootedGame game;
    ASSERT_EQ(game.kernel->request.gameOptions, 0x02547688u) << "a new game's";
    const HudOptions options = battleHudOptions(*game.kernel);
    // The word is taken apart from its lowest byte up: 0x02547688 gives 0x88, 0x76, 0x54 and last
    // 0x02.
    EXPECT_EQ(options.windowRed, 0x88);
    EXPECT_EQ(options.windowGreen, 0x76);
    EXPECT_EQ(options.windowBlue, 0x54);
    EXPECT_EQ(options.windowBlend, 0x02);
    EXPECT_EQ(options.daravuvadNames, 1);
}

TEST(BattleProgram, TheShatteredPictureIsDrawnOnlyThroughTheStart)
{
    ProgramFixture f;
    // battleByte picks the kind of transition and is read at the start: 0 gives the shattered
    // picture, where the escaped battle above has the wave of kind 2. Just one of the two exists
    // at a time.
    f.game.kernel->request.battleByte = 0;
    Result<std::unique_ptr<BattleProgram>> started = f.start();
    ASSERT_OK(started);
    BattleProgram& program = **started;
    ASSERT_NE(program.shatter(), nullptr);
    EXPECT_EQ(program.screenWave(), nullptr);
    u32 frames = 1;
    // The limit keeps a transition that never ends from hanging the test; the count is then 400
    // and fails the upper check below. The lower one catches a transition that is skipped.
    while (program.session().state() == SessionState::Transition && frames < 400) {
        ASSERT_OK(f.frame(program));
        ++frames;
    }
    EXPECT_GT(frames, 5u);
    EXPECT_LT(frames, 400u);
    EXPECT_EQ(program.shatter(), nullptr) << "none once the start is over";
    Result<u32> fled = f.fleeUntilTheEnd(program);
    ASSERT_OK(fled);
    EXPECT_EQ(program.status(), ProgramStatus::StartRequested);
}

/// The play time in frames.
u32 framesOf(const PlayTime& time)
{
    // Folds the clock into a single count at 60 frames a second, so two readings can be subtracted
    // across a change of minute: 1 minute, 2 seconds and 3 frames make 62 * 60 + 3 = 3723.
    return ((time.hours * 60u + time.minutes) * 60u + time.seconds) * 60u + time.frames;
}

TEST(BattleProgram, ThePlayTimeStandsStillWhileTheBattleIsPausedOrThePadIsMissing)
{
    ProgramFixture f;
    Result<std::unique_ptr<BattleProgram>> started = f.start();
    ASSERT_OK(started);
    BattleProgram& program = **started;
    for (int n = 0; n < 2000 && program.session().state() != SessionState::Turn; ++n)
        ASSERT_OK(f.frame(program));
    ASSERT_EQ(program.session().state(), SessionState::Turn);
    // A reference to the running clock, so framesOf() gives a new reading at each call.
    const PlayTime& clock = f.game.kernel->playTime;

    ASSERT_OK(f.press(program, {PadButton::Start}));
    ASSERT_TRUE(program.session().stopsPlayTime());
    // Read after the press that pauses, so the frames the press itself took don't count against
    // the pause.
    const u32 paused = framesOf(clock);
    for (int n = 0; n < 150; ++n)
        ASSERT_OK(f.frame(program));
    EXPECT_EQ(framesOf(clock), paused) << "two and a half seconds of pause count nothing";
    ASSERT_OK(f.press(program, {PadButton::Start}));
    ASSERT_FALSE(program.session().stopsPlayTime());
    for (int n = 0; n < 120; ++n)
        ASSERT_OK(f.frame(program));
    EXPECT_GE(framesOf(clock), paused + 120) << "the clock runs on";
    // The reading was taken before the press that ends the pause, so a few of that press's frames
    // may count on top of the 120, up to three.
    EXPECT_LE(framesOf(clock), paused + 123);

    const u32 beforeHold = framesOf(clock);
    f.game.kernel->pad.ports[0].connected = false;
    for (int n = 0; n < 90; ++n)
        ASSERT_OK(f.frame(program));
    ASSERT_TRUE(program.session().stopsPlayTime());
    // One frame of slack is left for the frame in which the missing pad is first noticed.
    EXPECT_LE(framesOf(clock), beforeHold + 1) << "a missing pad holds the clock";
    f.game.kernel->pad.ports[0].connected = true;
    // With the pad back, a single frame is enough to let the clock go; no button has to be
    // pressed.
    ASSERT_OK(f.frame(program));
    EXPECT_FALSE(program.session().stopsPlayTime());
}

TEST(BattleProgram, TheSoftResetButtonsRestartTheConsole)
{
    ProgramFixture f;
    Result<std::unique_ptr<BattleProgram>> started = f.start();
    ASSERT_OK(started);
    // All four buttons go down in the same frame. The restart is reported through status(), and
    // the frame itself still succeeds.
    EXPECT_OK(f.frame(**started, PadButtons{PadButton::Select, PadButton::Start, PadButton::L1, PadButton::R1}));
    EXPECT_EQ((*started)->status(), ProgramStatus::RestartConsole);
}

TEST(BattleProgram, AStoppedPartIsTheFramesSentence)
{
    ProgramFixture f;
    Result<std::unique_ptr<BattleProgram>> started = f.start();
    ASSERT_OK(started);
    f.stage->stopped = true;
    f.report.code = 9;
    f.report.message = "a playback begins while one plays";
    EXPECT_EQ(f.frame(**started).error(), "the battle's show stopped (its fault 9: a playback begins while one plays)");
}

TEST(BattleProgram, TheFaultSentences)
{
    struct Case {
        u8 error;
        StageStopReport report;
        const char* sentence;
    };
    // Error 24 is the rules' own and is worded by its number. Error 28 hands over to the report:
    // its first field names the part that stopped, or is 0 when the second field holds a fault of
    // the HUD. Codes with no wording of their own, such as 8, get the general sentence with their
    // number, and a text is added where there is one.
    const Case cases[] = {
        {24, {}, "the battle's rules stopped (their fault 24)"},
        {28, {1, 0, "", "", ""}, "the battle's show stopped at a sprite"},
        {28, {1, 0, "sprite 4's frame 9", "", ""}, "the battle's show stopped at a sprite 4's frame 9"},
        {28, {6, 0, "", "", ""}, "the battle's 3D objects stopped: no reason kept"},
        {28, {13, 0, "", "", ""}, "the battle's event plays music of its own, which no script of the game does"},
        {28, {0, 3, "", "", ""}, "the battle's HUD stopped (its fault 3)"},
        {28, {8, 0, "", "", ""}, "the battle's show stopped (its fault 8)"},
        {28,
         {2, 0, "", "", "the disc has no battle effect 6"},
         "the battle's show stopped (its fault 2: the disc has no battle effect 6)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(battleFaultSentence(c.error, c.report), c.sentence);
}

TEST(BattleProgram, AResultStepBeforeTheResultScreenStopsTheBattleWithTheHudsFaultTen)
{
    // Built straight from the driver, since the bandit's setup goes to its constructor and the
    // fixture would put the rats there.
    SampleBattleDriver f(sample::banditBattle());
    Result<std::unique_ptr<BattleProgram>> started = f.startInGame();
    ASSERT_OK(started);
    BattleProgram& program = **started;
    BattleKernel& k = program.session().kernel();
    // No button is pressed, so the event's line stays waiting for its confirmation and the battle
    // is held at a known point before any results.
    for (u32 n = 0; n < 2000 && !k.script.confirmWait; ++n)
        ASSERT_OK(f.frame(program));
    ASSERT_FALSE(k.failed()) << program.faultSentence();
    // The rules ask for the result screen's first step (44) before building the screen (43).
    k.links.stage->hudCommand(44, 0, 0);
    // The command gives nothing back here; its fault comes out as the error of the next frame and
    // stays readable in faultSentence().
    Outcome frame = f.frame(program);
    ASSERT_FALSE(frame.ok());
    EXPECT_EQ(frame.error(), "the battle's HUD stopped (its fault 10)");
    EXPECT_EQ(program.faultSentence(), "the battle's HUD stopped (its fault 10)");
}

TEST(OutcomeRecord, TheOutcomeOrdersTheRequestAndNamesTheNextProgram)
{
    ProgramRequest request;
    // One game state serves all three outcomes, while each has a request of its own, so the flags
    // set for one can't show up in another.
    GameState game;
    // The braces zero every field, so each outcome holds just what is set below and the checks
    // show which field caused which change.
    OutcomeRecord outcome{};
    outcome.endCode = 1;
    outcome.chainFlag = 1;
    outcome.chainedBattle = 4;
    outcome.chainedTransition = 3;
    outcome.counterReset = 1;
    outcome.requestFlag = 1;
    outcome.requestValue = 1;
    outcome.songFade = 1;
    // Given a value beforehand, so that the 0 expected below can only come from counterReset.
    request.fieldCounter = 9;
    outcome.applyTo(request, game);
    EXPECT_EQ(request.chainedBattle, 4);
    EXPECT_EQ(request.battleByte, 3);
    EXPECT_EQ(request.fieldCounter, 0u);
    EXPECT_TRUE(request.fieldFlag);
    EXPECT_TRUE(request.battleOneShot);
    EXPECT_EQ(request.nextProgram, ProgramId::Battle) << "the chained battle";
    // A chained battle counts as prepared, so this is false here and true for the movie outcome
    // below, which chains nothing.
    EXPECT_FALSE(request.noBattlePrepared);

    ProgramRequest movie;
    movie.fieldCounter = 9;
    // Set to Battle first, so that finding Field afterwards proves the outcome wrote it.
    movie.afterMovie = ProgramId::Battle;
    OutcomeRecord withMovie{};
    withMovie.endCode = 33;
    withMovie.movieFlag = 1;
    withMovie.movieBytes = {0x81, 12, 1};
    withMovie.movieWord = 300;
    withMovie.applyTo(movie, game);
    EXPECT_EQ(movie.nextProgram, ProgramId::Movie);
    EXPECT_EQ(movie.movieKind, 0x81);
    EXPECT_EQ(movie.movieNumber, 12);
    EXPECT_EQ(movie.afterMovie, ProgramId::Field);
    // With only the movie's flag, nothing else of the request changes.
    EXPECT_EQ(movie.chainedBattle, 0);
    EXPECT_FALSE(movie.fieldFlag);
    EXPECT_FALSE(movie.battleOneShot);
    EXPECT_EQ(movie.fieldCounter, 9u);
    EXPECT_EQ(movie.movieFlag, 1);
    EXPECT_EQ(movie.movieExtra, 300);
    EXPECT_TRUE(movie.noBattlePrepared);

    // A defeat needs no flag: the end code 129 alone sends the request to the field and moves the
    // game's place to map 490.
    ProgramRequest lost;
    OutcomeRecord defeat{};
    defeat.endCode = 129;
    defeat.applyTo(lost, game);
    EXPECT_EQ(lost.nextProgram, ProgramId::Field);
    EXPECT_EQ(game.placeMap(), 490);
}

} // namespace
} // namespace corvath
