// What typing and drawing text needs of a disc, gathered once for each boot.
#pragma once

#include "text/font/MessageFont.h"
#include "text/tables/KernelNameTables.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;
struct ExeImage;

/// Two palettes of 16 colours: the first shows plane 0 of a text picture, the second plane 1.
using TextCluts = std::array<u16, 32>;

struct TextAssets {
    MessageFont font;
    KernelNameTables nameTables;
    TextCluts textCluts{};
};

// Where a disc keeps them: two packed files of directory 1, and two tables of the executable.
constexpr s32 kFontFile = 6;
constexpr s32 kNameTablesFile = 7;
constexpr u32 kTextClutsAddress = 0x80050190;
constexpr u32 kExtraGlyphAddress = 0x800501D0;

/// With the player's text overrides and font sheet laid over what the disc has.
Result<TextAssets> buildTextAssets(const DiscImage& disc, const DiscFileIndex& index, const ExeImage& executable);

/// Puts the font into pixel mode with the widths of the one executable that sets its text proportionally. Nothing
/// changes when the executable lacks them.
void readPixelWidths(MessageFont& font, const ExeImage& executable);

Result<Bytes> readPackedDirectory1File(const DiscImage& disc, const DiscFileIndex& index, s32 file);

} // namespace corvath
