// The text dump: every message table of the disc as a text file that people copy messages out of into files of
// their own below Assets/text. One category is one file; the field maps have one each.
#pragma once

#include "exports/text/TextCategory.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;
struct ExeImage;

enum class TextDumpKind : u8 {
    FieldMap = 0,
    Names = 1,
    Menu = 2,
    MenuHelp = 3,
    Battle = 4,
    BattleHelp = 5,
    Enemies = 6,
    BattleEvents = 7,
    WorldMap = 8,
    Skirrow = 9,
    Chapters = 10,
};

constexpr s32 kDumpedFieldMaps = 730;

/// The kind in the low byte; a field map's index in the high 32 bits.
using TextDumpCategory = u64;

constexpr TextDumpCategory textDumpCategory(TextDumpKind kind, s32 map = 0)
{
    return static_cast<u64>(static_cast<u32>(map)) << 32 | static_cast<u8>(kind);
}
constexpr u8 textDumpKindOf(TextDumpCategory category)
{
    return static_cast<u8>(category);
}
constexpr s32 textDumpMapOf(TextDumpCategory category)
{
    return static_cast<s32>(category >> 32);
}

/// The 730 field maps, then the other ten kinds in order.
std::vector<TextDumpCategory> listTextDumpCategories();

/// "field/007.txt" for map 7, "names.txt" and the like for the others.
std::string textDumpFileName(TextDumpCategory category);

/// The category's tables as the disc has them. A field map that cannot be read has none, and that is no error.
Result<std::vector<TextCategory>> gatherTextCategory(const DiscImage& disc, const DiscFileIndex& index,
                                                     const ExeImage& executable, TextDumpCategory category);

/// Appends the file's text: its header, then each message in the message text format.
void writeTextDump(std::string& out, u8 kind, std::span<const TextCategory> categories);

/// "field/12" and 3 give "field/12/3".
std::string textMessageId(std::string_view key, s32 number);

} // namespace corvath
