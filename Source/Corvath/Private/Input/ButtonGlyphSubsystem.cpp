/*
 * Watches the input events to learn which device was used last, and derives the icon style of the
 * prompts from it. The processor passes each use to the subsystem, which compares the style before
 * and after, and on a difference raises the generation and tells its listeners. A change of
 * settings does both without comparing.
 */
#include "Input/ButtonGlyphSubsystem.h"

#include "Shell/PlayerSettingsSubsystem.h"

#include <cmath>

namespace corvath {

/// Sees every key, stick, button and wheel, and consumes none.
class UButtonGlyphSubsystem::FDeviceUseProcessor final : public IInputProcessor {
public:
    explicit FDeviceUseProcessor(UButtonGlyphSubsystem& owner) : owner_(owner) {}

    bool HandleEvent(const platform::Event& event) override
    {
        // Presses and repeats count, releases do not. An axis must reach 0.5 either way, so a
        // stick resting slightly off centre does not change the icons.
        if (const auto* key = std::get_if<platform::KeyEvent>(&event);
            key && key->action != platform::KeyAction::Release)
            NoteKey(key->key, key->device);
        else if (const auto* axis = std::get_if<platform::AxisEvent>(&event); axis && std::fabs(axis->value) >= 0.5f)
            NoteKey(axis->key, axis->device);
        else if (const auto* button = std::get_if<platform::MouseButtonEvent>(&event); button && button->pressed)
            NoteKey(button->key, platform::kNoDevice);
        else if (std::holds_alternative<platform::WheelEvent>(event))
            owner_.NoteDeviceUse(false, {}, platform::kNoDevice);
        else if (const auto* touch = std::get_if<platform::TouchEvent>(&event);
                 touch && touch->phase == platform::TouchPhase::Began)
            owner_.NoteTouch();
        return false;
    }

    const char* GetDebugName() const override { return "CorvathDeviceUse"; }

private:
    void NoteKey(platform::Key key, platform::DeviceId device)
    {
        // The name is asked for only when the key is a gamepad's.
        const bool pad = key.isGamepad();
        owner_.NoteDeviceUse(pad, pad ? owner_.padName_(device) : std::string(), device);
    }

    UButtonGlyphSubsystem& owner_;
};

UButtonGlyphSubsystem::UButtonGlyphSubsystem(UPlayerSettingsSubsystem& settings, FInputProcessors& processors,
                                             std::function<std::string(platform::DeviceId)> padName)
    : settings_(settings), processors_(processors), padName_(std::move(padName)),
      processor_(std::make_unique<FDeviceUseProcessor>(*this))
{
    settingsHandle_ = settings_.OnSettingsChanged.Add([this] {
        // Glyphs also depend on the bindings, which can change while the style stays the same.
        ++Generation;
        OnGlyphsChanged.Broadcast();
    });
    processors_.RegisterInputPreProcessor(*processor_, EInputPreProcessorType::Game);
}

UButtonGlyphSubsystem::~UButtonGlyphSubsystem()
{
    // The list holds a bare pointer, so the entry must go before the processor is destroyed.
    processors_.UnregisterInputPreProcessor(*processor_);
}

ButtonIconStyle UButtonGlyphSubsystem::CurrentStyle() const
{
    // The player's choice of pad icons applies only while a pad was used last.
    return LastWasPad ? chooseButtonIconStyle(settings_.Settings().controls.padIconStyle, Style) : Style;
}

ButtonGlyph UButtonGlyphSubsystem::glyphFor(u8 padBit) const
{
    return buttonGlyph(padBit, settings_.Settings().controls, CurrentStyle());
}

void UButtonGlyphSubsystem::NoteDeviceUse(bool pad, std::string_view name, platform::DeviceId device)
{
    // Taken before the fields below change, since `CurrentStyle` reads them.
    const ButtonIconStyle before = CurrentStyle();
    DevicePresent = true;
    LastWasPad = pad;
    LastWasTouch = false;
    if (pad)
        LastPadDevice = device;
    const ButtonIconStyle style = detectButtonIconStyle(pad, name);
    // Other devices leave `PadStyle` alone, so the last pad's icons stay known while the keyboard
    // is in use.
    if (pad)
        PadStyle = style;
    Style = style;
    GlyphsMayHaveChanged(before);
}

void UButtonGlyphSubsystem::NoteTouch()
{
    const ButtonIconStyle before = CurrentStyle();
    DevicePresent = true;
    LastWasPad = false;
    LastWasTouch = true;
    // Touch counts as no pad, so the pad icon setting does not override this style.
    Style = ButtonIconStyle::PlayStation;
    GlyphsMayHaveChanged(before);
}

void UButtonGlyphSubsystem::GlyphsMayHaveChanged(ButtonIconStyle before)
{
    // Going from keyboard to mouse, for example, keeps the style and disturbs no listener.
    if (CurrentStyle() == before)
        return;
    ++Generation;
    OnGlyphsChanged.Broadcast();
}

void UButtonGlyphSubsystem::OnDeviceConnection(platform::DeviceId device, bool connected)
{
    // Unplugging changes nothing when it is another pad, or when a different kind of device has
    // been used since.
    if (connected)
        DevicePresent = true;
    else if (LastWasPad && device == LastPadDevice)
        DevicePresent = false;
}

} // namespace corvath
