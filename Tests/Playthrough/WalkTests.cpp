// The sample game walked from the boot notice to a loaded quick save, as a new player meets it: the opening movie,
// the square and its tune, the chest, the door, the keeper's question, the guardian, fast forward, the message log, a
// save, a restart and the load. The story, the picture and the sound are looked at along the way.
//
// The state saved at the end is kept as build/<preset>/playthrough/walk.state. The game's arithmetic must replay
// bit for bit, so the release and sanitizer builds write the same bytes there; `./test --sanitize` compares them.
#include "Game/Actors.h"
#include "Game/Figures.h"
#include "Game/Guardian.h"
#include "Game/Maps.h"
#include "Game/StoryFlags.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/PictureInk.h"
#include "base/PlainFiles.h"
#include "field/actors/ActorSprites.h"
#include "field/effects/FieldEffects.h"
#include "field/windows/FieldMessageWindows.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fieldprogram/FieldProgram.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/Kernel.h"
#include "saves/state/SaveState.h"
#include "text/window/MessageLog.h"

#include <cmath>

namespace corvath::test {
namespace {

using namespace platform::keys;
constexpr platform::Key kSaveKey{"F5"}, kLoadKey{"F9"}, kLogKey{"L"}, kFaster{"R"}, kSlower{"Tab"}, kClimb{"Four"};

using sample::StoryFlag;
// The chest's flag and the keeper's share a script variable; the chest holds a tonic.
constexpr u16 kChestOpened = sample::storyBit(StoryFlag::ChestOpened);
constexpr u16 kKeeperTold = sample::storyBit(StoryFlag::KeeperTold);
constexpr u8 kMintTonic = 1;

constexpr double kSongLoudness = 1000;

class Walk : public testing::Test {
protected:
    FieldState& field() { return fieldOf(game); }
    s32 map() { return field().map.mapNumber12; }
    u16 story() { return field().variables.at(sample::storyVariable(StoryFlag::ChestOpened)); }
    bool windowOpen() { return field().messageWindows->openMask != 0; }
    int textInk() { return inkIn(game.picture(), isText).count; }

    bool chestShowsOpen()
    {
        return field().actors.at(sample::square::Chest).currentAnimation == sample::kOpenChestAnimation;
    }

    /// Through the door, and on until the next map has settled.
    void goThroughTheDoor(platform::Key way, s32 toMap)
    {
        ASSERT_TRUE(walkInto(game, way, toMap));
        game.runSeconds(1.5);
    }

    void bootToTheField()
    {
        ASSERT_TRUE(game.runUntilProgram(ProgramId::Movie, 5));
        game.runSeconds(1);
        EXPECT_GT(inkIn(game.picture(), [](const std::uint8_t* rgb) { return rgb[0] + rgb[1] + rgb[2] > 150; }).count,
                  5000)
            << "the movie shows nothing";
        game.savePicture("walk-movie");
        ASSERT_TRUE(game.startNewGame());
        // A key tells the game that there is a controller.
        game.tap(Left);
        game.runSeconds(1);
    }

    void openTheChest()
    {
        // Round the well, up the stair in the east, and up to the chest on the terrace.
        ASSERT_TRUE(walkTo(game, 320, 60));
        ASSERT_TRUE(walkTo(game, 320, 260));
        ASSERT_TRUE(walkUpTo(game, sample::square::Chest));
        const int before = textInk();
        game.tap(Enter);
        game.runSeconds(1.5);
        ASSERT_TRUE(windowOpen());
        EXPECT_GT(textInk(), before + 300) << "the chest's words are not on the screen";
        game.savePicture("walk-chest");
        ASSERT_TRUE(readToTheEnd(game));
        EXPECT_EQ(story() & kChestOpened, kChestOpened);
        EXPECT_TRUE(game.kernel().gameState.findItem(InventoryKind::Items, kMintTonic));

        // A second look finds it empty, and gives nothing more.
        const u8 tonics = game.kernel().gameState.inventoryCounts(InventoryKind::Items)[0];
        game.tap(Enter);
        game.runSeconds(1.5);
        ASSERT_TRUE(readToTheEnd(game));
        EXPECT_EQ(game.kernel().gameState.inventoryCounts(InventoryKind::Items)[0], tonics);

        // Stepping aside, where the party no longer hides it.
        game.hold(Left, 1.2);
        EXPECT_TRUE(chestShowsOpen()) << "the opened chest looks closed";
        game.savePicture("walk-chest-open");
    }

    void answerTheKeeper()
    {
        // Down past the child, who plays below the terrace, and west to the door.
        ASSERT_TRUE(walkTo(game, 140, 60));
        ASSERT_TRUE(walkTo(game, -60, 60));
        goThroughTheDoor(Up, sample::kCottageMap);
        ASSERT_TRUE(walkUpTo(game, sample::cottage::Keeper));
        game.tap(Enter);
        game.runSeconds(1.5);
        ASSERT_TRUE(windowOpen());
        EXPECT_GT(inkIn(game.picture(), isHighlight).count, 50) << "no answer is chosen";
        game.savePicture("walk-keeper");
        ASSERT_TRUE(readToTheEnd(game));
        EXPECT_EQ(story() & kKeeperTold, kKeeperTold);
    }

