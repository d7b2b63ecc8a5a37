/*
 * Builds option rows and the texts in them. Labels, values and help are copied into strings the
 * row owns, so a row doesn't depend on the views it was made from.
 */
#include "options/rows/OptionRow.h"

namespace corvath {

HelpLines formatHelpLines(std::span<const std::string_view, 3> lines, std::span<const std::string_view> arguments)
{
    HelpLines out;
    size_t next = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        for (size_t i = 0; i < line.size(); ++i) {
            // An inserted argument is not scanned again, so a file name that itself contains "{}"
            // is shown as written and uses up no further argument.
            if (line[i] == '{' && i + 1 < line.size() && line[i + 1] == '}' && next < arguments.size()) {
                out[n] += arguments[next++];
                ++i;
            } else {
                out[n] += line[i];
            }
        }
    }
    return out;
}

std::string formatBraces(std::string_view format, std::span<const std::string_view> arguments)
{
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        // At the last character substr yields just one character, so the comparison fails without
        // reading past the end.
        if (format.substr(i, 2) == "{}" && next < arguments.size()) {
            out += arguments[next++];
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

HelpLines copyHelpLines(std::string_view first, std::string_view second, std::string_view third)
{
    return {std::string(first), std::string(second), std::string(third)};
}

OptionRow makeOptionRow(const OptionHelp& help, std::string value)
{
    return {.label = std::string(help.title), .value = std::move(value), .help = formatHelpLines(help.lines)};
}

// The help's own title is ignored in favour of the label, which is why callers may pass help with
// an empty title.
OptionRow makeOptionRowWithValue(std::string_view label, std::string_view value, const OptionHelp& help)
{
    return {.label = std::string(label),
            .value = std::string(value),
            .help = copyHelpLines(help.lines[0], help.lines[1], help.lines[2])};
}

OptionRow makeHeaderRow(std::string_view text)
{
    return {.label = std::string(text), .isHeader = true};
}

OptionRow makeNoticeRow(std::string_view text)
{
    return {.label = std::string(text), .isNotice = true};
}

std::string_view onOffName(bool on)
{
    return on ? "On" : "Off";
}

void addOnOffRow(std::vector<OptionRow>& rows, const OptionHelp& help, bool on)
{
    rows.push_back(makeOptionRow(help, std::string(onOffName(on))));
}

std::string_view choiceName(size_t index, std::span<const std::string_view> names)
{
    // A setting value beyond the list shows as blank instead of reading outside the names.
    return index < names.size() ? names[index] : std::string_view{};
}

std::string_view invertedChoiceName(bool value, std::span<const std::string_view, 2> names)
{
    return names[value ? 0 : 1];
}

} // namespace corvath
