// Talking in the sample game as a player meets it: the child in the square says his piece, and the keeper behind
// the door asks a question, whose cursor stands beside the answers and whose answer he remembers. While he tells,
// the room sways; then it dissolves back into itself.
#include "Playthrough/Harness/Playthrough.h"
#include "field/FieldProgram.h"
#include "fielddraw/FieldMessageWindows.h"

namespace corvath::test {
namespace {

constexpr s32 kChild = 4, kKeeper = 4; ///< Actor 4 of the square, and of the cottage.
/// Near enough to talk: the two bodies keep further apart than this.
constexpr s32 kNear = 48;

/// Where pixels of one kind lie in a part of the picture.
struct Ink {
    int count = 0;
    int left = std::numeric_limits<int>::max(), right = -1, top = std::numeric_limits<int>::max(), bottom = -1;
};

using InkKind = bool (*)(const std::uint8_t* rgb);

Ink inkIn(const platform::Image& picture, InkKind isInk, platform::Rect area = {0, 0, 1 << 16, 1 << 16})
{
    Ink ink;
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, picture.size.height); ++y)
        for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, picture.size.width); ++x)
            if (isInk(picture.pixel(x, y))) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// The sample's colours: its text, its chosen answer and its pointing hand.
bool isText(const std::uint8_t* rgb)
{
    return rgb[0] > 240 && rgb[1] > 240 && rgb[2] > 235 && rgb[2] < 250;
}
bool isHighlight(const std::uint8_t* rgb)
{
    return rgb[0] > 200 && rgb[1] < 100 && rgb[2] > 200;
}
bool isHand(const std::uint8_t* rgb)
{
    return rgb[0] > 230 && rgb[1] > 190 && rgb[2] > 90 && rgb[0] - rgb[2] > 20;
}

/// The hand beside the chosen answer must not reach into it.
void expectTheHandBeside(const platform::Image& picture, const Ink& answer)
{
    const Ink hand = inkIn(picture, isHand, {answer.left - 24, answer.top - 4, 48, answer.bottom - answer.top + 5});
    ASSERT_GT(hand.count, 0) << "no hand beside the answer";
    EXPECT_LT(hand.right, answer.left) << "the hand covers the answer";
}

/// The share of the pixels below the message windows that differ between the two pictures by more than a step.
double changedBelowWindows(const platform::Image& one, const platform::Image& other)
{
    int changed = 0, all = 0;
    for (int y = one.size.height / 2; y < one.size.height; ++y)
        for (int x = 0; x < one.size.width; ++x, ++all) {
            const std::uint8_t *a = one.pixel(x, y), *b = other.pixel(x, y);
            changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
        }
    return double(changed) / all;
}

class Talk : public testing::Test {
protected:
    void SetUp() override
    {
        game.start();
        ASSERT_TRUE(game.runUntilProgram(ProgramId::Field));
        // A key tells the game that there is a controller.
        game.tap(platform::keys::Left);
        game.runSeconds(1.5);
    }

    FieldRunner& fieldRunner() { return game.runner().fieldProgram()->runner(); }
    FieldState& field() { return fieldRunner().state; }

    /// Walks the leader up to the actor, the last step toward him, so that he faces him.
    void walkUpTo(s32 actor)
    {
        using namespace platform::keys;
        for (int step = 0; step < 80; ++step) {
            const FieldActor& leader = field().actors.at(field().party.leader);
            const FieldActor& other = field().actors.at(actor);
            const s32 dx = other.x() - leader.x(), dz = other.z() - leader.z();
            if (dx * dx + dz * dz < kNear * kNear)
                return;
            game.hold(std::abs(dx) > std::abs(dz) ? (dx > 0 ? Right : Left) : (dz > 0 ? Up : Down), 0.1);
        }
        FAIL() << "the leader does not reach actor " << actor;
    }

    /// Talks, and gives the window that opens once it has typed its text.
    const FieldMessageWindow* talk()
    {
        game.tap(platform::keys::Enter);
        game.runSeconds(1.5);
        return newestWindow();
    }

    const FieldMessageWindow* newestWindow()
    {
        for (const FieldMessageWindow& window : field().messageWindows->windows)
            if (window.open && window.order == 0)
                return &window;
        return nullptr;
    }

