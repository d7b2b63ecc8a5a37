#include "Corvath/Ink.h"
#include "Game/Maps.h"
#include "PlatformSupport/VirtualPad.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/Playthrough.h"
#include "fieldprogram/FieldProgram.h"
#include "kernel/settings/SettingsText.h"

namespace corvath::test {
namespace {

using namespace testing;
using namespace platform::keys;
using enum GameButton;

/// Long enough for any program's frame to take a held button in.
constexpr int kHeldFrames = 10;

class Input : public Test {
protected:
    /// The boot notice and the opening movie read the pad as the Field does, and take no button here for a skip.
    void StartPlaying(PlaythroughOptions options = {.discs = {1}})
    {
        game.emplace(options);
        game->start();
        game->runFrames(1);
    }
    GameButtons HeldAfter(const std::function<void()>& act)
    {
        act();
        game->runFrames(kHeldFrames);
        return game->kernel().pad.held();
    }

    /// Through the cottage, where the camera may not turn, into the garden, where it may, past the hero's remark.
    void enterTheGarden()
    {
        ASSERT_TRUE(walkInto(*game, platform::keys::Up, sample::kCottageMap));
        game->runSeconds(1);
        ASSERT_TRUE(walkInto(*game, platform::keys::Up, sample::kGardenMap));
        ASSERT_TRUE(game->runUntil([&] { return newestWindow(*game) != nullptr; }, 10));
        ASSERT_TRUE(readToTheEnd(*game));
    }

