// The sample's island as a player travels it: out of the meadow by the stile onto the world map, a walk, a ride in
// Wren's guardian, the rats met in the wild grass and fought, and a walk back into the meadow.
#include "Game/Actors.h"
#include "Game/Maps.h"
#include "Playthrough/Harness/BattleKeys.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/WorldMapWalk.h"
#include "base/ByteReader.h"
#include "battleprogram/BattleProgram.h"
#include "kernel/Kernel.h"
#include "sound/GameSound.h"
#include "sound/SoundCore.h"
#include "sound/driver/SongPlayer.h"
#include "sound/music/FieldSongPlayer.h"
#include "worldmap/sound/WorldMapSound.h"
#include "worldmaprunner/WorldMapProgram.h"

#include <array>

namespace corvath::test {
namespace {

using namespace platform::keys;

constexpr s32 kLeaderSlot = 1, kLeadingGearSlot = 4;
constexpr size_t kPlaceMap = 8986, kPlaceFacing = 8988, kPlaceEntrance = 8990, kPlaceEntry = 8992;
constexpr size_t kPositionStored = 6198, kGameVariable2 = 6452;
using namespace island;

class WorldMapTravel : public testing::Test {
protected:
    WorldMapTravel() : game({.discs = {1}, .window = false}) {}

    Playthrough game;
    const platform::Key one = *platform::findKey("One"), four = *platform::findKey("Four");

    WorldMapProgram* worldMap() { return game.runner().worldMapProgram(); }
    WorldMapState& world() { return *worldMap()->runner().state; }
    WorldMapTask& leader() { return world().tasks[kLeaderSlot]; }

    /// The two keys of a chord, the second a tenth of a second after the first, held together for 0.3 s.
    void chord(platform::Key first, platform::Key second)
    {
        game.press(first);
        game.runSeconds(0.1);
        game.press(second);
        game.runSeconds(0.3);
        game.release(first);
        game.release(second);
        game.runSeconds(0.5);
    }

    void setEncounters(EncounterRate rate)
    {
        game.changeSettings([rate](PlayerSettings& settings) { settings.balance.encounters = rate; });
    }

    /// From the boot notice through the square into the meadow, and out by its stile.
    void leaveTheMeadowByTheStile()
    {
        ASSERT_TRUE(startAndWalkOverTheStile(game));
        ASSERT_TRUE(islandUncovers(game)) << "the screen never uncovers";
    }

    void crossTheSquareAndLeaveByTheStile()
    {
        ASSERT_TRUE(walkIntoTheMeadow(game));
        ASSERT_TRUE(walkOverTheStile(game));
        ASSERT_TRUE(islandUncovers(game)) << "the screen never uncovers";
    }

    /// Down the beacon's hill to the path in the south, which leads onto the island at the hill's own entrance: south
    /// first, clear of the keeper.
    void walkDownToTheIsland()
    {
        ASSERT_TRUE(walkTo(game, leaderOf(game).x(), -30));
        ASSERT_TRUE(walkTo(game, 0, -30));
        game.press(Down);
        const bool out = game.runUntilProgram(ProgramId::WorldMap, 20);
        game.release(Down);
        ASSERT_TRUE(out) << "the path down the hill leads nowhere";
        ASSERT_TRUE(game.runUntil([&] { return worldMap()->state() == WorldMapProgramState::Running; }, 10));
        EXPECT_EQ(word(kPlaceEntrance), sample::kIslandBeaconEntrance);
    }

    void lookThroughTheGlass(u16 scene);
    void watchTheFlyer(s32 figure, u16 scene, s32 map, u16 entrance = 0, std::array<s16, 2> standsAt = {0, 0});
    void walkFromTheLookoutToTheBay();

    u16 word(size_t offset) { return loadAt<u16>(game.kernel().gameState.block(), offset); }

    WorldMapSound& sound() { return *game.kernel().sound->worldMapSound(); }
    bool playing(const SongPlayer* song)
    {
        const SoundDriverLock driver = lockSoundDriver(*game.kernel().soundCore());
        return song && song->playing && !song->stoppedAtZero;
    }
    /// How loud the next second is.
    double loudnessOfASecond()
    {
        game.audio.take();
        game.runSeconds(1);
        return loudness(game.audio.take());
    }

    /// The rats come on a step that the seed picks, which the field's figures on the way have turned: up and down the
    /// wild grass until they do.
    void walkTheWildGrassUntilTheRatsCome()
    {
        setEncounters(EncounterRate::Original);
        for (int leg = 0; leg < 40 && worldMap() && !game.runner().battleProgram(); ++leg)
            walkOnTheIsland(game, kMeadowEntranceX, kWildEdgeZ - (leg % 2 ? 840 : 1200), 24, 90);
    }