    void goBackToTheSquare()
    {
        ASSERT_TRUE(walkTo(game, 0, -60));
        goThroughTheDoor(Down, sample::kSquareMap);
        game.audio.take();
        game.runSeconds(1);
        EXPECT_GT(loudness(game.audio.take()), kSongLoudness) << "the square's song is not heard again";
        EXPECT_TRUE(chestShowsOpen()) << "the chest is closed again";
    }

    /// The guardian's effects that still stream from its lantern's joint: one while it glows.
    long lanternsLit()
    {
        return std::ranges::count_if(field().effects->slots, [](const EffectSlot& slot) {
            return slot.busy && slot.owner == sample::square::Guardian &&
                   slot.tracks[0].ownerKind() == EffectOwnerKind::GearJoint && slot.tracks[0].emissionTime != 0;
        });
    }

    /// The particles drawn within `reach` of the lantern's joint.
    int particlesAtTheLantern(s32 reach)
    {
        const std::optional<Matrix> joint = field().gearJointTransform(sample::kLanternSlot, 0);
        int count = 0;
        for (const EffectSlot& slot : field().effects->slots)
            for (const std::vector<EffectParticle>& particles : slot.particles)
                for (const EffectParticle& particle : particles) {
                    const LongVector offset = (particle.position >> 12) - joint.value().t;
                    count += particle.visible &&
                             std::max({std::abs(offset.x), std::abs(offset.y), std::abs(offset.z)}) <= reach;
                }
        return count;
    }

    /// Where the last frame drew each actor's sprite, and each actor's shadow, on the ground.
    struct DrawnFigures {
        std::map<s32, std::pair<s32, s32>> sprites, shadows;
    };

    DrawnFigures drawnFigures()
    {
        const FieldFrameRecord& frame = *game.runner().fieldProgram()->currentFrameRecord();
        DrawnFigures drawn;
        for (const PartQuad& quad : frame.partQuads) {
            const FrameTransform& anchor = frame.transforms.at(quad.transformIndex);
            const bool shadow = anchor.key % FrameTransform::kKeysPerActor == FrameTransform::kShadowKey;
            (shadow ? drawn.shadows : drawn.sprites)[anchor.key / FrameTransform::kKeysPerActor] = {anchor.position.x,
                                                                                                    anchor.position.z};
        }
        return drawn;
    }

    /// The leader shows the guardian's own sprite, or his own, where he stands. The guardian's sprite is known as the
    /// guardian's, so the gear scene shows its model in its place, where he stands; each shadow lies under its
    /// figure, so none is left behind where he stood.
    void expectRiderDrawn(bool aboard)
    {
        const u32 rider = field().party.leader;
        const SpriteObject* const sprite = actorSpriteObject(field(), rider);
        ASSERT_TRUE(sprite && sprite->primaryFile);
        EXPECT_EQ(sprite->primaryFile->bytes == sample::makeGuardianSprite(), aboard)
            << (aboard ? "the rider does not show the guardian" : "the guardian's sprite stays with its rider");
        const DrawnFigures drawn = drawnFigures();
        const std::pair<s32, s32> place{leaderOf(game).x(), leaderOf(game).z()};
        const GearScene* gears = game.runner().fieldProgram()->scene().gearScene.get();
        ASSERT_TRUE(gears);
        const std::optional<s32> model = gears->modelNumberOf(static_cast<s32>(rider));
        if (aboard) {
            ASSERT_TRUE(model) << "the guardian's model is not shown for its sprite";
            const GearSlotModel* shown =
                gears->modules().at(static_cast<size_t>(*model / 10 - 1)).module.modelIn(static_cast<u32>(*model % 10));
            ASSERT_TRUE(shown && shown->shown && shown->placement);
            EXPECT_EQ((std::pair{static_cast<s32>(std::floor(shown->placement->rows[0][3])),
                                 static_cast<s32>(std::floor(shown->placement->rows[2][3]))}),
                      place)
                << "the guardian's model stands away from its rider";
            EXPECT_FALSE(drawn.sprites.contains(static_cast<s32>(rider))) << "the rider's sprite is drawn too";
        } else {
            ASSERT_TRUE(drawn.sprites.contains(static_cast<s32>(rider))) << "nothing is drawn for the rider";
            EXPECT_EQ(drawn.sprites.at(static_cast<s32>(rider)), place) << "the rider is drawn away from where he is";
            EXPECT_FALSE(model && gears->slots().front().active) << "the guardian's model stays shown";
        }
        EXPECT_EQ(drawn.shadows.at(static_cast<s32>(rider)), place) << "the rider's shadow is not under him";
        EXPECT_FALSE(drawn.sprites.contains(sample::square::Guardian)) << "the parked guardian is drawn as a sprite";
        for (const auto& [actor, shadow] : drawn.shadows) {
            if (actor == static_cast<s32>(rider))
                continue;
            EXPECT_EQ(drawn.sprites.at(actor), shadow) << "actor " << actor << "'s shadow lies where it does not stand";
        }
    }

