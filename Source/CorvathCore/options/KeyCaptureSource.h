// How the Controls page learns which key the player presses to rebind an action. The application implements it.
#pragma once

#include "kernel/pad/ButtonGlyph.h"

#include <optional>
#include <string>

namespace corvath {

/// A key's name as bindings write it, or two gamepad keys joined by "+".
struct CapturedKey {
    std::string key;

    /// 0 for a press; +1 or -1 for an axis or the mouse, positive to the right and up.
    s32 direction = 0;

    bool operator==(const CapturedKey&) const = default;
};

enum class CaptureDevice : u8 { KeyboardAndMouse, Gamepad };

class KeyCaptureSource {
public:
    virtual ~KeyCaptureSource() = default;

    /// Starting or stopping forgets what was captured so far.
    virtual void setCapture(bool on, bool allowChords) = 0;
    /// The oldest key not yet taken.
    virtual std::optional<CapturedKey> nextCapturedKey() = 0;
    virtual CaptureDevice lastDevice() const = 0;
    /// That of the pad used last, whatever the settings say; PlayStation after a touch.
    virtual ButtonIconStyle iconStyle() const = 0;
};

} // namespace corvath