    void toggleTheGuardian()
    {
        game.press(one);
        game.press(four);
        game.runFrames(6);
        game.release(one);
        game.release(four);
        game.runFrames(6);
    }
};

TEST_F(WorldMapTravel, ThePartyWalksRidesMeetsTheRatsAndWalksBackIntoTheMeadow)
{
    leaveTheMeadowByTheStile();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(leader().x() >> 12, kMeadowEntranceX);
    EXPECT_EQ(leader().z() >> 12, kMeadowEntranceZ);
    EXPECT_EQ(world().travelMode, 1);

    // A walk east along the shore, and then in the guardian.
    const s32 startX = leader().x();
    ASSERT_TRUE(walkOnTheIsland(game, kMeadowEntranceX + 320, kMeadowEntranceZ, 24, 20));
    EXPECT_GT(leader().x(), startX);
    toggleTheGuardian();
    ASSERT_EQ(world().travelMode, 2) << "Wren does not board her guardian";
    const s32 boardedZ = world().tasks[kLeadingGearSlot].z();
    ASSERT_TRUE(walkOnTheIsland(game, kMeadowEntranceX + 320, kMeadowEntranceZ - 300, 24, 20));
    EXPECT_LT(world().tasks[kLeadingGearSlot].z(), boardedZ);
    toggleTheGuardian();
    ASSERT_EQ(world().travelMode, 1) << "Wren does not leave her guardian";

    // North into the wild grass, where the rats come.
    walkTheWildGrassUntilTheRatsCome();
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Battle, 10)) << "no rats in the wild grass";
    ASSERT_TRUE(fightWithTheKeys(game, {circleKey()}, 120)) << "the battle never ends";
    ASSERT_TRUE(game.runUntilProgram(ProgramId::WorldMap, 10)) << "the battle does not go back to the world map";
    ASSERT_TRUE(islandUncovers(game));
    EXPECT_LT(leader().z() >> 12, kWildEdgeZ) << "the party is back where it met the rats";

    // And back south into the meadow, which cross enters.
    setEncounters(EncounterRate::None);
    ASSERT_TRUE(walkOnTheIsland(game, kMeadowEntranceX, kMeadowEntranceZ - 120, 30, 90));
    ASSERT_EQ(world().trigger.nameMessage, 1) << "the meadow's name is not shown";
    game.tap(Enter);
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
    EXPECT_EQ(fieldOf(game).map.mapNumber12, sample::kMeadowMap);
    // The meadow's song has its bank again, which pushed the island's instruments out.
    game.runSeconds(2);
    EXPECT_TRUE(game.kernel().sound->songPlayer()->playing());
    EXPECT_FALSE(sound().hasLoadedBank());
    EXPECT_GT(loudnessOfASecond(), 1000);
}

// The keys as a player presses them, one after the other and held a moment: the chord that puts Wren into her guardian
// takes her out again. She stands where it stood, and it kneels there, low enough to show her over it, and stays while
// the party walks on.
TEST_F(WorldMapTravel, TheChordThatBoardsTheGuardianClimbsOutOfItAndTheGuardianKneelsWhereItWasLeft)
{
    leaveTheMeadowByTheStile();
    if (HasFatalFailure())
        return;
    WorldMapTask& gear = world().tasks[kLeadingGearSlot];
    chord(one, four);
    ASSERT_EQ(world().travelMode, 2) << "Wren does not board her guardian";
    EXPECT_NE(leader().hidden, 0);
    EXPECT_EQ(gear.hidden, 0);
    ASSERT_TRUE(walkOnTheIsland(game, kMeadowEntranceX + 150, kMeadowEntranceZ, 24, 20));

    chord(four, one);
    ASSERT_EQ(world().travelMode, 1) << "Wren stays in her guardian";
    EXPECT_EQ(leader().hidden, 0);
    EXPECT_EQ(gear.hidden, 0) << "the guardian is not left standing";
    EXPECT_EQ(leader().x(), gear.x());
    EXPECT_EQ(leader().z(), gear.z());
    // Its model stands as tall as the frame its sprite shows beside the standing ones: below 85 of 100 it crouches,
    // on any frame but the table's last.
    EXPECT_TRUE(kneelsWhileParked(world().taskSprite(gear)));

    const s32 leftAtX = gear.x(), leftAtZ = gear.z();
    ASSERT_TRUE(walkOnTheIsland(game, kMeadowEntranceX + 150, kMeadowEntranceZ + 200, 24, 20));
    EXPECT_GT(std::abs(leader().z() - leftAtZ) >> 12, 150) << "Wren does not walk away from her guardian";
    EXPECT_EQ(gear.x(), leftAtX);
    EXPECT_EQ(gear.z(), leftAtZ);
    EXPECT_EQ(world().travelMode, 1);
}

