/*
 * Turns the text of a settings file into a PlayerSettings record. The lines are first gathered
 * into a map from key to value; the key table, bound to a new record that already holds the
 * defaults, is then walked, and a key found in the map has its value handed to the reader for its
 * kind. A reader that cannot make sense of its text leaves the field alone, so a bad value costs
 * one setting and not the file. The legacy key is read before the table, and the two turns are
 * normalised after it.
 */
#include "base/Strings.h"
#include "kernel/settings/SettingKeys.h"
#include "kernel/settings/SettingsText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <type_traits>

namespace corvath {
namespace {

using Entries = std::map<std::string_view, std::string_view>;

Entries readEntries(std::string_view text)
{
    // The map holds views into `text`, so it must not outlive it.
    Entries entries;
    for (const std::string_view line : splitLines(text)) {
        const size_t equals = line.find('=');
        // Only the first '=' splits the line: "a = b = c" gives the key "a" and the value "b = c".
        if (equals != line.npos && !trim(line).starts_with('#'))
            entries[trim(line.substr(0, equals))] = trim(line.substr(equals + 1));
    }
    return entries;
}

/// The whole text, and only digits: "inf" and "nan" are not numbers here. A float too small to be told from zero
/// reads as zero, as the C library reads it; one too large is no number.
template <typename Number>
std::optional<Number> parseNumber(std::string_view text)
{
    if (text.find_first_not_of("0123456789.eE+-") != text.npos)
        return std::nullopt;
    Number number{};
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // "1e3" read as an integer stops at the 'e' and is refused here, and so is "+5", since
    // from_chars takes no leading plus. A number out of range still stops at the end and goes on
    // to the checks below.
    if (stop != end)
        return std::nullopt;
    if constexpr (std::is_floating_point_v<Number>) {
        // from_chars gives one error for too large and too small, so a wider type tells them
        // apart: for a float, "1e-60" is below 1 and gives 0, while "1e60" stays an error.
        long double wide{};
        if (error == std::errc::result_out_of_range && std::from_chars(text.data(), end, wide).ec == std::errc() &&
            std::fabs(wide) < 1)
            return std::signbit(wide) ? -Number{} : Number{};
    }
    if (error != std::errc())
        return std::nullopt;
    return number;
}

void readBoolSetting(std::string_view text, const FlagSetting& setting)
{
    if (text == "true" || text == "false")
        *setting.field = text == "true";
}

template <typename Number>
void readClampedNumber(std::string_view text, const RangedSetting<Number>& setting)
{
    // With a range of 0 to 100, "250" gives 100. Digits too many for the type are no number at
    // all, so they leave the field as it was and do not give the high limit.
    if (const std::optional<Number> number = parseNumber<Number>(text))
        *setting.field = std::clamp(*number, setting.low, setting.high);
}

void readClampedInt(std::string_view text, const RangedSetting<s32>& setting)
{
    readClampedNumber(text, setting);
}

void readClampedFloat(std::string_view text, const RangedSetting<float>& setting)
{
    readClampedNumber(text, setting);
}

void readEnumSetting(std::string_view text, const EnumSetting& setting)
{
    // The position found is the value stored, so the order of `names` must match the values of the
    // field's enum.
    if (const auto name = std::ranges::find(setting.names, text); name != setting.names.end())
        *setting.field = static_cast<u8>(name - setting.names.begin());
}

void readWindowSize(std::string_view text, const WindowSizeKey& setting)
{
    const std::vector<std::string_view> sides = split(text, 'x');
    if (sides.size() != 2)
        return;
    // A side that cannot be read counts as 0, and isSet() then judges the pair. Blanks around the
    // 'x' make a side unreadable.
    const WindowSizeSetting size{parseNumber<s32>(sides[0]).value_or(0), parseNumber<s32>(sides[1]).value_or(0)};
    if (size.isSet())
        *setting.field = size;
}

void readTextSetting(std::string_view text, const TextSetting& setting)
{
    *setting.field = text;
}

void readBindingList(std::string_view text, const BindingSetting& setting)
{
    KeyList names;
    for (const std::string_view stretch : split(text, ' ')) {
        for (const std::string_view name : split(stretch, '\t')) {
            // Runs of blanks split into empty pieces, which are dropped; an empty value therefore
            // hands over an empty list.
            if (!name.empty())
                names.emplace_back(name);
        }
    }
    setting.controls->setBindingList(setting.action, std::move(names));
}

/// Reads a key's value into its field.
struct SettingReader {
    std::string_view text;

    void operator()(const FlagSetting& setting) const { readBoolSetting(text, setting); }
    void operator()(const RangedSetting<s32>& setting) const { readClampedInt(text, setting); }
    void operator()(const RangedSetting<float>& setting) const { readClampedFloat(text, setting); }
    void operator()(const EnumSetting& setting) const { readEnumSetting(text, setting); }
    void operator()(const WindowSizeKey& setting) const { readWindowSize(text, setting); }
    void operator()(const TextSetting& setting) const { readTextSetting(text, setting); }
    void operator()(const BindingSetting& setting) const { readBindingList(text, setting); }
};

/// Files from before the pause at doors had a length could only switch it off.
void readLegacyKeys(const Entries& entries, PlayerSettings& settings)
{
    // Read before the table, so that a table key for the same field has the last word.
    if (const auto entry = entries.find("controls.stop_at_doors"); entry != entries.end() && entry->second == "false")
        settings.controls.doorPause = 0;
}

void normaliseTurn(float& degrees)
{
    // -180 and 180 are the same direction; keeping only 180 gives each direction one value.
    if (degrees <= -180)
        degrees = 180;
}

} // namespace

PlayerSettings parseSettingsText(std::string_view text)
{
    const Entries entries = readEntries(text);
    PlayerSettings settings;
    readLegacyKeys(entries, settings);
    // The keys point into the local record, so visiting them fills it directly. Keys in the text
    // that the table lacks are never looked up.
    for (const SettingKey& key : settingKeys(settings)) {
        if (const auto entry = entries.find(key.name); entry != entries.end())
            std::visit(SettingReader{entry->second}, key.value);
    }
    normaliseTurn(settings.camera.turn);
    normaliseTurn(settings.camera.worldMapTurn);
    return settings;
}

} // namespace corvath
