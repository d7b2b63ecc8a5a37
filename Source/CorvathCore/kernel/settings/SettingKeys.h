// The one table of settings keys: each key's name, the field that holds it and the values it accepts. Reading and
// writing both walk this table, and a key's default is what its field holds in a new record.
#pragma once

#include "kernel/settings/PlayerSettings.h"

#include <variant>

namespace corvath {

template <typename Number>
struct RangedSetting {
    Number* field;
    Number low;
    Number high;
};

/// The field holds a position in `names`.
struct EnumSetting {
    u8* field;
    std::vector<std::string_view> names;
};

struct BindingSetting {
    ControlSettings* controls;
    BindingAction action;
};

struct SettingKey {
    std::string_view name;
    std::variant<bool*, RangedSetting<s32>, RangedSetting<float>, EnumSetting, WindowSizeSetting*, std::string*,
                 BindingSetting>
        value;
};

/// Every key in the order of the file, pointing into `settings`.
std::vector<SettingKey> settingKeys(PlayerSettings& settings);

} // namespace corvath