/// A state taken on the island keeps the party's place and facing, not the camera's: loaded, the party stands where it
/// was and the camera starts again behind it, as the world map starts from a place stored by the Menu.
TEST_F(WorldMapTravel, AQuickLoadPutsThePartyBackWhereItWasWithTheCameraBehindIt)
{
    leaveTheMeadowByTheStile();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(walkOnTheIsland(game, kMeadowEntranceX - 300, kMeadowEntranceZ + 200, 30, 60));
    // R1 turns the camera off the party's back.
    game.hold(*platform::findKey("R"), 0.5);
    game.runSeconds(1);
    const s32 x = leader().x() >> 12, z = leader().z() >> 12;
    const s16 facing = leader().facing;
    ASSERT_NE(world().camera.yaw, facing);
    game.tap(*platform::findKey("F5"));
    ASSERT_EQ(game.screen().StateNoticeText(), "Saved to slot 1.");

    ASSERT_TRUE(walkOnTheIsland(game, kMeadowEntranceX - 600, kMeadowEntranceZ + 400, 30, 60));
    game.tap(*platform::findKey("F9"));
    ASSERT_EQ(game.screen().StateNoticeText(), "Loaded slot 1.");
    ASSERT_TRUE(islandUncovers(game));
    EXPECT_EQ(leader().x() >> 12, x);
    EXPECT_EQ(leader().z() >> 12, z);
    EXPECT_EQ(leader().facing, facing);
    EXPECT_EQ(world().camera.yaw, facing);

    // Up walks away from the camera as it is drawn, with the player's view turned a quarter or not.
    for (const float turn : {0.0f, 90.0f}) {
        SCOPED_TRACE(turn);
        game.changeSettings([turn](PlayerSettings& settings) { settings.camera.worldMapTurn = turn; });
        game.runSeconds(0.5);
        const s64 fromX = leader().x(), fromZ = leader().z();
        game.hold(Up, 1);
        const RenderFrame* frame = worldMap()->currentFrameRecord();
        ASSERT_NE(frame, nullptr);
        const s64 walkedX = leader().x() - fromX, walkedZ = leader().z() - fromZ;
        // The view's third row is the way it looks, in the picture's world, whose z runs against the map's.
        const s64 aheadX = frame->camera.m[2][0], aheadZ = -frame->camera.m[2][2];
        const s64 along = walkedX * aheadX + walkedZ * aheadZ, across = walkedX * aheadZ - walkedZ * aheadX;
        EXPECT_GT(along, 0) << "up walks toward the camera";
        EXPECT_LE(std::abs(across) * 20, along) << "up walks across the camera's view";
    }
}

// The guardian left kneeling on the island stays there: the square that the village's mark leads into does not show it,
// neither at its own parking place nor in the well, where the place of a gear parked on another map is cleared to.
TEST_F(WorldMapTravel, TheGuardianLeftOnTheIslandIsNotOnTheSquare)
{
    leaveTheMeadowByTheStile();
    if (HasFatalFailure())
        return;
    chord(one, four);
    ASSERT_EQ(world().travelMode, 2) << "Wren does not board her guardian";
    ASSERT_TRUE(walkOnTheIsland(game, kMeadowEntranceX + 150, kMeadowEntranceZ, 24, 20));
    chord(four, one);
    ASSERT_EQ(world().travelMode, 1) << "Wren stays in her guardian";

    ASSERT_TRUE(walkOnTheIsland(game, kVillageX, kVillageZ, 30, 60));
    game.tap(Enter);
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
    ASSERT_EQ(fieldOf(game).map.mapNumber12, sample::kSquareMap);
    game.runSeconds(1.5);
    EXPECT_TRUE(fieldOf(game).actorSlots[sample::square::Guardian].isHidden()) << "the guardian stands on the square";
}

// A newcomer walks the island in seconds: from the stile by the lookout, on the east shore, to the strand, the farthest
// way between two of its places, with the arrows alone, in under half a minute.
TEST_F(WorldMapTravel, TheWalkFromTheStileByTheLookoutToTheStrandTakesUnderHalfAMinute)
{
    leaveTheMeadowByTheStile();
    if (HasFatalFailure())
        return;
    const double start = game.clock.now();
    ASSERT_TRUE(walkOnTheIsland(game, kLookoutX, kLookoutZ + 150, 30, 60));
    const double atTheLookout = game.clock.now();
    ASSERT_TRUE(walkOnTheIsland(game, kWreckX, kStrandEntranceZ, 30, 60));
    EXPECT_LT(atTheLookout - start, 10);
    EXPECT_LT(game.clock.now() - start, 30);
}

