/*
 * Plays the game with seeded random input, to be watched frame by frame by the caller's check. The
 * play loop acts every few frames, and an act changes the window or the focus, toggles a key or
 * moves an axis. What is held is remembered between acts, so that a play that runs its course can
 * release it all and leave the game at rest. Events wait for the next frame, which is why the
 * release is followed by one more.
 */
#include "Playthrough/Harness/RandomPlayer.h"

#include "kernel/pad/ControlSettings.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace corvath::test {
namespace {

using platform::Key;
using platform::KeyKind;
using namespace platform::keys;

constexpr unsigned kLongestFrameSeconds = 60;
constexpr platform::DeviceId kPad = 0;

/// Read by the alarm's handler.
std::atomic<long> playedFrames = 0;

/// A stick's or a trigger's button is the axis pushed far: the player moves the axis.
Key movedKey(Key key)
{
    // Opposite directions fold into one axis: Gamepad_LeftStick_Up and Gamepad_LeftStick_Down both
    // become Gamepad_LeftY. Gamepad_LeftThumbstick lacks the prefix and stays a button.
    const std::string_view name = key.name;
    const auto axisOf = [](std::string_view side, bool across) {
        if (side == "Left")
            return across ? Gamepad_LeftX : Gamepad_LeftY;
        return across ? Gamepad_RightX : Gamepad_RightY;
    };
    for (const std::string_view side : {"Left", "Right"}) {
        const std::string stick = concat("Gamepad_", side, "Stick_");
        if (name.starts_with(stick)) {
            const std::string_view direction = name.substr(stick.size());
            return axisOf(side, direction == "Left" || direction == "Right");
        }
    }
    if (key == Gamepad_LeftTrigger)
        return Gamepad_LeftTriggerAxis;
    if (key == Gamepad_RightTrigger)
        return Gamepad_RightTriggerAxis;
    return key;
}

std::vector<Key> boundKeys()
{
    std::vector<Key> keys;
    // These are the default bindings, whatever the settings file says. Names that findKey does not
    // know are passed over, and a key bound to several actions is listed once, so it is no
    // likelier to be picked.
    for (const KeyList& names : ControlSettings{}.bindings) {
        for (const std::string& name : names) {
            const std::optional<Key> key = platform::findKey(stripKeySign(name));
            if (key && std::ranges::find(keys, movedKey(*key)) == keys.end())
                keys.push_back(movedKey(*key));
        }
    }
    return keys;
}

} // namespace

RandomPlayer::RandomPlayer(Playthrough& game, u32 seed)
    : game_(game), random_(seed), keys_(boundKeys()), saveKey_(*platform::findKey("F5"))
{
    plugInThePad();
}

void RandomPlayer::plugInThePad()
{
    game_.events.padNames[kPad] = "Xbox Wireless Controller";
    game_.send(platform::PadConnectionEvent{kPad, true});
}

bool RandomPlayer::play(double seconds, const std::function<bool()>& afterFrame)
{
    // The alarm counts real seconds, not the stepped clock's, so it catches a frame that never
    // returns. The handler can capture nothing, hence the frame count at namespace scope.
    std::signal(SIGALRM, [](int) {
        std::fprintf(stderr, "The random player's frame %ld took more than a minute.\n", playedFrames.load());
        std::abort();
    });
    const double end = game_.clock.now() + seconds;
    int untilNextAct = 0;
    while (game_.clock.now() < end) {
        // Cleared before each act, so that during afterFrame it tells whether this very frame took
        // in a press of the save key.
        pressedSave_ = false;
        if (--untilNextAct <= 0) {
            act();
            // The count starts at 0, so the first frame acts; after that, acts lie 1 to 12 frames
            // apart.
            untilNextAct = 1 + static_cast<int>(below(12));
        }
        ::alarm(kLongestFrameSeconds);
        const bool playing = game_.runFrame();
        ::alarm(0);
        if (!playing) {
            // No game is left to receive releases, so the held keys are dropped without events.
            forgetHeld();
            return false;
        }
        ++playedFrames;
        // A false from afterFrame ends the play early but still releases everything and returns
        // true; false is returned only when the game quits in the loop.
        if (!afterFrame())
            break;
    }
    letGo();
    game_.runFrames(1);
    return true;
}

