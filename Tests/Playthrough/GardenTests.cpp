// The keeper's garden as a player meets it: through the cottage's north door, where the hero speaks with his face
// beside his words, the gardener hands over the plan that the map button shows, and the gate opens another way on
// every visit.
#include "Game/Actors.h"
#include "Game/Maps.h"
#include "Game/StoryFlags.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/PictureInk.h"
#include "field/effects/FieldEffects.h"
#include "field/windows/FieldMessageWindows.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fieldprogram/FieldProgram.h"
#include "graphics/screen/PictureSize.h"

namespace corvath::test {
namespace {

const platform::Key kSelect{"BackSpace"};
/// The garden's count of its visits, which chooses the way its gate and the cottage's north door open.
constexpr u32 kWaysVariable = 0x3F0;

/// The sky behind the hero's face is a blue that nothing else in the garden shows.
bool isFaceSky(const std::uint8_t* rgb)
{
    return rgb[2] > 120 && rgb[2] > rgb[0] + 50 && rgb[1] > 80 && rgb[1] < 180;
}

int countIn(const platform::Image& picture, InkKind isInk)
{
    return inkIn(picture, isInk).count;
}

class Garden : public testing::Test {
protected:
    void SetUp() override
    {
        game.start();
        ASSERT_TRUE(game.startNewGame());
        game.tap(platform::keys::Left);
        game.runSeconds(1.5);
    }

    FieldState& field() { return fieldOf(game); }

    void enterTheGarden()
    {
        ASSERT_TRUE(walkInto(game, platform::keys::Up, sample::kCottageMap));
        game.runSeconds(1);
        const bool firstVisit = !sample::hasStoryFlag(field().variables, sample::StoryFlag::GardenSeen);
        ASSERT_TRUE(walkInto(game, platform::keys::Up, sample::kGardenMap));
        // On the first visit the garden is held for a while, and the hero's remark waits for it to move again.
        if (firstVisit) {
            ASSERT_TRUE(game.runUntil([&] { return newestWindow(game) != nullptr; }, 10));
        }
        game.runSeconds(firstVisit ? 1 : 3);
    }

    /// Asks to wipe the glass on the post, and takes the first answer.
    void wipeTheGlass()
    {
        ASSERT_TRUE(walkUpTo(game, sample::garden::Glass));
        game.tap(platform::keys::Enter);
        game.runSeconds(1.5);
        game.tap(platform::keys::Enter);
    }

    /// The particles of the brazier's fire that are drawn.
    int brazierParticles()
    {
        int count = 0;
        for (const EffectSlot& slot : field().effects->slots)
            if (slot.busy && slot.owner == sample::garden::Brazier)
                for (const std::vector<EffectParticle>& particles : slot.particles)
                    count += static_cast<int>(std::ranges::count_if(particles, &EffectParticle::visible));
        return count;
    }

