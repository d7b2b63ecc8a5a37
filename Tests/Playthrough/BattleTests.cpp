// The sample's battles as a new player meets them: out through the square's east gate into the meadow, where the rats
// come up out of the grass and the battle begins on its stage; the bandit by the path, whose battle has its events
// and his rats after it; the warden, whom nobody beats; and the iron hound, fought in gears at the square's east gate.
#include "Game/Actors.h"
#include "Game/BattleScenes.h"
#include "Game/Guardian.h"
#include "Game/ItemNumbers.h"
#include "Game/Maps.h"
#include "Game/StoryFlags.h"
#include "PlatformSupport/VirtualPad.h"
#include "Playthrough/Harness/BattleKeys.h"
#include "Playthrough/Harness/BattleMoves.h"
#include "Playthrough/Harness/BattlePlaces.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/PictureInk.h"
#include "Playthrough/Harness/StartScreen.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleSession.h"
#include "battle/session/CommandInput.h"
#include "battle/session/TurnSteps.h"
#include "battleprogram/BattleProgram.h"
#include "battleview/BattleMachine.h"
#include "battleview/BattleStageView.h"
#include "battleview/HudBridge.h"
#include "battleview/camera/SlotSnapshot.h"
#include "battleview/effects/BattleScreenWave.h"
#include "battleview/frame/BattleFrameData.h"
#include "field/state/ActorSlot.h"
#include "fieldprogram/FieldProgram.h"
#include "graphics/texture/TextureRef.h"
#include "graphics/vram/Vram.h"
#include "kernel/Kernel.h"
#include "kernel/state/GameState.h"
#include "menu/main/MainMenu.h"
#include "menu/program/MenuProgramFactory.h"
#include "menufiles/MenuFiles.h"
#include "saves/data/SaveDataBuild.h"
#include "saves/folder/SaveFolder.h"
#include "text/codec/GameText.h"
#include "text/codec/GameTextCodec.h"

#include <set>
#include <sstream>

namespace corvath::test {
namespace {

using namespace platform::keys;

/// Circle and square as the keyboard presses them by default.
const platform::Key Q = *platform::findKey("Q"), F = *platform::findKey("F");
/// R2, on which the guardian takes Wren aboard.
const platform::Key kClimb = *platform::findKey("Four");

class Battles : public testing::Test {
protected:
    explicit Battles(PlaythroughOptions options = {.discs = {1}, .window = false}) : game(options) {}

    Playthrough game;

    BattleProgram* battle() { return game.runner().battleProgram(); }

    void bootToTheField()
    {
        game.start();
        ASSERT_TRUE(game.startNewGame());
        game.tap(Left);
        game.runSeconds(1);
    }

    /// Up and down the meadow by its gate until the rats come; false when they do not within ten minutes.
    bool walkUntilABattle() { return walkUntilTheRatsCome(game); }

    void walkIntoTheMeadowAndMeetTheRats()
    {
        bootToTheField();
        ASSERT_TRUE(walkIntoTheMeadow(game));
        ASSERT_TRUE(walkUntilABattle()) << "no rats come in ten minutes' walk";
    }

