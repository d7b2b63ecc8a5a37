/*
 * Answers what a settings field starts as, by finding its key in the shared table and reading the
 * default from that row. Each default function names the type of row it expects, settingNamed
 * checks it, and keyNamed finds the row through an index built on first use. A missing key or a
 * row of another type aborts the program.
 */
#include "kernel/settings/SettingDefault.h"
#include "kernel/settings/SettingKeys.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace corvath {
namespace {

[[noreturn]] void abortOnWrongKey(std::string_view key, const char* fault)
{
    std::fprintf(stderr, "A group of settings takes its default from the key %.*s, %s\n", static_cast<int>(key.size()),
                 key.data(), fault);
    std::abort();
}

const SettingKey& keyNamed(std::string_view key)
{
    // The index keeps views and pointers into the table. They stay valid because the table is a
    // const static that never reallocates.
    static const std::map<std::string_view, const SettingKey*> byName = [] {
        std::map<std::string_view, const SettingKey*> keys;
        for (const SettingKey& entry : settingKeyTable())
            keys.emplace(entry.name, &entry);
        return keys;
    }();
    const auto found = byName.find(key);
    if (found == byName.end())
        abortOnWrongKey(key, "which the table lacks");
    return *found->second;
}

template <typename Setting>
const Setting& settingNamed(std::string_view key)
{
    // The match is exact: asking for an s32 under "camera.zoom" meets a RangedSetting<float>,
    // gives null here and aborts.
    const Setting* setting = std::get_if<Setting>(&keyNamed(key).value);
    if (!setting)
        abortOnWrongKey(key, "which holds another type");
    return *setting;
}

} // namespace

bool detail::defaultFlag(std::string_view key)
{
    return settingNamed<FlagSetting>(key).initial;
}

s32 detail::defaultInt(std::string_view key)
{
    return settingNamed<RangedSetting<s32>>(key).initial;
}

float detail::defaultFloat(std::string_view key)
{
    return settingNamed<RangedSetting<float>>(key).initial;
}

u8 detail::defaultChoice(std::string_view key)
{
    // Enum rows share one type, so the key must name the row of the field's own enum; the check
    // can't tell enums apart.
    return settingNamed<EnumSetting>(key).initial;
}

template <>
WindowSizeSetting detail::defaultWindowSize<WindowSizeSetting>(std::string_view key)
{
    return settingNamed<WindowSizeKey>(key).initial;
}

std::string detail::defaultText(std::string_view key)
{
    return std::string(settingNamed<TextSetting>(key).initial);
}

} // namespace corvath
