/*
 * Plays the Options through input events and judges the outcome by the Menu's own state. A command
 * is turned into a key, a pad button or a mouse event by one table, and sending it also runs
 * frames, so the game has moved on when press returns. The opening and closing walks alternate
 * such presses with waits on the running Menu, which they look up anew at every check because it
 * comes and goes between frames.
 */
#include "Playthrough/Harness/OptionsDriver.h"

#include "kernel/Kernel.h"
#include "menu/main/MainMenu.h"
#include "menu/program/MenuHost.h"
#include "menu/program/MenuProgramFactory.h"

namespace corvath::test {
namespace {

using namespace platform::keys;
using Pad = VirtualPad::Button;

/// Long enough for any program's frame to take a held button in.
constexpr int kHeldFrames = 10;
/// The Options are the last of the Menu's commands, two up from the first.
constexpr s32 kOptionsCommand = 7;

struct DeviceKeys {
    const char* key;
    Pad button;
    platform::Key mouse;
};

// In the order of `OptionsKey`.
constexpr DeviceKeys kDeviceKeys[] = {
    {"E", Pad::Bottom, LeftMouseButton},          {"Q", Pad::Right, RightMouseButton},
    {"R", Pad::RightShoulder, MiddleMouseButton}, {"Down", Pad::DPadDown, ThumbMouseButton},
    {"Right", Pad::DPadRight, ThumbMouseButton2}, {"Up", Pad::DPadUp, MouseScrollUp},
    {"Left", Pad::DPadLeft, MouseScrollDown},
};

bool commandListUp(const MainMenu& menu)
{
    // The last term waits until the cursor has been drawn where it now stands, so a list still
    // catching up with a move does not count as up.
    return menu.commandRunning == 0 && menu.shown[main_shown::kCommandLabels] &&
           menu.lastDrawnCursor == menu.listCursor;
}

} // namespace

// The middle button leaves the camera's reset for Next page; the wheel turned up is Up, turned down Left.
const char* const OptionsDriver::kMouseBindings =
    "controls.cross = E Enter Gamepad_FaceButton_Bottom LeftMouseButton\n"
    "controls.circle = Q Escape Gamepad_FaceButton_Right RightMouseButton\n"
    "controls.r1 = R Gamepad_RightShoulder MiddleMouseButton\n"
    "controls.down = S Down Gamepad_DPad_Down Gamepad_LeftStick_Down ThumbMouseButton\n"
    "controls.right = D Right Gamepad_DPad_Right Gamepad_LeftStick_Right ThumbMouseButton2\n"
    "controls.view_reset = Gamepad_RightThumbstick\n"
    "controls.up = W Up Gamepad_DPad_Up Gamepad_LeftStick_Up MouseScrollUp\n"
    "controls.left = A Left Gamepad_DPad_Left Gamepad_LeftStick_Left MouseScrollDown\n";

OptionsDriver::OptionsDriver(Playthrough& game, InputDevice device) : game_(game), device_(device)
{
    if (device == InputDevice::Pad) {
        // The frames after this let the game take the pad in before its first button. A VirtualPad
        // is heard through the system's events, so the Playthrough needs systemEvents or
        // PlayedWith::Pad.
        pad_.emplace("DualSense Wireless Controller");
        game_.runFrames(kHeldFrames);
    }
}

void OptionsDriver::press(OptionsKey key, int times)
{
    // The enum's value is the row: NextPage is 2, which finds R, the right shoulder and the middle
    // button. A new command needs its row at the same position.
    const DeviceKeys& keys = kDeviceKeys[static_cast<size_t>(key)];
    for (int k = 0; k < times; ++k) {
        switch (device_) {
        case InputDevice::Keyboard: tapKey(keys.key); break;
        case InputDevice::Pad: tapButton(keys.button); break;
        case InputDevice::Mouse: click(keys.mouse); break;
        }
    }
}

testing::AssertionResult OptionsDriver::openOptions()
{
    tapKey("F");
    if (!game_.runUntil([&] { return mainMenu() && commandListUp(*mainMenu()); }, 10))
        return testing::AssertionFailure() << "the Menu does not open";
    game_.runSeconds(0.5);
    press(OptionsKey::Down, 2);
    if (!game_.runUntil([&] { return mainMenu() && mainMenu()->listCursor == kOptionsCommand; }, 5))
        return testing::AssertionFailure() << "the Menu's cursor does not come to the Options";
    press(OptionsKey::Confirm);
    if (!game_.runUntil([&] { return optionsOpen(); }, 10))
        return testing::AssertionFailure() << "the Options do not open";
    return testing::AssertionSuccess();
}

testing::AssertionResult OptionsDriver::closeOptionsAndMenu()
{
    // Four presses bound the loop, so an Options layer that stays on ends in the failure below and
    // not in an endless loop.
    for (int k = 0; k < 4 && mainMenu() && mainMenu()->optionsLayer.on; ++k)
        press(OptionsKey::Cancel);
    if (!game_.runUntil([&] { return mainMenu() && commandListUp(*mainMenu()); }, 10))
        return testing::AssertionFailure() << "the Options do not close";
    game_.runSeconds(0.5);
    press(OptionsKey::Cancel);
    if (!game_.runUntil([&] { return mainMenu() == nullptr; }, 10))
        return testing::AssertionFailure() << "the Menu does not close";
    return testing::AssertionSuccess();
}

MainMenu* OptionsDriver::mainMenu()
{
    // A cast of null gives null, so another kind of factory, a factory without a host and a host
    // with another module all end in null. With no game running, kernel() throws instead.
    const auto* factory = dynamic_cast<MenuProgramFactory*>(game_.kernel().menuFactory);
    MenuHost* host = factory ? factory->currentHost : nullptr;
    return host ? dynamic_cast<MainMenu*>(&host->module()) : nullptr;
}

bool OptionsDriver::optionsOpen()
{
    const MainMenu* menu = mainMenu();
    // The Idle test keeps a page that is still in transition from counting as open.
    return menu && menu->optionsLayer.on && menu->windowShown[3] && menu->transitionState == TransitionState::Idle;
}

void OptionsDriver::tapKey(const char* name)
{
    game_.tap(*platform::findKey(name));
}

void OptionsDriver::tapButton(Pad button)
{
    // Ten frames down and ten up keep repeated presses apart; without the second run, the next
    // press would come in the same frame as this release.
    pad_->set(button, true);
    game_.runFrames(kHeldFrames);
    pad_->set(button, false);
    game_.runFrames(kHeldFrames);
}

void OptionsDriver::click(platform::Key button)
{
    if (button == MouseScrollUp || button == MouseScrollDown)
        return turnWheel(button == MouseScrollUp ? 1 : -1);
    game_.send(platform::MouseButtonEvent{button, true});
    game_.runFrames(kHeldFrames);
    game_.send(platform::MouseButtonEvent{button, false});
    game_.runFrames(kHeldFrames);
}

void OptionsDriver::turnWheel(float notches)
{
    // A notch has no release, so one event is enough; the 20 frames match a button's ten down and
    // ten up.
    game_.send(platform::WheelEvent{notches});
    game_.runFrames(2 * kHeldFrames);
}

std::string nameOf(InputDevice device)
{
    switch (device) {
    case InputDevice::Keyboard: return "Keyboard";
    case InputDevice::Pad: return "Pad";
    case InputDevice::Mouse: return "Mouse";
    }
    return {};
}

} // namespace corvath::test