    /// Each follower is drawn in his own sprite, never the guardian's.
    void expectFollowersShowThemselves()
    {
        const DrawnFigures drawn = drawnFigures();
        for (const u32 follower : {field().party.partySlots[1], field().party.partySlots[2]}) {
            const SpriteObject* const sprite = actorSpriteObject(field(), follower);
            ASSERT_TRUE(sprite && sprite->primaryFile);
            EXPECT_FALSE(sprite->primaryFile->bytes == sample::makeGuardianSprite())
                << "follower " << follower << " shows the guardian";
            EXPECT_TRUE(drawn.sprites.contains(static_cast<s32>(follower)))
                << "follower " << follower << " is not drawn";
        }
    }

    /// Wren rides the guardian as boarding leaves him: the game state says so, the parked guardian and its model are
    /// hidden and its lantern is out, he shows its sprite with his shadow under it, and his followers their own.
    void expectAboard()
    {
        EXPECT_EQ(game.kernel().gameState.partySlotInGear(0), 1) << "Wren is not aboard";
        EXPECT_TRUE(field().actorSlots[sample::square::Guardian].isHidden());
        EXPECT_TRUE(field().actorSlots[sample::square::Lantern].isHidden())
            << "the guardian's lantern stands where it waited";
        EXPECT_EQ(lanternsLit(), 0) << "the lantern glows with Wren aboard";
        ASSERT_NO_FATAL_FAILURE(expectRiderDrawn(true));
        ASSERT_NO_FATAL_FAILURE(expectFollowersShowThemselves());
    }

    /// Up to the parked guardian from the south, and into it; it says how to climb out.
    void boardTheGuardian()
    {
        ASSERT_TRUE(walkTo(game, sample::kGuardianParking.x, sample::kGuardianParking.z - 60, 12));
        game.tap(kClimb);
        game.runSeconds(1.5);
        ASSERT_TRUE(windowOpen()) << "the guardian does not say how to climb out";
    }

    void rideTheGuardian()
    {
        const sample::GuardianParking parked = sample::kGuardianParking;
        // From the south, facing it.
        ASSERT_TRUE(walkTo(game, parked.x, parked.z - 150));
        // Its lantern glows in its hand, wherever the hand swings it.
        EXPECT_EQ(lanternsLit(), 1);
        EXPECT_GT(particlesAtTheLantern(48), 0);
        game.savePicture("walk-lantern");
        ASSERT_NO_FATAL_FAILURE(boardTheGuardian());
        game.savePicture("walk-guardian");
        ASSERT_TRUE(readToTheEnd(game));
        game.runSeconds(0.5);
        ASSERT_NO_FATAL_FAILURE(expectAboard());
        const std::pair<s32, s32> boarded{leaderOf(game).x(), leaderOf(game).z()};

        // Aboard, the arrow keys walk the guardian; Square lets him out where it stands.
        game.hold(Right, 0.5);
        game.savePicture("walk-riding");
        EXPECT_GT(leaderOf(game).x(), parked.x);
        ASSERT_NO_FATAL_FAILURE(expectRiderDrawn(true));
        for (const auto& [actor, shadow] : drawnFigures().shadows)
            EXPECT_GT(std::abs(shadow.first - boarded.first) + std::abs(shadow.second - boarded.second), 16)
                << "actor " << actor << "'s shadow is left where Wren boarded";
        game.savePicture("walk-riding");
        game.tap(kClimb);
        game.runSeconds(0.5);
        EXPECT_EQ(game.kernel().gameState.partySlotInGear(0), 0);
        EXPECT_FALSE(windowOpen());
        EXPECT_FALSE(field().actorSlots[sample::square::Guardian].isHidden());
        EXPECT_EQ(leaderOf(game).x(), parked.x - sample::kClimbOutDistance);
        EXPECT_EQ(lanternsLit(), 1) << "the lantern is not lit again";
        game.runFrames(1);
        ASSERT_NO_FATAL_FAILURE(expectRiderDrawn(false));
    }

    void hurry()
    {
        const auto distanceIn = [&](double seconds) {
            const s32 start = leaderOf(game).x();
            game.hold(Left, seconds);
            return std::abs(leaderOf(game).x() - start);
        };
        // South past the well, then east, where there is room to walk west.
        ASSERT_TRUE(walkTo(game, -60, -200));
        ASSERT_TRUE(walkTo(game, 150, -200));
        const s32 steady = distanceIn(0.5);
        game.tap(Right);
        game.tap(kFaster);
        EXPECT_EQ(game.runner().speedMultiplier(game.kernel().settings()), 2);
        EXPECT_GT(inkIn(game.picture(), isText, {240, 0, 80, 40}).count, 20) << "no 2x badge";
        game.savePicture("walk-fast");
        EXPECT_GT(distanceIn(0.5), steady * 3 / 2) << "twice the speed walks no further";
        game.tap(kSlower);
        EXPECT_EQ(game.runner().speedMultiplier(game.kernel().settings()), 1);
    }

