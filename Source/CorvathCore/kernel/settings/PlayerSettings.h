// Everything that the player can set, grouped as the keys of Settings.txt are. A new record holds the defaults of the
// key table, and so does a new group on its own. Code that needs one group includes that group's header alone.
#pragma once

#include "kernel/pad/ControlSettings.h"
#include "kernel/settings/FixSettings.h"
#include "kernel/settings/GameSettings.h"
#include "kernel/settings/ModSettings.h"
#include "kernel/settings/PictureSettings.h"
#include "kernel/settings/SoundSettings.h"

namespace corvath {

struct PlayerSettings {
    FixSettings fix{};
    DisplaySettings display{};
    CrtSettings crt{};
    FieldSettings field{};
    SoundSettings sound{};
    AssetSettings assets{};
    GameSettings game{};
    BalanceSettings balance{};
    ModSettings mods{};
    CameraSettings camera{};
    ControlSettings controls{};

    bool operator==(const PlayerSettings&) const = default;
};

} // namespace corvath
