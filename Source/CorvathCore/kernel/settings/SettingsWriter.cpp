/*
 * Writes a settings record as text that parseSettingsText can read back. It walks the same key
 * table as the parser, and for each key the visitor picks the text form that suits the kind of
 * value and appends one line. Integers go through appendIntSetting, the other kinds through a
 * valueText overload.
 */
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
std::string valueText(const RangedSetting<float>& setting)
{
    char digits[32];
    // to_chars writes no terminating null, so the string is built from the two ends. 32 characters
    // hold the shortest form of any float.
    return {digits, std::to_chars(std::begin(digits), std::end(digits), *setting.field).ptr};
}

std::string valueText(const EnumSetting& setting)
{
    // The field must be a position inside `names`; readEnumSetting stores no other.
    return std::string(setting.names[*setting.field]);
}

std::string valueText(const WindowSizeKey& setting)
{
    const WindowSizeSetting& size = *setting.field;
    // A size that is not set becomes an empty value, which the parser passes over.
    return size.isSet() ? concat(size.width, 'x', size.height) : "";
}

std::string valueText(const TextSetting& setting)
{
    return *setting.field;
}

std::string valueText(const BindingSetting& setting)
{
    std::string names;
    // The parser splits at blanks, so a key's name must not contain one.
    for (const std::string& name : setting.controls->keysOf(setting.action))
        names += concat(names.empty() ? "" : " ", name);
    return names;
}

void appendSettingLine(std::string& text, std::string_view key, std::string_view value)
{
    // An empty value leaves no blank at the end of the line.
    text += concat(key, value.empty() ? " =" : " = ", value, '\n');
}

void appendIntSetting(std::string& text, std::string_view key, s32 number)
{
    appendSettingLine(text, key, concat(number));
}

/// Appends a key's line.
struct SettingWriter {
    std::string& text;
    std::string_view key;

    // The plain overload wins over the template for s32, which has no valueText.
    void operator()(const RangedSetting<s32>& setting) const { appendIntSetting(text, key, *setting.field); }

    template <typename Setting>
    void operator()(const Setting& setting) const
    {
        appendSettingLine(text, key, valueText(setting));
    }
};

} // namespace

std::string writeSettingsText(PlayerSettings settings)
{
    std::string text = "# The game's settings: one \"key = value\" a line. A key left out takes its default.\n";
    // The keys need a record they can point into for writing, hence the parameter taken by value.
    for (const SettingKey& key : settingKeys(settings))
        std::visit(SettingWriter{text, key.name}, key.value);
    return text;
}

} // namespace corvath
