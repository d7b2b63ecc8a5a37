// Where the party stands once a saved game is loaded: on the map where it was saved, and, loaded from the start screen
// or from the field's Menu, or as a quick state, where the leader stood, facing as he faced, with his friends about
// him. Loaded from the
// world map's Menu it comes in by the way in by which it came onto that map, the way in that the field stores with
// its place.
#include "Game/Actors.h"
#include "Game/Figures.h"
#include "Game/Guardian.h"
#include "Game/Maps.h"
#include "Game/StoryFlags.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/Playthrough.h"
#include "Playthrough/Harness/StartScreen.h"
#include "Playthrough/Harness/StoryMenu.h"
#include "Playthrough/Harness/WorldMapWalk.h"
#include "base/Strings.h"
#include "field/actors/ActorSprites.h"
#include "field/state/ActorSlot.h"
#include "fieldprogram/FieldProgram.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/Kernel.h"
#include "kernel/geometry/Trigonometry.h"
#include "kernel/state/GameState.h"
#include "menu/main/MainMenu.h"
#include "saves/data/SaveDataBuild.h"
#include "saves/folder/SaveFolder.h"
#include "worldmaprunner/WorldMapProgram.h"

namespace corvath::test {
namespace {

using namespace platform::keys;

/// Square, which opens the Menu on the field and on the world map.
const platform::Key kMenuKey{"F"};

/// Beside the shopkeeper on the square, far from where a new game or any way in leaves the leader.
constexpr s32 kSavedX = -100, kSavedZ = -120;
/// The friends gathered on the leader.
constexpr s32 kFriendsReach = 32;

enum class LoadedFrom { StartScreen, FieldMenu, WorldMapMenu, QuickState };

std::string nameOf(LoadedFrom from)
{
    constexpr std::array<const char*, 4> kNames{"FromTheStartScreen", "FromTheFieldsMenu", "FromTheWorldMapsMenu",
                                                "FromAQuickState"};
    return kNames.at(static_cast<size_t>(from));
}

class ResumePlace : public testing::TestWithParam<LoadedFrom> {
protected:
    void SetUp() override
    {
        game.writeSettings("balance.encounters = none\n");
        game.start();
        ASSERT_TRUE(game.startNewGame());
    }

    /// Into the first card's first block, as the Menu writes it, with the leader standing still and facing north.
    void saveHere()
    {
        game.tap(Up);
        game.runSeconds(1);
        saved = leaderOf(game).facing;
        Kernel& kernel = game.kernel();
        const SaveData save =
            saveDataFromGameState(kernel.gameState, {0, 0}, kernel.textAssets.nameTables, 0x16, std::nullopt);
        ASSERT_FALSE(kernel.saveStore->saveToSlot(0, save).failed());
    }

    /// From the Menu's command list: the saves, their load entry, the first card's first block and yes to it.
    testing::AssertionResult loadFromTheMenu()
    {
        const auto comesTo = [&](const std::function<bool(MainMenu&)>& ready) { return menuComesTo(game, ready); };
        if (!comesTo([](MainMenu& m) { return m.commandRunning == 0 && m.shown[main_shown::kCommandLabels]; }))
            return failed("the Menu does not open");
        game.runSeconds(0.5);
        pressInTheMenu(game, Down);
        pressInTheMenu(game, Enter);
        if (!comesTo([](MainMenu& m) { return m.cardListsShown != 0; }))
            return failed("no saves page");
        game.runSeconds(0.5);
        pressInTheMenu(game, Up);
        pressInTheMenu(game, Enter);
        if (!comesTo([](MainMenu& m) { return m.shown[main_shown::kCursorLists] && m.savesPanelState == 2; }))
            return failed("no block to choose");
        pressInTheMenu(game, Enter);
        if (!comesTo([](MainMenu& m) { return m.messageShown != 0; }))
            return failed("the saves page asks nothing");
        game.runSeconds(0.25);
        pressInTheMenu(game, Left);
        pressInTheMenu(game, Enter);
        if (!game.runUntil([&] { return runningMainMenu(game) == nullptr; }, 10))
            return failed("the save does not load");
        return testing::AssertionSuccess();
    }

    /// Where the friends' slots stand, which is where they are drawn.
    std::vector<LongVector> friendsPlaces()
    {
        FieldState& field = fieldOf(game);
        std::vector<LongVector> places;
        for (u32 slot = 1; slot < kPartySize; ++slot)
            places.push_back(field.actorSlots.at(field.party.partySlots[slot]).position());
        return places;
    }

