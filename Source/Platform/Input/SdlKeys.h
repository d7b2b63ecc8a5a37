// Which key each of SDL's codes stands for: for the platform layer's own sources, and for the tests' virtual pad, whose
// buttons and axes are SDL's.
#pragma once

#include "Platform/Input/Key.h"

#include <SDL.h>

namespace platform {

struct PadAxisKeys {
    Key axis;
    float direction; ///< -1 where SDL counts downwards, since sticks are positive when pushed up.
    Key positive;
    std::optional<Key> negative;
};

std::optional<Key> keyboardKey(const SDL_Keysym& symbol);
std::optional<Key> mouseButtonKey(int button);
std::optional<Key> padButtonKey(int button);
const PadAxisKeys* padAxisKeys(int axis);

} // namespace platform
