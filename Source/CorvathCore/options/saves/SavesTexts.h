// The small texts of the saves manager and the device rows: card and slot labels, play times, counts, and help
// lines cut from a long text.
#pragma once

#include "base/Types.h"
#include "options/rows/OptionRow.h"

#include <string>
#include <string_view>

namespace corvath {

/// "Card 1" for card 0.
std::string cardLabel(u32 card);
/// "No.01" for slot 0 of a card.
std::string slotLabel(u32 slot);
/// Hours, minutes and seconds of a count of 60ths of a second; the hours do not wrap.
std::string playTimeText(u32 sixtieths);
/// "1 save", "{} saves".
std::string saveCountText(u64 count);
/// "1 file", "{} files".
std::string fileCountText(u64 count);

/// Three lines of 30 bytes each; a text longer than 90 ends its third line "..".
HelpLines splitHelpLines(std::string_view text);

/// `formatHelpLines` of three lines and the arguments.
HelpLines helpLines(std::string_view first, std::string_view second, std::string_view third,
                    std::initializer_list<std::string_view> arguments = {});

} // namespace corvath