    void readTheLog()
    {
        game.tap(kLogKey);
        ASSERT_TRUE(game.screen().IsMessageLogOpen());
        // The chest twice, the keeper's question and his answer, and the guardian. The greeter and the child are not
        // met on this walk.
        EXPECT_EQ(game.kernel().messageLog->entries().size(), 5u);
        game.audio.take();
        game.runSeconds(0.5);
        EXPECT_LT(loudness(game.audio.take()), 1) << "the log holds the sound still";
        game.savePicture("walk-log");
        game.tap(kLogKey);
        ASSERT_FALSE(game.screen().IsMessageLogOpen());
    }

    Bytes saveAndKeep()
    {
        game.tap(kSaveKey);
        EXPECT_EQ(game.screen().StateNoticeText(), "Saved to slot 1.");
        const Bytes state = readBytes(game.home / "data/Corvath/States/Slot 1.state");
        const std::filesystem::path kept = buildFolder() / "playthrough/walk.state";
        std::filesystem::create_directories(kept.parent_path());
        EXPECT_FALSE(writeFileAtomically(kept, state).failed());
        return state;
    }

    /// A state saved where the party stands and loaded at once, and the square settled again.
    void saveAndLoad()
    {
        game.tap(kSaveKey);
        ASSERT_EQ(game.screen().StateNoticeText(), "Saved to slot 1.");
        game.tap(kLoadKey);
        ASSERT_EQ(game.screen().StateNoticeText(), "Loaded slot 1.");
        ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 5));
        game.runSeconds(1.5);
    }

    Playthrough game;
};

TEST_F(Walk, FromTheBootNoticeToAQuickSaveLoadedAfterARestart)
{
    game.writeSettings("balance.exploration_fast_forward = true\n");
    game.start();
    ASSERT_NO_FATAL_FAILURE(bootToTheField());
    ASSERT_EQ(map(), sample::kSquareMap);
    EXPECT_EQ(story(), 0);
    EXPECT_GT(loudness(game.audio.take()), kSongLoudness) << "the square's song";

    ASSERT_NO_FATAL_FAILURE(openTheChest());
    ASSERT_NO_FATAL_FAILURE(answerTheKeeper());
    ASSERT_NO_FATAL_FAILURE(goBackToTheSquare());
    ASSERT_NO_FATAL_FAILURE(rideTheGuardian());
    EXPECT_EQ(story(), kChestOpened | kKeeperTold) << "the guardian's flag is not its own";
    ASSERT_NO_FATAL_FAILURE(hurry());
    ASSERT_NO_FATAL_FAILURE(readTheLog());
    EXPECT_EQ(story(), kChestOpened | kKeeperTold);
    const Bytes saved = saveAndKeep();
    const auto state = readSaveState(saved);
    ASSERT_TRUE(std::holds_alternative<SaveState>(state));
    EXPECT_EQ(std::get<SaveState>(state).request.nextProgram, ProgramId::Field);

    game.quit();
    game.start();
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Movie, 5));
    game.tap(kLoadKey);
    EXPECT_EQ(game.screen().StateNoticeText(), "Loaded slot 1.");
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 5));
    game.runSeconds(1.5);
    EXPECT_EQ(map(), sample::kSquareMap);
    EXPECT_EQ(story(), kChestOpened | kKeeperTold);
    EXPECT_TRUE(game.kernel().gameState.findItem(InventoryKind::Items, kMintTonic));
    EXPECT_GT(loudness(game.audio.take()), kSongLoudness) << "the song after the load";
    EXPECT_EQ(lanternsLit(), 1) << "the lantern after the load";
    game.savePicture("walk-loaded");
}

/// A new game on the square, settled, with a first key having told the game that there is a controller.
testing::AssertionResult startOnTheSquare(Playthrough& game)
{
    testing::AssertionResult started = game.startNewGame();
    if (started) {
        game.tap(Left);
        game.runSeconds(1.5);
    }
    return started;
}