    /// Plays the battle with the keys as a player would (`nextBattleMove`): the ring's command by `ringKeys`, then
    /// square (F) after square, and the confirm (Q) for the events' lines and the results. False when the battle is
    /// not over, nor `stopWhen` true, within `seconds`.
    bool fightWithTheKeys(
        std::initializer_list<platform::Key> ringKeys, double seconds,
        const std::function<bool()>& stopWhen = [] { return false; })
    {
        return test::fightWithTheKeys(game, ringKeys, seconds, stopWhen);
    }
};

/// The battle as a player sees it. Only the frames that lead up to a picture that is looked at are drawn.
class ShownBattles : public Battles {
protected:
    ShownBattles() : Battles(PlaythroughOptions{.discs = {1}, .drawOnlyPictures = true}) {}
};

/// The battle as a player fights it in a window, with a pad that may be plugged in. Only the frames that lead up to
/// a picture that is looked at are drawn.
class FightingBattles : public Battles {
protected:
    FightingBattles() : Battles(PlaythroughOptions{.discs = {1}, .drawOnlyPictures = true, .systemEvents = true}) {}
};

TEST_F(Battles, TheRatsInTheMeadowComeUpOutOfTheGrassAndTheBattleBeginsOnItsStage)
{
    bootToTheField();
    ASSERT_TRUE(walkIntoTheMeadow(game));
    ASSERT_TRUE(walkUntilABattle()) << "no rats come in ten minutes' walk";
    BattleKernel& kernel = battle()->session().kernel();
    EXPECT_EQ(kernel.setup.scene, sample::kFieldRatsScene);
    BattleStage& stage = *kernel.links.stage;
    ASSERT_TRUE(game.runUntil([&] { return stage.isReady(); }, 10)) << "the fighters' sprites never come in";
    EXPECT_FALSE(stage.hasStopped());
    ASSERT_TRUE(game.runUntil([&] { return battle()->session().state() >= SessionState::Turns; }, 10))
        << "the turns never begin";
}

// A battle offers the items numbered 1 to 48 that the party carries: the lamp oil and the key, which are for the
// field alone, are numbered past them.
TEST_F(Battles, ABattleOffersTheTonicsAndCakesButNotTheFieldsOwnItems)
{
    bootToTheField();
    // A new game carries tonics and cakes in its first two places.
    constexpr u8 kMintTonic = 1, kHoneyCake = 2;
    GameState& state = game.kernel().gameState;
    size_t slot = 2;
    for (const u8 item : {sample::kLampOilItem, sample::kBrassKeyItem}) {
        state.inventoryItems(InventoryKind::Items)[slot] = item;
        state.inventoryCounts(InventoryKind::Items)[slot++] = 1;
    }
    ASSERT_TRUE(walkIntoTheMeadow(game));
    ASSERT_TRUE(walkUntilABattle()) << "no rats come in ten minutes' walk";
    ASSERT_TRUE(game.runUntil([&] { return battle()->session().state() >= SessionState::Turns; }, 10))
        << "the turns never begin";
    const BattleItems& items = battle()->session().kernel().items;
    const auto offered = [&](u8 item) { return std::ranges::find(items.ids, item) != items.ids.end(); };
    EXPECT_TRUE(offered(kMintTonic));
    EXPECT_TRUE(offered(kHoneyCake));
    EXPECT_FALSE(offered(sample::kLampOilItem));
    EXPECT_FALSE(offered(sample::kBrassKeyItem));
}

TEST_F(Battles, TheRatsAreFoughtWithTheKeysToTheEndAndTheFieldGoesOnWithWhatTheBattleLeft)
{
    walkIntoTheMeadowAndMeetTheRats();
    const u32 money = game.kernel().gameState.money();
    ASSERT_TRUE(fightWithTheKeys({Q}, 120)) << "the battle never ends";
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
    EXPECT_EQ(fieldOf(game).map.mapNumber12, sample::kMeadowMap) << "back where the rats came";
    EXPECT_GT(game.kernel().gameState.money(), money) << "the rats pay";
}

// A battle early in the story fits gear 13 and gear 15 with the parts it always fits them; a save made after it
// names those parts, and the start screen loads it back to the meadow.
TEST_F(Battles, ASaveMadeAfterTheRatsLoadsFromTheStartScreen)
{
    walkIntoTheMeadowAndMeetTheRats();
    ASSERT_TRUE(fightWithTheKeys({Q}, 120)) << "the battle never ends";
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
    game.runSeconds(1);
    Kernel& kernel = game.kernel();
    ASSERT_EQ(kernel.gameState.gear(13).firstPart, 88);
    ASSERT_EQ(kernel.gameState.gear(15).secondPart, 40);
    const SaveData save =
        saveDataFromGameState(kernel.gameState, {0, 0}, kernel.textAssets.nameTables, 0x16, std::nullopt);
    ASSERT_FALSE(kernel.saveStore->saveToSlot(0, save).failed());
    const u32 money = kernel.gameState.money();

    game.quit();
    game.start();
    ASSERT_TRUE(game.runUntil([&] { return game.onStartList(); })) << "the start screen does not open";
    ASSERT_TRUE(loadTheFirstSaveFromTheStartList(game));
    ASSERT_TRUE(game.runUntil(
        [&] {
            FieldProgram* field = game.runner().fieldProgram();
            return field && field->runner().state.map.mapNumber12 == sample::kMeadowMap;
        },
        10))
        << "the loaded game does not go on in the meadow";
    EXPECT_EQ(game.kernel().gameState.money(), money);
}

TEST_F(ShownBattles, TheResultsAreShownOverTheStageOnceItsShowHasEnded)
{
    walkIntoTheMeadowAndMeetTheRats();
    const auto resultsOpen = [&] {
        const BattleKernel& k = battle()->session().kernel();
        return battle()->session().state() == SessionState::Results && k.results.resultsOpen == 1;
    };
    ASSERT_TRUE(fightWithTheKeys({Q}, 120, resultsOpen));
    ASSERT_TRUE(battle());
    game.drawEveryFrame(true);
    game.runSeconds(0.5);
    const auto notBlack = [](const std::uint8_t* rgb) { return rgb[0] + rgb[1] + rgb[2] > 48; };
    EXPECT_GT(inkIn(game.picture(), notBlack).count, 320 * 240 / 2) << "the picture goes black as the show ends";
}

// Bram, who joins in the garden, is the party's gunner: his attack opens his panel on the bolts he shoots, and
// when he follows a friend, whose records the queue still counts, his own shots are shown and the battle goes on to
// its results, where he learns his first ethers by their names.
TEST_F(ShownBattles, BramShootsWithHisPanelOpenAndTheBattleGoesOnToItsResults)
{
    bootToTheField();
    ASSERT_TRUE(walkIntoTheMeadow(game));
    // The rats that come, and how their battle goes, follow the game's random numbers, which every actor of the maps
    // walked through draws on: the battle starts from numbers of its own, at which the mole is left to mend
    // itself and only Bram's shots outlast its song.
    game.kernel().randomSeed = 893016964;
    // As the guest book leaves the party once he has joined: Bram in Tobin's place.
    constexpr u8 kBram = 4, kBramsSlot = 1;
    GameState& state = game.kernel().gameState;
    fieldOf(game).party.partyCharacters[kBramsSlot] = kBram;
    state.setJoinedCharacters(static_cast<u16>(state.joinedCharacters() | 1 << kBram));
    state.setAvailableCharacters(static_cast<u16>(state.availableCharacters() | 1 << kBram));
    ASSERT_TRUE(walkUntilABattle()) << "no rats come in ten minutes' walk";
    const BattleKernel& kernel = battle()->session().kernel();
    ASSERT_EQ(kernel.party.characters[kBramsSlot], kBram);

    ASSERT_TRUE(fightWithTheKeys({Q}, 60, [&] { return kernel.input.gunnerPanel == 1; })) << "no panel opens";
    EXPECT_EQ(kernel.input.partySlot, kBramsSlot);
    EXPECT_EQ(kernel.input.listMode, 5);
    game.drawEveryFrame(true);
    game.runSeconds(0.3);
    game.savePicture("battle-gunner-panel");
    game.drawEveryFrame(false);
    const auto resultsOpen = [&] {
        return battle()->session().state() == SessionState::Results && kernel.results.resultsOpen == 1;
    };
    ASSERT_TRUE(fightWithTheKeys({Q}, 120, resultsOpen)) << "the battle hangs after Bram's turn";
    EXPECT_EQ(kernel.input.gunnerPanel, 0) << "his panel stays open";
    ASSERT_TRUE(fightWithTheKeys({Q}, 60)) << "the results never close";
    EXPECT_NE(state.sideRecord(kBram).learned(Learned::Ethers), 0) << "Bram learns no ether";
}

TEST_F(Battles, TheRatsAreFledWithTheKeysAndTheFieldGoesOn)
{
    walkIntoTheMeadowAndMeetTheRats();
    const u32 money = game.kernel().gameState.money();
    ASSERT_TRUE(fightWithTheKeys({Left, Left, Q}, 120)) << "the battle never ends";
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
    EXPECT_EQ(fieldOf(game).map.mapNumber12, sample::kMeadowMap);
    EXPECT_EQ(game.kernel().gameState.money(), money) << "an escape pays nothing";
}

/// The meadow's challengers and the square's hound, each met by its own script: no rats come up meanwhile.
class StoryBattles : public Battles {
protected:
    using Battles::Battles;

