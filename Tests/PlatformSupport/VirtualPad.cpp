#include "PlatformSupport/VirtualPad.h"

#include <SDL.h>

namespace corvath::test {

VirtualPad::VirtualPad(const char* name)
{
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = int(Axis::RightTrigger) + 1;
    desc.nbuttons = int(Button::DPadRight) + 1;
    desc.name = name;
    desc.userdata = this;
    desc.Rumble = [](void* self, Uint16 large, Uint16 small) {
        static_cast<VirtualPad*>(self)->rumble_ = {large / 65535.0f, small / 65535.0f};
        return 0;
    };
    joystick_ = SDL_JoystickOpen(SDL_JoystickAttachVirtualEx(&desc));
    set(Axis::LeftTrigger, 0);
    set(Axis::RightTrigger, 0);
}

VirtualPad::~VirtualPad()
{
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == SDL_JoystickInstanceID(joystick_))
            SDL_JoystickDetachVirtual(index);
    }
    SDL_JoystickClose(joystick_);
}

void VirtualPad::set(Button button, bool down)
{
    SDL_JoystickSetVirtualButton(joystick_, int(button), down);
}

void VirtualPad::set(Axis axis, float position)
{
    // A trigger at rest lies at the far negative end of its axis.
    const float value = axis >= Axis::LeftTrigger ? position * 2 - 1 : position;
    SDL_JoystickSetVirtualAxis(joystick_, int(axis), Sint16(value * (value < 0 ? 32768 : 32767)));
}

} // namespace corvath::test