// The wreck marks the strand on the island and on the small map: no window opens over them on the way, and its name
// shows as soon as the party steps onto the sand beside the wreck, and all along the shore to either side of it, out
// to the water's edge.
TEST_F(WorldMapTravel, AWalkSouthFromTheMeadowOpensNoWindowAndTheStrandsNameShowsAllAlongItsShore)
{
    leaveTheMeadowByTheStile();
    if (HasFatalFailure())
        return;
    for (const s32 z : {18133, 18433}) {
        ASSERT_TRUE(walkOnTheIsland(game, kMeadowEntranceX, z, 30, 60));
        EXPECT_EQ(world().trigger.windowMessage, -1) << "a window opens at " << z;
    }
    ASSERT_TRUE(walkOnTheIsland(game, kWreckX, kStrandEntranceZ, 20, 60));
    EXPECT_EQ(world().trigger.nameMessage, -1) << "the strand is named where its way up leaves the party";
    const std::array<std::array<s32, 2>, 5> shore{{{kWreckX - 90, kWreckZ - 108},
                                                   {kWreckX + 210, kWreckZ + 60},
                                                   {kWreckX - 210, kWreckZ + 60},
                                                   {kWreckX - 90, kWreckZ + 96},
                                                   {kWreckX - 210, kWreckZ - 120}}};
    for (const auto& [x, z] : shore) {
        ASSERT_TRUE(walkOnTheIsland(game, x, z, 20, 60));
        EXPECT_EQ(world().trigger.nameMessage, 4) << "the strand is not named at " << x << ", " << z;
    }
}

// The message log darkens the screen by twice the windows' colour: nothing of the minimap, its letters among them,
// shows through it in the bluish tint that a white texel keeps.
TEST(WorldMapPicture, TheMinimapLeavesNothingUnderTheMessageLog)
{
    Playthrough game({.discs = {1}, .drawOnlyPictures = true});
    ASSERT_TRUE(startAndWalkOverTheStile(game));
    ASSERT_TRUE(islandUncovers(game));
    game.tap(platform::Key{"L"});
    ASSERT_TRUE(game.screen().IsMessageLogOpen());
    const platform::Image picture = game.picture();
    int tinted = 0;
    for (int y = picture.size.height / 2; y < picture.size.height; ++y)
        for (int x = picture.size.width * 3 / 5; x < picture.size.width; ++x) {
            const std::uint8_t* pixel = picture.pixel(x, y);
            tinted += pixel[2] > pixel[0] + 32 ? 1 : 0;
        }
    EXPECT_EQ(tinted, 0) << "pixels of the minimap show through the log";
}

TEST_F(WorldMapTravel, ThePartyWalksIntoTheVillageAndComesBackOntoTheIslandAtTheMeadowsEntrance)
{
    leaveTheMeadowByTheStile();
    if (HasFatalFailure())
        return;
    // West along the shore to the village, whose name window cross takes up.
    ASSERT_TRUE(walkOnTheIsland(game, kVillageX, kVillageZ, 30, 60));
    ASSERT_EQ(world().trigger.nameMessage, 0) << "the village's name is not shown";
    const u16 yaw = static_cast<u16>(world().camera.yaw);
    game.tap(Enter);
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
    EXPECT_EQ(fieldOf(game).map.mapNumber12, sample::kSquareMap);
    // The village's record gave its map and entry word, the camera the facing; the island came by place 2.
    EXPECT_EQ(word(kPlaceMap), sample::kSquareMap);
    EXPECT_EQ(word(kPlaceFacing), yaw);
    EXPECT_EQ(word(kPlaceEntry), 1);
    EXPECT_EQ(word(kGameVariable2), 1024 + 2);
    EXPECT_EQ(word(kPositionStored), 0);

    // Through the square and the meadow, and out by the stile once more: the island's entrance 2, on foot.
    // The village's way in is beside the cottage; the walk to the meadow starts where the new game does.
    game.runSeconds(1.5);
    ASSERT_TRUE(walkTo(game, -60, -300));
    crossTheSquareAndLeaveByTheStile();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(word(kPlaceEntrance), sample::kIslandMeadowEntrance);
    EXPECT_EQ(world().sceneNumber, sample::kIslandScene);
    EXPECT_EQ(world().travelMode, 1);
    EXPECT_EQ(leader().x() >> 12, kMeadowEntranceX);
    EXPECT_EQ(leader().z() >> 12, kMeadowEntranceZ);
}

/// The south shore's places: each names itself and cross enters its map, where the spot between the standing stones
/// ahead starts the cutscene; it cannot be saved inside, and played to its end it leaves the party on the map again.
struct ShoreSpot {
    s32 x, z;
    u16 name, scene;
    s32 map;
    u16 entrance;
    /// Where the way up leaves the party on the island, inland of the place.
    s32 backZ;
};

class ShoreCutscenes : public WorldMapTravel, public testing::WithParamInterface<ShoreSpot> {
protected:
    void enterTheShore()
    {
        const ShoreSpot spot = GetParam();
        ASSERT_TRUE(walkOnTheIsland(game, spot.x, spot.z, 30, 90));
        ASSERT_EQ(world().trigger.nameMessage, spot.name);
        game.tap(Enter);
        ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
        game.runSeconds(1.5);
        ASSERT_EQ(fieldOf(game).map.mapNumber12, spot.map);
    }

    /// Along the west bank to the path there, which leads to the square.
    void walkHomeToTheSquare()
    {
        ASSERT_TRUE(walkTo(game, -60, 20));
        ASSERT_TRUE(walkInto(game, Left, sample::kSquareMap)) << "the path home leads nowhere";
    }
};