    void bootWithoutEncounters()
    {
        game.writeSettings("balance.encounters = none\n");
        bootToTheField();
    }

    /// Talks to the meadow's actor and reads what he says, which starts his battle.
    void challenge(u8 actor)
    {
        ASSERT_TRUE(walkUpTo(game, actor));
        game.tap(Enter);
        ASSERT_TRUE(game.runUntil([&] { return newestWindow(game) != nullptr; }, 5)) << "he says nothing";
        confirmUntilABattle();
    }

    /// Confirms what is said until the battle that follows it begins.
    void confirmUntilABattle()
    {
        for (int page = 0; page < 10 && !battle(); ++page) {
            game.tap(Enter);
            game.runUntil([&] { return battle() != nullptr; }, 1);
        }
        ASSERT_NE(battle(), nullptr) << "no battle comes of what is said";
    }

    /// Walks Wren up to the guardian where it stands parked, and climbs in.
    void boardTheGuardian()
    {
        ASSERT_TRUE(walkTo(game, sample::kGuardianParking.x - 80, sample::kGuardianParking.z));
        game.tap(kClimb);
        ASSERT_TRUE(game.runUntil([&] { return newestWindow(game) != nullptr; }, 5)) << "Wren never climbs in";
        ASSERT_TRUE(readToTheEnd(game));
        ASSERT_TRUE(game.kernel().gameState.partySlotInGear(0)) << "Wren rides the guardian";
    }

