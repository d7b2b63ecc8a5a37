// The notice panel's scrolling, focus and clicks.
#include "Shell/NoticePanel.h"

#include <utility>

namespace corvath {
namespace {

using namespace platform::keys;

// In units before scaling; it passes through `Pixels` wherever it is used.
constexpr int kScrollStep = 48;

bool IsAnyOf(const platform::Key& key, std::initializer_list<platform::Key> keys)
{
    return std::ranges::find(keys, key) != keys.end();
}

} // namespace

void FNoticePanel::SetFocus(std::size_t button)
{
    // An index past the end leaves the focus as it is, and that is what stops the right key at the
    // last button: with three buttons and the focus on 2, a request for 3 changes nothing.
    if (button < content_.Buttons.size())
        focus_ = button;
}

void FNoticePanel::HandleEvent(const platform::Event& event)
{
    // A positive wheel delta lowers `scroll_`, toward the column's top, hence the minus sign.
    if (const auto* key = std::get_if<platform::KeyEvent>(&event))
        HandleKey(*key);
    else if (const auto* touch = std::get_if<platform::TouchEvent>(&event))
        HandleTouch(*touch);
    else if (const auto* wheel = std::get_if<platform::WheelEvent>(&event))
        ScrollBy(int(-wheel->delta * float(Pixels(kScrollStep))));
    else if (const auto* mouse = std::get_if<platform::MouseButtonEvent>(&event);
             mouse && mouse->key == LeftMouseButton)
        HandlePointer(mouse->position, mouse->pressed);
}

void FNoticePanel::HandleKey(const platform::KeyEvent& event)
{
    // Only a release is dropped here, so any other action scrolls and moves the focus, while a
    // click below asks for `Press` itself.
    if (event.action == platform::KeyAction::Release)
        return;
    // Scrolling is tried before the focus is looked at, so that a notice without buttons scrolls
    // too. Further down, the test for `> 0` keeps the unsigned index from wrapping below the first
    // button.
    if (IsAnyOf(event.key, {Up, Gamepad_DPad_Up, Gamepad_LeftStick_Up}))
        ScrollBy(-Pixels(kScrollStep));
    else if (IsAnyOf(event.key, {Down, Gamepad_DPad_Down, Gamepad_LeftStick_Down}))
        ScrollBy(Pixels(kScrollStep));
    else if (!focus_)
        return;
    else if (IsAnyOf(event.key, {Left, Gamepad_DPad_Left, Gamepad_LeftStick_Left}) && *focus_ > 0)
        SetFocus(*focus_ - 1);
    else if (IsAnyOf(event.key, {Right, Gamepad_DPad_Right, Gamepad_LeftStick_Right}))
        SetFocus(*focus_ + 1);
    else if (IsAnyOf(event.key, {Enter, SpaceBar, Gamepad_FaceButton_Bottom}) &&
             event.action == platform::KeyAction::Press)
        Click(*focus_);
}

void FNoticePanel::HandleTouch(const platform::TouchEvent& event)
{
    const platform::Point position{int(event.position.x), int(event.position.y)};
    // A finger that touches down takes over from the one followed before; events with another id
    // are then passed over.
    if (event.phase == platform::TouchPhase::Began) {
        finger_ = event;
        HandlePointer(position, true);
    } else if (finger_ && finger_->id == event.id) {
        // Scrolls by the way since the last event: from y 300 to y 280 is 20 pixels further down
        // the column. `finger_` is stored before the release is handled, as a click may destroy
        // the panel.
        ScrollBy(int(finger_->position.y) - position.y);
        finger_ = event;
        if (event.phase == platform::TouchPhase::Ended)
            HandlePointer(position, false);
    }
}

/// A click is a press and a release on the same button.
void FNoticePanel::HandlePointer(platform::Point position, bool pressed)
{
    // Buttons are placed in the column, so each is moved to where it is seen and cut to the shown
    // part. What is scrolled out of view cannot be hit.
    std::optional<std::size_t> under;
    for (std::size_t i = 0; i < layout_.Buttons.size(); ++i) {
        if (InViewport(layout_.Buttons[i]).clippedTo(layout_.Shown).contains(position))
            under = i;
    }
    // `pressed_` is renewed by every press and emptied by every release, before any click. A press
    // beside the buttons stores none, so letting go over a button then does nothing.
    const std::optional<std::size_t> earlier = std::exchange(pressed_, pressed ? under : std::nullopt);
    if (under && pressed)
        SetFocus(*under);
    else if (under && under == earlier)
        Click(*under);
}

void FNoticePanel::ScrollBy(int pixels)
{
    // The scroll ends when the column's last pixel is shown: a column of 900 pixels seen through
    // 600 stops at 300.
    scroll_ = std::clamp(scroll_ + pixels, 0, layout_.Column.height - layout_.Shown.height);
}

void FNoticePanel::Click(std::size_t button)
{
    // A copy, since the action may take the notice away.
    if (const std::function<void()> action = content_.Buttons[button]->Action)
        action();
}

} // namespace corvath
