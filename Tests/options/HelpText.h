// A row's help is one text broken into lines where it fits; these read it back whole.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace corvath::test {

/// The non-empty lines joined by spaces.
template <typename Lines>
std::string joinedHelp(const Lines& lines)
{
    std::string text;
    for (const auto& line : lines)
        if (!std::string_view(line).empty())
            text += (text.empty() ? "" : " ") + std::string(line);
    return text;
}

/// Whether the lines stand in their order: the text opens with a capital and closes with a full stop.
inline bool readsInOrder(std::string_view text)
{
    return !text.empty() && std::isupper(static_cast<unsigned char>(text.front())) && text.back() == '.';
}

} // namespace corvath::test
