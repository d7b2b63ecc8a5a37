#include "base/Strings.h"
#include "kernel/settings/SettingKeys.h"
#include "kernel/settings/SettingsText.h"

#include <charconv>

namespace corvath {
namespace {

std::string valueText(const FlagSetting& setting)
{
    return *setting.field ? "true" : "false";
}

/// The shortest text that reads back as the same number.
template <typename Number>
std::string valueText(const RangedSetting<Number>& setting)
{
    char digits[32];
    return {digits, std::to_chars(std::begin(digits), std::end(digits), *setting.field).ptr};
}

std::string valueText(const EnumSetting& setting)
{
    return std::string(setting.names[*setting.field]);
}

std::string valueText(const WindowSizeKey& setting)
{
    const WindowSizeSetting& size = *setting.field;
    return size.isSet() ? concat(size.width, 'x', size.height) : "";
}

std::string valueText(const TextSetting& setting)
{
    return *setting.field;
}

std::string valueText(const BindingSetting& setting)
{
    std::string names;
    for (const std::string& name : setting.controls->keysOf(setting.action))
        names += concat(names.empty() ? "" : " ", name);
    return names;
}

void appendSettingLine(std::string& text, std::string_view key, std::string_view value)
{
    text += concat(key, value.empty() ? " =" : " = ", value, '\n');
}

} // namespace

std::string writeSettingsText(PlayerSettings settings)
{
    std::string text = "# The game's settings: one \"key = value\" a line. A key left out takes its default.\n";
    for (const SettingKey& key : settingKeys(settings))
        appendSettingLine(text, key.name,
                          std::visit([](const auto& setting) { return valueText(setting); }, key.value));
    return text;
}

} // namespace corvath