// Whoever walks up to the parked guardian stops against it, from whichever side he comes, and there it takes him
// aboard; behind it, where it stands between him and the camera, as well as before it. He climbs out beside it, his
// friends with him, none of them in its body, and it stays parked where it was.
TEST(Guardian, TakesWrenAboardFromEverySideHeStandsAgainstIt)
{
    struct Side {
        const char* name;
        int east, north;
    };
    constexpr Side kSides[] = {{"north", 0, 1},  {"north-east", 1, 1},   {"east", 1, 0},  {"south-east", 1, -1},
                               {"south", 0, -1}, {"south-west", -1, -1}, {"west", -1, 0}, {"north-west", -1, 1}};
    constexpr double kStartAway = 160;
    Playthrough game({.window = false});
    game.start();
    ASSERT_TRUE(startOnTheSquare(game));
    const auto windowOpen = [&] { return fieldOf(game).messageWindows->openMask != 0; };
    const sample::GuardianParking parked = sample::kGuardianParking;
    for (const Side& side : kSides) {
        SCOPED_TRACE(side.name);
        const double along = kStartAway / std::hypot(side.east, side.north);
        const s32 startX = parked.x + static_cast<s32>(side.east * along),
                  startZ = parked.z + static_cast<s32>(side.north * along);
        // Round the guardian, from beside it where Wren climbs out, by the open cobbles in front of it.
        ASSERT_TRUE(walkTo(game, leaderOf(game).x(), parked.z - 110, 12));
        if (side.north > 0) {
            const s32 column = parked.x + (side.east < 0 ? -110 : 110);
            ASSERT_TRUE(walkTo(game, column, leaderOf(game).z(), 12));
            ASSERT_TRUE(walkTo(game, column, startZ, 12));
        }
        ASSERT_TRUE(walkTo(game, startX, startZ, 12));
        std::vector<platform::Key> toward;
        if (side.east != 0)
            toward.push_back(side.east > 0 ? Left : Right);
        if (side.north != 0)
            toward.push_back(side.north > 0 ? Down : Up);
        for (const platform::Key key : toward)
            game.press(key);
        game.runSeconds(1.5);
        for (const platform::Key key : toward)
            game.release(key);
        const s32 east = leaderOf(game).x() - parked.x, north = leaderOf(game).z() - parked.z;
        EXPECT_GT(east * side.east + north * side.north, 0) << "the leader walks through the guardian";
        EXPECT_LT(std::hypot(east, north), 64) << "the leader stops short of the guardian";

        game.tap(kClimb);
        game.runSeconds(1.5);
        ASSERT_TRUE(windowOpen()) << "the guardian does not take Wren aboard";
        ASSERT_TRUE(readToTheEnd(game));
        game.runSeconds(0.5);
        EXPECT_EQ(game.kernel().gameState.partySlotInGear(0), 1);
        // Ridden on over the place where it waits, with the friends on its heels.
        for (const platform::Key key : toward)
            game.press(key);
        game.runSeconds(0.7);
        for (const platform::Key key : toward)
            game.release(key);
        game.tap(kClimb);
        game.runSeconds(0.5);
        ASSERT_EQ(game.kernel().gameState.partySlotInGear(0), 0);
        game.runSeconds(1);
        // Its arms' reach from its middle as the camera sees them, and a figure's half width: nearer, a friend who
        // gathered on Wren there is seen among its legs as he walks off.
        constexpr double kClear = 72 + 18;
        for (const u8 member : {sample::Leader, sample::SecondMember, sample::ThirdMember}) {
            const FieldActor& body = fieldOf(game).actors.at(member);
            EXPECT_GE(std::hypot(body.x() - parked.x, body.z() - parked.z), kClear)
                << "friend " << int{member} << " stands among the guardian's legs";
        }
        const FieldActor& guardian = fieldOf(game).actors.at(sample::square::Guardian);
        EXPECT_EQ((std::pair<s32, s32>(guardian.x(), guardian.z())), (std::pair<s32, s32>(parked.x, parked.z)));
        auto& variables = fieldOf(game).variables;
        const auto kept = [&](FieldVariable name) { return s32{static_cast<s16>(variables.parkedGear(0, name))}; };
        EXPECT_EQ(std::pair(kept(FieldVariable::ParkedGearX), kept(FieldVariable::ParkedGearZ)),
                  (std::pair<s32, s32>(parked.x, parked.z)))
            << "the square keeps another parking place";
    }
}

// From the north, behind the guardian, its tall body hides Wren as the camera sees it long before she comes up against
// it: there it takes her aboard wherever it hides her feet, and not where she is seen whole above it.
TEST(Guardian, TakesWrenAboardBehindItWhereItsBodyHidesHer)
{
    struct Spot {
        s32 east, north;
        bool aboard;
    };
    // Her feet go behind its head at about 270 north of it; at 300 she stands clear above it.
    constexpr Spot kSpots[] = {{0, 300, false}, {0, 250, true}, {-50, 200, true}, {60, 150, true}};
    Playthrough game({.window = false});
    game.start();
    ASSERT_TRUE(startOnTheSquare(game));
    const sample::GuardianParking parked = sample::kGuardianParking;
    const auto windowOpen = [&] { return fieldOf(game).messageWindows->openMask != 0; };
    for (const Spot& spot : kSpots) {
        SCOPED_TRACE(testing::Message() << spot.east << " east and " << spot.north << " north of it");
        // Up the cobbles west of it, across behind it and down toward it.
        ASSERT_TRUE(walkTo(game, parked.x - 110, leaderOf(game).z(), 12));
        ASSERT_TRUE(walkTo(game, parked.x - 110, parked.z + 300, 12));
        ASSERT_TRUE(walkTo(game, parked.x + spot.east, parked.z + 300, 6));
        ASSERT_TRUE(walkTo(game, parked.x + spot.east, parked.z + spot.north, 6));
        game.tap(kClimb);
        game.runSeconds(1.5);
        ASSERT_EQ(windowOpen(), spot.aboard)
            << "at (" << leaderOf(game).x() - parked.x << ", " << leaderOf(game).z() - parked.z << ") from it";
        if (!spot.aboard)
            continue;
        ASSERT_TRUE(readToTheEnd(game));
        game.runSeconds(0.5);
        EXPECT_EQ(game.kernel().gameState.partySlotInGear(0), 1);
        game.tap(kClimb);
        game.runSeconds(1.5);
        ASSERT_EQ(game.kernel().gameState.partySlotInGear(0), 0);
    }
}

