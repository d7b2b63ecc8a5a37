/*
 * Turns raw input into captured keys for the binding screens and into port actions fired by button
 * chords. The processor tracks which pad buttons are down; during a capture it queues keys for
 * `PopKey`, and otherwise it looks for a bound chord, sets that action's flag and hides the
 * chord's last button from the game. Touch buttons take the same two ways through
 * `NoteTouchButtons`. `HoldNeutral` blocks port actions in both.
 */
#include "Input/KeyListenerSubsystem.h"

#include "Input/ButtonGlyphSubsystem.h"
#include "Shell/PlayerSettingsSubsystem.h"
#include "kernel/pad/TouchPad.h"

#include <cmath>
#include <map>

namespace corvath {
namespace {

using FKeyNames = std::set<std::string, std::less<>>;

/// A stick counts once it passes the first, and again only after falling below the second.
constexpr float kAxisCaptured = 0.5f;
constexpr float kAxisLetGo = 0.25f;
/// In pixels.
constexpr double kMouseCaptured = 40;

// The port actions are five consecutive values of `BindingAction` from here on, and bit i of
// `PortActionFlags` stands for the i-th. Reordering the enumeration would change both.
constexpr u8 kFirstPortAction = static_cast<u8>(BindingAction::SaveState);
constexpr u8 kPortActionCount = 5;

} // namespace

class UKeyListenerSubsystem::FKeyListenerProcessor final : public IInputProcessor {
public:
    explicit FKeyListenerProcessor(UKeyListenerSubsystem& owner) : owner_(owner) {}

    bool HandleEvent(const platform::Event& event) override
    {
        if (const auto* key = std::get_if<platform::KeyEvent>(&event))
            return key->action == platform::KeyAction::Release ? KeyUp(*key) : KeyDown(*key);
        if (const auto* axis = std::get_if<platform::AxisEvent>(&event))
            Analog(*axis);
        else if (const auto* move = std::get_if<platform::MouseMoveEvent>(&event))
            MouseMove(*move);
        else if (const auto* button = std::get_if<platform::MouseButtonEvent>(&event); button && button->pressed)
            Capture(button->key.name, 0);
        else if (const auto* wheel = std::get_if<platform::WheelEvent>(&event); wheel && wheel->delta != 0)
            Capture(platform::keys::MouseWheelAxis.name, wheel->delta > 0 ? 1 : -1);
        return false;
    }

    const char* GetDebugName() const override { return "CorvathKeyListener"; }

    // `DeviceKeys` is kept, so a button already down when the capture starts is not captured until
    // it is let go and pressed again.
    void StartCapture()
    {
        MouseTravel = {};
        AnalogHeld.clear();
        ChordsAllowed = owner_.CaptureChords;
        PendingChord.reset();
    }

    void ForgetAll()
    {
        // Swallowed keys are forgotten too, so their later release is no longer consumed.
        DeviceKeys.clear();
        PendingChord.reset();
    }

    void ForgetDevice(platform::DeviceId device)
    {
        DeviceKeys.erase(device);
        if (PendingChord && PendingChord->Device == device)
            PendingChord.reset();
    }

private:
    struct FPadKeys {
        FKeyNames Held;
        /// Taken by a chord: hidden from the game until let go.
        FKeyNames Swallowed;
    };
    // The first button of a chord being captured, waiting for a second one or for its own release.
    struct FPendingChord {
        platform::DeviceId Device;
        std::string Key;
    };

    void Capture(std::string_view key, s32 direction)
    {
        if (owner_.Capturing)
            owner_.PushKey(key, direction);
    }

    bool KeyDown(const platform::KeyEvent& event)
    {
        const std::string_view name = event.key.name;
        // Keyboard keys and events without a valid device are captured on the first press, are not
        // tracked and take no part in chords.
        if (!event.key.isGamepad() || event.device < 0) {
            if (event.action != platform::KeyAction::Repeat)
                Capture(name, 0);
            return false;
        }
        FPadKeys& keys = DeviceKeys[event.device];
        // The game never saw this button go down, so repeats stay hidden as well.
        if (keys.Swallowed.contains(name))
            return true;
        // A button already held is not acted on again, so one press captures once.
        if (event.action == platform::KeyAction::Repeat || keys.Held.contains(name))
            return false;
        // The new button is not in `Held` yet, so a chord needs another one down before it.
        if (!owner_.Capturing && !keys.Held.empty() &&
            owner_.CheckPortActionChord(name, keys.Held, owner_.settings_.Settings().controls)) {
            // It is not added to `Held`, so it cannot serve as the first half of another chord.
            keys.Swallowed.emplace(name);
            return true;
        }
        keys.Held.emplace(name);
        if (owner_.Capturing) {
            // With chords allowed, a press only waits. Holding A and pressing B queues "A+B", and
            // letting go of either then queues nothing more. A press on another pad is ignored
            // while one is pending.
            if (!ChordsAllowed)
                owner_.PushKey(name, 0);
            else if (!PendingChord)
                PendingChord = FPendingChord{event.device, std::string(name)};
            else if (PendingChord->Device == event.device) {
                owner_.PushChord(PendingChord->Key, name);
                PendingChord.reset();
            }
        }
        return false;
    }

