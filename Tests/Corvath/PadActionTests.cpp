/*
 * Checks how control settings and raw events become what the game reads. UPadActions turns the
 * settings into a mapping context, UEnhancedPlayerInput takes key, axis, mouse and wheel events,
 * and ReadPad, ReadPortActions and ReadView combine the two. A test applies bindings first, then
 * sends events, reads, and ends the frame. EndFrame matters to the results: a press let go within
 * a frame, mouse travel and wheel notches last until it is called.
 */
#include "Input/PadActions.h"
#include "PlatformSupport/CapturedLog.h"
#include "Screens/PortSampler.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using namespace platform::keys;
using enum PadButton;
using testing::ElementsAre;

class PadActionsTest : public testing::Test {
protected:
    // Changes are made to the fixture's own settings, so a second call builds on those of the
    // first.
    void Apply(const std::function<void(ControlSettings&)>& change = {})
    {
        if (change)
            change(controls);
        actions->ApplyBindings(controls);
        input.AddMappingContext(&actions->Context());
    }
    void Press(platform::Key key, bool down = true, platform::DeviceId device = 0)
    {
        input.InputKey(platform::KeyEvent{key, down ? platform::KeyAction::Press : platform::KeyAction::Release,
                                          key.isGamepad() ? device : platform::kNoDevice});
    }
    void Move(platform::Key axis, float value) { input.InputKey(platform::AxisEvent{axis, value, 0}); }

    ControlSettings controls;
    std::unique_ptr<UPadActions> actions = UPadActions::Create();
    UEnhancedPlayerInput input;
};

TEST_F(PadActionsTest, BoundKeysOfEveryDeviceHoldTheirButtons)
{
    Apply();
    Press(*platform::findKey("E"));
    Press(Gamepad_RightShoulder);
    Press(MiddleMouseButton);
    EXPECT_EQ(actions->ReadPad(input).buttons, (PadButtons{Cross, R1}));
    Press(*platform::findKey("E"), false);
    // The release shows only after the frame has ended, because a key pressed and let go within
    // one frame still counts as held in it.
    input.EndFrame();
    EXPECT_EQ(actions->ReadPad(input).buttons, PadButtons{R1});
}

TEST_F(PadActionsTest, AConsoleButtonLeftWithNoKeyThereIsKeepsItsDefaultKeys)
{
    CapturedLog log;
    Apply([](ControlSettings& c) {
        // Two unknown names and an empty list are treated alike: neither leaves a key to press, so
        // both fall back to the defaults, W and Enter among them, with a warning.
        c.setBindingList(BindingAction::Up, {"NoSuchKey", "Gamepad_Nothing"});
        c.keysOf(BindingAction::Cross).clear();
        // The system's own controls may go unbound.
        c.keysOf(BindingAction::MessageLog).clear();
    });
    Press(*platform::findKey("W"));
    Press(Enter);
    Press(*platform::findKey("L"));
    EXPECT_EQ(actions->ReadPad(input).buttons, (PadButtons{Up, Cross}));
    EXPECT_THAT(actions->ReadPortActions(input), testing::IsEmpty());
    EXPECT_THAT(log.take(platform::LogLevel::Warning),
                testing::IsSupersetOf({"controls.up names no key there is, so it keeps its default keys",
                                       "controls.cross names no key there is, so it keeps its default keys"}));
}

TEST_F(PadActionsTest, AnActionIsHeldFromTheSmallestValueThatItsThresholdAllows)
{
    // The mouse has no dead zone, so its travel reaches the action as it is.
    Apply([](ControlSettings& c) { c.keysOf(BindingAction::Cross) = {"MouseX"}; });
    // The threshold of 1e-4 is itself enough, and it is compared with the size of the value, so
    // travel to the left holds the button too.
    const std::pair<float, bool> cases[] = {{1e-4f, true}, {-1e-4f, true}, {0.99e-4f, false}, {0, false}};
    for (const auto& [travel, held] : cases) {
        input.InputKey(platform::MouseMoveEvent{{}, {travel, 0}});
        EXPECT_EQ(actions->ReadPad(input).buttons.has(Cross), held) << travel;
        // Drops this case's travel, which would otherwise add to the next one's.
        input.EndFrame();
    }
}