// The floor stops a walker's middle a little short of the square's walls, where the guardian's body would stand half
// in them: ridden, it stops with its arms short of each wall, still within reach of the east gate; on foot, Wren goes
// up to the walls again.
TEST(Guardian, RiddenStaysOutOfTheWallsAndLetsWrenGoUpToThemOnFoot)
{
    Playthrough game({.window = false});
    game.start();
    ASSERT_TRUE(startOnTheSquare(game));
    // Up to the guardian from in front of it, and aboard.
    const sample::GuardianParking parked = sample::kGuardianParking;
    ASSERT_TRUE(walkTo(game, parked.x, parked.z - 100, 12));
    game.hold(Up, 1);
    game.tap(kClimb);
    game.runSeconds(1.5);
    ASSERT_TRUE(readToTheEnd(game));
    ASSERT_TRUE(sample::hasStoryFlag(fieldOf(game).variables, StoryFlag::WrenAboard)) << "Wren is not aboard";
    // The guardian's arms, whose plates reach 45 out from its middle, and a wall 400 from the middle of the square.
    constexpr s32 kArms = 45, kWall = 400;
    for (const auto& [way, across] : {std::pair{Right, true}, {Down, false}}) {
        game.hold(way, 3);
        const s32 reached = std::abs(across ? leaderOf(game).x() : leaderOf(game).z());
        EXPECT_LE(reached, kWall - kArms) << "the guardian stands in the wall";
        EXPECT_GE(reached, kWall - kArms - 8) << "the guardian stops short of the wall";
    }
    game.tap(kClimb);
    game.runSeconds(2);
    ASSERT_FALSE(sample::hasStoryFlag(fieldOf(game).variables, StoryFlag::WrenAboard)) << "Wren does not climb out";
    game.hold(Down, 2);
    EXPECT_GT(std::abs(leaderOf(game).z()), kWall - 16) << "on foot Wren is still kept from the wall";
}

// A player walks at a door with the hero's figure still over its edge, or at the east gate where the figure's head
// meets the planks' foot as the camera sees it, and goes through without a step to the side first.
TEST(Doorways, TakeAHeroWhoseFigureCoversThemThrough)
{
    struct Way {
        const char* where;
        std::pair<s32, s32> from;
        platform::Key toward;
        s32 map;
    };
    // The cottage door, 48 wide, has its middle at x -60; the gate's planks span z 60 to 140.
    const Way ways[] = {
        {"the cottage door, to its west", {-102, 250}, Up, sample::kCottageMap},
        {"the cottage door, to its east", {-18, 250}, Up, sample::kCottageMap},
        {"the east gate, south of its planks", {340, -30}, Right, sample::kMeadowMap},
        {"the east gate, north of its planks", {340, 155}, Right, sample::kMeadowMap},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.where);
        Playthrough game({.window = false});
        game.start();
        ASSERT_TRUE(startOnTheSquare(game));
        // Up the square's east side, clear of the well and the guardian, across south of the child, and up to the
        // door.
        const s32 across = std::min(way.from.second, 120);
        ASSERT_TRUE(walkTo(game, 320, leaderOf(game).z(), 8));
        ASSERT_TRUE(walkTo(game, 320, across, 8));
        ASSERT_TRUE(walkTo(game, way.from.first, across, 4));
        ASSERT_TRUE(walkTo(game, way.from.first, way.from.second, 4));
        EXPECT_TRUE(walkInto(game, way.toward, way.map));
    }
}

/// A new game walked up the square's east side, clear of the well and the guardian, and across south of the child to
/// x `west`, at z 120.
void upTheSquaresEastSideAndAcross(Playthrough& game, s32 west)
{
    ASSERT_TRUE(startOnTheSquare(game));
    ASSERT_TRUE(walkTo(game, 320, leaderOf(game).z(), 8));
    ASSERT_TRUE(walkTo(game, 320, 120, 8));
    ASSERT_TRUE(walkTo(game, west, 120, 4));
}

// The camera looks down over the hero's back, so that walking up to the square's north door the hero stands in its
// frame on screen from z 300, some 90 short of the wall. A player who walks him up to it in short steps and stops him
// there takes him to be in the doorway: he goes in. Coming out of the cottage he stands in front of the door, clear of
// its frame, and stays on the square.
TEST(Doorways, TheSquaresNorthDoorTakesInAHeroWhoStopsInItsFrameAndLetsOneComeOutStayOut)
{
    constexpr s32 kInTheFrameFrom = 300;
    Playthrough game({.window = false});
    game.start();
    ASSERT_NO_FATAL_FAILURE(upTheSquaresEastSideAndAcross(game, -60));
    const auto onTheSquare = [&] { return fieldOf(game).map.mapNumber12 == sample::kSquareMap; };
    for (const auto& [from, milliseconds] : {std::pair{250, 120}, {262, 80}}) {
        SCOPED_TRACE(concat("taps of ", milliseconds, " ms from z ", from));
        ASSERT_TRUE(walkTo(game, -60, from, 4));
        for (int step = 0; step < 20 && onTheSquare(); ++step) {
            game.hold(Up, milliseconds / 1000.0);
            game.runSeconds(0.5);
            if (onTheSquare()) {
                EXPECT_LT(leaderOf(game).z(), kInTheFrameFrom) << "he stands in the door's frame, and is not let in";
            }
        }
        ASSERT_EQ(fieldOf(game).map.mapNumber12, sample::kCottageMap);
        game.runSeconds(1);
        ASSERT_TRUE(walkInto(game, Down, sample::kSquareMap));
        game.runSeconds(2);
        ASSERT_TRUE(onTheSquare()) << "coming out, he is taken straight back in";
        EXPECT_LT(leaderOf(game).z(), kInTheFrameFrom) << "he comes out in the door's frame";
    }
}