    Playthrough game;
};

TEST_F(Garden, TheHeroSpeaksWithHisFaceAndAsksHimselfWithIt)
{
    enterTheGarden();
    const FieldMessageWindow* remark = newestWindow(game);
    ASSERT_NE(remark, nullptr);
    EXPECT_TRUE(remark->face.shown);
    game.savePicture("garden-face");
    EXPECT_GT(countIn(game.picture(), isFaceSky), 1200) << "no face in the window";
    ASSERT_TRUE(readToTheEnd(game));

    ASSERT_TRUE(walkUpTo(game, sample::garden::Glass));
    game.tap(platform::keys::Enter);
    game.runSeconds(1.5);
    const FieldMessageWindow* question = newestWindow(game);
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->choice.busy);
    EXPECT_TRUE(question->face.shown);
    game.savePicture("garden-face-choice");
    ASSERT_TRUE(readToTheEnd(game));
}

/// The plan is drawn on parchment, whose shades lie between these.
bool isParchment(const std::uint8_t* rgb)
{
    return rgb[0] > 170 && rgb[0] < 240 && rgb[1] > 150 && rgb[1] < 220 && rgb[2] > 110 && rgb[2] < 180 &&
           rgb[0] > rgb[2] + 40;
}

/// The evening sky above the garden's hills.
bool isGardenSky(const std::uint8_t* rgb)
{
    return std::abs(rgb[0] - 40) < 6 && std::abs(rgb[1] - 56) < 6 && std::abs(rgb[2] - 104) < 6;
}

/// The brazier's flames add their light to what lies behind them until red saturates; nothing else in the garden's
/// evening is that red.
bool isFlame(const std::uint8_t* rgb)
{
    return rgb[0] >= 250 && rgb[1] >= 120 && rgb[2] < 190;
}

/// The part of the picture above the message windows.
std::vector<std::uint8_t> rowsAboveTheWindows(const platform::Image& picture)
{
    const std::uint8_t* first = picture.pixel(0, 0);
    return {first, picture.pixel(0, picture.size.height / 2)};
}

/// A picture held over twenty frames rises in steps of 128 / 20 and stops one step short of full brightness: 115 and
/// 121 of 128 by frame parity. The evening sky at those levels.
bool isHeldGardenSky(const std::uint8_t* rgb)
{
    return rgb[0] >= 33 && rgb[0] <= 40 && rgb[1] >= 47 && rgb[1] <= 56 && rgb[2] >= 89 && rgb[2] <= 100;
}

/// The brazier's flames at those levels, where a saturated red is 229 or 241.
bool isHeldFlame(const std::uint8_t* rgb)
{
    return rgb[0] >= 225 && rgb[1] >= 110 && rgb[2] < 180;
}

TEST_F(Garden, OnTheFirstVisitTheGardenStandsStillAndMovesAgainBeforeTheHeroSpeaks)
{
    ASSERT_TRUE(walkInto(game, platform::keys::Up, sample::kCottageMap));
    game.runSeconds(1);
    ASSERT_TRUE(walkInto(game, platform::keys::Up, sample::kGardenMap));
    const FieldProgram& program = *game.runner().fieldProgram();
    ASSERT_TRUE(game.runUntil([&] { return program.runner().frameState == FrameState::TransitionHold; }, 5));
    game.runSeconds(0.5);

    // The scene beneath has faded to black, and the garden held over it is the garden as it was, sky, brazier and
    // all, standing still.
    const FieldVramRequests& screen = field().vramRequests;
    EXPECT_TRUE(screen.fadedOut);
    const auto levels = std::minmax(screen.pictureHold.alpha[0], screen.pictureHold.alpha[1]);
    EXPECT_EQ(levels.first, 115);
    EXPECT_EQ(levels.second, 121);
    const platform::Image held = game.picture();
    const u8 heldLevel = program.currentFrameRecord()->fade.level;
    game.savePicture("garden-held");
    EXPECT_GT(countIn(held, isHeldGardenSky), 800) << "the held picture is not the garden";
    EXPECT_GT(countIn(held, isHeldFlame), 20) << "the held picture has no brazier";
    game.runFrames(10);
    ASSERT_TRUE(game.runUntil([&] { return program.currentFrameRecord()->fade.level == heldLevel; }, 1));
    EXPECT_EQ(rowsAboveTheWindows(game.picture()), rowsAboveTheWindows(held)) << "the held garden moves";
    EXPECT_EQ(newestWindow(game), nullptr) << "the hero speaks while the garden is held";

    // It moves again, and then he speaks.
    ASSERT_TRUE(game.runUntil([&] { return newestWindow(game) != nullptr; }, 8));
    EXPECT_EQ(program.runner().frameState, FrameState::Running);
    EXPECT_FALSE(screen.fadedOut);
    game.runSeconds(0.5);
    const platform::Image moving = game.picture();
    game.savePicture("garden-moving-again");
    EXPECT_GT(countIn(moving, isGardenSky), 800);
    game.runFrames(10);
    EXPECT_NE(rowsAboveTheWindows(game.picture()), rowsAboveTheWindows(moving)) << "the garden stands still";
    ASSERT_TRUE(readToTheEnd(game));
}

/// A picture that the field holds is drawn over every window, whose background then no longer darkens what lies
/// behind it.
bool heldOverAWindow(Playthrough& game)
{
    const FieldFrameRecord* record = game.runner().fieldProgram()->currentFrameRecord();
    return record && record->fade.active && record->fade.held && record->fade.level > 0 &&
           newestWindow(game) != nullptr;
}

/// The garden's low stone fence, where the lower windows' top edges lie over it.
bool isFenceStone(const std::uint8_t* rgb)
{
    return rgb[0] > 100 && rgb[1] > 100 && rgb[2] > 100;
}

TEST_F(Garden, TheHeroSpeaksOverNoHeldPictureAndHisWindowDarkensTheFenceBehindIt)
{
    ASSERT_TRUE(walkInto(game, platform::keys::Up, sample::kCottageMap));
    game.runSeconds(1);
    ASSERT_TRUE(walkInto(game, platform::keys::Up, sample::kGardenMap));
    int heldFrames = 0;
    const auto watch = [&](const std::function<bool()>& until, int mostFrames) {
        for (int frame = 0; frame < mostFrames && !until(); ++frame) {
            game.runFrames(1);
            heldFrames += heldOverAWindow(game);
        }
        return until();
    };
    ASSERT_TRUE(watch([&] { return newestWindow(game) && newestWindow(game)->timer == 0; }, 600));
    game.runSeconds(1);
    heldFrames += heldOverAWindow(game);

    // Just under the window's top edge, where the fence lies behind it.
    const FieldMessageWindow& remark = *newestWindow(game);
    const platform::Image picture = game.picture();
    const int pictureTop = (picture.size.height - kPictureHeight) / 2;
    const platform::Rect band{60, pictureTop + remark.current.y + 3, 200, 5};
    game.savePicture("garden-remark");
    EXPECT_LT(inkIn(picture, isFenceStone, band).count, 20) << "the fence shows through the window's top";
    ASSERT_TRUE(readToTheEnd(game));

    // The glass's last picture lingers and melts away before he says what he saw.
    ASSERT_TRUE(walkUpTo(game, sample::garden::Glass));
    game.tap(platform::keys::Enter);
    game.runSeconds(1.5);
    game.tap(platform::keys::Enter);
    const FieldProgram& program = *game.runner().fieldProgram();
    ASSERT_TRUE(game.runUntil([&] { return program.movie() != nullptr; }, 5));
    ASSERT_TRUE(game.runUntil([&] { return program.movie() == nullptr; }, 20));
    ASSERT_TRUE(watch([&] { return newestWindow(game) != nullptr; }, 600));
    game.runSeconds(1);
    heldFrames += heldOverAWindow(game);
    EXPECT_EQ(heldFrames, 0) << "a held picture lies over the hero's words";
    ASSERT_TRUE(readToTheEnd(game));
}

/// Holds the way to the gate for long enough to reach it, and reads what is said once the picture is let go: the
/// player cannot walk out of a picture that a script holds until it lets go, and the garden moves again after it.
testing::AssertionResult walkAwayWhileHeld(Playthrough& game)
{
    const FieldActor& leader = leaderOf(game);
    const std::pair<s32, s32> before{leader.x(), leader.z()};
    game.hold(platform::keys::Down, 2);
    const std::pair<s32, s32> after{leader.x(), leader.z()};
    if (fieldOf(game).map.mapNumber12 != sample::kGardenMap || fieldOf(game).departures.mapChangePending)
        return testing::AssertionFailure() << "the hero walked out of the held garden";
    if (after != before)
        return testing::AssertionFailure() << "the hero walked while the garden was held";
    const FieldProgram& program = *game.runner().fieldProgram();
    if (!game.runUntil([&] { return program.runner().frameState == FrameState::Running; }, 5))
        return testing::AssertionFailure() << "the garden stays held";
    if (!game.runUntil([&] { return newestWindow(game) != nullptr; }, 5))
        return testing::AssertionFailure() << "nothing is said once the garden moves again";
    return readToTheEnd(game);
}

TEST_F(Garden, TheHeroStandsStillWhileTheGardenIsHeld)
{
    ASSERT_TRUE(walkInto(game, platform::keys::Up, sample::kCottageMap));
    game.runSeconds(1);
    ASSERT_TRUE(walkInto(game, platform::keys::Up, sample::kGardenMap));
    const FieldProgram& program = *game.runner().fieldProgram();
    ASSERT_TRUE(game.runUntil([&] { return program.runner().frameState == FrameState::TransitionHold; }, 5));
    EXPECT_TRUE(walkAwayWhileHeld(game));

    wipeTheGlass();
    ASSERT_TRUE(game.runUntil([&] { return program.movie() != nullptr; }, 5));
    ASSERT_TRUE(game.runUntil([&] { return program.movie() == nullptr; }, 15));
    EXPECT_TRUE(walkAwayWhileHeld(game));
}

TEST_F(Garden, TheEveningSkyTheBrazierAndTheRunningWaterShow)
{
    enterTheGarden();
    ASSERT_TRUE(readToTheEnd(game));
    game.runSeconds(1);
    const platform::Image evening = game.picture();
    game.savePicture("garden-evening");

    // The sky's top band is the colour the director gives it; the game's picture starts 8 rows down.
    const std::uint8_t* sky = evening.pixel(160, 12);
    EXPECT_NEAR(sky[0], 40, 8);
    EXPECT_NEAR(sky[1], 56, 8);
    EXPECT_NEAR(sky[2], 104, 8);
    EXPECT_GT(countIn(evening, isFlame), 20) << "no flames in the brazier";
    EXPECT_TRUE(field().look.fog.on);

    // Each band of the basin's water moves on by its own step in sixteenths of a word: 3 a tick, and the second band
    // 2 back. Positions go round within the texture's 16 words.
    ASSERT_EQ(field().vramRequests.lineScrollers.size(), 1u);
    const auto before = field().vramRequests.lineScrollers.front().positions;
    game.runFrames(8);
    const auto after = field().vramRequests.lineScrollers.front().positions;
    ASSERT_EQ(after.size(), 4u);
    const auto moved = [&](size_t band) { return (after[band] - before[band] + 256) % 256; };
    EXPECT_GT(moved(0), 0);
    EXPECT_EQ(moved(0) % 3, 0);
    EXPECT_EQ(moved(1), (256 - moved(0) / 3 * 2) % 256);
}

/// Where the brazier's fire and the leader's figure come in the order the frame draws them.
struct FireAndLeader {
    std::vector<size_t> flames, leader;
};

FireAndLeader fireAndLeaderOf(Playthrough& game)
{
    const FieldFrameRecord& frame = *game.runner().fieldProgram()->currentFrameRecord();
    const auto leaderKey = static_cast<s32>(fieldOf(game).party.leader) * FrameTransform::kKeysPerActor;
    FireAndLeader drawn;
    for (size_t place = 0; place < frame.drawOrder.size(); ++place) {
        const DrawOrderEntry& entry = frame.drawOrder[place];
        if (entry.kind == DrawKind::Particle)
            drawn.flames.push_back(place);
        if (entry.kind == DrawKind::PartQuad &&
            frame.transforms.at(frame.partQuads.at(entry.index).transformIndex).key == leaderKey)
            drawn.leader.push_back(place);
    }
    return drawn;
}

// The brazier and the basin stand on the lawn: the party walks round them, not into them, and the fire burns behind
// whoever stands before it.
TEST_F(Garden, ThePartyWalksRoundTheBrazierAndItsFireBurnsBehindThem)
{
    enterTheGarden();
    ASSERT_TRUE(readToTheEnd(game));
    ASSERT_TRUE(walkTo(game, 52, 20, 6));
    game.hold(platform::keys::Up, 1.5);
    EXPECT_LT(leaderOf(game).z(), 80) << "the leader walks into the brazier";
    EXPECT_EQ(leaderOf(game).y(), 0);
    ASSERT_TRUE(walkTo(game, 52, 30, 6));
    game.runFrames(2);
    game.savePicture("garden-before-the-brazier");
    const FireAndLeader drawn = fireAndLeaderOf(game);
    ASSERT_FALSE(drawn.flames.empty());
    ASSERT_FALSE(drawn.leader.empty());
    EXPECT_LT(drawn.flames.back(), drawn.leader.front()) << "the fire is drawn over the leader before it";

    // Round the gardener to the basin's east side.
    ASSERT_TRUE(walkTo(game, 52, -60, 6));
    ASSERT_TRUE(walkTo(game, 180, -60, 6));
    ASSERT_TRUE(walkTo(game, 180, 80, 6));
    game.hold(platform::keys::Left, 1.5);
    EXPECT_GT(leaderOf(game).x(), 160) << "the leader walks into the basin";
    EXPECT_EQ(leaderOf(game).y(), 0);
}

TEST_F(Garden, TheWipedGlassShowsAMovieWhoseLastPictureMeltsAway)
{
    enterTheGarden();
    ASSERT_TRUE(readToTheEnd(game));
    wipeTheGlass();
    const FieldProgram& program = *game.runner().fieldProgram();
    ASSERT_TRUE(game.runUntil([&] { return program.movie() != nullptr; }, 5)) << "no movie";
    game.runFrames(12);
    game.savePicture("garden-glass-movie");
    // The movie takes the place of the whole scene, its sky and all.
    EXPECT_LT(countIn(game.picture(), isGardenSky), 100);

    // Once the movie is over its last picture dissolves into the garden, and lingers once more when he has spoken.
    ASSERT_TRUE(game.runUntil([&] { return program.movie() == nullptr && newestWindow(game) != nullptr; }, 10));
    game.runSeconds(1);
    game.savePicture("garden-glass-after");
    bool melts = false;
    for (int page = 0; page < 5 && !melts; ++page) {
        game.tap(platform::keys::Enter);
        melts = game.runUntil([&] { return program.runner().frameState == FrameState::TransitionFall; }, 1);
    }
    ASSERT_TRUE(melts);
    game.runFrames(6);
    game.savePicture("garden-glass-melting");
    EXPECT_TRUE(game.runUntil([&] { return program.runner().frameState == FrameState::Running; }, 5));
}

TEST_F(Garden, ThePlanShowsOnTheMapButtonOnceTheGardenerHasGivenIt)
{
    enterTheGarden();
    ASSERT_TRUE(readToTheEnd(game));
    game.tap(kSelect);
    game.runSeconds(1);
    EXPECT_FALSE(field().vramRequests.mapPicture.shown);

    ASSERT_TRUE(walkUpTo(game, sample::garden::Gardener));
    game.tap(platform::keys::Enter);
    game.runSeconds(1.5);
    ASSERT_TRUE(readToTheEnd(game));
    game.savePicture("garden-brazier");
    game.tap(kSelect);
    game.runSeconds(1);
    game.savePicture("garden-plan");
    EXPECT_TRUE(field().vramRequests.mapPicture.shown);
    EXPECT_GT(countIn(game.picture(), isParchment), 320 * 224 / 2) << "the plan does not fill the picture";
    game.tap(kSelect);
    game.runSeconds(1);
}

/// The garden's sky, also where it is blended over another picture; the cottage has no blue.
bool isBluish(const std::uint8_t* rgb)
{
    return rgb[2] > rgb[0] + 30 && rgb[2] > 60;
}

/// The mean of every channel of every pixel.
double brightnessOf(const platform::Image& picture)
{
    double sum = 0;
    for (int y = 0; y < picture.size.height; ++y)
        for (int x = 0; x < picture.size.width; ++x)
            sum += picture.pixel(x, y)[0] + picture.pixel(x, y)[1] + picture.pixel(x, y)[2];
    return sum / (3.0 * picture.size.width * picture.size.height);
}

TEST_F(Garden, TheGateOpensEachOfTheSevenWaysInTurn)
{
    struct Way {
        int number;
        double midway, settled;
        int bluishMidway;
    };
    std::vector<Way> ways;
    for (int visit = 0; visit < 7; ++visit) {
        enterTheGarden();
        ASSERT_TRUE(readToTheEnd(game));
        Way& way = ways.emplace_back(Way{field().variables.words[kWaysVariable / 2], 0, 0, 0});
        ASSERT_TRUE(walkInto(game, platform::keys::Down, sample::kCottageMap));
        game.runFrames(20);
        game.savePicture("garden-way-" + std::to_string(way.number));
        way.midway = brightnessOf(game.picture());
        way.bluishMidway = countIn(game.picture(), isBluish);
        game.runSeconds(1);
        way.settled = brightnessOf(game.picture());
        game.hold(platform::keys::Down, 0.3);
    }
    // The way in is the count before the visit, and the way out the count after it.
    std::vector<int> numbers;
    for (const Way& way : ways)
        numbers.push_back(way.number);
    ASSERT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));

    // Twenty frames into the way out of the garden: 0 and 6 are still rising from black and 1 from white; 2 shows the
    // garden's picture growing over the cottage; 3 and 5 have held theirs for 4 frames only, and the cottage shows.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.number);
        switch (way.number) {
        case 0:
        case 6: EXPECT_LT(way.midway, way.settled / 2); break;
        case 1: EXPECT_GT(way.midway, way.settled * 2); break;
        case 2: EXPECT_GT(way.bluishMidway, 2000); break;
        case 3:
        case 5: EXPECT_NEAR(way.midway, way.settled, way.settled / 8); break;
        default: break;
        }
    }
}

