/*
 * Looks arguments up by walking them from the front and comparing without regard to case. A value
 * may run on into later arguments, and readValue decides how far. Both value and unknownArguments
 * go through it, so the two agree on which arguments belong to a value.
 */
#include "Platform/System/CommandLine.h"

#include "Platform/System/Ascii.h"

#include <algorithm>
#include <span>

namespace platform {
namespace {

struct ReadValue {
    std::string text;
    /// How many of the later arguments the value took.
    size_t laterTaken = 0;
};

/// `text` is what follows the '='; `later` are the arguments after it.
ReadValue readValue(std::string text, std::span<const std::string> later)
{
    const size_t laterCount = later.size();
    const auto taken = [&] { return laterCount - later.size(); };
    // In a text of nothing but blanks the search gives npos, and the erase then empties it.
    text.erase(0, text.find_first_not_of(" \t"));
    // An empty value takes the next argument whole, unless that begins with '-' and so is a switch
    // of its own.
    if (text.empty() && !later.empty() && !later.front().starts_with('-')) {
        text = later.front();
        later = later.subspan(1);
    }
    if (!text.starts_with('"'))
        return {text, taken()};

    // A launcher that does not know quotes has split the value at its blanks.
    text.erase(0, 1);
    // With "My after the '=' and Games" as the next argument, this builds My Games" and one later
    // argument counts as taken. If no closing quote comes, every remaining argument is taken.
    for (; text.find('"') == std::string::npos && !later.empty(); later = later.subspan(1))
        text += ' ' + later.front();
    return {text.substr(0, text.find('"')), taken()};
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    // substr stops at the end of a text shorter than the prefix; the lengths then differ and the
    // answer is false.
    return equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

bool CommandLine::hasSwitch(std::string_view name) const
{
    return std::ranges::any_of(arguments_, [&](const std::string& given) { return equalsIgnoringCase(given, name); });
}

std::optional<std::string> CommandLine::value(std::string_view prefix) const
{
    for (auto argument = arguments_.begin(); argument != arguments_.end(); ++argument) {
        if (!startsWithIgnoringCase(*argument, prefix))
            continue;
        std::string text = readValue(argument->substr(prefix.size()), {argument + 1, arguments_.end()}).text;
        // The first argument with the prefix decides, even when its value is empty.
        return text.empty() ? std::nullopt : std::optional(std::move(text));
    }
    return std::nullopt;
}

std::vector<std::string> CommandLine::unknownArguments(std::span<const std::string_view> switches,
                                                       std::span<const std::string_view> prefixes) const
{
    std::vector<std::string> unknown;
    for (auto argument = arguments_.begin(); argument != arguments_.end(); ++argument) {
        if (std::ranges::any_of(switches, [&](std::string_view name) { return equalsIgnoringCase(*argument, name); }))
            continue;
        const auto prefix = std::ranges::find_if(
            prefixes, [&](std::string_view start) { return startsWithIgnoringCase(*argument, start); });
        if (prefix == prefixes.end()) {
            unknown.push_back(*argument);
            continue;
        }
        // Skips what the value took; the loop's own step then leaves the argument itself.
        argument += static_cast<std::ptrdiff_t>(
            readValue(argument->substr(prefix->size()), {argument + 1, arguments_.end()}).laterTaken);
    }
    return unknown;
}

} // namespace platform
