// The console's second pad port, which only a program for two players wants: the first other pad that presses a
// button takes it and is kept from port 1 until the port is let go. It also runs both ports' vibration motors.
#pragma once

#include "Input/InputProcessor.h"
#include "kernel/pad/PadSample.h"

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace platform {
class EventSource;
}

namespace corvath {

class UButtonGlyphSubsystem;
class UKeyListenerSubsystem;
struct ControlSettings;

struct FPadPort2 {
    bool Wanted = false;
    /// The pad counted as port 1's when port 2 became wanted.
    platform::DeviceId Port1Device = -1;
    platform::DeviceId Port2Device = -1;
    std::set<platform::Key> PortKeys;
    std::map<platform::Key, float> PortAxes;

    /// Whether the press claimed the device for port 2.
    bool NoteKey(platform::Key key, platform::DeviceId device, bool pressed);
    void Release();
    /// Port 2, with a second button word of 0.
    PadSample ReadPad(const ControlSettings& controls) const;
};

class UPadPortsSubsystem {
public:
    /// `devices` drives the motors.
    UPadPortsSubsystem(UButtonGlyphSubsystem& glyphs, UKeyListenerSubsystem& keys, FInputProcessors& processors,
                       platform::EventSource& devices);
    ~UPadPortsSubsystem();

    void SetPort2Wanted(bool wanted);
    const FPadPort2& Port2() const { return Port2_; }
    /// Once a frame: the motors stop soon after the last call.
    void ApplyRumble();
    void OnDeviceConnection(platform::DeviceId device, bool connected);

    /// Called when a pad is claimed for port 2, so that nothing it held stays pressed on port 1.
    std::function<void()> FlushPort1Keys;

    bool Rumble1 = false;
    bool Rumble2 = false;

private:
    class FPadPortsProcessor;

    void NoteKey(platform::Key key, platform::DeviceId device, bool pressed);

    UButtonGlyphSubsystem& glyphs_;
    UKeyListenerSubsystem& keys_;
    FInputProcessors& processors_;
    platform::EventSource& devices_;
    std::unique_ptr<FPadPortsProcessor> processor_;
    FPadPort2 Port2_;
    platform::DeviceId LastRumbleDevice = -1;
};

} // namespace corvath