TEST_P(ShoreCutscenes, PlayFromTheirMapsSpotAndLeaveThePartyThere)
{
    const ShoreSpot spot = GetParam();
    leaveTheMeadowByTheStile();
    if (HasFatalFailure())
        return;
    ASSERT_NO_FATAL_FAILURE(enterTheShore());
    ASSERT_TRUE(walkTo(game, 0, 30));
    game.press(Up);
    ASSERT_TRUE(game.runUntil([&] { return worldMap() && worldMap()->runner().playsCutscene(); }, 10))
        << "the spot between the stones starts nothing";
    game.release(Up);
    EXPECT_EQ(world().sceneNumber, spot.scene);
    game.runSeconds(2);
    game.tap(*platform::findKey("F5"));
    EXPECT_EQ(game.screen().StateNoticeText(), "Can't save here.");
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 30)) << "the cutscene never ends";
    game.runSeconds(1.5);
    ASSERT_EQ(fieldOf(game).map.mapNumber12, spot.map);
    walkHomeToTheSquare();
}

TEST_P(ShoreCutscenes, LeadHomeToTheSquareFromWhereThePartyComesIn)
{
    leaveTheMeadowByTheStile();
    if (HasFatalFailure())
        return;
    ASSERT_NO_FATAL_FAILURE(enterTheShore());
    walkHomeToTheSquare();
}

/// The way the party came in lies behind it, below it on the screen: walked off southward, each place gives the
/// island back inland of the wreck or the stones, on foot and out of any cutscene.
TEST_P(ShoreCutscenes, WalkedOffSouthwardGiveTheIslandBackInlandOfThem)
{
    const ShoreSpot spot = GetParam();
    leaveTheMeadowByTheStile();
    if (HasFatalFailure())
        return;
    ASSERT_NO_FATAL_FAILURE(enterTheShore());
    game.press(Down);
    const bool out = game.runUntilProgram(ProgramId::WorldMap, 20);
    game.release(Down);
    ASSERT_TRUE(out) << "the way south leads nowhere";
    ASSERT_TRUE(game.runUntil([&] { return worldMap()->state() == WorldMapProgramState::Running; }, 10));
    EXPECT_FALSE(worldMap()->runner().playsCutscene());
    EXPECT_EQ(world().sceneNumber, sample::kIslandScene);
    EXPECT_EQ(word(kPlaceEntrance), spot.entrance);
    EXPECT_EQ(world().travelMode, 1);
    EXPECT_EQ(leader().x() >> 12, spot.x);
    EXPECT_EQ(leader().z() >> 12, spot.backZ);
    ASSERT_TRUE(islandUncovers(game));
    EXPECT_EQ(world().trigger.nameMessage, -1) << "the party comes back inside the place";
}

INSTANTIATE_TEST_SUITE_P(TheSouthShore, ShoreCutscenes,
                         testing::Values(ShoreSpot{kStonesX, kStonesZ, 3, 16, sample::kStonesMap,
                                                   sample::kIslandStonesEntrance, kStonesZ - 240},
                                         ShoreSpot{kWreckX, kWreckZ, 4, 18, sample::kStrandMap,
                                                   sample::kIslandStrandEntrance, kStrandEntranceZ}));

// The guardian rides into no place: at the village and at the old stones Cross does nothing while Wren sits in it, and
// she comes in on foot once she has climbed out. The party that walks home from there walks on foot, and the warden,
// who beats everyone on foot, beats it and sends it to the shepherd's fire.
TEST_F(WorldMapTravel, TheGuardianRidesIntoNoIslandPlaceAndThePartyWalksHomeFromTheStonesToTheWardensBattle)
{
    leaveTheMeadowByTheStile();
    if (HasFatalFailure())
        return;
    chord(one, four);
    ASSERT_EQ(world().travelMode, 2) << "Wren does not board her guardian";
    // A rider carried onto the square would count as in the guardian there, which stood hidden in its well.
    ASSERT_TRUE(walkOnTheIsland(game, kVillageX, kVillageZ, 30, 60));
    EXPECT_EQ(world().trigger.nameMessage, -1) << "the village is named to a rider";
    game.tap(Enter);
    game.runSeconds(2);
    ASSERT_NE(worldMap(), nullptr) << "the guardian carries the party into the village";

    ASSERT_TRUE(walkOnTheIsland(game, kStonesX, kStonesZ, 30, 90));
    EXPECT_EQ(world().trigger.nameMessage, -1) << "the stones are named to a rider";
    game.tap(Enter);
    game.runSeconds(2);
    ASSERT_NE(worldMap(), nullptr) << "the guardian carries the party into the stones";

    chord(four, one);
    ASSERT_EQ(world().travelMode, 1) << "Wren stays in her guardian";
    ASSERT_TRUE(walkOnTheIsland(game, kStonesX, kStonesZ, 30, 30));
    ASSERT_EQ(world().trigger.nameMessage, 3) << "the stones are not named on foot";
    game.tap(Enter);
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
    game.runSeconds(1.5);
    ASSERT_EQ(fieldOf(game).map.mapNumber12, sample::kStonesMap);
    EXPECT_EQ(game.kernel().gameState.partySlotInGear(0), 0);

    // Along the west bank to the square, where a new game starts, and on to the warden.
    ASSERT_TRUE(walkTo(game, -60, 20));
    ASSERT_TRUE(walkInto(game, Left, sample::kSquareMap)) << "the path home leads nowhere";
    game.runSeconds(1);
    EXPECT_EQ(game.kernel().gameState.partySlotInGear(0), 0) << "Wren comes home riding a guardian left on the island";
    ASSERT_TRUE(loseToTheWarden(game));
    EXPECT_EQ(fieldOf(game).map.mapNumber12, sample::kFallenMap);
}