TEST_F(PadActionsTest, TheStickBytesFollowTheStickThatTheDirectionsName)
{
    Apply();
    // Both axes are set before reading, since the dead zone is judged on the two together.
    const auto bytes = [&](float x, float y) {
        Move(Gamepad_LeftX, x);
        Move(Gamepad_LeftY, y);
        const PadSample pad = actions->ReadPad(input);
        return std::pair{int(pad.stickX), int(pad.stickY)};
    };
    // The dead zone is a radius of 0.2: (0.19, 0.1) lies just outside it.
    EXPECT_EQ(bytes(0.15f, 0.1f), std::pair(128, 128));
    // Past the dead zone the value is used as it is, not stretched: 0.19 x 128 is about 24 above
    // the centre, giving 152. The y byte falls as the stick goes up, so 0.1 gives 128 - 12.8, cut
    // to 115.
    EXPECT_EQ(bytes(0.19f, 0.1f), std::pair(152, 115));
    EXPECT_EQ(bytes(1.0f, 0), std::pair(255, 128));
    EXPECT_EQ(bytes(-1.0f, 0), std::pair(0, 128));
    EXPECT_EQ(bytes(0, 0.5f), std::pair(128, 64));

    // With no stick among the directions the bytes stay centred.
    Apply([](ControlSettings& c) {
        // Only the names containing Stick are taken out; a key such as Gamepad_DPad_Up stays
        // bound.
        for (const BindingAction action :
             {BindingAction::Up, BindingAction::Down, BindingAction::Left, BindingAction::Right})
            std::erase_if(c.keysOf(action), [](const std::string& key) { return key.find("Stick") != key.npos; });
    });
    EXPECT_EQ(bytes(1.0f, 1.0f), std::pair(128, 128));
}

TEST_F(PadActionsTest, ADirectionIsStickMadeOnlyWhileNoOtherKeyOfItIsDown)
{
    Apply();
    Press(Gamepad_LeftStick_Up);
    PadSample pad = actions->ReadPad(input);
    EXPECT_EQ(pad.buttons, PadButtons{Up});
    EXPECT_EQ(pad.stickButtons, PadButtons{Up});
    // A second key for the same direction leaves buttons unchanged but takes Up out of
    // stickButtons, although the stick is still pushed.
    Press(Gamepad_DPad_Up);
    pad = actions->ReadPad(input);
    EXPECT_EQ(pad.buttons, PadButtons{Up});
    EXPECT_EQ(pad.stickButtons, PadButtons{});
}

TEST_F(PadActionsTest, AxesGetADeadZoneAndASignAndEachScalesByItsOwnSensitivity)
{
    Apply([](ControlSettings& c) {
        // The leading minus is not part of the key's name: it becomes the mapping's Negate, and
        // the key is stored without it.
        c.keysOf(BindingAction::ViewTilt) = {"-Gamepad_LeftY"};
        c.mouseSensitivity = 9;
        c.stickSensitivity = 9;
    });
    const auto tiltMapping = std::ranges::find(actions->Context().Mappings, "ViewTilt",
                                               [](const FEnhancedActionKeyMapping& m) { return m.Action->Name; });
    // Stops the test when nothing was found, as the lines below dereference the iterator.
    ASSERT_NE(tiltMapping, actions->Context().Mappings.end());
    EXPECT_EQ(tiltMapping->Key, Gamepad_LeftY);
    EXPECT_TRUE(tiltMapping->DeadZone && tiltMapping->Negate);
    EXPECT_FLOAT_EQ(tiltMapping->DeadZone->LowerThreshold, 0.2f);

    ViewInput view;
    Move(Gamepad_LeftY, 0.6f);
    input.InputKey(platform::MouseMoveEvent{{}, {10, 0}});
    actions->ReadView(view, input, true, 0.5f);
    // The dead zone stretches 0.6 to 0.5; the sign turns it over; 60 degrees a second for half a second, twice as
    // fast at stick sensitivity 9 (2 to the power (9 - 5) / 4).
    EXPECT_FLOAT_EQ(view.Tilt, -0.5f * 60 * 0.5f * 2);
    // MouseX goes to the mouse's twin of ViewTurn: 0.585 x 3 at sensitivity 9, whatever the frame's length.
    EXPECT_FLOAT_EQ(view.Turn, 10 * 0.585f * 3);
    input.EndFrame();
    // The same view is filled again, so a Turn of 0 shows that ReadView overwrites the old value
    // and that the travel ended with its frame.
    actions->ReadView(view, input, true, 0.5f);
    EXPECT_FLOAT_EQ(view.Turn, 0);
}

TEST_F(PadActionsTest, APortActionHeldForManyFramesIsPressedOnceAndChordsAreNotMapped)
{
    Apply([](ControlSettings& c) {
        // The chord and the single key are both bound to LoadState, but just F9 becomes a mapping,
        // hence the count of 1 at the end.
        c.keysOf(BindingAction::LoadState) = {"Gamepad_FaceButton_Top+Gamepad_Special_Left", "F9"};
    });
    const auto f5 = *platform::findKey("F5");
    Press(f5);
    EXPECT_THAT(actions->ReadPortActions(input), ElementsAre(BindingAction::SaveState));
    // The key stays down through these reads, and only the first read after the press reports the
    // action. A release and an ended frame are needed before it can be reported again.
    for (int frame = 0; frame < 10; ++frame)
        EXPECT_THAT(actions->ReadPortActions(input), ElementsAre());
    Press(f5, false);
    input.EndFrame();
    EXPECT_THAT(actions->ReadPortActions(input), ElementsAre());
    Press(f5);
    EXPECT_THAT(actions->ReadPortActions(input), ElementsAre(BindingAction::SaveState));

    Press(Gamepad_FaceButton_Top);
    Press(Gamepad_Special_Left);
    EXPECT_THAT(actions->ReadPortActions(input), ElementsAre());
    EXPECT_EQ(std::ranges::count(actions->Context().Mappings, "LoadState",
                                 [](const FEnhancedActionKeyMapping& m) { return m.Action->Name; }),
              1);
}

