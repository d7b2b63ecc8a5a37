// Which icons the prompts show: those of the device that the player used last, a pad's by its maker. It also knows
// which pad was used last and whether any device is there, which the other input services ask.
#pragma once

#include "Input/InputProcessor.h"
#include "Shell/ChangeEvent.h"
#include "graphics/glyphs/PromptGlyphSource.h"

#include <functional>
#include <memory>

namespace corvath {

class UPlayerSettingsSubsystem;

class UButtonGlyphSubsystem final : public PromptGlyphSource {
public:
    /// `padName` gives a pad's product name.
    UButtonGlyphSubsystem(UPlayerSettingsSubsystem& settings, FInputProcessors& processors,
                          std::function<std::string(platform::DeviceId)> padName);
    ~UButtonGlyphSubsystem() override;

    ButtonIconStyle CurrentStyle() const;
    ButtonGlyph glyphFor(u8 padBit) const override;
    s32 generation() const override { return Generation; }

    /// `name` is empty for a pad that gives none, and for every other device.
    void NoteDeviceUse(bool pad, std::string_view name, platform::DeviceId device);
    void NoteTouch();
    void OnDeviceConnection(platform::DeviceId device, bool connected);

    FChangeEvent OnGlyphsChanged;

    bool LastWasPad = false;
    bool LastWasTouch = false;
    platform::DeviceId LastPadDevice = 0;
    /// Port 1's controller is there from the start, since the keyboard drives it; only unplugging the pad used last
    /// takes it away, until the next input.
    bool DevicePresent = true;
    /// That of the last pad used, whatever the settings say.
    ButtonIconStyle PadStyle = ButtonIconStyle::KeyboardAndMouse;

private:
    class FDeviceUseProcessor;

    void GlyphsMayHaveChanged(ButtonIconStyle before);

    UPlayerSettingsSubsystem& settings_;
    FInputProcessors& processors_;
    std::function<std::string(platform::DeviceId)> padName_;
    std::unique_ptr<FDeviceUseProcessor> processor_;
    ButtonIconStyle Style = ButtonIconStyle::KeyboardAndMouse;
    s32 Generation = 0;
    FChangeEvent::FHandle settingsHandle_;
};

} // namespace corvath
