// One row of an option page: a label at the left, the current value at the right, three lines of help for the box
// below the list, and on the Controls page the keys bound to the row's action. Every page is a list of these, made
// with the small builders here.
#pragma once

#include "base/Types.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvath {

/// The three lines shown in the help box while the cursor is on a row; each fits 30 characters.
using HelpLines = std::array<std::string, 3>;

/// A row's fixed title and help, kept in the pages' tables. Empty views where a row has fewer lines.
struct OptionHelp {
    std::string_view title;
    std::array<std::string_view, 3> lines{};
};

/// A key bound to the row's action: a single engine key name, or a chord of two joined by "+".
struct BindingEntry {
    u8 kind = 0;
    std::string key;
    std::string label;

    bool operator==(const BindingEntry&) const = default;
};

struct OptionRow {
    std::string label;
    /// Drawn right-aligned; empty for rows without a value.
    std::string value;
    HelpLines help{};
    /// A group's title: drawn further left and never selected.
    bool isHeader = false;
    /// A note such as "Changes apply on restart": never selected.
    bool isNotice = false;
    /// Only the Controls page fills it.
    std::vector<BindingEntry> bindings;

    bool isSelectable() const { return !isHeader && !isNotice; }
    bool operator==(const OptionRow&) const = default;
};

/// Copies the lines; where "{}" starts before a line's last character and an argument is left, the next argument
/// stands in its place. Arguments are taken in order across the three lines; once none is left "{}" stays as written.
HelpLines formatHelpLines(std::span<const std::string_view, 3> lines, std::span<const std::string_view> arguments = {});

/// Each "{}" of the format, left to right, gives way to the next argument; once none is left the rest stay.
std::string formatBraces(std::string_view format, std::span<const std::string_view> arguments);

HelpLines copyHelpLines(std::string_view first, std::string_view second, std::string_view third);

/// The help's title as the label, its lines as they stand.
OptionRow makeOptionRow(const OptionHelp& help, std::string value);
OptionRow makeOptionRowWithValue(std::string_view label, std::string_view value, const OptionHelp& help);
OptionRow makeHeaderRow(std::string_view text);
OptionRow makeNoticeRow(std::string_view text);

/// Every on/off setting of the pages shows "On" or "Off" this way.
void addOnOffRow(std::vector<OptionRow>& rows, const OptionHelp& help, bool on);
std::string_view onOffName(bool on);

std::string_view choiceName(size_t index, std::span<const std::string_view> names);

/// Of a two-name list: the first name when `value` is set, for rows whose first name stands for the setting on.
std::string_view invertedChoiceName(bool value, std::span<const std::string_view, 2> names);

} // namespace corvath
