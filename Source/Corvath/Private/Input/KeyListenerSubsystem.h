// Watches every key before the game does: it captures keys for rebinding, fires the port actions that are bound to a
// chord of two pad buttons, and keeps the second button of such a chord from the game.
#pragma once

#include "Input/InputProcessor.h"
#include "Shell/ChangeEvent.h"
#include "kernel/pad/PadButtons.h"
#include "options/KeyCaptureSource.h"

#include <deque>
#include <memory>
#include <set>
#include <string>

namespace corvath {

class UButtonGlyphSubsystem;
class UPlayerSettingsSubsystem;
struct ControlSettings;
struct TouchPad;

class UKeyListenerSubsystem final : public KeyCaptureSource {
public:
    UKeyListenerSubsystem(UPlayerSettingsSubsystem& settings, UButtonGlyphSubsystem& glyphs,
                          FInputProcessors& processors);
    ~UKeyListenerSubsystem() override;

    // For the rebinding of keys.
    void setCapture(bool on, bool allowChords) override { SetCapture(on, allowChords); }
    std::optional<CapturedKey> nextCapturedKey() override { return PopKey(); }
    CaptureDevice lastDevice() const override
    {
        return LastDeviceIsPad() ? CaptureDevice::Gamepad : CaptureDevice::KeyboardAndMouse;
    }
    ButtonIconStyle iconStyle() const override { return IconStyle(); }

    void SetCapture(bool on, bool allowChords);
    std::optional<CapturedKey> PopKey();
    bool LastDeviceIsPad() const;
    ButtonIconStyle IconStyle() const;

    /// After a touch event, while touch is the input in use. `consumed` marks the touch buttons that a chord took.
    void NoteTouchButtons(const TouchPad& pad, PadButtons before, PadButtons& consumed,
                          const ControlSettings& controls);
    bool CheckPortActionChord(std::string_view key, const std::set<std::string, std::less<>>& held,
                              const ControlSettings& controls);

    /// The application lost the focus: nothing stays held. The touch controls drop their touches on this.
    void ForgetHeldKeys();
    /// The pad ports took the device for port 2, or it was unplugged.
    void ForgetDevice(platform::DeviceId device);

    FChangeEvent OnHeldKeysForgotten;

    /// Bit i for binding action 18 + i, raised by chords since the game screen last read them.
    u8 PortActionFlags = 0;
    /// The pad bit of the first touch button of a chord being captured; 0 for none.
    u16 TouchChordFirst = 0;
    bool Capturing = false;
    bool CaptureChords = false;
    /// The game sees a neutral pad until every button has been let go after a capture.
    bool HoldNeutral = false;

private:
    class FKeyListenerProcessor;

    void PushKey(std::string_view key, s32 direction);
    void PushChord(std::string_view first, std::string_view second);

    UPlayerSettingsSubsystem& settings_;
    UButtonGlyphSubsystem& glyphs_;
    FInputProcessors& processors_;
    std::unique_ptr<FKeyListenerProcessor> processor_;
    std::deque<CapturedKey> queue_;
};

} // namespace corvath