TEST_F(WorldMapTravel, TheBeaconsKeeperKindlesItTheIslandShowsTheBlazeUnsavedAndThePartyStandsUnderTheFlames)
{
    leaveTheMeadowByTheStile();
    if (HasFatalFailure())
        return;
    // South-west past the village to the beacon's hill, whose name window cross takes up.
    ASSERT_TRUE(walkOnTheIsland(game, kBeaconX, kBeaconZ, 30, 120));
    ASSERT_EQ(world().trigger.nameMessage, 5) << "the beacon's name is not shown";
    game.tap(Enter);
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
    ASSERT_EQ(fieldOf(game).map.mapNumber12, sample::kBeaconMap);
    game.runSeconds(1.5);

    ASSERT_TRUE(walkUpTo(game, sample::beacon::Keeper));
    game.tap(Enter);
    game.runSeconds(1);
    ASSERT_NE(newestWindow(game), nullptr) << "the keeper says nothing";
    // Closing the keeper's words ends the field, so they are not read through the field's windows.
    for (int page = 0; page < 5 && !game.runner().worldMapProgram(); ++page) {
        game.tap(Enter);
        game.runSeconds(1);
    }
    ASSERT_TRUE(game.runUntilProgram(ProgramId::WorldMap, 10));
    ASSERT_TRUE(worldMap()->runner().playsCutscene());
    EXPECT_EQ(world().sceneNumber, sample::kBlazeScene);
    game.runSeconds(2);
    ASSERT_TRUE(worldMap()) << "the blaze ended within two seconds";
    game.tap(platform::Key{"F5"});
    EXPECT_EQ(game.screen().StateNoticeText(), "Can't save here.");

    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 20));
    EXPECT_EQ(fieldOf(game).map.mapNumber12, sample::kBeaconMap);
    EXPECT_EQ(word(kPlaceEntry), 2);
    game.runSeconds(1);
    EXPECT_EQ(leaderOf(game).x(), 60);
    EXPECT_EQ(leaderOf(game).z(), -40);
    // The hill's ways in set the camera, whichever way the blaze's camera last looked; the party walks on and down.
    game.hold(Up, 0.5);
    EXPECT_TRUE(leaderOf(game).x() != 60 || leaderOf(game).z() != -40) << "the party cannot walk on";
    walkDownToTheIsland();
}

TEST_F(WorldMapTravel, TheBeaconsPathLeadsDownToTheIslandFromWhereThePartyComesIn)
{
    leaveTheMeadowByTheStile();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(walkOnTheIsland(game, kBeaconX, kBeaconZ, 30, 120));
    game.tap(Enter);
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
    ASSERT_EQ(fieldOf(game).map.mapNumber12, sample::kBeaconMap);
    game.runSeconds(1.5);
    walkDownToTheIsland();
}

/// Looks through the glass: the world map's view from the sea, unsaved, turned right a while and put down with circle,
/// which leaves the party on the lookout a step south-west of the stand, where the camera shows it beside the figures
/// rather than behind them.
void WorldMapTravel::lookThroughTheGlass(u16 scene)
{
    ASSERT_TRUE(worldMap()->runner().playsCutscene());
    EXPECT_EQ(world().sceneNumber, scene);
    game.runSeconds(2);
    game.tap(platform::Key{"F5"});
    EXPECT_EQ(game.screen().StateNoticeText(), "Can't save here.");
    const s16 yaw = world().camera.yaw;
    game.hold(Right, 1);
    EXPECT_NE(world().camera.yaw, yaw) << "the view does not turn";
    game.runSeconds(3);
    ASSERT_TRUE(worldMap()) << "the view ends by itself";
    game.tap(circleKey());
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10)) << "circle does not put the glass down";
    game.runSeconds(1);
    EXPECT_EQ(fieldOf(game).map.mapNumber12, sample::kLookoutMap);
    EXPECT_EQ(word(kPlaceEntry), sample::kLookoutBackEntrance);
    EXPECT_GE(sample::kLookoutStandX - leaderOf(game).x(), 32) << "the party stands before the stand, hiding it";
    EXPECT_EQ(leaderOf(game).x(), sample::kLookoutBackX);
    EXPECT_EQ(leaderOf(game).z(), sample::kLookoutBackZ);
}