TEST_F(PadActionsTest, AKeyThereIsNoneOfIsSkippedWithAWarning)
{
    CapturedLog log;
    // The warning gives the name with its sign. E is still a usable key, so the default keys are
    // not brought back and there is a single warning.
    Apply([](ControlSettings& c) { c.keysOf(BindingAction::Cross) = {"-Gamepad_Nothing", "E"}; });
    EXPECT_THAT(log.take(platform::LogLevel::Warning),
                ElementsAre(testing::HasSubstr("The controls name a key there is none of: -Gamepad_Nothing")));
    Press(*platform::findKey("E"));
    EXPECT_EQ(actions->ReadPad(input).buttons, PadButtons{Cross});
}

TEST_F(PadActionsTest, KeysHeldWhenTheBindingsChangeCountOnlyOnceLetGo)
{
    Apply();
    Press(*platform::findKey("E"));
    input.EndFrame();
    // E is down while the mappings are built again. It is ignored until it has been let go, so
    // changing the bindings cannot press a button by itself.
    Apply();
    input.RebuildControlMappings();
    EXPECT_EQ(actions->ReadPad(input).buttons, PadButtons{});
    Press(*platform::findKey("E"), false);
    Press(*platform::findKey("E"));
    EXPECT_EQ(actions->ReadPad(input).buttons, PadButtons{Cross});
}

TEST_F(PadActionsTest, ATapWithinOneFrameReachesExactlyOneBlank)
{
    Apply();
    FPortSampler port;
    const auto frame = [&](int blanks) {
        // Reading comes before EndFrame, or a tap that began and ended within the frame would be
        // lost.
        port.SetState(actions->ReadPad(input));
        input.EndFrame();
        for (int blank = 0; blank < blanks; ++blank)
            port.QueueSample();
    };
    Press(Gamepad_FaceButton_Bottom);
    Press(Gamepad_FaceButton_Bottom, false);
    // No blank falls in the frame of the tap, so the port has to keep Cross. The next frame reads
    // an empty pad, yet its blank queues Cross, and the one after queues an empty sample.
    frame(0);
    frame(1);
    frame(1);
    EXPECT_THAT(port.Queued(), ElementsAre(PadSample{.buttons = Cross}, PadSample{}));
}

TEST_F(PadActionsTest, AWheelNotchPressesItsScrollKeyForThatFrameAndStillZooms)
{
    Apply([](ControlSettings& c) {
        c.keysOf(BindingAction::Up).push_back("MouseScrollUp");
        c.keysOf(BindingAction::Left).push_back("MouseScrollDown");
    });
    // One notch feeds two readers: the scroll key that holds Up, and the zoom in the view. No
    // release event follows, so EndFrame lets the key go.
    input.InputKey(platform::WheelEvent{1});
    EXPECT_EQ(actions->ReadPad(input).buttons, PadButtons{Up});
    ViewInput view;
    actions->ReadView(view, input, false, 0);
    EXPECT_FLOAT_EQ(view.MouseZoom, 1);
    input.EndFrame();
    EXPECT_EQ(actions->ReadPad(input).buttons, PadButtons{});
    // Turning the wheel the other way presses MouseScrollDown; two notches in one event still hold
    // the one button.
    input.InputKey(platform::WheelEvent{-2});
    EXPECT_EQ(actions->ReadPad(input).buttons, PadButtons{Left});
}

TEST_F(PadActionsTest, CameraButtonsSetToZoomGiveTheShouldersAsTheSecondWord)
{
    Apply([](ControlSettings& c) { c.cameraButtons = CameraButtons::Zoom; });
    Press(Gamepad_LeftShoulder);
    Press(Gamepad_FaceButton_Bottom);
    // The shoulder arrives in extraButtons, apart from the ordinary buttons.
    EXPECT_EQ(actions->ReadPad(input).extraButtons, PadButtons{L1});
    ViewInput view;
    // The held shoulder zooms at -1 a second, so a quarter of a second gives -0.25. With the flag
    // off it gives nothing, whereas the wheel's zoom in the test above comes through with the flag
    // off.
    actions->ReadView(view, input, true, 0.25f);
    EXPECT_FLOAT_EQ(view.Zoom, -0.25f);
    actions->ReadView(view, input, false, 0.25f);
    EXPECT_FLOAT_EQ(view.Zoom, 0);
}

} // namespace
} // namespace corvath::test
