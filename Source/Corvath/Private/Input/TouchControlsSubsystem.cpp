/*
 * Lays out an on-screen pad for the window, feeds it touches, and reads it back as a pad sample
 * for the game and as a list of circles for the overlay. Drawing and hit testing use the same
 * layout, so a finger hits what is drawn. Circles and touches are measured in window heights and
 * are turned back into pixels only for drawing. `Consumed` links events to sampling: the key
 * listener marks buttons there, and PadState keeps them out of the sample.
 */
#include "Input/TouchControlsSubsystem.h"

#include "Input/ButtonGlyphSubsystem.h"
#include "Input/KeyListenerSubsystem.h"
#include "Shell/PlayerSettingsSubsystem.h"

namespace corvath {
namespace {

/// The overlay's opacity setting is in tenths.
constexpr float kOpacitySteps = 10;

/// The d-pad's up, right, down and left in the four low bits.
s32 DirectionBits(PadButtons buttons)
{
    // Relies on the four direction bits lying next to each other from Up: shifted down, Up alone
    // gives 1, and Up with Right gives 1 | 2 = 3.
    return (buttons & kPadDirections).bits() >> padBitOf(PadButton::Up);
}

} // namespace

TouchControlKind TouchControlKindOf(const TouchCircle& circle)
{
    switch (circle.kind) {
    case TouchCircleKind::MovementCross: return TouchControlKind::DPad;
    case TouchCircleKind::MovementStick: return TouchControlKind::Stick;
    case TouchCircleKind::Button: break;
    }
    if (circle.bit >= kPadBitCount)
        return TouchControlKind::Other;
    switch (padButtonAt(circle.bit)) {
    case PadButton::Triangle: return TouchControlKind::Triangle;
    case PadButton::Circle: return TouchControlKind::Circle;
    case PadButton::Cross: return TouchControlKind::Cross;
    case PadButton::Square: return TouchControlKind::Square;
    case PadButton::L1: return TouchControlKind::L1;
    case PadButton::L2: return TouchControlKind::L2;
    case PadButton::R1: return TouchControlKind::R1;
    case PadButton::R2: return TouchControlKind::R2;
    case PadButton::Select: return TouchControlKind::Select;
    default: return TouchControlKind::Other;
    }
}

UTouchControlsSubsystem::UTouchControlsSubsystem(UPlayerSettingsSubsystem& settings, UButtonGlyphSubsystem& glyphs,
                                                 UKeyListenerSubsystem& keys)
    : settings_(settings), glyphs_(glyphs), keys_(keys)
{
    // The callback captures `this`, so it must not run once this object is gone.
    forgetHandle_ = keys_.OnHeldKeysForgotten.Add([this] { DropTouches(); });
}

bool UTouchControlsSubsystem::TouchInUse() const
{
    return glyphs_.LastWasTouch;
}

void UTouchControlsSubsystem::EnsureLayout(platform::Size viewport)
{
    const TouchMovement movement = settings_.Settings().controls.touchMovement;
    // A window without an area keeps the old layout, which also keeps a height of 0 out of the
    // division below.
    if ((viewport == LayoutSize && movement == LayoutMovement) || viewport.width < 1 || viewport.height < 1)
        return;
    // A new pad has none of the old one's touches, so the chord begun with them and the buttons it
    // took are forgotten as well.
    keys_.TouchChordFirst = 0;
    Pad_ = buildTouchPad(movement, float(viewport.width) / float(viewport.height));
    Consumed = {};
    LayoutSize = viewport;
    LayoutMovement = movement;
}

void UTouchControlsSubsystem::HandleTouch(const platform::TouchEvent& touch, platform::Size viewport)
{
    EnsureLayout(viewport);
    // Still 0 when no viewport with an area has come yet; the touch positions are divided by it.
    if (LayoutSize.height < 1)
        return;
    const float height = float(LayoutSize.height);
    const PadButtons before = Pad_.heldButtons();
    switch (touch.phase) {
    case platform::TouchPhase::Began:
        Pad_.touchBegan(touch.id, touch.position.x / height, touch.position.y / height);
        break;
    case platform::TouchPhase::Ended: Pad_.touchEnded(touch.id); break;
    case platform::TouchPhase::Moved:
        Pad_.touchMoved(touch.id, touch.position.x / height, touch.position.y / height);
        break;
    }
    if (TouchInUse())
        keys_.NoteTouchButtons(Pad_, before, Consumed, settings_.Settings().controls);
    // A button that this event let go is still in `before`, so it stays consumed past this call.
    Consumed = Consumed & (Pad_.heldButtons() | before);
}

PadSample UTouchControlsSubsystem::PadState()
{
    if (!TouchInUse()) {
        if (Pad_.heldButtons().any())
            keys_.TouchChordFirst = 0;
        DropTouches();
        return {};
    }
    const ControlSettings& controls = settings_.Settings().controls;
    PadSample sample = Pad_.takeSample(controls);
    // A button that a chord took reaches the game as nothing.
    for (u8 bit = 0; bit < kPadBitCount; ++bit) {
        if (!Consumed.has(padButtonAt(bit)))
            continue;
        // The button goes by its key name and the player's binding to the pad button the game
        // would see: if the Square circle's key is bound to Cross, Cross is cleared. An unbound
        // key has nothing to clear.
        const std::optional<KeyBinding> binding = controls.findKeyBinding(Pad_.keyNameOfBit(bit));
        if (const std::optional<u8> padBit = binding ? padBitOfAction(binding->action) : std::nullopt)
            sample.buttons.clear(padButtonAt(*padBit));
    }
    // Narrowed only after the loop, so a button already let go is still kept out of this one
    // sample.
    Consumed = Consumed & Pad_.heldButtons();
    return sample;
}

void UTouchControlsSubsystem::DropTouches()
{
    Pad_.touches.clear();
    Pad_.latched = {};
    Consumed = {};
}

void UTouchControlsSubsystem::GetOverlay(FTouchOverlay& out, platform::Size viewport)
{
    out.Controls.clear();
    if (!TouchInUse())
        return;
    EnsureLayout(viewport);
    out.Opacity = float(settings_.Settings().controls.touchOpacity) / kOpacitySteps;
    const float height = float(LayoutSize.height);
    for (size_t index = 0; index < Pad_.circles.size(); ++index) {
        const TouchCircle& circle = Pad_.circles[index];
        FTouchControl& control = out.Controls.emplace_back();
        control.Centre = {circle.x * height, circle.y * height};
        control.Radius = circle.radius * height;
        control.Kind = TouchControlKindOf(circle);
        const PadButtons pressed = Pad_.pressedOfCircle(index);
        switch (circle.kind) {
        case TouchCircleKind::Button: control.Held = pressed.any() ? 1 : 0; break;
        case TouchCircleKind::MovementStick:
            // Without a knob vector the control keeps its defaults, not held and centred.
            if (const std::optional<StickVector> knob = Pad_.stickVector()) {
                control.Held = 1;
                control.Knob = {knob->dx, knob->dy};
            }
            break;
        case TouchCircleKind::MovementCross: control.Held = DirectionBits(pressed); break;
        }
    }
}

} // namespace corvath
