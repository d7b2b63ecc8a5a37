// For the platform layer's own sources: the connected pads, and their events in our terms.
#pragma once

#include "Platform/Input/EventSource.h"
#include "Platform/System/SdlSubsystem.h"

#include <map>
#include <set>

namespace platform {

class SdlPads {
public:
    SdlPads();

    /// Ignores events that are not a pad's.
    void translate(const SDL_Event& event, std::vector<Event>& out);

    std::string name(DeviceId device) const;
    void setRumble(DeviceId device, Rumble rumble);

private:
    struct Pad {
        std::shared_ptr<SDL_GameController> controller;
        DeviceId device;
        std::set<Key> held{};
        std::set<Key> offCentre{};

        void reportInitialState(std::vector<Event>& out);
        void setHeld(Key key, bool down, std::vector<Event>& out);
        void moveAxis(int axis, int position, std::vector<Event>& out);
    };

    void connect(int joystickIndex, std::vector<Event>& out);
    void disconnect(Pad& pad, std::vector<Event>& out);
    Pad* findByInstance(SDL_JoystickID instance);

    std::optional<SdlSubsystem> sdl_;
    std::map<DeviceId, Pad> pads_;
};

} // namespace platform