    bool KeyUp(const platform::KeyEvent& event)
    {
        const std::string_view name = event.key.name;
        bool consumed = false;
        // `find` makes no entry for a device that has none.
        if (const auto keys = DeviceKeys.find(event.device); keys != DeviceKeys.end()) {
            if (const auto held = keys->second.Held.find(name); held != keys->second.Held.end())
                keys->second.Held.erase(held);
            if (const auto swallowed = keys->second.Swallowed.find(name); swallowed != keys->second.Swallowed.end()) {
                keys->second.Swallowed.erase(swallowed);
                // The release is hidden along with the press that the game never saw.
                consumed = true;
            }
        }
        // A chord whose first key is let go alone captures that key.
        if (PendingChord && PendingChord->Device == event.device && PendingChord->Key == name) {
            PendingChord.reset();
            Capture(name, 0);
        }
        return consumed;
    }

    void Analog(const platform::AxisEvent& event)
    {
        // A stick at 0.6 is captured once; falling to 0.3 and rising to 0.7 adds nothing, but
        // after 0.2 it counts again. This runs outside a capture too, and `StartCapture` clears
        // the set, so a stick already pushed counts at its next event.
        const float magnitude = std::fabs(event.value);
        if (magnitude < kAxisLetGo)
            AnalogHeld.erase(event.key);
        if (magnitude >= kAxisCaptured && AnalogHeld.insert(event.key).second)
            Capture(event.key.name, event.value > 0 ? 1 : -1);
    }

    void MouseMove(const platform::MouseMoveEvent& event)
    {
        if (!owner_.Capturing)
            return;
        // Movement adds up over events, and opposite movement cancels: 25 and then 20 pixels to
        // the right make 45, which captures the horizontal axis with direction 1.
        MouseTravel.x += event.delta.x;
        MouseTravel.y += event.delta.y;
        if (std::fabs(MouseTravel.x) < kMouseCaptured && std::fabs(MouseTravel.y) < kMouseCaptured)
            return;
        // The window counts downward; a binding counts upward.
        if (std::fabs(MouseTravel.x) >= std::fabs(MouseTravel.y))
            owner_.PushKey(platform::keys::MouseX.name, MouseTravel.x > 0 ? 1 : -1);
        else
            owner_.PushKey(platform::keys::MouseY.name, MouseTravel.y < 0 ? 1 : -1);
        // The next capture needs the full distance again.
        MouseTravel = {};
    }