TEST_F(WorldMapTravel, TheLookoutsGlassesShowGullRockUnsavedUntilCircleAndThePartyWalksBackDown)
{
    leaveTheMeadowByTheStile();
    if (HasFatalFailure())
        return;
    // East along the shore to the lookout, whose name window cross takes up.
    ASSERT_TRUE(walkOnTheIsland(game, kLookoutX, kLookoutZ, 30, 120));
    ASSERT_EQ(world().trigger.nameMessage, 6) << "the lookout's name is not shown";
    game.tap(Enter);
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
    ASSERT_EQ(fieldOf(game).map.mapNumber12, sample::kLookoutMap);
    game.runSeconds(1.5);

    // The watchman lends his glass once his words are closed.
    ASSERT_TRUE(walkUpTo(game, sample::lookout::Watchman));
    game.tap(Enter);
    game.runSeconds(1);
    ASSERT_NE(newestWindow(game), nullptr) << "the watchman says nothing";
    for (int page = 0; page < 5 && !game.runner().worldMapProgram(); ++page) {
        game.tap(Enter);
        game.runSeconds(1);
    }
    ASSERT_TRUE(game.runUntilProgram(ProgramId::WorldMap, 10));
    lookThroughTheGlass(sample::kGlassScene);
    if (HasFatalFailure())
        return;

    // Walking up to the stand's spyglass shows the same, and so does Cross where the glass leaves the party.
    game.press(Up);
    const bool looked = game.runUntilProgram(ProgramId::WorldMap, 10);
    game.release(Up);
    ASSERT_TRUE(looked) << "the spyglass shows nothing";
    lookThroughTheGlass(sample::kSpyglassScene);
    if (HasFatalFailure())
        return;
    game.tap(Enter);
    ASSERT_TRUE(game.runUntilProgram(ProgramId::WorldMap, 10)) << "Cross beside the stand does not raise its glass";
    lookThroughTheGlass(sample::kSpyglassScene);
    if (HasFatalFailure())
        return;

    ASSERT_TRUE(walkTo(game, 0, -40));
    game.press(Down);
    const bool out = game.runUntilProgram(ProgramId::WorldMap, 20);
    game.release(Down);
    ASSERT_TRUE(out) << "the path down from the lookout leads nowhere";
    ASSERT_TRUE(game.runUntil([&] { return worldMap()->state() == WorldMapProgramState::Running; }, 10));
    EXPECT_FALSE(worldMap()->runner().playsCutscene());
    EXPECT_EQ(word(kPlaceEntrance), sample::kIslandLookoutEntrance);
    EXPECT_TRUE(standsNear(world(), kLookoutX, kLookoutZ + 120, 30));
}

/// The world map's cutscene that the figure's words lead into, which F5 cannot save; played to its end it leaves the
/// party on the map at the way in, in the map's middle unless the way stands elsewhere.
void WorldMapTravel::watchTheFlyer(s32 figure, u16 scene, s32 map, u16 entrance, std::array<s16, 2> standsAt)
{
    ASSERT_TRUE(walkUpTo(game, figure));
    game.tap(Enter);
    game.runSeconds(1);
    ASSERT_NE(newestWindow(game), nullptr) << "the figure says nothing";
    for (int page = 0; page < 5 && !game.runner().worldMapProgram(); ++page) {
        game.tap(Enter);
        game.runSeconds(1);
    }
    ASSERT_TRUE(game.runUntilProgram(ProgramId::WorldMap, 10));
    ASSERT_TRUE(worldMap()->runner().playsCutscene());
    EXPECT_EQ(world().sceneNumber, scene);
    game.runSeconds(2);
    game.tap(platform::Key{"F5"});
    EXPECT_EQ(game.screen().StateNoticeText(), "Can't save here.");
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 60)) << "the flyer's cutscene never ends";
    game.runSeconds(1.5);
    ASSERT_EQ(fieldOf(game).map.mapNumber12, map);
    EXPECT_EQ(word(kPlaceEntry), entrance);
    EXPECT_EQ(leaderOf(game).x(), standsAt[0]);
    EXPECT_EQ(leaderOf(game).z(), standsAt[1]);
}