// A loaded state is a cut. Loading takes long enough that the frame which loads it also runs the loaded field's first
// frames before it draws: the square, which comes in from a picture that its way in holds, does not show the garden
// that was on the screen before the load.
TEST_F(Garden, AQuickLoadDoesNotComeInFromThePictureBeforeIt)
{
    const platform::Key saveKey{"F5"}, loadKey{"F9"};
    game.tap(saveKey);
    ASSERT_EQ(game.screen().StateNoticeText(), "Saved to slot 1.");
    enterTheGarden();
    ASSERT_TRUE(readToTheEnd(game));
    game.runSeconds(1);
    const int gardenSky = countIn(game.picture(), isBluish);
    ASSERT_GT(gardenSky, 10000);

    game.press(loadKey);
    game.clock.sleep(0.1);
    game.runFrames(1);
    game.release(loadKey);
    ASSERT_EQ(game.screen().StateNoticeText(), "Loaded slot 1.");
    ASSERT_EQ(field().map.mapNumber12, sample::kSquareMap);
    ASSERT_TRUE(game.runner().fieldProgram()->currentFrameRecord()->fade.held) << "the square comes in another way";
    int mostSky = 0;
    for (int frame = 0; frame < 10; ++frame, game.runFrames(1))
        mostSky = std::max(mostSky, countIn(game.picture(), isBluish));
    EXPECT_LT(mostSky, gardenSky / 20) << "the garden from before the load shows through the square";
    game.savePicture("garden-loaded-square");
}

// A loaded state brings back none of the effects that were alight: the garden's own script lights the brazier again.
TEST_F(Garden, ALoadedStateLightsTheBrazierAgain)
{
    const platform::Key saveKey{"F5"}, loadKey{"F9"};
    enterTheGarden();
    ASSERT_TRUE(readToTheEnd(game));
    game.runSeconds(1);
    ASSERT_GT(brazierParticles(), 0);

    game.tap(saveKey);
    ASSERT_EQ(game.screen().StateNoticeText(), "Saved to slot 1.");
    game.tap(loadKey);
    ASSERT_EQ(game.screen().StateNoticeText(), "Loaded slot 1.");
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 5));
    ASSERT_EQ(field().map.mapNumber12, sample::kGardenMap);
    game.runSeconds(1.5);
    EXPECT_GT(brazierParticles(), 0) << "the loaded garden's brazier is out";
    game.savePicture("garden-brazier-loaded");
}

} // namespace
} // namespace corvath::test
