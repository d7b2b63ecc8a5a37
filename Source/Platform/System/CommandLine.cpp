#include "Platform/System/CommandLine.h"

#include "Platform/System/Ascii.h"

#include <span>

namespace platform {
namespace {

/// `text` is what follows the '='; `later` are the arguments after it.
std::string readValue(std::string text, std::span<const std::string> later)
{
    text.erase(0, text.find_first_not_of(" \t"));
    if (text.empty() && !later.empty() && !later.front().starts_with('-')) {
        text = later.front();
        later = later.subspan(1);
    }
    if (!text.starts_with('"'))
        return text;

    // A launcher that does not know quotes has split the value at its blanks.
    text.erase(0, 1);
    for (; text.find('"') == std::string::npos && !later.empty(); later = later.subspan(1))
        text += ' ' + later.front();
    return text.substr(0, text.find('"'));
}

} // namespace

bool CommandLine::hasSwitch(std::string_view name) const
{
    return std::ranges::any_of(arguments_, [&](const std::string& given) { return equalsIgnoringCase(given, name); });
}

std::optional<std::string> CommandLine::value(std::string_view prefix) const
{
    for (auto argument = arguments_.begin(); argument != arguments_.end(); ++argument) {
        if (!equalsIgnoringCase(std::string_view(*argument).substr(0, prefix.size()), prefix))
            continue;
        std::string text = readValue(argument->substr(prefix.size()), {argument + 1, arguments_.end()});
        return text.empty() ? std::nullopt : std::optional(std::move(text));
    }
    return std::nullopt;
}

} // namespace platform
