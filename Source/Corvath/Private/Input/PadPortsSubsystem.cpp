/*
 * Gives the second pad port a pad of its own and drives the motors of both ports. An input
 * processor passes key events to NoteKey, where a press may claim a pad, and then stores and
 * consumes what the claimed pad sends. FPadPort2::ReadPad turns the stored keys and axes into a
 * sample, using the player's one set of bindings. A claim ends when the port is no longer wanted,
 * the pad is unplugged or the subsystem is destroyed.
 */
#include "Input/PadPortsSubsystem.h"

#include "Input/ButtonGlyphSubsystem.h"
#include "Input/KeyListenerSubsystem.h"
#include "Input/PadActions.h"
#include "Platform/Input/EventSource.h"
#include "kernel/pad/ControlSettings.h"

namespace corvath {
namespace {

/// A port's motor is the pad's small one, at full strength.
constexpr platform::Rumble kMotorOn{.large = 0, .small = 1};

} // namespace

/// Takes every event of port 2's pad, so that neither the other processors nor the game see it.
class UPadPortsSubsystem::FPadPortsProcessor final : public IInputProcessor {
public:
    explicit FPadPortsProcessor(UPadPortsSubsystem& owner) : owner_(owner) {}

    bool HandleEvent(const platform::Event& event) override
    {
        if (const auto* key = std::get_if<platform::KeyEvent>(&event)) {
            // NoteKey runs before the ownership test, so the very press that claims a pad is
            // consumed as well. Repeats change no state but are still kept from the game.
            if (key->action != platform::KeyAction::Repeat)
                owner_.NoteKey(key->key, key->device, key->action == platform::KeyAction::Press);
            return IsPort2(key->key, key->device);
        }
        if (const auto* axis = std::get_if<platform::AxisEvent>(&event)) {
            if (IsPort2(axis->key, axis->device))
                owner_.Port2_.PortAxes[axis->key] = axis->value;
            return IsPort2(axis->key, axis->device);
        }
        return false;
    }

    const char* GetDebugName() const override { return "CorvathPadPorts"; }

private:
    bool IsPort2(platform::Key key, platform::DeviceId device) const
    {
        // Without the test for a negative device, an event with device -1 would match an unclaimed
        // port, whose device is -1 too.
        return key.isGamepad() && device >= 0 && device == owner_.Port2_.Port2Device;
    }