/// Out to the lookout, and on with the flyer to the landing stage, the far shore and the bay's point.
void WorldMapTravel::walkFromTheLookoutToTheBay()
{
    leaveTheMeadowByTheStile();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(walkOnTheIsland(game, kLookoutX, kLookoutZ, 30, 120));
    game.tap(Enter);
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
    ASSERT_EQ(fieldOf(game).map.mapNumber12, sample::kLookoutMap);
    game.runSeconds(1.5);

    watchTheFlyer(sample::lookout::Ferryman, sample::kLandingScene, sample::kLandingMap);
    if (HasFatalFailure())
        return;
    watchTheFlyer(sample::landing::Pilot, sample::kFlightScene, sample::kFarShoreMap);
    if (HasFatalFailure())
        return;
    // The far shore's fisher watches her wheel over the bay, which leaves the party on the point.
    watchTheFlyer(sample::landing::Fisher, sample::kBayScene, sample::kBayMap);
}

TEST_F(WorldMapTravel,
       TheLookoutsFerrymanCallsTheFlyerDownWhosePilotFliesThePartyToTheFarShoreWhoseFisherWatchesItOverTheBay)
{
    walkFromTheLookoutToTheBay();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(walkTo(game, 0, -20));
    game.press(Down);
    const bool out = game.runUntilProgram(ProgramId::WorldMap, 20);
    game.release(Down);
    ASSERT_TRUE(out) << "the point's path leads nowhere";
    ASSERT_TRUE(game.runUntil([&] { return worldMap()->state() == WorldMapProgramState::Running; }, 10));
    EXPECT_FALSE(worldMap()->runner().playsCutscene());
    EXPECT_EQ(word(kPlaceEntrance), sample::kIslandLookoutEntrance);
}

TEST_F(WorldMapTravel, TheBaysSailorSeesTheFleetComeHomeAndTheStarFallsOnTheCoveAndTheReefByEachOfItsEntrances)
{
    walkFromTheLookoutToTheBay();
    if (HasFatalFailure())
        return;
    watchTheFlyer(sample::landing::Sailor, sample::kFleetScene, sample::kCoveMap, sample::kCoveEntrance);
    if (HasFatalFailure())
        return;
    // Each entrance's record leaves the party on the reef by a way in of its own.
    for (const auto& [figure, entrance] :
         std::array<std::pair<s32, u16>, 3>{{{sample::landing::Fisher, sample::kReefEntrances[0]},
                                             {sample::landing::Watcher, sample::kReefEntrances[1]},
                                             {sample::landing::Wader, sample::kReefEntrances[2]}}}) {
        watchTheFlyer(figure, sample::kStarfallScene, sample::kReefMap, entrance);
        if (HasFatalFailure())
            return;
    }
    ASSERT_TRUE(walkTo(game, 0, -20));
    game.press(Down);
    const bool out = game.runUntilProgram(ProgramId::WorldMap, 20);
    game.release(Down);
    ASSERT_TRUE(out) << "the reef's path leads nowhere";
    ASSERT_TRUE(game.runUntil([&] { return worldMap()->state() == WorldMapProgramState::Running; }, 10));
    EXPECT_FALSE(worldMap()->runner().playsCutscene());
    EXPECT_EQ(word(kPlaceEntrance), sample::kIslandLookoutEntrance);
}

TEST_F(WorldMapTravel, TheBaysRowerRowsThePartyUnderTheSeaLightsAndPutsItAshoreOnTheStrandWhoseWayLeadsHome)
{
    walkFromTheLookoutToTheBay();
    if (HasFatalFailure())
        return;
    watchTheFlyer(sample::landing::Rower, sample::kLightsScene, sample::kStrandMap, sample::kStrandFromTheSea,
                  {sample::kStrandLandingX, sample::kStrandLandingZ});
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(walkTo(game, -60, 20));
    ASSERT_TRUE(walkInto(game, Left, sample::kSquareMap)) << "the strand's path home leads nowhere";
}

TEST_F(WorldMapTravel, TheIslandHasItsOwnSongAndTheBattleItsOwnWhichGivesItBack)
{
    leaveTheMeadowByTheStile();
    if (HasFatalFailure())
        return;
    // The field's song has left the driver for the island's.
    EXPECT_FALSE(game.kernel().sound->songPlayer()->playing());
    SongPlayer* const travel = sound().currentSong();
    ASSERT_TRUE(playing(travel)) << "the island is silent";
    EXPECT_GT(loudnessOfASecond(), 1000);

    walkTheWildGrassUntilTheRatsCome();
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Battle, 10)) << "no rats in the wild grass";
    EXPECT_EQ(sound().songSetAside(), travel);
    EXPECT_TRUE(playing(sound().currentSong())) << "the battle is silent";
    EXPECT_GT(loudnessOfASecond(), 1000);
    ASSERT_TRUE(fightWithTheKeys(game, {circleKey()}, 120)) << "the battle never ends";
    ASSERT_TRUE(game.runUntilProgram(ProgramId::WorldMap, 10));
    game.runSeconds(5);
    EXPECT_EQ(sound().currentSong(), travel);
    EXPECT_EQ(sound().songSetAside(), nullptr);
    EXPECT_TRUE(playing(travel)) << "the island's song does not come back after the battle";
    EXPECT_GT(loudnessOfASecond(), 1000);
}

} // namespace
} // namespace corvath::test
