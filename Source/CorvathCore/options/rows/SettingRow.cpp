/*
 * Shows and changes the settings behind table rows. The row's shape picks the accessor, and the
 * pointer it returns into the settings is read for display or written for a change. The accessor
 * is called without a null test, so flag shapes must supply `flag` and a Choice must supply
 * `choice`.
 */
#include "options/rows/SettingRow.h"

namespace corvath {
namespace {

using enum SettingRow::Shape;

/// The accessors take a record to write through; building only reads what they point to.
PlayerSettings& readable(const PlayerSettings& settings)
{
    return const_cast<PlayerSettings&>(settings);
}

std::span<const std::string_view, 2> twoNames(const SettingRow& row)
{
    // Taking the first two requires that the row lists at least two names.
    return row.names.first<2>();
}

} // namespace

u8 stepChoice(u8 value, s32 direction, size_t count)
{
    const s32 n = static_cast<s32>(count);
    // In C++ the remainder of a negative number is negative, hence the added n: with 3 names, left
    // from 0 gives -1 % 3 + 3 = 2, and right from 2 gives 0. The count must not be 0.
    return static_cast<u8>(((value + direction) % n + n) % n);
}

OptionRow buildSettingRow(const SettingRow& row, const PlayerSettings& settings)
{
    switch (row.shape) {
    case Header: return makeHeaderRow(row.help.title);
    case Notice: return makeNoticeRow(row.help.title);
    case OnOff: return makeOptionRow(row.help, std::string(onOffName(*row.flag(readable(settings)))));
    case Choice: return makeOptionRow(row.help, std::string(choiceName(*row.choice(readable(settings)), row.names)));
    case NamedFlag:
        return makeOptionRow(row.help, std::string(choiceName(*row.flag(readable(settings)) ? 1 : 0, row.names)));
    case InvertedFlag:
        return makeOptionRow(row.help, std::string(invertedChoiceName(*row.flag(readable(settings)), twoNames(row))));
    case Special: break;
    }
    return {};
}

bool changeSettingRow(const SettingRow& row, s32 direction, PlayerSettings& settings)
{
    switch (row.shape) {
    case OnOff:
    case NamedFlag:
    case InvertedFlag: {
        bool& flag = *row.flag(settings);
        flag = !flag;
        return true;
    }
    case Choice: {
        u8& value = *row.choice(settings);
        value = stepChoice(value, direction, row.names.size());
        return true;
    }
    case Header:
    case Notice:
    case Special: break;
    }
    return false;
}

} // namespace corvath
