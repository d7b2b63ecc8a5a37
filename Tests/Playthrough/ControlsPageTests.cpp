// The Options' Controls page in the whole application: reached and driven by the keyboard, a pad and the mouse,
// each of which rebinds there, and the rebound control works in play at once.
#include "PlatformSupport/VirtualPad.h"
#include "Playthrough/Harness/Playthrough.h"
#include "menu/main/MainMenu.h"
#include "menu/program/MenuHost.h"
#include "menu/program/MenuProgramFactory.h"

namespace corvath::test {
namespace {

using namespace testing;
using enum GameButton;
using Pad = VirtualPad::Button;

/// Long enough for any program's frame to take a held button in.
constexpr int kHeldFrames = 10;
// Also the number of R1 taps that openControls needs from the page the Options open on, as each
// tap turns one page.
constexpr s32 kControlsPage = 4;
/// Up is the first row that the cursor stops on; Zoom is 24 stops further, Save state 29.
constexpr s32 kRowsToZoom = 24;
// Both counts are taps of Down from Up, so a row added or removed above Zoom or Save state changes
// them, as well as the 7 and 16 taps of the mouse test.
constexpr s32 kRowsToSaveState = 29;

// The name must be one that findKey knows, because its result is dereferenced without a check.
platform::Key key(const char* name)
{
    return *platform::findKey(name);
}

// Gives each test a fresh game already in play. The steps that open and close the pages take a
// `press` function, so one path serves both the keyboard and a pad, and the tests differ only in
// what they rebind.
class ControlsPage : public Test {
protected:
    void SetUp() override
    {
        game.emplace(PlaythroughOptions{.discs = {1}, .window = false, .systemEvents = true});
        game->start();
        // A failed assertion in SetUp keeps the test body from running, so the tests can count on
        // a game in play.
        ASSERT_TRUE(game->startNewGame());
        game->runSeconds(1.5);
    }

    // Null while no menu host exists or while its module is not a MainMenu. closeOptionsAndMenu
    // takes that null as proof that the Menu has closed.
    MainMenu* menu()
    {
        const auto* factory = dynamic_cast<MenuProgramFactory*>(game->kernel().menuFactory);
        MenuHost* host = factory ? factory->currentHost : nullptr;
        return host ? dynamic_cast<MainMenu*>(&host->module()) : nullptr;
    }
    bool waitForMenu(const std::function<bool(const MainMenu&)>& ready)
    {
        // The menu is looked up anew at each poll, as it may not exist yet when the wait begins;
        // `ready` is called only once there is one.
        return game->runUntil([&] { return menu() && ready(*menu()); }, 10);
    }
    static bool commandListUp(const MainMenu& menu)
    {
        // Requiring the drawn cursor to equal the list's cursor means that a move has also reached
        // the screen before the next tap is sent.
        return menu.commandRunning == 0 && menu.shown[main_shown::kCommandLabels] &&
               menu.lastDrawnCursor == menu.listCursor;
    }
    static bool optionsUp(const MainMenu& menu)
    {
        // The layer is on before its transition has to be over, so the idle state is checked too;
        // otherwise the R1 taps could fall into the transition.
        return menu.optionsLayer.on && menu.windowShown[3] && menu.transitionState == TransitionState::Idle;
    }

