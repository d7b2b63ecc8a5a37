/*
 * Opens and closes game controllers as they come and go, and turns their SDL events into key, axis
 * and connection events. Each pad remembers which keys it holds and which axes are off centre;
 * `setHeld` and `moveAxis` keep that record while they report changes, and `disconnect` uses it to
 * let everything go before the pad leaves. SDL names a pad by its instance, while the program uses
 * the small device number that is the key of `pads_`.
 */
#include "Platform/Input/SdlPads.h"

#include "Platform/Input/SdlKeys.h"
#include "Platform/System/Log.h"

namespace platform {
namespace {

// An axis lets go of its button a little nearer the centre than it took it, so that a trembling thumb does not tap.
constexpr float kAxisPress = 0.3f;
// Must stay below `kAxisPress`, as the gap between the two is what absorbs the trembling.
constexpr float kAxisRelease = 0.25f;

// Longer than a usual frame, so that calls made every frame run together without a pause, yet the
// motors stop a quarter of a second after the last one.
constexpr Uint32 kRumbleMilliseconds = 250;

Uint16 motorStrength(float strength)
{
    // Strengths outside 0 to 1 are clamped first, so the conversion cannot overflow: 0.5 gives
    // 32767 and anything from 1 up gives 65535.
    return Uint16(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
}

} // namespace

SdlPads::SdlPads()
{
    // Face buttons go by their place, not their letter; and the game decides what it does without the focus.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // Keeps pad events coming while another window has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // A failure is only logged: no pad is ever added then, and the other devices work on.
    if (!sdl_.emplace(SDL_INIT_GAMECONTROLLER).started())
        LogPlatform.warning("Pads cannot be used: %s", SDL_GetError());
}

void SdlPads::translate(const SDL_Event& event, std::vector<Event>& out)
{
    switch (event.type) {
    // This event alone carries a joystick index; the others carry an instance id, which is why
    // they go through `findByInstance`.
    case SDL_CONTROLLERDEVICEADDED: connect(event.cdevice.which, out); break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (Pad* pad = findByInstance(event.cdevice.which))
            disconnect(*pad, out);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (Pad* pad = findByInstance(event.cbutton.which)) {
            if (const std::optional<Key> key = padButtonKey(event.cbutton.button))
                pad->setHeld(*key, event.cbutton.state == SDL_PRESSED, out);
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* pad = findByInstance(event.caxis.which))
            pad->moveAxis(event.caxis.axis, event.caxis.value, out);
        break;
    }
}

std::string SdlPads::name(DeviceId device) const
{
    const auto pad = pads_.find(device);
    const char* name = pad == pads_.end() ? nullptr : SDL_GameControllerName(pad->second.controller.get());
    // SDL may have no name for a pad, and a string must not be built from null.
    return name ? name : "";
}

void SdlPads::setRumble(DeviceId device, Rumble rumble)
{
    if (const auto pad = pads_.find(device); pad != pads_.end()) {
        SDL_GameControllerRumble(pad->second.controller.get(), motorStrength(rumble.large), motorStrength(rumble.small),
                                 kRumbleMilliseconds);
    }
}

void SdlPads::connect(int joystickIndex, std::vector<Event>& out)
{
    // A pad may be announced when it is already open; a second entry would give it two numbers and
    // report its input for only one of them.
    if (findByInstance(SDL_JoystickGetDeviceInstanceID(joystickIndex)))
        return;
    SDL_GameController* controller = SDL_GameControllerOpen(joystickIndex);
    if (!controller) {
        LogPlatform.warning("A pad cannot be opened: %s", SDL_GetError());
        return;
    }
    DeviceId device = 0;
    // Finds the lowest free number: with pads 0 and 2 connected, the new one becomes 1.
    while (pads_.contains(device))
        ++device;
    // The controller is stored together with its closing function, so erasing the entry closes the
    // device.
    Pad& pad = pads_.emplace(device, Pad{{controller, SDL_GameControllerClose}, device}).first->second;
    LogPlatform.log("Pad %d is %s", device, name(device).c_str());
    // Goes out before the initial state, so that a receiver knows the pad before its first key or
    // axis arrives.
    out.push_back(PadConnectionEvent{device, true});
    pad.reportInitialState(out);
}

void SdlPads::disconnect(Pad& pad, std::vector<Event>& out)
{
    // Copied because `pad` lives in the map and is gone once its entry is erased.
    const DeviceId device = pad.device;
    for (const Key& axis : pad.offCentre)
        out.push_back(AxisEvent{axis, 0, device});
    // The events are written directly; going through `setHeld` would remove keys from the set
    // while it is being walked.
    for (const Key& key : pad.held)
        out.push_back(KeyEvent{key, KeyAction::Release, device});
    out.push_back(PadConnectionEvent{device, false});
    pads_.erase(device);
}

SdlPads::Pad* SdlPads::findByInstance(SDL_JoystickID instance)
{
    for (auto& [device, pad] : pads_) {
        // Asks each open controller for its instance, so no second table has to be kept in step
        // with `pads_`.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.controller.get())) == instance)
            return &pad;
    }
    return nullptr;
}

void SdlPads::Pad::reportInitialState(std::vector<Event>& out)
{
    // SDL tells only of changes, so what the pad held when it was found would stay unseen until it moved.
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        const std::optional<Key> key = padButtonKey(button);
        if (key && SDL_GameControllerGetButton(controller.get(), SDL_GameControllerButton(button)))
            setHeld(*key, true, out);
    }
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
        // An axis at rest is skipped, since a centred axis is what a receiver assumes.
        if (const Sint16 position = SDL_GameControllerGetAxis(controller.get(), SDL_GameControllerAxis(axis)))
            moveAxis(axis, position, out);
    }
}

void SdlPads::Pad::setHeld(Key key, bool down, std::vector<Event>& out)
{
    // Inserting a key already held, or erasing one that is not, changes nothing and so reports
    // nothing. Presses and releases of a key therefore alternate, even when the initial state and
    // a queued event tell of the same press.
    const bool changed = down ? held.insert(key).second : held.erase(key) != 0;
    if (changed)
        out.push_back(KeyEvent{key, down ? KeyAction::Press : KeyAction::Release, device});
}

void SdlPads::Pad::moveAxis(int axis, int position, std::vector<Event>& out)
{
    const PadAxisKeys* keys = padAxisKeys(axis);
    if (!keys)
        return;
    // SDL's range is lopsided, from -32768 to 32767: a stick pushed fully up gives -1 * -32768 /
    // 32767, a little over 1, which the clamp brings back to 1.
    const float value = std::clamp(keys->direction * float(position) / SDL_JOYSTICK_AXIS_MAX, -1.0f, 1.0f);
    out.push_back(AxisEvent{keys->axis, value, device});
    // Remembered so that `disconnect` can send a zero for each axis that was left pushed.
    if (position != 0)
        offCentre.insert(keys->axis);
    else
        offCentre.erase(keys->axis);

    const auto follow = [&](Key key, float push) {
        // The threshold depends on the present state: at 0.28 a held key stays held, but a free
        // one is not yet pressed.
        setHeld(key, push >= (held.contains(key) ? kAxisRelease : kAxisPress), out);
    };
    follow(keys->positive, value);
    // The opposite direction sees the value with its sign turned: at -0.5 the positive key is
    // released and this one, pushed by 0.5, is pressed.
    if (keys->negative)
        follow(*keys->negative, -value);
}

} // namespace platform
