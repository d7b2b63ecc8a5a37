// The pad drawn on a touch screen: it takes the window's touches, gives port 1 the buttons they hold, and tells the
// overlay what to draw.
#pragma once

#include "Platform/Geometry.h"
#include "Platform/Input/Event.h"
#include "Shell/ChangeEvent.h"
#include "kernel/pad/TouchPad.h"

namespace corvath {

class UButtonGlyphSubsystem;
class UKeyListenerSubsystem;
class UPlayerSettingsSubsystem;

/// What the overlay draws for a circle.
enum class TouchControlKind : s32 {
    DPad,
    Triangle,
    Circle,
    Cross,
    Square,
    L1,
    L2,
    R1,
    R2,
    Select,
    /// Start, and any other button.
    Other,
    Stick,
};

struct FTouchControl {
    /// In the window's pixels.
    platform::Vec2 Centre{};
    float Radius = 0;
    TouchControlKind Kind = TouchControlKind::DPad;
    /// The d-pad's and the cross's held directions (bit 0 up, 1 right, 2 down, 3 left); else 1 while held.
    s32 Held = 0;
    /// The stick's knob, in radii of the stick, at most 1 from its centre.
    platform::Vec2 Knob{};
};

struct FTouchOverlay {
    std::vector<FTouchControl> Controls;
    float Opacity = 1;
};

TouchControlKind TouchControlKindOf(const TouchCircle& circle);

class UTouchControlsSubsystem {
public:
    UTouchControlsSubsystem(UPlayerSettingsSubsystem& settings, UButtonGlyphSubsystem& glyphs,
                            UKeyListenerSubsystem& keys);

    void EnsureLayout(platform::Size viewport);
    /// `position` is in the window's pixels.
    void HandleTouch(const platform::TouchEvent& touch, platform::Size viewport);
    /// Neutral while another device is in use: the touches are then dropped.
    PadSample PadState();
    /// Nothing is drawn while another device is in use.
    void GetOverlay(FTouchOverlay& out, platform::Size viewport);

    void DropTouches();
    const TouchPad& Pad() const { return Pad_; }

private:
    bool TouchInUse() const;

    UPlayerSettingsSubsystem& settings_;
    UButtonGlyphSubsystem& glyphs_;
    UKeyListenerSubsystem& keys_;
    FChangeEvent::FHandle forgetHandle_;
    TouchPad Pad_;
    /// Touch buttons that a chord took, kept from the game until they are let go.
    PadButtons Consumed;
    platform::Size LayoutSize{};
    TouchMovement LayoutMovement = TouchMovement::Cross;
};

} // namespace corvath