    /// Rides the guardian out to the east gate, whose words begin the iron hound's battle.
    void rideToTheGateIntoTheIronHound()
    {
        ASSERT_TRUE(walkTo(game, 280, 100));
        game.press(Right);
        ASSERT_TRUE(game.runUntil([&] { return newestWindow(game) != nullptr; }, 10)) << "the gate says nothing";
        game.release(Right);
        ASSERT_NO_FATAL_FAILURE(confirmUntilABattle());
    }
};

/// Won, the bandit's battle chains the meadow's rats: the Battle program follows itself, and the rats' battle opens
/// with the kind that the event's result word gave, 3, which the session's table makes the whirl; a wave holds the
/// opening for 82 frames. Then the field goes on where the bandit stood.
TEST_F(StoryBattles, TheBanditIsFoughtWithTheBattlesEventsAndHisRatsFollowInAWhirl)
{
    bootWithoutEncounters();
    ASSERT_TRUE(walkIntoTheMeadow(game));
    const u32 money = game.kernel().gameState.money();
    ASSERT_NO_FATAL_FAILURE(challenge(sample::meadow::Bandit));
    EXPECT_EQ(battle()->session().kernel().setup.scene, sample::kBanditScene);
    bool eventLineShown = false;
    const auto ratsCome = [&] { return battle()->session().kernel().setup.scene == sample::kFieldRatsScene; };
    ASSERT_TRUE(fightWithTheKeys({Q}, 180, [&] {
        eventLineShown = eventLineShown || battle()->session().kernel().script.confirmWait;
        return ratsCome();
    })) << "the battle never ends";
    EXPECT_TRUE(eventLineShown) << "Wren's lines wait for the confirm";
    ASSERT_NE(battle(), nullptr) << "the field comes back before the rats";
    EXPECT_EQ(game.kernel().request.battleByte, 3);
    EXPECT_EQ(battle()->session().state(), SessionState::Transition);
    EXPECT_EQ(battle()->vblanksPerFrame(), 2);
    ASSERT_NE(battle()->screenWave(), nullptr) << "kind 3 waves the bandit's last picture away";
    EXPECT_EQ(battle()->screenWave()->kind, WaveKind::Whirl);
    ASSERT_TRUE(game.runUntil([&] { return battle()->session().state() != SessionState::Transition; }, 10));
    EXPECT_EQ(battle()->session().frameCounter(), 82);

    ASSERT_TRUE(fightWithTheKeys({Q}, 180)) << "the rats' battle never ends";
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
    game.runSeconds(1);
    EXPECT_EQ(fieldOf(game).map.mapNumber12, sample::kMeadowMap);
    EXPECT_GT(game.kernel().gameState.money(), money) << "the bandit pays";
    const ActorSlot* bandit = fieldOf(game).findSlot(sample::meadow::Bandit);
    ASSERT_NE(bandit, nullptr);
    EXPECT_TRUE(bandit->status.has(SlotFlag::Hidden)) << "he ran off";
}

TEST_F(StoryBattles, NobodyBeatsTheWardenAndThePartyWalksHomeFromWhereItFell)
{
    bootWithoutEncounters();
    ASSERT_TRUE(walkIntoTheMeadow(game));
    ASSERT_NO_FATAL_FAILURE(challenge(sample::meadow::Warden));
    EXPECT_EQ(battle()->session().kernel().setup.scene, sample::kWardenScene);
    ASSERT_TRUE(fightWithTheKeys({Q}, 180)) << "the battle never ends";
    EXPECT_EQ(game.kernel().gameState.placeMap(), sample::kFallenMap) << "a lost battle sends the party there";
    ASSERT_TRUE(game.runUntil([&] { return fieldOf(game).map.mapNumber12 == sample::kFallenMap; }, 10));
    ASSERT_TRUE(game.runUntil([&] { return newestWindow(game) != nullptr; }, 5)) << "the shepherd says nothing";
    ASSERT_TRUE(readToTheEnd(game));

    // A save made here is named after the shepherd's fire, and the story gives the square's name back on the way home.
    game.tap(platform::Key{"F"});
    ASSERT_TRUE(game.runUntil([&] { return runningMainMenu(game) != nullptr; }, 10)) << "no Menu on the patch";
    const std::optional<ByteSpan> place =
        runningMainMenu(game)->menuFiles->savePlaceName(game.kernel().gameState.variable(0));
    ASSERT_TRUE(place);
    EXPECT_EQ(decodeGameText(cutGameText(*place)), "The shepherd's fire");
    game.runSeconds(1);
    game.tap(kCancel);
    ASSERT_TRUE(game.runUntil([&] { return runningMainMenu(game) == nullptr; }, 10)) << "the Menu does not close";
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
    game.runSeconds(1);
    ASSERT_TRUE(walkInto(game, Up, sample::kSquareMap)) << "the path home leads nowhere";
    game.runSeconds(1);
    EXPECT_EQ(game.kernel().gameState.variable(0), sample::kNewGameStory);
}

/// A game saved by an earlier build after the guardian carried the party into an island place counts Wren in her gear
/// though she walks home on foot. The battle puts her in it, where the warden's charges never aim, which take only
/// those on foot; his last charge takes in whoever stands in a gear as well, and the battle is lost as ever.
TEST_F(StoryBattles, TheWardenBeatsAPartyWhoseLeaderCountsAsRidingOnFoot)
{
    bootWithoutEncounters();
    game.kernel().gameState.setPartySlotInGear(0, 1);
    ASSERT_TRUE(walkIntoTheMeadow(game));
    ASSERT_NO_FATAL_FAILURE(challenge(sample::meadow::Warden));
    ASSERT_TRUE(game.runUntil([&] { return battle()->session().state() >= SessionState::Turns; }, 10));
    EXPECT_TRUE(battle()->session().kernel().inGear(0)) << "Wren fights on foot";
    ASSERT_TRUE(fightWithTheKeys({Q}, 180)) << "the battle never ends";
    EXPECT_EQ(game.kernel().gameState.placeMap(), sample::kFallenMap) << "a lost battle sends the party there";
    ASSERT_TRUE(game.runUntil([&] { return fieldOf(game).map.mapNumber12 == sample::kFallenMap; }, 10));
    ASSERT_TRUE(game.runUntil([&] { return newestWindow(game) != nullptr; }, 5)) << "the shepherd says nothing";
}

/// The story's battles as a player sees them. Only the frames that lead up to a picture that is looked at are drawn.
class ShownStoryBattles : public StoryBattles {
protected:
    ShownStoryBattles() : StoryBattles(PlaythroughOptions{.discs = {1}, .drawOnlyPictures = true}) {}
};

// A lost battle leaves the party on the title's map, which shows our name and version at its right edge as its picture
// fades in; the sample passes through it in the dark, and on to the patch of grass where the shepherd speaks, so that
// neither the name nor the version ever stands over the story, its words or the Menu that his fire opens.
TEST_F(ShownStoryBattles, OurVersionNeverStandsOverTheStoryAfterALostBattle)
{
    bootWithoutEncounters();
    ASSERT_TRUE(walkIntoTheMeadow(game));
    ASSERT_NO_FATAL_FAILURE(challenge(sample::meadow::Warden));
    ASSERT_TRUE(fightWithTheKeys({Q}, 180)) << "the battle never ends";
    const platform::Rect label{205, 134, 115, 14};
    const auto white = [](const std::uint8_t* rgb) { return rgb[0] > 245 && rgb[1] > 245 && rgb[2] > 245; };
    game.drawEveryFrame(true);
    int mostInk = 0;
    bool passedTheTitle = false;
    const auto watch = [&] {
        const FieldProgram* field = game.runner().fieldProgram();
        passedTheTitle = passedTheTitle || (field && field->runner().state.map.mapNumber12 == sample::kBeatenMap);
        mostInk = std::max(mostInk, inkIn(game.picture(), white, label).count);
        return field && field->runner().state.map.mapNumber12 == sample::kFallenMap && newestWindow(game) != nullptr;
    };
    ASSERT_TRUE(game.runUntil(watch, 10)) << "the shepherd does not speak";
    EXPECT_TRUE(passedTheTitle) << "the lost battle does not go to the title's map";
    game.runSeconds(1);
    game.savePicture("fallen-map-words");
    EXPECT_LT(std::max(mostInk, inkIn(game.picture(), white, label).count), 10) << "the version stands over the story";
}

/// The warden opens his battles with the four waves in turn, and the transition kinds 1 to 4 that he sets choose
/// them as the session's table does; a wave's countdown holds the opening for 82 frames, where the bandit's battle,
/// which no script gives a kind, shatters the picture for the shatter's 86 steps.
TEST_F(StoryBattles, TheWardenOpensEachBattleWithTheNextWaveAndTheBanditsShattersThePicture)
{
    bootWithoutEncounters();
    struct Opening {
        u8 challenger;
        std::optional<u8> wave;
        s32 frames;
    };
    const Opening openings[] = {
        {sample::meadow::Warden, WaveKind::Fade, 82},  {sample::meadow::Warden, WaveKind::Ripple, 82},
        {sample::meadow::Warden, WaveKind::Whirl, 82}, {sample::meadow::Warden, WaveKind::Darken, 82},
        {sample::meadow::Warden, WaveKind::Fade, 82},  {sample::meadow::Bandit, std::nullopt, 86}};
    for (int n = 0; const Opening& opening : openings) {
        SCOPED_TRACE(concat("challenge ", ++n));
        ASSERT_TRUE(walkIntoTheMeadow(game));
        ASSERT_NO_FATAL_FAILURE(challenge(opening.challenger));
        const u8 kind = game.kernel().request.battleByte;
        if (opening.wave) {
            EXPECT_EQ(kind, (n - 1) % sample::kWardenOpenings + 1);
            ASSERT_NE(battle()->screenWave(), nullptr);
            EXPECT_EQ(battle()->screenWave()->kind, *opening.wave);
        } else {
            EXPECT_EQ(kind, 5) << "a new field's own kind";
            EXPECT_NE(battle()->shatter(), nullptr);
        }
        ASSERT_TRUE(game.runUntil([&] { return battle()->session().state() != SessionState::Transition; }, 10));
        EXPECT_EQ(battle()->session().frameCounter(), opening.frames);
        ASSERT_TRUE(fightWithTheKeys({Q}, 180)) << "the battle never ends";
        if (opening.challenger != sample::meadow::Warden)
            break;
        // Home from where the party fell, to the square.
        ASSERT_TRUE(game.runUntil([&] { return fieldOf(game).map.mapNumber12 == sample::kFallenMap; }, 10));
        ASSERT_TRUE(game.runUntil([&] { return newestWindow(game) != nullptr; }, 5));
        ASSERT_TRUE(readToTheEnd(game));
        ASSERT_TRUE(walkInto(game, Up, sample::kSquareMap));
        game.runSeconds(1);
    }
}

/// The warden's charge at the last of the party standing keeps the battle's picture and waves it away with the
/// capture's wave, as a battle's closing does; his charges before it do not. The battle holds until the wave has run
/// its 334 steps, and is then lost, its panels drawn from the HUD's pictures as they were before the capture.
TEST_F(StoryBattles, TheWardensLastChargeWavesTheBattlesPictureAwayAndTheBattleIsLost)
{
    bootWithoutEncounters();
    ASSERT_TRUE(walkIntoTheMeadow(game));
    ASSERT_NO_FATAL_FAILURE(challenge(sample::meadow::Warden));
    const auto machine = [&]() -> const BattleMachine& {
        return dynamic_cast<const BattleStageView&>(*battle()->stage()).machine();
    };
    const auto sweeping = [&] { return battle() && machine().waveCount < BattleMachine::kWaveIdle; };
    // The panels draw from the HUD sheet's pictures again once the battle goes on after the wave. The windows' top
    // and bottom edges are read at fixed places in the kept picture's page, (960, 52) and (968, 52), 16 rows tall.
    const auto meetsTheEdges = [](const VramRect& rect) {
        return rect.x + rect.width > 960 && rect.y < 52 + 16 && rect.y + rect.height > 52;
    };
    const auto sheetPictures = [&] {
        std::vector<VramImage> pictures;
        for (const TextureRef& region : machine().hud->sheetTextureRegions())
            if (const VramRect rect = region.vramRect(); !meetsTheEdges(rect))
                pictures.push_back(machine().vram.readImage(rect));
        return pictures;
    };
    std::vector<VramImage> picturesBefore;
    const auto sweptAway = [&] {
        if (sweeping())
            return true;
        if (battle() && machine().hud)
            picturesBefore = sheetPictures();
        return false;
    };
    ASSERT_TRUE(fightWithTheKeys({Q}, 180, sweptAway)) << "the battle ends with the picture never swept away";
    EXPECT_EQ(machine().wave.kind, WaveKind::Capture);
    const std::vector<VramImage> picturesAfter = sheetPictures();
    ASSERT_EQ(picturesAfter.size(), picturesBefore.size());
    for (size_t n = 0; n < picturesAfter.size(); ++n)
        EXPECT_TRUE(picturesAfter[n].pixels == picturesBefore[n].pixels)
            << "the kept picture covers the HUD's picture at " << picturesAfter[n].rect.x << ", "
            << picturesAfter[n].rect.y;
    EXPECT_FALSE(battle()->session().isUnderWay()) << "swept before the last one standing fell";
    const s32 countSeen = machine().waveCount;
    int heldFrames = 0;
    while (sweeping() && heldFrames < 400) {
        EXPECT_EQ(battle()->session().state(), SessionState::Turn);
        game.runFrames(1);
        ++heldFrames;
    }
    ASSERT_NE(battle(), nullptr);
    EXPECT_GE(heldFrames, BattleMachine::kWaveIdle - countSeen) << "the count runs a step a frame as the battle waits";
    EXPECT_EQ(machine().wave.steps, 164) << "the wave steps on the odd counts 1 to 327";
    EXPECT_FALSE(battle()->session().kernel().links.stage->hasStopped());
    ASSERT_TRUE(fightWithTheKeys({Q}, 180, sweeping)) << "the battle never ends";
    EXPECT_EQ(battle(), nullptr) << "swept twice";
    EXPECT_EQ(game.kernel().gameState.placeMap(), sample::kFallenMap);
}

TEST_F(StoryBattles, TheIronHoundComesInAtTheGateAndIsFoughtInGears)
{
    bootWithoutEncounters();
    ASSERT_NO_FATAL_FAILURE(boardTheGuardian());
    ASSERT_NO_FATAL_FAILURE(rideToTheGateIntoTheIronHound());
    EXPECT_EQ(battle()->session().kernel().setup.scene, sample::kIronHoundScene);
    const auto honeyCakes = [&] {
        const GameState& state = game.kernel().gameState;
        const std::optional<size_t> slot = state.findItem(InventoryKind::Items, sample::kHoneyCakeItem);
        return slot ? state.inventoryCounts(InventoryKind::Items)[*slot] : 0;
    };
    const u32 cakesBefore = honeyCakes();
    ASSERT_TRUE(fightWithTheKeys({Q}, 240)) << "the battle never ends";
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
    game.runSeconds(1);
    EXPECT_EQ(fieldOf(game).map.mapNumber12, sample::kSquareMap);
    EXPECT_EQ(honeyCakes(), cakesBefore + 1) << "the hound leaves nothing to find";

    // The gate stays shut to the guardian now, and says how Wren climbs out, once, however long the guardian stays
    // pressed against it; out of the guardian he walks through it.
    ASSERT_TRUE(game.runUntil([&] { return newestWindow(game) != nullptr; }, 5)) << "the gate says nothing";
    ASSERT_TRUE(readToTheEnd(game));
    game.press(Right);
    EXPECT_FALSE(game.runUntil([&] { return newestWindow(game) != nullptr; }, 2)) << "the gate says it again";
    game.release(Right);
    game.tap(kClimb);
    game.runSeconds(3);
    EXPECT_EQ(fieldOf(game).map.mapNumber12, sample::kSquareMap) << "the guardian goes out of the square";
    EXPECT_EQ(game.kernel().gameState.partySlotInGear(0), 0) << "Wren does not climb out";
    ASSERT_TRUE(walkIntoTheMeadow(game));
}

/// The hound's blows bring the guardian down, and with no gear left standing it turns on the members on foot: the
/// battle goes on to its end, and the game with it. It once lunged on after a target that nobody stood at, until its
/// distance from there ran past what the models can measure and the game stopped.
TEST_F(StoryBattles, TheHoundTurnsOnThoseOnFootOnceTheGuardianIsDown)
{
    bootWithoutEncounters();
    ASSERT_NO_FATAL_FAILURE(boardTheGuardian());
    ASSERT_NO_FATAL_FAILURE(rideToTheGateIntoTheIronHound());
    const BattleKernel& kernel = battle()->session().kernel();
    ASSERT_TRUE(kernel.inGear(0)) << "Wren fights on foot";
    ASSERT_FALSE(kernel.inGear(1) || kernel.inGear(2)) << "more than the guardian stands in a gear";
    // One blow brings it down: the members on foot only guard, and the hound's blows fall on the guardian.
    battle()->session().kernel().combatants[0].hp = 1;
    std::optional<u32> onFootWhenItFell;
    const auto onFoot = [&] { return u32{kernel.combatants[1].hp} + kernel.combatants[2].hp; };
    const bool over = fightWithTheKeys({Left, Q}, 240, [&] {
        if (battle() && !onFootWhenItFell && kernel.combatants[0].hp == 0)
            onFootWhenItFell = onFoot();
        if (battle() && onFootWhenItFell && onFoot() < *onFootWhenItFell)
            return true;
        return false;
    });
    ASSERT_TRUE(onFootWhenItFell) << "the guardian never falls";
    ASSERT_TRUE(over) << "the hound never turns on those on foot";
    EXPECT_TRUE(fightWithTheKeys({Left, Q}, 240)) << "the battle never ends";
    EXPECT_TRUE(game.runUntilProgram(ProgramId::Field, 20));
}

/// The guardian's body is broad: it covers the gate's planks when its rider, in its middle, comes up to the wall a
/// little to one side of them, and it goes through there.
TEST_F(StoryBattles, TheGuardianGoesThroughTheEastGateWhereverItsBodyMeetsThePlanks)
{
    bootWithoutEncounters();
    ASSERT_NO_FATAL_FAILURE(boardTheGuardian());
    // Half way from the gate's middle to its south post: the planks' southern half is behind the guardian's body.
    ASSERT_TRUE(walkTo(game, 250, 50, 8));
    game.press(Right);
    const bool said = game.runUntil([&] { return newestWindow(game) != nullptr; }, 4);
    game.release(Right);
    ASSERT_TRUE(said) << "the guardian stops at (" << leaderOf(game).x() << ", " << leaderOf(game).z()
                      << ") against the wall beside the gate";
    ASSERT_NO_FATAL_FAILURE(confirmUntilABattle());
    EXPECT_EQ(battle()->session().kernel().setup.scene, sample::kIronHoundScene);
}

/// The guardian's lightest blow ends in its flare, an effect that changes the form of the whole party: the guardian
/// goes from the stage and its model is read again from the disc and made anew where it stood, drawn once more.
TEST_F(StoryBattles, TheGuardiansFlareChangesThePartysFormAndItsModelIsReadAgain)
{
    bootWithoutEncounters();
    ASSERT_NO_FATAL_FAILURE(boardTheGuardian());
    ASSERT_NO_FATAL_FAILURE(rideToTheGateIntoTheIronHound());
    const BattleMachine& machine = dynamic_cast<const BattleStageView&>(*battle()->stage()).machine();
    const ObjectSlot& guardian = machine.objects.slots[0];
    ASSERT_TRUE(game.runUntil([&] { return guardian.inUse == 1 && guardian.model; }, 10)) << "no guardian comes in";
    const auto modelBefore = guardian.model;
    const ModelVramPlace placeBefore = guardian.vramPlace;

    ASSERT_TRUE(fightWithTheKeys({Q}, 60, [&] { return battle() && machine.show.transformMode == 1; }))
        << "the guardian never flares";
    EXPECT_EQ(machine.show.transformMode, 1) << "the whole party changes form";
    ASSERT_TRUE(game.runUntil([&] { return guardian.inUse == 0; }, 2)) << "the guardian stays on the stage";
    // The files are read on one frame and the object made from them on the next, which takes the record.
    ASSERT_TRUE(game.runUntil([&] { return machine.objects.partyGearModels[0].has_value(); }, 5))
        << "the guardian's model is never read again";
    EXPECT_EQ(machine.objects.partyGearModels[0]->extraModel, sample::kGuardianBattleGear);
    ASSERT_TRUE(game.runUntil([&] { return guardian.inUse == 1 && machine.show.transformMode == 0; }, 5))
        << "the guardian is never made again";
    EXPECT_NE(guardian.model, modelBefore) << "the model drawn is the one read again";
    EXPECT_EQ(guardian.vramPlace.imageX, placeBefore.imageX) << "where it stood in VRAM";
    EXPECT_EQ(guardian.vramPlace.imageY, placeBefore.imageY);
    game.runSeconds(1);
    EXPECT_EQ(guardian.active, 1) << "it is drawn";
    ASSERT_TRUE(fightWithTheKeys({Q}, 240)) << "the battle never ends after the flare";
    EXPECT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
}

/// The ring stands for the member whose turn it is, waiting on his input.
bool ringOpen(BattleKernel& kernel)
{
    const u8 slot = kernel.input.partySlot;
    return kernel.hudBytes.ringShown == 1 && kernel.input.taskCount == 1 && slot < 3 &&
           kernel.input.hudReadiness[slot] == 1;
}

u8 topTask(const BattleKernel& kernel)
{
    return kernel.input.taskCount == 0 ? 0 : kernel.input.tasks[kernel.input.taskCount - 1].kind;
}

/// As a member's ring opens, the camera frames him with his first foe; he may pick another, and the camera frames him
/// with that one. With each foe he stands whole on the screen, and no fighter stands under any name, mark or button of
/// his ring, on any of its pages, nor under the mark of his move at the lower left and the pips under it.
class RingPlaces : public StoryBattles {
protected:
    /// Fights the battle with the keys, looking under each ring on foot as it opens; false when it never ends.
    bool fightLookingUnderEachRing()
    {
        bool wasOpen = false;
        return fightWithTheKeys({Q}, 240, [&] {
            BattleKernel& kernel = battle()->session().kernel();
            const bool open = ringOpen(kernel) && kernel.input.menuKind < kFirstGearPage;
            if (open && !wasOpen)
                lookUnderTheRing();
            wasOpen = open;
            return false;
        });
    }