    /// Opens the Menu and its last command, the Options, and turns to the Controls page with `press`, which
    /// taps the control of a console button.
    void openControls(const std::function<void(PadButton)>& press)
    {
        press(PadButton::Square);
        ASSERT_TRUE(waitForMenu(commandListUp)) << "the Menu does not open";
        game->runSeconds(0.5);
        press(PadButton::Down);
        press(PadButton::Down);
        // Two taps of Down have to end on command 7, the Options. The wait also covers the redraw,
        // so Cross is not sent while the cursor still moves.
        ASSERT_TRUE(waitForMenu([](const MainMenu& m) { return commandListUp(m) && m.listCursor == 7; }));
        press(PadButton::Cross);
        ASSERT_TRUE(waitForMenu(optionsUp)) << "the Options do not open";
        for (s32 page = 0; page < kControlsPage; ++page)
            press(PadButton::R1);
        game->runFrames(kHeldFrames);
    }
    void closeOptionsAndMenu(const std::function<void(PadButton)>& press)
    {
        // The first Circle only leads back from the Options to the command list; the second closes
        // the Menu itself. Only Circle is ever pressed here, so a caller may pass a function that
        // ignores its argument.
        press(PadButton::Circle);
        ASSERT_TRUE(waitForMenu(commandListUp)) << "the Options do not close";
        game->runSeconds(0.5);
        press(PadButton::Circle);
        ASSERT_TRUE(game->runUntil([&] { return menu() == nullptr; }, 5)) << "the Menu does not close";
        game->runSeconds(1);
    }
    /// What the page shows in its binding columns, row by row in view.
    std::vector<std::string> shownKeys()
    {
        // Needs the MainMenu to be open, as menu() is dereferenced. Each row gives two names, one
        // for each column, so ten names are five rows: Up, Down, Left, Right and Cross. A column
        // without a binding gives an empty name.
        std::vector<std::string> names;
        for (const NamedGlyph& glyph : menu()->optionsLayer.glyphNames)
            names.push_back(glyph.name);
        return names;
    }
    const KeyList& keysOf(BindingAction action) { return game->kernel().settings().controls.keysOf(action); }
    bool capturing() { return game->game().KeyListener.Capturing; }
    // Returns the whole set of held buttons, so comparing it with {Up} also proves that no other
    // button is down. What `act` presses stays held until a later call releases it.
    GameButtons heldAfter(const std::function<void()>& act)
    {
        act();
        game->runFrames(kHeldFrames);
        return game->kernel().pad.held();
    }

    void tapKey(const char* name) { game->tap(key(name)); }
    // The keys are fixed and don't follow a rebind: once E and W have changed places, Cross here
    // still taps E.
    std::function<void(PadButton)> keyboard()
    {
        return [this](PadButton button) {
            switch (button) {
            case PadButton::Square: tapKey("F"); break;
            case PadButton::Cross: tapKey("E"); break;
            case PadButton::Circle: tapKey("Q"); break;
            case PadButton::R1: tapKey("R"); break;
            case PadButton::Down: tapKey("Down"); break;
            default: FAIL() << "no key for that button here";
            }
        };
    }
    // The returned function keeps a reference to the pad, which must therefore outlive it.
    std::function<void(PadButton)> padButtons(VirtualPad& pad)
    {
        return [this, &pad](PadButton button) {
            switch (button) {
            case PadButton::Square: tapPad(pad, Pad::Left); break;
            case PadButton::Cross: tapPad(pad, Pad::Bottom); break;
            case PadButton::Circle: tapPad(pad, Pad::Right); break;
            case PadButton::R1: tapPad(pad, Pad::RightShoulder); break;
            case PadButton::Down: tapPad(pad, Pad::DPadDown); break;
            default: FAIL() << "no pad button for that here";
            }
        };
    }
    // The release gets as many frames as the press, so that two taps in a row are seen as two
    // presses and not as one long hold. A tap thus takes 20 frames.
    void tapPad(VirtualPad& pad, Pad button)
    {
        pad.set(button, true);
        game->runFrames(kHeldFrames);
        pad.set(button, false);
        game->runFrames(kHeldFrames);
    }