    Playthrough game{{.drawOnlyPictures = true}};
    u16 saved = 0;
};

TEST_P(ResumePlace, TheLoadedGameGoesOnOnTheMapWhereItWasSavedWithTheFriendsAboutTheLeader)
{
    ASSERT_TRUE(walkTo(game, kSavedX, kSavedZ, 8));
    ASSERT_NO_FATAL_FAILURE(saveHere());
    const bool whereItStood = GetParam() != LoadedFrom::WorldMapMenu;
    // A new game comes onto the square by its first way in.
    const s32 x = whereItStood ? leaderOf(game).x() : -60, z = whereItStood ? leaderOf(game).z() : -300;
    switch (GetParam()) {
    case LoadedFrom::StartScreen:
        game.quit();
        game.start();
        ASSERT_TRUE(game.runUntil([&] { return game.onStartList(); })) << "the start screen does not open";
        ASSERT_TRUE(loadTheFirstSaveFromTheStartList(game));
        break;
    case LoadedFrom::FieldMenu:
        ASSERT_TRUE(walkTo(game, kSavedX, -250));
        game.tap(kMenuKey);
        ASSERT_TRUE(loadFromTheMenu());
        break;
    case LoadedFrom::QuickState:
        game.tap(platform::Key{"F5"});
        ASSERT_TRUE(walkTo(game, kSavedX, -250));
        game.tap(platform::Key{"F9"});
        ASSERT_EQ(game.screen().StateNoticeText(), "Loaded slot 1.");
        ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 5));
        break;
    case LoadedFrom::WorldMapMenu:
        ASSERT_TRUE(walkIntoTheMeadow(game));
        ASSERT_TRUE(walkOverTheStile(game));
        ASSERT_TRUE(islandUncovers(game)) << "the island never uncovers";
        game.tap(kMenuKey);
        ASSERT_TRUE(loadFromTheMenu());
        break;
    }
    ASSERT_TRUE(game.runUntil(
        [&] {
            const FieldProgram* field = game.runner().fieldProgram();
            return field && field->runner().frameState == FrameState::Running;
        },
        10))
        << "the loaded game does not go on on the field";
    game.runSeconds(1);
    FieldState& field = fieldOf(game);
    ASSERT_EQ(field.map.mapNumber12, sample::kSquareMap);
    const FieldActor& leader = leaderOf(game);
    EXPECT_EQ(leader.x(), x);
    EXPECT_EQ(leader.z(), z);
    if (whereItStood) {
        EXPECT_EQ(leader.facing & kAngleMask, saved & kAngleMask);
    }
    game.savePicture(concat("resume-", nameOf(GetParam())));
    // Every map entry gathers the friends on the leader, a quick state's too.
    for (const LongVector& friendAt : friendsPlaces())
        EXPECT_LE(std::abs(friendAt.x - x) + std::abs(friendAt.z - z), kFriendsReach);
}

/// The actors that stand on the square in the guardian's sprite: the parked guardian, or Wren while he rides it.
std::vector<u32> guardiansStanding(const FieldState& field)
{
    const Bytes guardian = sample::makeGuardianSprite();
    std::vector<u32> standing;
    for (u32 actor = 0; actor < field.actorSlots.size(); ++actor) {
        const SpriteObject* const sprite = actorSpriteObject(field, actor);
        if (sprite && sprite->primaryFile && sprite->primaryFile->bytes == guardian &&
            !field.actorSlots[actor].isHidden())
            standing.push_back(actor);
    }
    return standing;
}

// A game saved while Wren rides the guardian keeps him aboard in the game state and the story: loaded on the field, he
// is seated in it again where he stood, and climbs out of it as he would have, leaving one guardian behind him.
class ResumeAboard : public ResumePlace {};

TEST_P(ResumeAboard, AGameSavedAboardTheGuardianGoesOnWithWrenSeatedInIt)
{
    ASSERT_TRUE(walkTo(game, sample::kGuardianParking.x, sample::kGuardianParking.z - 60, 12));
    game.tap(platform::Key{"Four"});
    game.runSeconds(1.5);
    ASSERT_TRUE(readToTheEnd(game));
    game.runSeconds(0.5);
    ASSERT_EQ(game.kernel().gameState.partySlotInGear(0), 1) << "Wren is not aboard";
    game.hold(Left, 0.4);
    ASSERT_NO_FATAL_FAILURE(saveHere());
    const s32 x = leaderOf(game).x(), z = leaderOf(game).z();
    if (GetParam() == LoadedFrom::StartScreen) {
        game.quit();
        game.start();
        ASSERT_TRUE(game.runUntil([&] { return game.onStartList(); })) << "the start screen does not open";
        ASSERT_TRUE(loadTheFirstSaveFromTheStartList(game));
    } else {
        ASSERT_TRUE(walkTo(game, kSavedX, -250));
        game.tap(kMenuKey);
        ASSERT_TRUE(loadFromTheMenu());
    }
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
    game.runSeconds(1.5);
    const auto wrenAboard = [&] {
        return sample::hasStoryFlag(fieldOf(game).variables, sample::StoryFlag::WrenAboard);
    };
    const u32 wren = fieldOf(game).party.leader;
    EXPECT_EQ(game.kernel().gameState.partySlotInGear(0), 1) << "Wren is not aboard";
    EXPECT_TRUE(wrenAboard()) << "the story forgets that Wren is aboard";
    EXPECT_EQ(leaderOf(game).x(), x);
    EXPECT_EQ(leaderOf(game).z(), z);
    EXPECT_EQ(guardiansStanding(fieldOf(game)), std::vector<u32>{wren}) << "Wren is not seated in the one guardian";
    game.savePicture(concat("resume-aboard-", nameOf(GetParam())));

    game.tap(platform::Key{"Four"});
    game.runSeconds(0.5);
    EXPECT_EQ(game.kernel().gameState.partySlotInGear(0), 0) << "Wren does not climb out";
    EXPECT_FALSE(wrenAboard());
    EXPECT_FALSE(fieldOf(game).actorSlots[wren].isHidden()) << "Wren is hidden once out";
    EXPECT_EQ(guardiansStanding(fieldOf(game)), std::vector<u32>{sample::square::Guardian})
        << "the guardian does not stand alone where Wren left it";
    game.savePicture(concat("resume-aboard-out-", nameOf(GetParam())));
}

std::string testName(const testing::TestParamInfo<LoadedFrom>& info)
{
    return nameOf(info.param);
}

INSTANTIATE_TEST_SUITE_P(, ResumeAboard, testing::Values(LoadedFrom::StartScreen, LoadedFrom::FieldMenu), testName);

INSTANTIATE_TEST_SUITE_P(, ResumePlace,
                         testing::Values(LoadedFrom::StartScreen, LoadedFrom::FieldMenu, LoadedFrom::WorldMapMenu,
                                         LoadedFrom::QuickState),
                         testName);

} // namespace
} // namespace corvath::test
