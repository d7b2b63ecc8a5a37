/*
 * Made-up platform events drive the input services here, and the tests check what gets captured,
 * which actions rise, which icons show, and what each port and the touch overlay report. Events go
 * through one processor chain shared by the glyphs, the key listener and the pad ports; an event
 * that none of them consumes lands in reachedGame, which stands for what the game would see.
 * Changes to the controls go through the settings subsystem that the services were built with. The
 * touch tests add a viewport and hand each touch to the chain first, then to the touch controls.
 */
#include "Input/ButtonGlyphSubsystem.h"
#include "Input/KeyListenerSubsystem.h"
#include "Input/PadPortsSubsystem.h"
#include "Input/TouchControlsSubsystem.h"
#include "PlatformSupport/StandIns.h"
#include "Shell/PlayerSettingsSubsystem.h"
#include "Support/TestFiles.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using namespace platform::keys;
using enum PadButton;
using testing::ElementsAre;
using testing::IsEmpty;

/// The input services as the application builds them, with events that no processor consumed collected.
class InputServices : public testing::Test {
protected:
    // True means that a processor kept the event from the game, which is how the tests below read
    // the result of Send and Key.
    bool Send(const platform::Event& event)
    {
        const bool consumed = processors.Process(event);
        if (!consumed)
            reachedGame.push_back(event);
        return consumed;
    }
    // A keyboard or mouse key is sent with kNoDevice whatever device is passed, so the argument
    // matters for gamepad keys alone.
    bool Key(platform::Key key, bool down, platform::DeviceId device = 0)
    {
        return Send(platform::KeyEvent{key, down ? platform::KeyAction::Press : platform::KeyAction::Release,
                                       key.isGamepad() ? device : platform::kNoDevice});
    }
    // Takes keys until the queue is empty, so the next call returns only what was captured since
    // this one.
    std::vector<CapturedKey> Captured()
    {
        std::vector<CapturedKey> keys;
        while (const std::optional<CapturedKey> key = capture.nextCapturedKey())
            keys.push_back(*key);
        return keys;
    }
    // Edits a copy and sets it whole, so that the services meet the change through SetSettings and
    // every control the callback leaves alone keeps its value.
    void ChangeControls(const std::function<void(ControlSettings&)>& change)
    {
        PlayerSettings changed = settings.Settings();
        change(changed.controls);
        settings.SetSettings(changed);
    }

    // The order of these members matters. They are built from top to bottom and the services take
    // references to those above them, so a service moved above something it uses would be handed
    // an object not built yet. They are destroyed in reverse.
    TemporaryFolder folder;
    ScriptedEvents devices;
    UPlayerSettingsSubsystem settings{folder.path().string()};
    FInputProcessors processors;
    // The name comes through a callback into the scripted devices, so a test can rename a pad
    // between two events by writing padNames.
    UButtonGlyphSubsystem glyphs{settings, processors, [this](platform::DeviceId pad) { return devices.padName(pad); }};
    UKeyListenerSubsystem keyListener{settings, glyphs, processors};
    UPadPortsSubsystem padPorts{glyphs, keyListener, processors, devices};
    UTouchControlsSubsystem touch{settings, glyphs, keyListener};
    /// As the Controls page sees the key listener.
    KeyCaptureSource& capture = keyListener;
    std::vector<platform::Event> reachedGame;
};

