/*
 * Drives the whole options hub by commands, as the menu does, and checks what the Controls page
 * makes of them. Each test starts on that page with a fake capture source and a recording host.
 * Keys put in the fake's queue are read by the hub on its next command, and the results show in
 * the page's state, the sound cue of the step, and the settings and apply count kept by the host.
 */
#include "CaptureFixture.h"
#include "HubFixture.h"
#include "options/hub/OptionsHub.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using Command = OptionsCommand;
using testing::ElementsAre;

// Counted from 0, so it is also the number of R1 presses that lead there from the page the hub
// opens on.
constexpr s32 kControlsPage = 4;

// The key source and the host are declared before the hub because the hub is built on them and
// must be destroyed first.
struct ControlsHub {
    explicit ControlsHub(bool faceSwap = false) : hub(host, {.keys = &keys, .faceSwap = faceSwap})
    {
        hub.open(false);
        for (s32 page = 0; page < kControlsPage; ++page)
            hub.handleCommand(Command::R1);
    }

    // With nothing held by default, a press also counts as the release that commands wait for
    // after a capture.
    OptionsStep press(Command command, u16 held = 0) { return hub.handleCommand(command, held); }
    const OptionsState& state() const { return hub.state; }
    const OptionRow& cursorRow() const { return state().rows.at(static_cast<size_t>(state().cursorRow)); }
    const KeyList& keysOf(BindingAction action) const { return host.current.controls.keysOf(action); }

    FakeKeyCapture keys;
    RecordingPortHost host;
    OptionsHub hub;
};

TEST(ControlsHub, TheControlsPageComesBeforeModdingWhenKeysCanBeCaptured)
{
    ControlsHub hub;
    EXPECT_EQ(hub.hub.optionPageCount(), 6);
    EXPECT_EQ(hub.state().pageTitle, "Controls");
    EXPECT_EQ(hub.state().rows.size(), 42u);
    // The cursor passes over the device row and the first heading.
    EXPECT_EQ(hub.cursorRow().label, "Up");
    // The first row that can be selected is an end: the cursor neither wraps nor climbs onto the
    // heading.
    hub.press(Command::Up);
    EXPECT_EQ(hub.cursorRow().label, "Up");
    hub.press(Command::R1);
    EXPECT_EQ(hub.state().pageTitle, "Modding");

    RecordingPortHost host;
    // With no key source there is nothing to capture from, so the hub leaves the Controls page out
    // and has five pages instead of six.
    OptionsHub without(host, {});
    without.open(false);
    EXPECT_EQ(without.optionPageCount(), 5);
}

TEST(ControlsHub, ARebindGoesToTheHostAtOnceAndCommandsWaitForRelease)
{
    ControlsHub hub;
    EXPECT_EQ(hub.press(Command::Confirm).soundCue, 0);
    ASSERT_TRUE(hub.state().controlsPage->capturing());
    // The second value is false because a movement row takes single keys, not chords.
    EXPECT_EQ(hub.keys.calls.back(), (std::pair{true, false}));
    // No command counts while a capture runs.
    hub.press(Command::Down);
    EXPECT_EQ(hub.cursorRow().label, "Up");

    // Filled only after Confirm, since starting a capture empties the fake's queue. The mouse axis
    // cannot serve a button action and is passed over, so the same step goes on to take I.
    hub.keys.queue = {{"MouseX", 1}, {"I"}};
    const s32 applied = hub.host.applied;
    EXPECT_EQ(hub.press(Command::None).soundCue, 2);
    EXPECT_EQ(hub.host.applied, applied + 1);
    EXPECT_THAT(hub.keysOf(BindingAction::Up), ElementsAre("I", "Up", "Gamepad_DPad_Up", "Gamepad_LeftStick_Up"));
    EXPECT_EQ(hub.state().rows[2].bindings[0].label, "I");

    // A button is still held, so this Down is dropped. The next step, with nothing held, ends the
    // wait.
    hub.press(Command::Down, 0x0020);
    EXPECT_EQ(hub.cursorRow().label, "Up");
    hub.press(Command::None, 0);
    hub.press(Command::Down);
    EXPECT_EQ(hub.cursorRow().label, "Down");
    // Applying a rebind and saving it are separate: nothing has been saved at this point.
    EXPECT_TRUE(hub.host.saved.empty());
}

TEST(ControlsHub, CaptureEndsWithItsCues)
{
    ControlsHub hub;
    hub.press(Command::Confirm);
    hub.keys.queue = {{"Escape"}};
    EXPECT_EQ(hub.press(Command::None).soundCue, 3);
    // A step with nothing held, so that the next Confirm counts again.
    hub.press(Command::None);

    hub.press(Command::Confirm);
    // Each step is one tick of the capture: 299 pass in silence and the 300th gives the cancel
    // cue.
    for (s32 tick = 1; tick < 300; ++tick)
        ASSERT_EQ(hub.press(Command::None).soundCue, 0) << tick;
    EXPECT_EQ(hub.press(Command::None).soundCue, 3);
    EXPECT_FALSE(hub.state().controlsPage->capturing());
    EXPECT_EQ(hub.cursorRow().help[0], "Moves up.");
}

TEST(ControlsHub, ClearAndSwapActOnTheCursorsBinding)
{
    ControlsHub hub;
    // Swap turns W, Up into Up, W. Clear then takes the first, Up, and W is left as the only
    // keyboard key, which the second Clear must not take.
    hub.press(Command::Swap);
    EXPECT_THAT(hub.keysOf(BindingAction::Up), ElementsAre("Up", "W", "Gamepad_DPad_Up", "Gamepad_LeftStick_Up"));
    hub.press(Command::Clear);
    EXPECT_THAT(hub.keysOf(BindingAction::Up), ElementsAre("W", "Gamepad_DPad_Up", "Gamepad_LeftStick_Up"));
    EXPECT_EQ(hub.press(Command::Clear).soundCue, 4);
    EXPECT_EQ(hub.cursorRow().help[2], "Can't clear the only key.");
    // The message goes when the cursor moves.
    hub.press(Command::Down);
    hub.press(Command::Up);
    EXPECT_EQ(hub.cursorRow().help[2], "");
    // One keyboard key is left, so there is no second to swap with.
    EXPECT_EQ(hub.press(Command::Swap).soundCue, 4);
}

TEST(ControlsHub, ThePageSwitchesToTheDeviceTouchedLast)
{
    ControlsHub hub;
    hub.keys.device = CaptureDevice::Gamepad;
    // An empty command is enough for the hub to notice the new device.
    hub.press(Command::None);
    EXPECT_EQ(hub.state().rows[0].value, "Controller");
    EXPECT_EQ(hub.state().rows[2].bindings[0].key, "Gamepad_DPad_Up");

    // A column change moves nothing in the settings, so the host is not told.
    const s32 applied = hub.host.applied;
    hub.press(Command::Right);
    EXPECT_EQ(hub.state().controlsPage->column(), 1);
    EXPECT_EQ(hub.host.applied, applied);
}

} // namespace
} // namespace corvath::test