    UPadPortsSubsystem& owner_;
};

bool FPadPort2::NoteKey(platform::Key key, platform::DeviceId device, bool pressed)
{
    if (!key.isGamepad() || device < 0)
        return false;
    if (device == Port2Device) {
        if (pressed)
            PortKeys.insert(key);
        else
            PortKeys.erase(key);
        return false;
    }
    // With Port1Device at -1, any pad may claim the port. If it is 0, pad 0 is refused and a press
    // on pad 1 claims it; a later press on pad 2 changes nothing.
    if (!pressed || !Wanted || Port2Device >= 0 || device == Port1Device)
        return false;
    Port2Device = device;
    // The claiming button counts as held from the start, since its press is not reported again.
    PortKeys = {key};
    PortAxes.clear();
    return true;
}

// Wanted and Port1Device stay as they are, so while the port is still wanted another pad can claim
// it.
void FPadPort2::Release()
{
    Port2Device = -1;
    PortKeys.clear();
    PortAxes.clear();
}

PadSample FPadPort2::ReadPad(const ControlSettings& controls) const
{
    if (Port2Device < 0)
        return {};
    const auto isHeld = [&](std::string_view name) {
        const std::optional<platform::Key> key = platform::findKey(stripKeySign(name));
        return key && PortKeys.contains(*key);
    };
    PadSample pad;
    for (const BindingAction action : kBindingActions) {
        const std::optional<u8> bit = padBitOfAction(action);
        if (bit && std::ranges::any_of(controls.keysOf(action), [&](const std::string& name) {
                return !splitKeyChord(name) && isGamepadKey(stripKeySign(name)) && isHeld(name);
            }))
            pad.buttons.set(padButtonAt(*bit));
    }
    pad.stickButtons = StickMadeDirections(pad.buttons, controls, isHeld);

    using namespace platform::keys;
    // With no stick bound this reads the left one, unlike port 1, which then leaves its stick
    // bytes alone.
    const bool right = DirectionStick(controls) == EAnalogStick::Right;
    const auto axis = [&](platform::Key key) {
        const auto value = PortAxes.find(key);
        // An axis that has sent nothing since the claim counts as centred.
        return value == PortAxes.end() ? 0.0f : value->second;
    };
    std::tie(pad.stickX, pad.stickY) =
        StickBytes(axis(right ? Gamepad_RightX : Gamepad_LeftX), axis(right ? Gamepad_RightY : Gamepad_LeftY));
    pad.flags = PadSampleFlag::Analogue;
    return pad;
}

UPadPortsSubsystem::UPadPortsSubsystem(UButtonGlyphSubsystem& glyphs, UKeyListenerSubsystem& keys,
                                       FInputProcessors& processors, platform::EventSource& devices)
    : glyphs_(glyphs), keys_(keys), processors_(processors), devices_(devices),
      processor_(std::make_unique<FPadPortsProcessor>(*this))
{
    processors_.RegisterInputPreProcessor(*processor_, EInputPreProcessorType::PreGame);
}

UPadPortsSubsystem::~UPadPortsSubsystem()
{
    // The motors are stopped before Release, because ApplyRumble needs Port2Device to reach the
    // second pad.
    if (Rumble1 || Rumble2) {
        Rumble1 = Rumble2 = false;
        ApplyRumble();
    }
    Port2_.Release();
    processors_.UnregisterInputPreProcessor(*processor_);
}

void UPadPortsSubsystem::SetPort2Wanted(bool wanted)
{
    // A repeated call must not drop the claim or choose port 1's pad anew.
    if (wanted == Port2_.Wanted)
        return;
    Port2_.Wanted = wanted;
    if (wanted)
        Port2_.Port1Device = glyphs_.LastWasPad ? glyphs_.LastPadDevice : -1;
    else
        Port2_.Release();
}

void UPadPortsSubsystem::NoteKey(platform::Key key, platform::DeviceId device, bool pressed)
{
    if (!Port2_.NoteKey(key, device, pressed))
        return;
    // Both calls clear what the pad pressed before it changed ports; its releases are consumed
    // from now on and would not reach port 1.
    keys_.ForgetDevice(device);
    if (FlushPort1Keys)
        FlushPort1Keys();
}

void UPadPortsSubsystem::ApplyRumble()
{
    const platform::DeviceId port1 = glyphs_.LastPadDevice;
    const platform::DeviceId port2 = Port2_.Port2Device;
    // If pad 1 was rumbling for port 2 and the port has let it go, it is stopped here. This comes
    // first, so that a pad now serving port 1 gets that port's state afterwards.
    if (LastRumbleDevice >= 0 && LastRumbleDevice != port2)
        devices_.setRumble(LastRumbleDevice, {});
    LastRumbleDevice = -1;
    // The pad used last may be port 2's own; then only Rumble2 drives it.
    if (port1 >= 0 && port1 != port2)
        devices_.setRumble(port1, Rumble1 ? kMotorOn : platform::Rumble{});
    if (port2 >= 0) {
        devices_.setRumble(port2, Rumble2 ? kMotorOn : platform::Rumble{});
        if (Rumble2)
            LastRumbleDevice = port2;
    }
}

void UPadPortsSubsystem::OnDeviceConnection(platform::DeviceId device, bool connected)
{
    // Connecting a pad claims nothing; it has to press a button first.
    if (!connected && device == Port2_.Port2Device)
        Port2_.Release();
}

} // namespace corvath
