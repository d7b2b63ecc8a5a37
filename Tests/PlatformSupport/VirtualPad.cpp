#include "PlatformSupport/VirtualPad.h"

#include "Platform/Input/SdlKeys.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace corvath::test {
namespace {

/// The buttons and axes in the order of `VirtualPad::Button` and `VirtualPad::Axis`.
constexpr const char* kLayout =
    "a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,leftshoulder:b9,rightshoulder:b10,"
    "dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5";

} // namespace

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
    // SDL reads a pad whose name it knows ("Xbox Wireless Controller") in that product's layout, where this pad's
    // right stick would be a trigger; so the pad names its own. A mapping's GUID leaves out the name's checksum.
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick_), guid, sizeof guid);
    std::fill(guid + 4, guid + 8, '0');
    SDL_GameControllerAddMapping((std::string(guid) + "," + name + "," + kLayout).c_str());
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

bool VirtualPad::set(platform::Key key, bool down)
{
    // The pad's buttons and axes are SDL's, in SDL's order, so the platform's reading of SDL's codes names them.
    for (int button = 0; button <= int(Button::DPadRight); ++button) {
        if (platform::padButtonKey(button) == key) {
            set(Button(button), down);
            return true;
        }
    }
    for (int axis = 0; axis <= int(Axis::RightTrigger); ++axis) {
        const platform::PadAxisKeys* keys = platform::padAxisKeys(axis);
        if (keys && (keys->positive == key || keys->negative == key)) {
            const float far = keys->positive == key ? keys->direction : -keys->direction;
            set(Axis(axis), down ? far : 0);
            return true;
        }
    }
    return false;
}

} // namespace corvath::test
