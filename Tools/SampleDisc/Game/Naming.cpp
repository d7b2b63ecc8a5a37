// Enter Name's program (directory 16, file 8) with its grid of letters, the Menu's table of name slots, and the
// help and labels that the screen shows. The grid's cells are indices of the kernel's glyph map (`makeGlyphMap`):
// capitals, small letters, digits and signs, and in the last block's corner the end cell, where the cursor starts.
#include "Formats/MemoryImage.h"
#include "Formats/MessageWriter.h"
#include "Game/ModulesSample.h"
#include "Game/Names.h"
#include "text/codec/GameText.h"

#include <algorithm>

namespace sample {

namespace {

constexpr size_t kEnterNameSize = 28572;
constexpr u32 kGrid = 28352;
constexpr u32 kLabels = 28568;
constexpr u8 kGap = 207;
constexpr u8 kNoCell = 255;
constexpr u8 kEndCell = 31;

/// Four blocks of five rows of five; the rows below them stay empty.
constexpr std::array<std::array<const char*, 5>, 4> kBlocks{{
    {"ABCDE", "FGHIJ", "KLMNO", "PQRST", "UVWXY"},
    {"Zabcd", "efghi", "jklmn", "opqrs", "tuvwx"},
    {"yz.,-", "01234", "56789", "!?'()", "&%#:/"},
    {"+=[]\"", "     ", "     ", "     ", "    "},
}};

std::array<u8, 216> grid()
{
    const std::vector<GlyphCode> map = makeGlyphMap();
    std::array<u8, 216> cells{};
    cells.fill(kNoCell);
    for (size_t block = 0; block < kBlocks.size(); ++block) {
        for (size_t row = 0; row < 9; ++row) {
            u8* line = cells.data() + 54 * block + 6 * row;
            // A block's sixth byte is never shown: the cursor steps over it, and off the last block's edge.
            line[5] = block + 1 < kBlocks.size() ? kGap : kNoCell;
            if (row >= kBlocks[block].size())
                continue;
            const std::vector<GlyphCode> glyphs = listGlyphCodes(gameText(kBlocks[block][row]));
            for (size_t k = 0; k < glyphs.size(); ++k)
                line[k] = static_cast<u8>(std::ranges::find(map, glyphs[k]) - map.begin());
        }
    }
    cells[54 * 3 + 6 * 4 + 4] = kEndCell;
    return cells;
}

} // namespace

Bytes enterNameModuleProgram()
{
    using namespace modules_sample;
    MemoryImage program(0);
    program.padTo(kEnterNameSize);
    program.place("the grid", kGrid, grid());
    program.place("the labels", kLabels,
                  std::array<u8, 4>{kFirstNameLabel, kFirstNameLabel + 1, kFirstNameLabel + 2, kFirstNameLabel + 3});
    return program.bytes();
}

Bytes nameSlotTable()
{
    constexpr size_t kSlots = 11;
    constexpr u8 kNone = 255;
    // Characters 9 and 10 are later forms of 2 and 6, and go by the same names; the others write their own three
    // times.
    constexpr std::array<u8, kSlots> kLaterForm{0, 1, 9, 3, 4, 5, 10, 7, 8, 9, 10};
    Bytes table(32 + 3 * kSlots, kNone);
    for (size_t slot = 0; slot < kSlots; ++slot) {
        table[32 + 3 * slot] = static_cast<u8>(slot);
        table[33 + 3 * slot] = kLaterForm[slot];
        table[34 + 3 * slot] = kLaterForm[slot];
    }
    return table;
}

void addNamingTexts(std::vector<std::string>& texts)
{
    using namespace modules_sample;
    texts.resize(std::max<size_t>(texts.size(), kFirstNameLabel + 4u));
    // Beside the confirm button's mark and the cancel button's.
    texts[kFirstNameLabel] = "Enter";
    texts[kFirstNameLabel + 3] = "Erase";
}

} // namespace sample
