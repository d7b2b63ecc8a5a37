// The one table of settings keys: each key's name, the field that holds it, its default and the values it accepts.
// Reading and writing walk this table, and every group of settings takes its fields' defaults from it
// (SettingDefault.h). The controls' defaults are those of the default controls, which the table points into.
#pragma once

#include "kernel/settings/PlayerSettings.h"

#include <variant>

namespace corvath {

struct FlagSetting {
    bool* field;
    bool initial;
};

template <typename Number>
struct RangedSetting {
    Number* field;
    Number initial;
    Number low;
    Number high;
};

/// The field holds a position in `names`.
struct EnumSetting {
    u8* field;
    u8 initial;
    std::vector<std::string_view> names;
};

struct WindowSizeKey {
    WindowSizeSetting* field;
    WindowSizeSetting initial;
};

struct TextSetting {
    std::string* field;
    std::string_view initial;
};

struct BindingSetting {
    ControlSettings* controls;
    BindingAction action;
    const KeyList* initial;
};

struct SettingKey {
    std::string_view name;
    std::variant<FlagSetting, RangedSetting<s32>, RangedSetting<float>, EnumSetting, WindowSizeKey, TextSetting,
                 BindingSetting>
        value;
};

/// Every key in the order of the file, pointing into `settings`.
std::vector<SettingKey> settingKeys(PlayerSettings& settings);

/// The same keys with no record behind them: every field is null.
const std::vector<SettingKey>& settingKeyTable();

} // namespace corvath