TEST_F(InputServices, ACaptureTakesKeysChordsSticksAndTheMouse)
{
    // With both flags set, a pad button may begin a chord, so its capture waits. The second button
    // completes the pair, named in the order pressed, and the two releases add no captures of
    // their own.
    capture.setCapture(true, true);
    Key(Gamepad_LeftShoulder, true);
    Key(Gamepad_FaceButton_Bottom, true);
    Key(Gamepad_FaceButton_Bottom, false);
    Key(Gamepad_LeftShoulder, false);
    EXPECT_THAT(Captured(), ElementsAre(CapturedKey{"Gamepad_LeftShoulder+Gamepad_FaceButton_Bottom", 0}));

    // A chord's first key let go alone is captured by itself.
    Key(Gamepad_FaceButton_Top, true);
    EXPECT_THAT(Captured(), IsEmpty());
    Key(Gamepad_FaceButton_Top, false);
    EXPECT_THAT(Captured(), ElementsAre(CapturedKey{"Gamepad_FaceButton_Top", 0}));

    // A push is captured once: 0.6 gives direction 1, and 0.7 belongs to the same push. Falling to
    // 0.3 does not count as letting go, or 0.55 would be captured again. After 0.2, the stick at
    // -0.5 gives direction -1, so half a push is enough.
    for (const float value : {0.6f, 0.7f, 0.3f, 0.55f, 0.2f, -0.5f})
        Send(platform::AxisEvent{Gamepad_LeftX, value, 0});
    EXPECT_THAT(Captured(), ElementsAre(CapturedKey{"Gamepad_LeftX", 1}, CapturedKey{"Gamepad_LeftX", -1}));

    // Travel adds up over events: 30 is too little, but the 15 that follows makes 45 and captures
    // MouseX.
    Send(platform::MouseMoveEvent{{}, {30, 0}});
    EXPECT_THAT(Captured(), IsEmpty());
    Send(platform::MouseMoveEvent{{}, {15, 0}});
    // A negative y is captured as MouseY with direction 1, so this axis has its sign turned over,
    // while the wheel's -1 below keeps its sign.
    Send(platform::MouseMoveEvent{{}, {0, -40}});
    Send(platform::WheelEvent{-1});
    Key(*platform::findKey("W"), true);
    EXPECT_THAT(Captured(), ElementsAre(CapturedKey{"MouseX", 1}, CapturedKey{"MouseY", 1},
                                        CapturedKey{"MouseWheelAxis", -1}, CapturedKey{"W", 0}));

    // With the second flag off there is no chord to wait for, so the press is captured without a
    // release.
    capture.setCapture(true, false);
    Key(Gamepad_DPad_Up, true);
    EXPECT_THAT(Captured(), ElementsAre(CapturedKey{"Gamepad_DPad_Up", 0}));
}

TEST_F(InputServices, AChordRaisesItsPortActionAndKeepsItsSecondKeyFromTheGame)
{
    ChangeControls([](ControlSettings& c) {
        c.keysOf(BindingAction::SaveState) = {"Gamepad_FaceButton_Top+Gamepad_Special_Left"};
    });
    // The chord's first key passes to the game, both press and release. Its second key is consumed
    // for press, repeat and release alike, which leaves two events in reachedGame at the end.
    EXPECT_FALSE(Key(Gamepad_FaceButton_Top, true));
    EXPECT_TRUE(Key(Gamepad_Special_Left, true));
    EXPECT_EQ(keyListener.PortActionFlags, 0b1);
    EXPECT_TRUE(Send(platform::KeyEvent{Gamepad_Special_Left, platform::KeyAction::Repeat, 0}));
    EXPECT_TRUE(Key(Gamepad_Special_Left, false));
    EXPECT_FALSE(Key(Gamepad_FaceButton_Top, false));
    EXPECT_EQ(reachedGame.size(), 2u);

    // The same keys in the other order are no chord.
    keyListener.PortActionFlags = 0;
    EXPECT_FALSE(Key(Gamepad_Special_Left, true));
    EXPECT_FALSE(Key(Gamepad_FaceButton_Top, true));
    EXPECT_EQ(keyListener.PortActionFlags, 0);
}

TEST_F(InputServices, LosingTheFocusLeavesNoPadKeyHeld)
{
    ChangeControls([](ControlSettings& c) {
        c.keysOf(BindingAction::SaveState) = {"Gamepad_FaceButton_Top+Gamepad_Special_Left"};
    });
    Key(Gamepad_FaceButton_Top, true);
    // No release was sent for the first key, yet it no longer counts as held. The second key is
    // then an ordinary press, which goes to the game and raises no action.
    keyListener.ForgetHeldKeys();
    EXPECT_FALSE(Key(Gamepad_Special_Left, true));
    EXPECT_EQ(keyListener.PortActionFlags, 0);
}