    int rings = 0;
    /// The battles whose rings were looked at.
    std::set<u32> scenes;

private:
    static constexpr u8 kFirstGearPage = 16;
    static constexpr u8 kFirstFoe = 3;

    void lookUnderTheRing()
    {
        ++rings;
        BattleKernel& kernel = battle()->session().kernel();
        scenes.insert(kernel.setup.scene);
        const u8 member = kernel.input.partySlot;
        const BattleMachine& machine = static_cast<const BattleStageView&>(*battle()->stage()).machine();
        const SlotSnapshot places = machine.slots.snapshotSlots();
        const u8 firstFoe = kernel.input.firstTargets[member];
        for (u8 foe = kFirstFoe; foe < places.size(); ++foe) {
            if (places[foe].hasObject == 0)
                continue;
            kernel.links.stage->frameSlots(static_cast<u16>(1 << member | 1 << foe));
            // The camera eases onto its shot as the player reads the ring.
            game.runFrames(40);
            lookAtTheShot(member, foe, places[member]);
        }
        kernel.links.stage->frameSlots(static_cast<u16>(1 << member | (firstFoe < 16 ? 1 << firstFoe : 0)));
    }

    void lookAtTheShot(u8 member, u8 foe, const SlotSnapshotEntry& place)
    {
        // The ring's pages on foot: the four near commands, and the four behind them.
        constexpr std::array<size_t, 8> kFootPages{1, 2, 3, 4, 7, 8, 9, 10};
        const BattleFrameData& frame =
            static_cast<const BattleStageView&>(*battle()->stage()).machine().publishedFrame();
        const ScreenBox mark = turnMarkOnScreen(game.kernel(), battle()->session().kernel().input.attackPointsStart);
        const auto said = [&](std::string_view what, const BattleDrawObject& drawn, const ScreenBox& figure) {
            std::ostringstream text;
            text << "member " << int(member) << " with foe " << int(foe) << ": the figure at (" << drawn.x << ", "
                 << drawn.z << "), from (" << figure.left << ", " << figure.top << ") to (" << figure.right << ", "
                 << figure.bottom << "), " << what;
            return text.str();
        };
        bool memberSeen = false;
        for (const auto& [object, figure] : figuresOnScreen(frame)) {
            const BattleDrawObject& drawn = frame.objects[object];
            if (drawn.x == place.x >> 16 && drawn.z == place.z >> 16) {
                memberSeen = true;
                EXPECT_TRUE(figure.left >= 0 && figure.right <= 320)
                    << said("is cut by the screen's edge", drawn, figure);
            }
            EXPECT_FALSE(figure.overlaps(mark)) << said("stands under the mark of his move", drawn, figure);
            for (const size_t page : kFootPages)
                for (const auto& [piece, box] : ringPieces(game.kernel(), page))
                    EXPECT_FALSE(figure.overlaps(box))
                        << said("stands under page " + std::to_string(page) + "'s frame " + std::to_string(piece),
                                drawn, figure);
        }
        EXPECT_TRUE(memberSeen) << "member " << int(member) << " with foe " << int(foe) << " is not drawn";
    }
};

TEST_F(RingPlaces, InTheBanditsBattleAndHisRats)
{
    bootWithoutEncounters();
    ASSERT_TRUE(walkIntoTheMeadow(game));
    ASSERT_NO_FATAL_FAILURE(challenge(sample::meadow::Bandit));
    ASSERT_TRUE(fightLookingUnderEachRing()) << "the battles never end";
    EXPECT_THAT(scenes, testing::ElementsAre(sample::kFieldRatsScene, sample::kBanditScene));
    EXPECT_GE(rings, 6) << "too few turns are looked at";
}

TEST_F(RingPlaces, InTheHoundsBattleForTheTwoOnFoot)
{
    bootWithoutEncounters();
    ASSERT_NO_FATAL_FAILURE(boardTheGuardian());
    ASSERT_NO_FATAL_FAILURE(rideToTheGateIntoTheIronHound());
    ASSERT_TRUE(fightLookingUnderEachRing()) << "the hound's battle never ends";
    EXPECT_GE(rings, 2) << "Isa's and Tobin's turns are not looked at";
}

TEST_F(FightingBattles, TheRingAndItsListsAnswerTheKeysAndAPadAndItsPromptsShowTheDeviceInHand)
{
    ScopedVariable onlyVirtualPads{"SDL_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT", "0x0000/0x0000"};
    bootToTheField();
    ASSERT_TRUE(walkIntoTheMeadow(game));
    ASSERT_TRUE(walkUntilABattle());
    BattleKernel& kernel = battle()->session().kernel();
    ASSERT_TRUE(game.runUntil([&] { return ringOpen(kernel); }, 30)) << "no member's ring opens";
    EXPECT_EQ(kernel.input.menuKind, 1) << "the ring opens on the attack";
    // The ring's button that takes the command under the cursor, beside the attack at the ring's right; the window
    // shows the game's picture 8 rows down.
    const auto prompt = [&] {
        game.drawEveryFrame(true);
        game.runFrames(4);
        const platform::Image picture = game.picture();
        game.drawEveryFrame(false);
        std::vector<decltype(pixelAt(picture, 0, 0))> block;
        for (int y = 90; y < 110; ++y)
            for (int x = 286; x < 306; ++x)
                block.push_back(pixelAt(picture, x, y));
        return block;
    };
    const auto keyboardPrompt = prompt();

    // The keyboard: up to the ethers, down to the items, which open on the circle and close on the cross.
    game.tap(*platform::findKey("W"));
    EXPECT_EQ(kernel.input.menuKind, 4);
    game.tap(*platform::findKey("S"));
    EXPECT_EQ(kernel.input.menuKind, 2);
    game.tap(*platform::findKey("Q"));
    ASSERT_TRUE(game.runUntil([&] { return kernel.input.listMode == 2; }, 2)) << "the item list never opens";
    EXPECT_EQ(topTask(kernel), static_cast<u8>(TaskKind::ItemList));
    game.tap(*platform::findKey("D"));
    EXPECT_EQ(kernel.input.list.entry, 1) << "the list's cursor takes the keys";
    game.tap(*platform::findKey("E"));
    ASSERT_TRUE(game.runUntil([&] { return ringOpen(kernel); }, 2)) << "the list never closes";
    game.tap(*platform::findKey("W"));
    game.tap(*platform::findKey("D"));
    EXPECT_EQ(kernel.input.menuKind, 1) << "back on the attack";

    // A pad: its d-pad moves the ring, its face buttons take and leave the lists, and the prompts show its buttons.
    VirtualPad pad("DualSense Wireless Controller");
    const auto press = [&](VirtualPad::Button button) {
        pad.set(button, true);
        game.runFrames(6);
        pad.set(button, false);
        game.runFrames(6);
    };
    press(VirtualPad::Button::DPadUp);
    EXPECT_EQ(kernel.input.menuKind, 4) << "the ethers";
    EXPECT_EQ(game.game().ButtonGlyphs.CurrentStyle(), ButtonIconStyle::PlayStation);
    press(VirtualPad::Button::DPadRight);
    EXPECT_EQ(kernel.input.menuKind, 1);
    EXPECT_NE(prompt(), keyboardPrompt) << "the circle shows the pad's own button";
    press(VirtualPad::Button::DPadUp);
    press(VirtualPad::Button::Right);
    ASSERT_TRUE(game.runUntil([&] { return kernel.input.listMode == 1; }, 2)) << "the ether list never opens";
    press(VirtualPad::Button::DPadRight);
    EXPECT_EQ(kernel.input.list.entry, 1);
    press(VirtualPad::Button::Bottom);
    EXPECT_TRUE(game.runUntil([&] { return ringOpen(kernel); }, 2)) << "the cross leaves the list";
    EXPECT_FALSE(battle()->session().kernel().failed());
}

} // namespace
} // namespace corvath::test