void RandomPlayer::act()
{
    const size_t roll = below(1000);
    if (roll < 4)
        return changeWindow();
    if (roll < 8) {
        focused_ = !focused_;
        return game_.send(platform::FocusEvent{focused_});
    }
    // The state keys are a few among many: they get a share of their own, so that even a short game saves and loads.
    const std::array<Key, 4> stateKeys{saveKey_, *platform::findKey("F9"), *platform::findKey("F6"),
                                       *platform::findKey("F7")};
    // Rolls 8 to 59, about 5 in 100, go to the four state keys; the other 940 of 1000 draw from
    // all the bound keys.
    const Key key = roll < 60 ? stateKeys[below(stateKeys.size())] : keys_[below(keys_.size())];
    if (key.isAxis())
        return moveAxis(key);
    pressOrRelease(key);
}

void RandomPlayer::pressOrRelease(Key key)
{
    // Picking a key that is already held releases it, so keys stay down for random stretches and
    // overlap.
    const auto held = std::ranges::find(held_, key);
    const bool press = held == held_.end();
    if (press)
        held_.push_back(key);
    else
        held_.erase(held);
    pressedSave_ = press && key == saveKey_;

    // The wheel cannot be held, so the pick that counts as its release sends a notch too.
    if (key == MouseScrollUp || key == MouseScrollDown)
        return game_.send(platform::WheelEvent{key == MouseScrollUp ? 1.f : -1.f});
    if (key.kind == KeyKind::MouseButton)
        return game_.send(platform::MouseButtonEvent{key, press});
    const platform::KeyAction action = press ? platform::KeyAction::Press : platform::KeyAction::Release;
    game_.send(platform::KeyEvent{key, action, key.isGamepad() ? kPad : platform::kNoDevice});
}

void RandomPlayer::moveAxis(Key key)
{
    if (key == MouseX || key == MouseY) {
        const float delta = between(-40, 40);
        return game_.send(
            platform::MouseMoveEvent{{}, key == MouseX ? platform::Vec2{delta, 0} : platform::Vec2{0, delta}});
    }
    if (key == MouseWheelAxis)
        return game_.send(platform::WheelEvent{between(-3, 3)});
    // Triggers rest at one end and range from 0 to 1, sticks from -1 to 1.
    const bool trigger = key == Gamepad_LeftTriggerAxis || key == Gamepad_RightTriggerAxis;
    // A third of the moves let the axis go back to rest.
    const float value = below(3) == 0 ? 0 : between(trigger ? 0 : -1, 1);
    game_.send(platform::AxisEvent{key, value, kPad});
}

void RandomPlayer::changeWindow()
{
    // Without a window nothing more is drawn from the random numbers, so one seed can play
    // differently with and without a window.
    platform::Window* window = game_.application().Window();
    if (!window)
        return;
    if (below(8) == 0)
        return game_.send(platform::FullScreenToggleEvent{});
    // Sizes run from 160 x 120 to 639 x 479. The braces fix the order of the two draws, which
    // keeps a seed repeatable.
    window->setWindowedSize({static_cast<int>(160 + below(480)), static_cast<int>(120 + below(360))});
}

void RandomPlayer::forgetHeld()
{
    held_.clear();
    focused_ = true;
}

void RandomPlayer::letGo()
{
    // The loop walks a copy because pressOrRelease erases each key from held_.
    for (const Key key : std::vector<Key>(held_))
        pressOrRelease(key);
    // The axes are not in held_, so every pad axis is sent back to 0, moved or not. Mouse axes
    // report movement and have no rest to return to.
    for (const Key key : keys_)
        if (key.kind == KeyKind::PadAxis)
            game_.send(platform::AxisEvent{key, 0, kPad});
    if (!focused_)
        game_.send(platform::FocusEvent{focused_ = true});
}

} // namespace corvath::test