    // Pads on the developer's desk stay out of it.
    ScopedVariable onlyVirtualPads{"SDL_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT", "0x0000/0x0000"};
    std::optional<Playthrough> game;
};

TEST_F(Input, TheKeyboardAndTheMouseReachThePadThroughTheBindings)
{
    StartPlaying();
    EXPECT_EQ(HeldAfter([&] { game->press(*platform::findKey("D")); }), GameButtons{Right});
    EXPECT_EQ(HeldAfter([&] { game->press(SpaceBar); }), (GameButtons{Right, Triangle}));
    EXPECT_EQ(HeldAfter([&] {
                  game->release(*platform::findKey("D"));
                  game->release(SpaceBar);
              }),
              GameButtons{});

    game->changeSettings(
        [](PlayerSettings& settings) { settings.controls.keysOf(BindingAction::Triangle) = {"RightMouseButton"}; });
    EXPECT_EQ(HeldAfter([&] {
                  game->send(platform::MouseButtonEvent{RightMouseButton, true});
              }),
              GameButtons{Triangle});
    EXPECT_EQ(HeldAfter([&] { game->send(platform::MouseButtonEvent{RightMouseButton, false}); }), GameButtons{});
}

TEST_F(Input, TheKeyboardIsTheFirstPortsControllerBeforeAnyKeyIsPressed)
{
    StartPlaying({.discs = {1}, .window = false});
    ASSERT_TRUE(game->runUntil([&] { return game->onStartList(); }));
    EXPECT_TRUE(game->kernel().pad.ports[0].connected);
    ASSERT_TRUE(game->startNewGame());
    EXPECT_EQ(game->runner().fieldProgram()->runner().frameState, FrameState::Running) << "not waiting for a pad";
    // The map has faded in; a wait for a pad would silence its song from here on.
    game->audio.take();
    game->runSeconds(1);
    EXPECT_GT(loudness(game->audio.take()), 1000) << "the square's song";
}

TEST_F(Input, APadPluggedInPlayHasItsSticksMotorsAndIconsAndLetsGoWhenUnplugged)
{
    StartPlaying({.discs = {1}, .systemEvents = true});
    std::optional<VirtualPad> pad(std::in_place, "DualSense Wireless Controller");
    EXPECT_EQ(HeldAfter([&] { pad->set(VirtualPad::Button::Top, true); }), GameButtons{Triangle});
    EXPECT_EQ(game->game().ButtonGlyphs.CurrentStyle(), ButtonIconStyle::PlayStation);
    EXPECT_TRUE(game->kernel().pad.ports[0].portStatus);

    // Inside the dead zone a stick holds nothing; beyond it, a direction.
    EXPECT_EQ(HeldAfter([&] { pad->set(VirtualPad::Axis::LeftX, -0.15f); }), GameButtons{Triangle});
    EXPECT_EQ(HeldAfter([&] { pad->set(VirtualPad::Axis::LeftX, -0.9f); }), (GameButtons{Triangle, Left}));

    game->kernel().vibration.setVibrationTimer(0, 120);
    game->runFrames(3);
    EXPECT_EQ(pad->rumble(), (platform::Rumble{0, 1}));
    game->runSeconds(3);
    EXPECT_EQ(pad->rumble(), platform::Rumble{});

    // Unplugged, it lets go of everything; the keyboard takes the prompts back.
    EXPECT_EQ(HeldAfter([&] { pad.reset(); }), GameButtons{});
    EXPECT_FALSE(game->kernel().pad.ports[0].connected) << "the game waits for a controller";
    game->tap(*platform::findKey("W"));
    EXPECT_EQ(game->game().ButtonGlyphs.CurrentStyle(), ButtonIconStyle::KeyboardAndMouse);
    EXPECT_TRUE(game->kernel().pad.ports[0].connected);
    EXPECT_FALSE(game->kernel().pad.ports[0].portStatus);

    // Another pad takes its place, with a button that it held when it came.
    EXPECT_EQ(HeldAfter([&] {
                  pad.emplace("Xbox Wireless Controller");
                  pad->set(VirtualPad::Button::Bottom, true);
              }),
              GameButtons{Cross});
}

TEST_F(Input, AChordOfPadButtonsStepsTheStateSlotOnceAndKeepsItsSecondButtonFromTheGame)
{
    StartPlaying({.discs = {1}, .systemEvents = true});
    game->changeSettings([](PlayerSettings& settings) {
        settings.controls.keysOf(BindingAction::NextStateSlot) = {"F7", "Gamepad_LeftShoulder+Gamepad_FaceButton_Top"};
    });
    VirtualPad pad("Xbox Wireless Controller");
    EXPECT_EQ(HeldAfter([&] { pad.set(VirtualPad::Button::LeftShoulder, true); }), GameButtons{L1});
    // Bound both ways and pressed both ways at once, the action still comes once.
    EXPECT_EQ(HeldAfter([&] {
                  pad.set(VirtualPad::Button::Top, true);
                  game->press(*platform::findKey("F7"));
              }),
              GameButtons{L1});
    EXPECT_EQ(game->screen().StateNoticeText(), "Slot 2: empty");
    EXPECT_EQ(HeldAfter([&] { pad.set(VirtualPad::Button::Top, false); }), GameButtons{L1});
    EXPECT_EQ(game->screen().StateNoticeText(), "Slot 2: empty");

    // Pressed alone, the second button is the game's.
    EXPECT_EQ(HeldAfter([&] { pad.set(VirtualPad::Button::LeftShoulder, false); }), GameButtons{});
    EXPECT_EQ(HeldAfter([&] { pad.set(VirtualPad::Button::Top, true); }), GameButtons{Triangle});
}

TEST_F(Input, APadsStickAndItsDPadWalkThePartyAcrossTheSquare)
{
    StartPlaying({.discs = {1}, .window = false, .systemEvents = true});
    ASSERT_TRUE(game->startNewGame());
    VirtualPad pad("DualSense Wireless Controller");
    game->runSeconds(1.5);
    const auto leader = [&] {
        const FieldState& field = game->runner().fieldProgram()->runner().state;
        return field.actors.at(field.party.leader).z();
    };

    s16 start = leader();
    pad.set(VirtualPad::Axis::LeftY, -1);
    game->runSeconds(1);
    pad.set(VirtualPad::Axis::LeftY, 0);
    EXPECT_GT(leader() - start, 100);

    game->runFrames(kHeldFrames);
    start = leader();
    pad.set(VirtualPad::Button::DPadDown, true);
    game->runSeconds(1);
    pad.set(VirtualPad::Button::DPadDown, false);
    EXPECT_LT(leader() - start, -100);
}

TEST_F(Input, TouchesPressThePadAndTheOverlayIsDrawnOverThePicture)
{
    StartPlaying({.discs = {1}, .windowSize = {640, 360}});
    const Rgba before = pixelAt(game->picture(), 86, 252);

    // The cross's upper arm: 0.24 and 0.7 - 0.12 screen heights.
    const platform::Vec2 up{0.24f * 360, 0.58f * 360};
    EXPECT_EQ(HeldAfter([&] {
                  game->send(platform::TouchEvent{7, platform::TouchPhase::Began, up});
              }),
              GameButtons{Up});
    game->savePicture("touch-overlay");
    EXPECT_NE(pixelAt(game->picture(), 86, 252), before);
    EXPECT_EQ(HeldAfter([&] { game->send(platform::TouchEvent{7, platform::TouchPhase::Ended, up}); }), GameButtons{});

    // The keyboard takes over: the overlay goes.
    game->tap(*platform::findKey("W"));
    EXPECT_EQ(pixelAt(game->picture(), 86, 252), before);
}

TEST_F(Input, AKeyHeldThroughACaptureReachesTheGameOnlyOnceEveryButtonIsUp)
{
    StartPlaying();
    KeyCaptureSource& capture = game->game().KeyListener;
    capture.setCapture(true, false);
    EXPECT_EQ(HeldAfter([&] { game->press(*platform::findKey("D")); }), GameButtons{});
    EXPECT_EQ(capture.nextCapturedKey(), (CapturedKey{"D", 0}));
    capture.setCapture(false, false);
    EXPECT_EQ(HeldAfter([] {}), GameButtons{});
    EXPECT_EQ(HeldAfter([&] { game->release(*platform::findKey("D")); }), GameButtons{});
    EXPECT_EQ(HeldAfter([&] { game->press(*platform::findKey("D")); }), GameButtons{Right});
}

TEST_F(Input, TheViewControlsTurnTheFieldsFreeViewWhichTheSettingsKeep)
{
    StartPlaying({.discs = {1}, .window = false});
    ASSERT_TRUE(game->startNewGame());
    ASSERT_NO_FATAL_FAILURE(enterTheGarden());
    const auto camera = [&] { return game->kernel().settings().camera; };
    ASSERT_EQ(camera().turn, 0);

    // The mouse turns by its own sensitivity alone: 0.585 degrees a pixel in the middle.
    game->send(platform::MouseMoveEvent{{}, {20, 0}});
    game->runFrames(kHeldFrames);
    EXPECT_NEAR(camera().turn, 20 * 0.585, 0.01);
    // A stick turns 180 degrees a second; the dead zone takes a fifth of its travel.
    const float turned = camera().turn;
    game->send(platform::AxisEvent{Gamepad_RightX, 0.6f, 0});
    game->runSeconds(0.25);
    game->send(platform::AxisEvent{Gamepad_RightX, 0, 0});
    game->runFrames(kHeldFrames);
    EXPECT_NEAR(camera().turn - turned, 0.5 * 180 * 0.25, 3);

    game->runSeconds(2.5);
    EXPECT_FLOAT_EQ(parseSettingsText(readText(game->settingsPath())).camera.turn, camera().turn);
}

TEST_F(Input, TheFreeViewTurnsNoFurtherThanTheMapLetsItsCameraTurn)
{
    StartPlaying({.discs = {1}, .window = false});
    ASSERT_TRUE(game->startNewGame());
    // Turned at all, the camera would stand beyond the square's side walls: it stays as the game has it. The garden,
    // fenced low, lets it turn an eighth of a turn either way.
    const auto sweepBothWays = [&](float limit) {
        for (const float sweep : {1280.0f, -2560.0f}) {
            game->send(platform::MouseMoveEvent{{}, {sweep, 0}});
            game->runFrames(kHeldFrames);
            EXPECT_EQ(game->kernel().settings().camera.turn, sweep > 0 ? limit : -limit);
        }
    };
    sweepBothWays(0);
    ASSERT_NO_FATAL_FAILURE(enterTheGarden());
    sweepBothWays(45);
}

TEST_F(Input, ATapWithinOneFrameIsSeenByTheGame)
{
    StartPlaying();
    game->press(SpaceBar);
    game->release(SpaceBar);
    bool seen = false;
    for (int frame = 0; frame < kHeldFrames; ++frame) {
        game->runFrames(1);
        seen |= game->kernel().pad.held().has(Triangle);
    }
    EXPECT_TRUE(seen);
}

} // namespace
} // namespace corvath::test