TEST_F(InputServices, TheIconStyleFollowsTheDeviceUsedLast)
{
    struct Case {
        const char* name;
        ButtonIconStyle style;
    };
    const Case cases[] = {{"DualSense Wireless Controller", ButtonIconStyle::PlayStation},
                          {"Nintendo Switch Pro Controller", ButtonIconStyle::Nintendo},
                          {"Steam Deck", ButtonIconStyle::SteamDeck},
                          {"Xbox Wireless Controller", ButtonIconStyle::Xbox},
                          {"", ButtonIconStyle::Xbox}};
    // The device number stays 3 while its name changes, so the style has to be worked out again at
    // each press and not remembered per device.
    for (const Case& pad : cases) {
        devices.padNames[3] = pad.name;
        Key(Gamepad_FaceButton_Bottom, true, 3);
        EXPECT_EQ(glyphs.CurrentStyle(), pad.style) << pad.name;
    }
    EXPECT_EQ(glyphs.LastPadDevice, 3);

    EXPECT_EQ(capture.lastDevice(), CaptureDevice::Gamepad);
    // The generation counts changes of style, not events: two keyboard presses in a row raise it
    // by one.
    const s32 before = glyphs.generation();
    Key(*platform::findKey("W"), true);
    Key(*platform::findKey("A"), true);
    EXPECT_EQ(glyphs.CurrentStyle(), ButtonIconStyle::KeyboardAndMouse);
    EXPECT_EQ(glyphs.generation(), before + 1);
    EXPECT_EQ(capture.lastDevice(), CaptureDevice::KeyboardAndMouse);
    // The capture source goes on giving the style of the last pad, here the Xbox one that the loop
    // ended with, even while the keyboard is in use.
    EXPECT_EQ(capture.iconStyle(), ButtonIconStyle::Xbox);

    devices.padNames[3] = "DualSense Wireless Controller";
    // A stick at 0.4 is not taken as use of the pad, but 0.5 is. A mouse move alone, further down,
    // does not bring the keyboard icons back either.
    Send(platform::AxisEvent{Gamepad_LeftX, 0.4f, 3});
    EXPECT_EQ(glyphs.CurrentStyle(), ButtonIconStyle::KeyboardAndMouse);
    Send(platform::AxisEvent{Gamepad_LeftX, 0.5f, 3});
    EXPECT_EQ(glyphs.CurrentStyle(), ButtonIconStyle::PlayStation);
    Send(platform::MouseMoveEvent{{}, {50, 50}});
    EXPECT_EQ(glyphs.CurrentStyle(), ButtonIconStyle::PlayStation);

    PlayerSettings xbox = settings.Settings();
    // The setting overrides what is shown, while PadStyle keeps the style found from the pad's
    // name.
    xbox.controls.padIconStyle = IconStyleSetting::Xbox;
    settings.SetSettings(xbox);
    EXPECT_EQ(glyphs.CurrentStyle(), ButtonIconStyle::Xbox);
    EXPECT_EQ(glyphs.PadStyle, ButtonIconStyle::PlayStation);
    EXPECT_EQ(glyphs.glyphFor(padBitOf(Cross)).keyName, "Gamepad_FaceButton_Bottom");

    // A touch gives the PlayStation icons even though the setting asks for Xbox.
    Send(platform::TouchEvent{1, platform::TouchPhase::Began, {10, 10}});
    EXPECT_EQ(glyphs.CurrentStyle(), ButtonIconStyle::PlayStation);
    EXPECT_EQ(capture.iconStyle(), ButtonIconStyle::PlayStation);
}

TEST_F(InputServices, UnpluggingThePadUsedLastLeavesNoDevice)
{
    Send(platform::PadConnectionEvent{2, true});
    glyphs.OnDeviceConnection(2, true);
    EXPECT_TRUE(glyphs.DevicePresent);
    // This press makes pad 2 the one used last, so unplugging pad 1 leaves DevicePresent as it is,
    // and unplugging pad 2 clears it.
    Key(Gamepad_FaceButton_Bottom, true, 2);
    glyphs.OnDeviceConnection(1, false);
    EXPECT_TRUE(glyphs.DevicePresent);
    glyphs.OnDeviceConnection(2, false);
    EXPECT_FALSE(glyphs.DevicePresent);
}

