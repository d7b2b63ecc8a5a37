/*
 * Builds the short strings that the save rows and messages show. Labels count from one while cards
 * and slots count from zero, and the help texts are cut by bytes, not at words.
 */
#include "options/saves/SavesTexts.h"

#include "base/Strings.h"

#include <array>
#include <vector>

namespace corvath {
namespace {

constexpr size_t kHelpLineLength = 30;
constexpr u32 kSixtiethsPerHour = 216000;
constexpr u32 kSixtiethsPerMinute = 3600;
constexpr u32 kSixtiethsPerSecond = 60;

std::string countText(u64 count, std::string_view one, std::string_view many)
{
    // `one` holds its number already, so "1 save" is used whole; 0 gives "0 saves".
    return count == 1 ? std::string(one) : concat(count, ' ', many);
}

std::string_view lineOf(std::string_view text, size_t line)
{
    // A start at or past the text's end gives an empty line, since `substr` throws on a start
    // beyond the end.
    const size_t start = line * kHelpLineLength;
    return start < text.size() ? text.substr(start, kHelpLineLength) : std::string_view();
}

} // namespace

std::string cardLabel(u32 card)
{
    return concat("Card ", card + 1);
}

std::string slotLabel(u32 slot)
{
    return formatText("No.%02u", slot + 1);
}

std::string playTimeText(u32 sixtieths)
{
    // 223,380 sixtieths are 1 hour, 62 whole minutes and 3,723 whole seconds, which the remainders
    // turn into "1:02:03".
    return formatText("%u:%02u:%02u", sixtieths / kSixtiethsPerHour, sixtieths / kSixtiethsPerMinute % 60,
                      sixtieths / kSixtiethsPerSecond % 60);
}

std::string saveCountText(u64 count)
{
    return countText(count, "1 save", "saves");
}

std::string fileCountText(u64 count)
{
    return countText(count, "1 file", "files");
}

HelpLines splitHelpLines(std::string_view text)
{
    HelpLines lines{std::string(lineOf(text, 0)), std::string(lineOf(text, 1)), std::string(lineOf(text, 2))};
    // The third line is cut again from byte 60 with all that follows, so that `shortenText` sees
    // there is more than fits; exactly 90 bytes need no mark.
    if (text.size() > 3 * kHelpLineLength)
        lines[2] = shortenText(text.substr(2 * kHelpLineLength), kHelpLineLength);
    return lines;
}

HelpLines helpLines(std::string_view first, std::string_view second, std::string_view third,
                    std::initializer_list<std::string_view> arguments)
{
    const std::array<std::string_view, 3> lines{first, second, third};
    return formatHelpLines(lines, std::span<const std::string_view>(arguments.begin(), arguments.size()));
}

} // namespace corvath
