// The sample's Member Change and Enter Name: their programs' tables, the table of name slots and their texts.
#pragma once

#include "base/Types.h"

#include <string>
#include <vector>

namespace sample {

using namespace corvath;

namespace modules_sample {
/// Enter Name's help, three Menu texts from this one.
constexpr u8 kFirstHelpText = 29;
/// Enter Name's four labels, of which the screen shows the first and the last.
constexpr u8 kFirstNameLabel = 240;
/// Enter Name's sheet frames: the confirm button's mark before the first label, the cancel button's before the last,
/// and a ring round the end cell in the grid. The Options' Controls page draws each bound key's cell with the confirm
/// button's frame too.
constexpr u16 kConfirmMark = 249;
constexpr u16 kCancelMark = 252;
constexpr u16 kEndCellRing = 240;
} // namespace modules_sample

/// Directory 16, file 6.
Bytes memberChangeModuleProgram();
/// Directory 16, file 8.
Bytes enterNameModuleProgram();
/// Section 6 of the Menu's picture file: name slots 0 to 10 each write their character's own name, and slots 2 and 6
/// that of the character's later form too.
Bytes nameSlotTable();
/// Enter Name's labels among the Menu's texts.
void addNamingTexts(std::vector<std::string>& texts);

} // namespace sample