TEST_F(InputServices, TheFirstPressOfAnotherPadClaimsPortTwoAndIsKeptFromPortOne)
{
    // Pad 0 is used before port 2 is wanted, so it belongs to port 1. Its next press, of another
    // button, therefore claims nothing and Port2Device stays at -1, meaning no pad.
    Key(Gamepad_FaceButton_Bottom, true, 0);
    Key(Gamepad_FaceButton_Bottom, false, 0);
    padPorts.SetPort2Wanted(true);
    EXPECT_FALSE(Key(Gamepad_FaceButton_Right, true, 0));
    EXPECT_EQ(padPorts.Port2().Port2Device, -1);

    reachedGame.clear();
    // The claiming press is itself kept from the game, and still counts on port 2: the sample
    // below has Cross held.
    EXPECT_TRUE(Key(Gamepad_FaceButton_Bottom, true, 1));
    EXPECT_TRUE(Send(platform::AxisEvent{Gamepad_LeftX, 1.0f, 1}));
    EXPECT_THAT(reachedGame, IsEmpty());
    const PadSample port2 = padPorts.Port2().ReadPad(settings.Settings().controls);
    EXPECT_EQ(port2.buttons, PadButtons{Cross});
    EXPECT_EQ(port2.stickX, 255);
    EXPECT_TRUE(port2.flags.has(PadSampleFlag::Analogue));

    // A keyboard key bound to Cross never presses it on port 2.
    Key(*platform::findKey("E"), true);
    // E is still down when the pad's button is let go, so Cross would remain in the sample if port
    // 2 read the keyboard.
    Key(Gamepad_FaceButton_Bottom, false, 1);
    EXPECT_EQ(padPorts.Port2().ReadPad(settings.Settings().controls).buttons, PadButtons{});

    // Unplugging resets the whole sample, so the stick's 255 and the analogue flag go along with
    // the buttons.
    padPorts.OnDeviceConnection(1, false);
    EXPECT_EQ(padPorts.Port2().ReadPad(settings.Settings().controls), PadSample{});
    // Key runs before Port2Device is read, so this looks at the state after the press: if the
    // press was consumed, pad 1 must hold port 2. A press that reaches the game passes too.
    EXPECT_FALSE(Key(Gamepad_FaceButton_Bottom, true, 1) && padPorts.Port2().Port2Device != 1);

    padPorts.SetPort2Wanted(false);
    EXPECT_FALSE(Key(Gamepad_FaceButton_Right, true, 1));
    EXPECT_EQ(padPorts.Port2().Port2Device, -1);
}

TEST_F(InputServices, PortTwoReadsTheLeftStickWhenTheDirectionsNameNone)
{
    // Every direction is left with a keyboard key alone, so no binding says which stick to read.
    ChangeControls([](ControlSettings& c) {
        for (const BindingAction action :
             {BindingAction::Up, BindingAction::Down, BindingAction::Left, BindingAction::Right})
            c.keysOf(action) = {"W"};
    });
    padPorts.SetPort2Wanted(true);
    Key(Gamepad_FaceButton_Bottom, true, 4);
    // The axis points up and the byte grows downwards, so -1 becomes 255.
    Send(platform::AxisEvent{Gamepad_LeftY, -1.0f, 4});
    EXPECT_EQ(padPorts.Port2().ReadPad(settings.Settings().controls).stickY, 255);
}

TEST_F(InputServices, EachPortsMotorRunsOnItsOwnPad)
{
    Key(Gamepad_FaceButton_Bottom, true, 0);
    // Both motors are asked for while port 2 has no pad, so a single pad gets a rumble.
    padPorts.Rumble1 = padPorts.Rumble2 = true;
    padPorts.ApplyRumble();
    EXPECT_EQ(devices.rumbles[0], (platform::Rumble{0, 1}));
    EXPECT_EQ(devices.rumbles.size(), 1u);

    padPorts.SetPort2Wanted(true);
    Key(Gamepad_FaceButton_Bottom, true, 1);
    // Stopping needs a call as well: ApplyRumble sends pad 0 an empty Rumble once its flag is
    // down, and starts pad 1 in the same call.
    padPorts.Rumble1 = false;
    padPorts.ApplyRumble();
    EXPECT_EQ(devices.rumbles[0], platform::Rumble{});
    EXPECT_EQ(devices.rumbles[1], (platform::Rumble{0, 1}));
    padPorts.Rumble2 = false;
    padPorts.ApplyRumble();
    EXPECT_EQ(devices.rumbles[1], platform::Rumble{});
}