// Walked across the square's north door, in front of it, the hero goes in as he steps into its frame from the side.
TEST(Doorways, TheSquaresNorthDoorTakesInAHeroWhoWalksAcrossItsFrame)
{
    Playthrough game({.window = false});
    game.start();
    // Across south of the child and the cottage's door, and up west of the door's frame.
    ASSERT_NO_FATAL_FAILURE(upTheSquaresEastSideAndAcross(game, -200));
    ASSERT_TRUE(walkTo(game, -200, 320, 8));
    ASSERT_EQ(fieldOf(game).map.mapNumber12, sample::kSquareMap);
    EXPECT_TRUE(walkInto(game, Right, sample::kCottageMap));
}

// The camera looks down over the hero's back: walking up to a door in a north wall, his head covers the door's foot
// while his feet are still well short of the wall, and a player who sees him there, facing it, presses Cross. Turned
// away from it, Cross leaves him where he is. The cottage's garden door has the keeper's table beside its way: a hero
// there who faces the door goes through it, and one who faces the table opens the guest book.
TEST(Doorways, CrossTakesAHeroWhoseHeadCoversTheDoorsFootThrough)
{
    struct Stop {
        const char* where;
        bool inTheCottage;
        std::vector<std::pair<s32, s32>> way;
        platform::Key turn;
        s32 map;
    };
    // The garden door, 48 wide, has its middle at x 0; the table spans x 40 to 100 and z 40 to 120.
    const Stop stops[] = {
        {"the square's door to the cottage", false, {{-60, 290}}, Up, sample::kCottageMap},
        {"the square's door to the cottage, to its west", false, {{-60, 290}, {-100, 290}}, Up, sample::kCottageMap},
        {"the square's door to the cottage, turned away", false, {{-60, 290}}, Down, sample::kSquareMap},
        {"the garden door, to its west", true, {{-24, 10}}, Up, sample::kGardenMap},
        {"the garden door, half way across the room", true, {{0, 0}}, Up, sample::kGardenMap},
        {"the garden door, nearer", true, {{0, 60}}, Up, sample::kGardenMap},
        {"the garden door, beside the table", true, {{10, 30}}, Up, sample::kGardenMap},
        {"the garden door, by the table's corner", true, {{30, -20}, {30, -2}}, Up, sample::kGardenMap},
        {"the garden door, beside the table, facing it", true, {{10, 30}}, Right, sample::kCottageMap},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.where);
        Playthrough game({.window = false});
        game.start();
        ASSERT_TRUE(startOnTheSquare(game));
        if (stop.inTheCottage) {
            ASSERT_TRUE(walkTo(game, -60, 290, 6));
            ASSERT_TRUE(walkInto(game, Up, sample::kCottageMap));
            game.runSeconds(1);
        }
        for (const auto& [x, z] : stop.way)
            ASSERT_TRUE(walkTo(game, x, z, 6));
        game.hold(stop.turn, 0.02);
        game.runSeconds(0.5);
        ASSERT_EQ(newestWindow(game), nullptr) << "the hero walked into something";
        const s32 before = fieldOf(game).map.mapNumber12;
        game.tap(Enter);
        game.runUntil([&] { return fieldOf(game).map.mapNumber12 != before; }, 3);
        EXPECT_EQ(fieldOf(game).map.mapNumber12, stop.map);
        if (stop.inTheCottage && stop.map == sample::kCottageMap) {
            const FieldMessageWindow* window = newestWindow(game);
            ASSERT_NE(window, nullptr) << "Cross does nothing";
            EXPECT_EQ(window->owner, sample::cottage::GuestBook);
        }
    }
}

// Walked into the square's well or the keeper's table, the hero stops with his whole body beside it, a figure's radius
// short of its edge or more, and not with half of it over the water or in the table. In front of the table, where the
// camera looks over his back, he stops a body's width short of it, so that his head is not drawn over the book.
TEST(Furniture, TheHeroStopsWithHisWholeBodyBesideTheWellAndTheTable)
{
    constexpr s32 kRadius = 16;
    struct Edge {
        const char* where;
        bool inTheCottage;
        std::pair<s32, s32> from;
        platform::Key toward;
        bool alongX;
        s32 edge, side;
        s32 least = kRadius;
    };
    // The well's curb spans x and z -40 to 40; the table x 40 to 100 and z 40 to 120.
    const Edge edges[] = {
        {"the well's west side", false, {-120, 0}, Right, true, -40, -1},
        {"the well's south side", false, {0, -120}, Up, false, -40, -1},
        {"the well's north side", false, {0, 120}, Down, false, 40, 1},
        {"the table's south side", true, {70, -20}, Up, false, 40, -1, 2 * kRadius},
        {"the table's east side", true, {140, 80}, Left, true, 100, 1, kRadius + 8},
    };
    for (const Edge& edge : edges) {
        SCOPED_TRACE(edge.where);
        Playthrough game({.window = false});
        game.start();
        ASSERT_TRUE(startOnTheSquare(game));
        if (edge.inTheCottage) {
            ASSERT_TRUE(walkInto(game, Up, sample::kCottageMap));
            game.runSeconds(1);
            ASSERT_TRUE(walkTo(game, edge.from.first, 0, 8));
        }
        ASSERT_TRUE(walkTo(game, edge.from.first, edge.from.second, 8));
        game.hold(edge.toward, 1.5);
        const FieldActor& leader = leaderOf(game);
        const s32 gap = ((edge.alongX ? leader.x() : leader.z()) - edge.edge) * edge.side;
        EXPECT_GE(gap, edge.least) << "half the hero stands in it";
        EXPECT_LT(gap, edge.least + 12) << "the hero stops far from it";
    }
}