    UKeyListenerSubsystem& owner_;
    struct {
        double x = 0;
        double y = 0;
    } MouseTravel;
    std::set<platform::Key> AnalogHeld;
    std::map<platform::DeviceId, FPadKeys> DeviceKeys;
    std::optional<FPendingChord> PendingChord;
    bool ChordsAllowed = false;
};

UKeyListenerSubsystem::UKeyListenerSubsystem(UPlayerSettingsSubsystem& settings, UButtonGlyphSubsystem& glyphs,
                                             FInputProcessors& processors)
    : settings_(settings), glyphs_(glyphs), processors_(processors),
      processor_(std::make_unique<FKeyListenerProcessor>(*this))
{
    processors_.RegisterInputPreProcessor(*processor_, EInputPreProcessorType::Game);
}

UKeyListenerSubsystem::~UKeyListenerSubsystem()
{
    processors_.UnregisterInputPreProcessor(*processor_);
}

// Either way the queue is emptied, so captured keys must be popped before the capture is turned
// off.
void UKeyListenerSubsystem::SetCapture(bool on, bool allowChords)
{
    Capturing = on;
    // Starting a capture sets this, and ending one does not clear it.
    HoldNeutral |= on;
    CaptureChords = on && allowChords;
    TouchChordFirst = 0;
    PortActionFlags = 0;
    queue_.clear();
    // Comes after `CaptureChords` is set, because the processor copies it.
    processor_->StartCapture();
}

std::optional<CapturedKey> UKeyListenerSubsystem::PopKey()
{
    if (queue_.empty())
        return std::nullopt;
    CapturedKey key = std::move(queue_.front());
    queue_.pop_front();
    return key;
}

bool UKeyListenerSubsystem::LastDeviceIsPad() const
{
    // Touch shows pad icons and so counts as a pad here.
    return glyphs_.CurrentStyle() != ButtonIconStyle::KeyboardAndMouse;
}

ButtonIconStyle UKeyListenerSubsystem::IconStyle() const
{
    // The last pad's own icons, even if the keyboard has been used since.
    return glyphs_.LastWasTouch ? ButtonIconStyle::PlayStation : glyphs_.PadStyle;
}

void UKeyListenerSubsystem::PushKey(std::string_view key, s32 direction)
{
    queue_.push_back({std::string(key), direction});
}

void UKeyListenerSubsystem::PushChord(std::string_view first, std::string_view second)
{
    // `splitKeyChord` takes such a name apart again when bindings are checked.
    PushKey(std::string(first) + "+" + std::string(second), 0);
}

// The order matters: the chord's first key must be held already and `key` must be its second. The
// first match wins, and bindings that are not chords are skipped. A match on the third action, i =
// 2, sets the flag 4.
bool UKeyListenerSubsystem::CheckPortActionChord(std::string_view key, const FKeyNames& held,
                                                 const ControlSettings& controls)
{
    if (HoldNeutral)
        return false;
    for (u8 i = 0; i < kPortActionCount; ++i) {
        for (const std::string& name : controls.keysOf(static_cast<BindingAction>(kFirstPortAction + i))) {
            const std::optional<KeyChord> chord = splitKeyChord(name);
            if (chord && chord->second == key && held.contains(chord->first)) {
                PortActionFlags |= u8(1u << i);
                return true;
            }
        }
    }
    return false;
}

// Compares the buttons held now with those held `before`. Buttons in `consumed` have been used by
// a chord and count as not held.
void UKeyListenerSubsystem::NoteTouchButtons(const TouchPad& pad, PadButtons before, PadButtons& consumed,
                                             const ControlSettings& controls)
{
    const PadButtons now = pad.heldButtons();
    // The waiting first button is dropped as soon as it is let go, which, unlike on a pad,
    // captures nothing by itself.
    TouchChordFirst &= (before & now).without(consumed).bits();
    const PadButtons pressed = now.without(before);
    // Two buttons landing in the same call have no order, so neither can complete a chord.
    if (std::popcount(pressed.bits()) != 1)
        return;
    const u8 bit = padBitOf(static_cast<PadButton>(pressed.bits()));
    if (Capturing) {
        if (!CaptureChords)
            return;
        if (TouchChordFirst != 0) {
            // The mask has a single bit set, so counting its trailing zeros gives the button's
            // number: 0x10 gives 4.
            PushChord(pad.keyNameOfBit(u8(std::countr_zero(TouchChordFirst))), pad.keyNameOfBit(bit));
            TouchChordFirst = 0;
        } else {
            TouchChordFirst = pressed.bits();
        }
        return;
    }
    // The button just pressed is not among these, since it was not held before.
    const PadButtons stillHeld = (before & now).without(consumed);
    if (stillHeld.none() || HoldNeutral)
        return;
    FKeyNames held;
    for (u8 other = 0; other < kPadBitCount; ++other) {
        if (stillHeld.has(padButtonAt(other)))
            held.emplace(pad.keyNameOfBit(other));
    }
    // Marking the button keeps it from being the first half of a later chord.
    if (CheckPortActionChord(pad.keyNameOfBit(bit), held, controls))
        consumed.set(pressed);
}

void UKeyListenerSubsystem::ForgetHeldKeys()
{
    processor_->ForgetAll();
    PortActionFlags = 0;
    TouchChordFirst = 0;
    // Told last, so that listeners find the state already cleared.
    OnHeldKeysForgotten.Broadcast();
}

void UKeyListenerSubsystem::ForgetDevice(platform::DeviceId device)
{
    // Only this device's buttons go; the action flags stay and no listener is told.
    processor_->ForgetDevice(device);
}

} // namespace corvath