class TouchControls : public InputServices {
protected:
    // The touch controls get the touch even when a processor consumed it, and after the processors
    // have seen it.
    void Touch(u64 id, platform::TouchPhase phase, platform::Vec2 at)
    {
        const platform::TouchEvent event{id, phase, at};
        Send(event);
        touch.HandleTouch(event, viewport);
    }
    FTouchOverlay Overlay()
    {
        FTouchOverlay overlay;
        touch.GetOverlay(overlay, viewport);
        return overlay;
    }
    /// Circles are laid out in screen heights.
    platform::Vec2 At(float x, float y) const { return {x * float(viewport.height), y * float(viewport.height)}; }

    // Passed on with every touch and overlay, so a test resizes the screen by assigning to it.
    platform::Size viewport{1920, 1080};
};

TEST_F(TouchControls, TheOverlayIsLaidOutInScreenHeightsAndShowsWhatIsHeld)
{
    EXPECT_THAT(Overlay().Controls, IsEmpty());
    // On a screen 1080 high this lands at (259.2, 594). The pad's centre is at 0.7 heights, or
    // 756, and its radius is 0.17 heights, or 183.6, so the touch is 162 above the centre, inside
    // the circle, and holds Up.
    Touch(1, platform::TouchPhase::Began, At(0.24f, 0.55f));
    FTouchOverlay overlay = Overlay();
    ASSERT_EQ(overlay.Controls.size(), 11u);
    const FTouchControl& cross = overlay.Controls[0];
    EXPECT_FLOAT_EQ(cross.Centre.x, 259.2f);
    EXPECT_FLOAT_EQ(cross.Centre.y, 756);
    EXPECT_FLOAT_EQ(cross.Radius, 183.6f);
    EXPECT_EQ(cross.Kind, TouchControlKind::DPad);
    EXPECT_EQ(cross.Held, 0b0001);
    EXPECT_FLOAT_EQ(overlay.Opacity, 1);
    EXPECT_EQ(touch.PadState().buttons, PadButtons{Up});

    // The right-hand buttons are placed from the right edge, so the screen's width is needed in
    // heights: 1920 / 1080 - 0.24 is about 1.54, which is 1660.8 pixels.
    const float width = 1920.0f / 1080;
    Touch(2, platform::TouchPhase::Began, At(width - 0.24f, 0.82f));
    overlay = Overlay();
    EXPECT_EQ(overlay.Controls[3].Kind, TouchControlKind::Cross);
    EXPECT_EQ(overlay.Controls[3].Held, 1);
    EXPECT_EQ(overlay.Controls[1].Held, 0);
    EXPECT_EQ(touch.PadState().buttons, (PadButtons{Up, Cross}));
    std::vector<TouchControlKind> kinds;
    for (const FTouchControl& control : overlay.Controls)
        kinds.push_back(control.Kind);
    using enum TouchControlKind;
    // Tests pick controls by their place in this order, with the movement control at 0 and Cross
    // at 3.
    EXPECT_THAT(kinds, ElementsAre(DPad, Triangle, Circle, Cross, Square, L2, L1, R2, R1, Select, Other));

    ChangeControls([](ControlSettings& c) {
        c.touchOpacity = 2;
        c.touchMovement = TouchMovement::Stick;
    });
    overlay = Overlay();
    EXPECT_FLOAT_EQ(overlay.Opacity, 0.2f);
    EXPECT_EQ(overlay.Controls[0].Kind, TouchControlKind::Stick);
    // Building the new layout let go of every touch.
    EXPECT_EQ(overlay.Controls[3].Held, 0);

    // This touch begins two radii from the stick's centre, outside its circle, so moving it does
    // not take hold of the stick.
    Touch(3, platform::TouchPhase::Began, At(0.24f + 0.17f * 2, 0.7f));
    Touch(3, platform::TouchPhase::Moved, At(0.24f + 0.17f * 2, 0.7f));
    overlay = Overlay();
    EXPECT_EQ(overlay.Controls[0].Held, 0);
    // A touch that begins on the stick keeps it when dragged three radii away, and the knob stops
    // at 1.
    Touch(4, platform::TouchPhase::Began, At(0.24f, 0.7f));
    Touch(4, platform::TouchPhase::Moved, At(0.24f + 0.17f * 3, 0.7f));
    overlay = Overlay();
    EXPECT_EQ(overlay.Controls[0].Held, 1);
    EXPECT_FLOAT_EQ(overlay.Controls[0].Knob.x, 1);
    EXPECT_FLOAT_EQ(overlay.Controls[0].Knob.y, 0);
}