    /// Closes every window that the last talk opened.
    void readToTheEnd()
    {
        for (int page = 0; page < 5 && field().messageWindows->openMask != 0; ++page) {
            game.tap(platform::keys::Enter);
            game.runSeconds(1);
        }
        ASSERT_EQ(field().messageWindows->openMask, 0);
    }

    void enterTheCottage()
    {
        game.hold(platform::keys::Up, 1);
        game.press(platform::keys::Up);
        ASSERT_TRUE(game.runUntil([&] { return field().map.mapNumber12 == 2; }, 20));
        game.release(platform::keys::Up);
        game.runSeconds(1);
    }

    Playthrough game;
};

TEST_F(Talk, TheChildSaysHisPieceInAWindowThatHoldsItsText)
{
    walkUpTo(kChild);
    const int textBefore = inkIn(game.picture(), isText).count;
    ASSERT_NE(talk(), nullptr);
    game.savePicture("talk-child");
    // Two lines of text, typed to the end.
    EXPECT_GT(inkIn(game.picture(), isText).count, textBefore + 400);
    readToTheEnd();
}

TEST_F(Talk, TheKeeperAsksAgainUntilHeIsAnsweredYesAndThenRemembers)
{
    enterTheCottage();
    walkUpTo(kKeeper);

    // His question, with the hand at the first answer and beside it.
    const FieldMessageWindow* question = talk();
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(question->choice.busy);
    game.savePicture("talk-keeper-question");
    const Ink yes = inkIn(game.picture(), isHighlight);
    ASSERT_GT(yes.count, 50);
    expectTheHandBeside(game.picture(), yes);

    // Down moves the hand and the highlight to the second answer.
    game.tap(platform::keys::Down);
    game.savePicture("talk-keeper-no");
    const Ink no = inkIn(game.picture(), isHighlight);
    ASSERT_GT(no.count, 50);
    EXPECT_EQ(no.top, yes.top + kWindowLinePitch);
    expectTheHandBeside(game.picture(), no);

    // No: he asks again the next time.
    readToTheEnd();
    question = talk();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->choice.busy);

    // Yes: he tells, and after that he only warns.
    readToTheEnd();
    const FieldMessageWindow* warning = talk();
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->choice.busy);
    EXPECT_EQ(inkIn(game.picture(), isHighlight).count, 0);
    game.savePicture("talk-keeper-remembers");
    readToTheEnd();
}

TEST_F(Talk, TheRoomSwaysWhileTheKeeperTellsAndDissolvesBackWhenHeIsDone)
{
    enterTheCottage();
    walkUpTo(kKeeper);
    ASSERT_NE(talk(), nullptr);
    const platform::Image calm = game.picture();

    // Yes: the room sways under his story, and keeps swaying while it is told.
    game.tap(platform::keys::Enter);
    game.runSeconds(1.5);
    ASSERT_TRUE(field().vramRequests.screenWave.active);
    game.savePicture("talk-keeper-wave");
    const platform::Image swaying = game.picture();
    EXPECT_GT(changedBelowWindows(calm, swaying), 0.05);
    game.runSeconds(0.3);
    EXPECT_GT(changedBelowWindows(swaying, game.picture()), 0.05);

    // Closing the story dies the wave down and dissolves the last swaying picture into the still room.
    game.tap(platform::keys::Enter);
    ASSERT_TRUE(game.runUntil([&] { return fieldRunner().frameState == FrameState::TransitionFall; }, 5));
    game.runFrames(16);
    game.savePicture("talk-keeper-dissolve");
    const platform::Image dissolving = game.picture();
    ASSERT_TRUE(game.runUntil([&] { return fieldRunner().frameState == FrameState::Running; }, 5));
    game.runSeconds(1);
    game.savePicture("talk-keeper-after");
    const platform::Image after = game.picture();
    EXPECT_FALSE(field().vramRequests.screenWave.active);
    EXPECT_GT(changedBelowWindows(dissolving, after), 0.05);
    game.runSeconds(0.5);
    EXPECT_LT(changedBelowWindows(after, game.picture()), 0.001);
}

} // namespace
} // namespace corvath::test
