// The sample's first battle as the player sees it: the square's picture broken up as the battle begins, and then
// the battle's own stage, fighters and HUD, in a window three times the console's size.
#include "Game/Maps.h"
#include "Playthrough/Harness/BattleKeys.h"
#include "Playthrough/Harness/BattleMoves.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/PictureInk.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleSession.h"
#include "battleprogram/BattleProgram.h"
#include "battleview/BattleStageView.h"
#include "fieldprogram/FieldProgram.h"
#include "kernel/settings/PlayerSettings.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <span>

namespace corvath::test {
namespace {

using namespace platform::keys;

/// How much of `picture` is not black.
double shareOfInk(const platform::Image& picture)
{
    const Ink ink = inkIn(picture, [](const std::uint8_t* rgb) { return rgb[0] + rgb[1] + rgb[2] > 24; });
    return static_cast<double>(ink.count) / (picture.size.width * picture.size.height);
}

/// The mean of each colour channel over the picture.
std::array<double, 3> meanColour(const platform::Image& picture)
{
    std::array<double, 3> sum{};
    const size_t pixels = picture.rgba.size() / platform::Image::kBytesPerPixel;
    for (size_t p = 0; p < pixels; ++p)
        for (size_t c = 0; c < 3; ++c)
            sum[c] += picture.rgba[p * platform::Image::kBytesPerPixel + c];
    for (double& channel : sum)
        channel /= static_cast<double>(pixels);
    return sum;
}

class BattlePictures : public testing::Test {
protected:
    Playthrough game{{.discs = {1}, .drawOnlyPictures = true, .windowSize = {960, 672}}};

    BattleProgram* battle() { return game.runner().battleProgram(); }

    /// Out through the square's east gate, and up and down the meadow's path until the rats come. The walk is drawn
    /// only as the rats draw near, and false unless its last two frames are: the battle's start breaks up the
    /// picture that the field drew last.
    bool walkIntoABattle()
    {
        game.start();
        if (!game.startNewGame())
            return false;
        game.tap(Left);
        game.runSeconds(1);
        if (!walkIntoTheMeadow(game))
            return false;
        int framesDrawnInARow = 0;
        const auto drawnUntilABattle = [&] {
            if (battle())
                return true;
            const bool draw = ratsNear();
            game.drawEveryFrame(draw);
            framesDrawnInARow = draw ? framesDrawnInARow + 1 : 0;
            return false;
        };
        const bool met = walkUntilTheRatsCome(game, drawnUntilABattle);
        game.drawEveryFrame(true);
        return met && framesDrawnInARow >= 2;
    }

    /// The field's encounters may bring the rats within the next few steps: a mark is nearly reached, or the window
    /// ends and the next one's marks are drawn.
    bool ratsNear()
    {
        FieldProgram* field = game.runner().fieldProgram();
        if (!field)
            return false;
        const EncounterSchedule& schedule = field->runner().state.encounter;
        if (schedule.countdown <= 1 || field->runner().state.departures.battlePending)
            return true;
        const auto marks = std::span(schedule.marks).first(std::clamp(schedule.count, 0, EncounterSchedule::kMaxCount));
        return std::ranges::any_of(marks, [](s16 mark) { return mark != EncounterSchedule::kNoMark && mark <= 4; });
    }
};

TEST_F(BattlePictures, TheSquareBreaksUpAndTheBattleIsDrawnOnItsStage)
{
    ASSERT_TRUE(walkIntoABattle()) << "no rats come in ten minutes' walk, or the field's last frame is not drawn";
    ASSERT_TRUE(game.runUntil([&] { return battle()->shatter() || battle()->screenWave(); }, 5));
    game.runFrames(20);
    game.savePicture("battle-start");
    EXPECT_GT(shareOfInk(game.picture()), 0.2);

    game.drawEveryFrame(false);
    ASSERT_TRUE(game.runUntil([&] { return battle()->session().state() >= SessionState::Turns; }, 20))
        << "the turns never begin";
    game.drawEveryFrame(true);
    game.runSeconds(1);
    game.savePicture("battle-stage");
    EXPECT_GT(shareOfInk(game.picture()), 0.5);

    // How quickly a battle is drawn at this size, with the default settings and without anti-aliasing; every frame
    // is drawn.
    const auto measure = [&](const char* name) {
        const auto started = std::chrono::steady_clock::now();
        constexpr int kFrames = 60;
        game.runFrames(kFrames);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        RecordProperty(name, std::to_string(kFrames / seconds));
    };
    measure("framesASecond");
    game.changeSettings([](PlayerSettings& settings) { settings.field.antiAliasing = AntiAliasing::None; });
    measure("framesASecondWithoutAntiAliasing");
    game.changeSettings([](PlayerSettings& settings) { settings.field.sorting = FieldSorting::PaintersOrder; });
    measure("framesASecondInPaintersOrder");
}

TEST_F(BattlePictures, TheEmbersOrangeFlashIsAddedToThePictureAsTheFlashesSettingAsks)
{
    ASSERT_TRUE(walkIntoABattle()) << "no rats come in ten minutes' walk, or the field's last frame is not drawn";
    // The fight is not drawn; each picture below is drawn as it is read.
    game.drawEveryFrame(false);
    const auto machine = [&]() -> const BattleMachine& {
        return static_cast<const BattleStageView&>(*battle()->stage()).machine();
    };
    // A circle opens a combo with the third blow, which Tobin and Isa strike with the ember.
    constexpr std::array<u8, 3> kEmber{255, 128, 48};
    const auto flashAtItsHeight = [&] {
        const BattleFrameData& frame = machine().publishedFrame();
        return frame.fade.shown && frame.fade.kind == 1 && frame.fade.colour == kEmber;
    };
    for (int frame = 0; frame < 120 * 60 && battle() && !flashAtItsHeight(); ++frame) {
        switch (nextBattleMove(*battle())) {
        case BattleMove::Ring:
        case BattleMove::Attack:
        case BattleMove::Confirm: game.tap(circleKey()); break;
        case BattleMove::Wait: game.runFrames(1); break;
        }
    }
    ASSERT_TRUE(battle() && flashAtItsHeight()) << "no ember is cast";
    // The flash holds its colour for a few frames: each setting is drawn over the same moment.
    const auto pictureWith = [&](BattleFlashes flashes, const char* name) {
        game.changeSettings([&](PlayerSettings& settings) { settings.field.battleFlashes = flashes; });
        game.runFrames(1);
        EXPECT_TRUE(flashAtItsHeight()) << name;
        game.savePicture(name);
        return meanColour(game.picture());
    };
    const std::array<double, 3> original = pictureWith(BattleFlashes::Original, "ember-flash-original");
    const std::array<double, 3> softer = pictureWith(BattleFlashes::Softer, "ember-flash-softer");
    const std::array<double, 3> off = pictureWith(BattleFlashes::Off, "ember-flash-off");
    // Softer adds a quarter of (255, 128, 48), (64, 32, 12), to every pixel, less where a channel is already near
    // full; the original adds the whole colour.
    constexpr std::array<double, 3> kQuarter{64, 32, 12};
    for (size_t c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_LE(softer[c] - off[c], kQuarter[c] + 1);
        EXPECT_GE(softer[c] - off[c], kQuarter[c] / 2);
        EXPECT_GE(original[c] - off[c], 2 * (softer[c] - off[c]));
    }
    EXPECT_GE(original[0] - off[0], 128) << "the original flash is a bright orange";
}

} // namespace
} // namespace corvath::test