TEST_F(TouchControls, ResizingDropsTheTouchesAndAPadPressHidesTheOverlay)
{
    Touch(1, platform::TouchPhase::Began, At(0.24f, 0.55f));
    // A press is kept until one read has seen it. Reading here uses that up, so an Up after the
    // resize could only come from a touch still held.
    touch.PadState();
    viewport = {1280, 720};
    EXPECT_EQ(Overlay().Controls[0].Held, 0);
    EXPECT_EQ(touch.PadState().buttons, PadButtons{});

    Touch(1, platform::TouchPhase::Began, At(0.24f, 0.55f));
    // The pad becomes the device in use, which drops the held touch as well as hiding the circles.
    Key(Gamepad_FaceButton_Bottom, true);
    EXPECT_EQ(touch.PadState(), PadSample{});
    EXPECT_THAT(Overlay().Controls, IsEmpty());
    EXPECT_THAT(touch.Pad().touches, IsEmpty());
}

TEST_F(TouchControls, TwoTouchButtonsMakeAChordForAPortActionOrForACapture)
{
    ChangeControls([](ControlSettings& c) {
        // The chord is written in pad keys, and the touch buttons act as those keys: triangle is
        // Gamepad_FaceButton_Top, cross Gamepad_FaceButton_Bottom.
        c.keysOf(BindingAction::SaveState) = {"Gamepad_FaceButton_Top+Gamepad_FaceButton_Bottom"};
    });
    const float width = 1920.0f / 1080;
    const platform::Vec2 triangle = At(width - 0.24f, 0.58f);
    const platform::Vec2 cross = At(width - 0.24f, 0.82f);
    Touch(1, platform::TouchPhase::Began, triangle);
    Touch(2, platform::TouchPhase::Began, cross);
    EXPECT_EQ(keyListener.PortActionFlags, 0b1);
    // As on a real pad, the chord's second key is withheld and its first still counts.
    EXPECT_EQ(touch.PadState().buttons, PadButtons{Triangle});
    Touch(2, platform::TouchPhase::Ended, cross);
    Touch(1, platform::TouchPhase::Ended, triangle);
    touch.PadState();

    capture.setCapture(true, true);
    // The buttons go down in the other order this time, and the captured name follows it. The
    // second press completes the chord without any release.
    Touch(3, platform::TouchPhase::Began, cross);
    Touch(4, platform::TouchPhase::Began, triangle);
    EXPECT_THAT(Captured(), ElementsAre(CapturedKey{"Gamepad_FaceButton_Bottom+Gamepad_FaceButton_Top", 0}));
}

TEST_F(TouchControls, ATapShorterThanAFrameStillCountsOnce)
{
    // Both events arrive before the state is read. The first read still reports the press, and the
    // second finds it gone.
    Touch(1, platform::TouchPhase::Began, At(0.24f, 0.55f));
    Touch(1, platform::TouchPhase::Ended, At(0.24f, 0.55f));
    EXPECT_EQ(touch.PadState().buttons, PadButtons{Up});
    EXPECT_EQ(touch.PadState().buttons, PadButtons{});
}

} // namespace
} // namespace corvath::test