// Walked up to the meadow's north fence anywhere along it, from the gate's way in to short of the shepherd, and beside
// the warden, who keeps it, the hero stops with his whole body in front of its line, where the camera sees the fence
// beyond him and its rail is not drawn over him.
TEST(Furniture, TheHeroStopsWithHisWholeBodyInFrontOfTheMeadowsNorthFence)
{
    constexpr s32 kRadius = 16, kFenceZ = 120;
    for (const s32 x : {-270, -200, 0, 160}) {
        SCOPED_TRACE(x);
        Playthrough game({.window = false});
        game.writeSettings("balance.encounters = none\n");
        game.start();
        ASSERT_TRUE(game.startNewGame());
        ASSERT_TRUE(walkIntoTheMeadow(game));
        game.runSeconds(1);
        ASSERT_TRUE(walkTo(game, x, 0, 8));
        game.hold(Up, 2);
        game.runSeconds(0.5);
        const s32 gap = kFenceZ - leaderOf(game).z();
        EXPECT_GE(gap, kRadius) << "the hero stands in the fence";
        EXPECT_LT(gap, kRadius + 12) << "the hero stops far from the fence";
    }
}

// A loaded state has none of the effects that were alight when it was saved, and keeps Wren aboard only in the game
// state: the square's own scripts light the lantern again, or seat Wren in the guardian where he stands.
TEST_F(Walk, ALoadedStateLightsTheGuardiansLanternAgainOrPutsWrenBackAboard)
{
    game.start();
    ASSERT_NO_FATAL_FAILURE(bootToTheField());
    ASSERT_EQ(lanternsLit(), 1);
    ASSERT_NO_FATAL_FAILURE(saveAndLoad());
    EXPECT_EQ(lanternsLit(), 1) << "the loaded square's lantern is dark";
    EXPECT_TRUE(game.runUntil([&] { return particlesAtTheLantern(48) > 0; }, 2)) << "no glow shows at the lantern";
    game.savePicture("walk-lantern-loaded");

    ASSERT_NO_FATAL_FAILURE(boardTheGuardian());
    ASSERT_TRUE(readToTheEnd(game));
    game.runSeconds(0.5);
    // Away from where he boarded, and from where the guardian waits.
    game.hold(Right, 0.5);
    const std::pair<s32, s32> saved{leaderOf(game).x(), leaderOf(game).z()};
    ASSERT_NO_FATAL_FAILURE(saveAndLoad());
    ASSERT_NO_FATAL_FAILURE(expectAboard());
    EXPECT_EQ((std::pair<s32, s32>{leaderOf(game).x(), leaderOf(game).z()}), saved)
        << "Wren is seated away from where he was";
    game.savePicture("walk-aboard-loaded");

    // He walks it as he did, and his followers come out behind him. Not so far that he leaves the 4:3 picture, past
    // whose edge an actor is off the screen and casts no shadow.
    game.hold(Right, 0.25);
    ASSERT_NO_FATAL_FAILURE(expectAboard());
    const DrawnFigures drawn = drawnFigures();
    for (const u32 follower : {field().party.partySlots[1], field().party.partySlots[2]})
        EXPECT_LT(drawn.sprites.at(static_cast<s32>(follower)).first, leaderOf(game).x() - 16)
            << "follower " << follower << " is not behind the guardian";

    game.tap(kClimb);
    game.runSeconds(0.5);
    EXPECT_EQ(game.kernel().gameState.partySlotInGear(0), 0);
    EXPECT_FALSE(field().actorSlots[sample::square::Guardian].isHidden());
    EXPECT_FALSE(field().actorSlots[sample::square::Lantern].isHidden());
    EXPECT_EQ(leaderOf(game).x(), sample::kGuardianParking.x - sample::kClimbOutDistance)
        << "Wren does not climb out beside where the guardian waits";
    EXPECT_EQ(lanternsLit(), 1) << "the loaded guardian's lantern is not lit when Wren climbs out";
    game.runFrames(1);
    ASSERT_NO_FATAL_FAILURE(expectRiderDrawn(false));
    ASSERT_NO_FATAL_FAILURE(expectFollowersShowThemselves());
}

} // namespace
} // namespace corvath::test