    // Makes SDL ignore controllers other than the listed one, so a real pad plugged into the
    // machine can't disturb a test. It must stay above `game`: members are built in order and
    // destroyed in reverse, so the variable is set for the whole life of the application.
    ScopedVariable onlyVirtualPads{"SDL_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT", "0x0000/0x0000"};
    std::optional<Playthrough> game;
};

TEST_F(ControlsPage, TheKeyboardRebindsToAKeyThatAnotherActionHeldAndTheKeyWalksAtOnce)
{
    openControls(keyboard());
    ASSERT_THAT(shownKeys(), ElementsAre("W", "Up", "S", "Down", "A", "Left", "D", "Right", "E", "Enter"));
    // The same key does two jobs: this tap is Confirm and starts the capture on Up, while the next
    // is captured as the new key.
    tapKey("E");
    ASSERT_TRUE(capturing()) << "Confirm on Up does not capture";
    tapKey("E");
    EXPECT_FALSE(capturing());
    // The two actions swap keys. E takes the place of W in Up's list, W takes the place of E in
    // Cross's, and the other entries of both lists stay where they were.
    EXPECT_THAT(keysOf(BindingAction::Up), ElementsAre("E", "Up", "Gamepad_DPad_Up", "Gamepad_LeftStick_Up"));
    EXPECT_THAT(keysOf(BindingAction::Cross), ElementsAre("W", "Enter", "Gamepad_FaceButton_Bottom"));
    EXPECT_THAT(shownKeys(), ElementsAre("E", "Up", "S", "Down", "A", "Left", "D", "Right", "W", "Enter"));

    // The Menu's Confirm is now W, and its Cancel still Q.
    closeOptionsAndMenu([&](PadButton) { tapKey("Q"); });
    // Only Up may be held: Cross as well would mean that E still carried its old binding.
    EXPECT_EQ(heldAfter([&] { game->press(key("E")); }), GameButtons{Up});
    EXPECT_EQ(heldAfter([&] { game->release(key("E")); }), GameButtons{});
    EXPECT_EQ(heldAfter([&] { game->press(key("W")); }), GameButtons{Cross});
    game->release(key("W"));
}

TEST_F(ControlsPage, APadRebindsItsButtonsAndAChordThatSavesAState)
{
    VirtualPad pad("DualSense Wireless Controller");
    const auto press = padButtons(pad);
    openControls(press);
    // The page follows the pad in hand, with its own names.
    ASSERT_THAT(shownKeys(), ElementsAre("DPad_Up", "LeftStick_Up", "DPad_Down", "LeftStick_Down", "DPad_Left",
                                         "LeftStick_Left", "DPad_Right", "LeftStick_Right", "Cross", ""));
    // The cursor starts on Up. Capturing the top face button puts it in place of DPad_Up, which
    // goes to Triangle in exchange; the keyboard entries and the stick stay.
    press(PadButton::Cross);
    ASSERT_TRUE(capturing());
    tapPad(pad, Pad::Top);
    EXPECT_THAT(keysOf(BindingAction::Up), ElementsAre("W", "Up", "Gamepad_FaceButton_Top", "Gamepad_LeftStick_Up"));
    EXPECT_THAT(keysOf(BindingAction::Triangle), ElementsAre("SpaceBar", "Gamepad_DPad_Up"));

    // DPad_Down was not part of the swap, so it still moves the cursor, which has stayed on Up.
    for (s32 row = 0; row < kRowsToSaveState; ++row)
        tapPad(pad, Pad::DPadDown);
    press(PadButton::Cross);
    ASSERT_TRUE(capturing()) << "Confirm on Save state does not capture";
    // The shoulder goes down first and is let go last, so the face button is pressed and released
    // within its hold. That is recorded as one chord, with the shoulder named first, and F5 is
    // kept.
    pad.set(Pad::LeftShoulder, true);
    game->runFrames(kHeldFrames);
    tapPad(pad, Pad::Bottom);
    pad.set(Pad::LeftShoulder, false);
    game->runFrames(kHeldFrames);
    EXPECT_THAT(keysOf(BindingAction::SaveState), ElementsAre("F5", "Gamepad_LeftShoulder+Gamepad_FaceButton_Bottom"));

    closeOptionsAndMenu(press);
    EXPECT_EQ(heldAfter([&] { pad.set(Pad::Top, true); }), GameButtons{Up});
    EXPECT_EQ(heldAfter([&] { pad.set(Pad::Top, false); }), GameButtons{});
    // The same order as in the capture: the shoulder is already held when the face button goes
    // down.
    pad.set(Pad::LeftShoulder, true);
    game->runFrames(kHeldFrames);
    tapPad(pad, Pad::Bottom);
    EXPECT_EQ(game->screen().StateNoticeText(), "Saved to slot 1.") << "the chord saves no state";
}

TEST_F(ControlsPage, APadsStickRebindsZoomByTheWayItIsPushedAndZoomsInPlay)
{
    VirtualPad pad("Xbox Wireless Controller");
    const auto press = padButtons(pad);
    openControls(press);
    for (s32 row = 0; row < kRowsToZoom; ++row)
        press(PadButton::Down);
    press(PadButton::Cross);
    ASSERT_TRUE(capturing()) << "Confirm on Zoom does not capture";
    // "Push a stick down.": the left stick, as asked, takes the pad's column from the right one.
    pad.set(VirtualPad::Axis::LeftY, 1);
    game->runFrames(kHeldFrames);
    pad.set(VirtualPad::Axis::LeftY, 0);
    game->runFrames(kHeldFrames);
    EXPECT_FALSE(capturing());
    EXPECT_THAT(keysOf(BindingAction::ViewZoom), ElementsAre("MouseWheelAxis", "-Gamepad_LeftY"));

    closeOptionsAndMenu(press);
    // A copy taken before either stick moves, and the baseline for both. The right stick gets the
    // same push and wait as the left one, so an unchanged value there shows that the later change
    // comes from the new binding alone.
    const float zoom = game->game().Settings.Settings().camera.zoom;
    pad.set(VirtualPad::Axis::RightY, 1);
    game->runSeconds(0.5);
    pad.set(VirtualPad::Axis::RightY, 0);
    game->runSeconds(2.5);
    EXPECT_FLOAT_EQ(game->game().Settings.Settings().camera.zoom, zoom) << "the right stick zooms still";
    pad.set(VirtualPad::Axis::LeftY, 1);
    game->runSeconds(0.5);
    pad.set(VirtualPad::Axis::LeftY, 0);
    game->runSeconds(2.5);
    EXPECT_NE(game->game().Settings.Settings().camera.zoom, zoom) << "the left stick does not zoom";
}

TEST_F(ControlsPage, TheMouseRebindsJumpAndTiltAndClearsWithItsButton)
{
    openControls(keyboard());
    // Down to Jump, the clear command.
    for (s32 row = 0; row < 7; ++row)
        tapKey("Down");
    tapKey("E");
    ASSERT_TRUE(capturing());
    // Jump is the action Triangle. The button replaces SpaceBar in the first column, and the pad's
    // entry stays.
    game->send(platform::MouseButtonEvent{platform::keys::RightMouseButton, true});
    game->runFrames(kHeldFrames);
    game->send(platform::MouseButtonEvent{platform::keys::RightMouseButton, false});
    game->runFrames(kHeldFrames);
    EXPECT_THAT(keysOf(BindingAction::Triangle), ElementsAre("RightMouseButton", "Gamepad_FaceButton_Top"));

    // Tilt, moved up with the mouse, binds the mouse's Y.
    for (s32 row = 0; row < 16; ++row)
        tapKey("Down");
    // 7 taps to Jump and 16 more make 23, the stop just before Zoom's 24.
    tapKey("E");
    ASSERT_TRUE(capturing());
    // Only Y moves, so the axis is not in doubt, and the negative delta gives the binding its
    // minus sign.
    game->send(platform::MouseMoveEvent{.delta = {0, -60}});
    game->runFrames(kHeldFrames);
    EXPECT_FALSE(capturing());
    EXPECT_THAT(keysOf(BindingAction::ViewTilt), ElementsAre("-MouseY"));

    // The right button is now the clear command.
    game->send(platform::MouseButtonEvent{platform::keys::RightMouseButton, true});
    game->runFrames(kHeldFrames);
    game->send(platform::MouseButtonEvent{platform::keys::RightMouseButton, false});
    game->runFrames(kHeldFrames);
    EXPECT_THAT(keysOf(BindingAction::ViewTilt), ElementsAre());
}

} // namespace
} // namespace corvath::test
