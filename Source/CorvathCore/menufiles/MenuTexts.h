// The Menu's words from the disc: its prompts and labels, 19 help tables from the game's data file, and the names of
// the places where saves are made. The player's text overrides reach them under fixed ids.
#pragma once

#include "base/Result.h"

namespace corvath {

struct DiscImage;
struct MenuFiles;

constexpr size_t kHelpTableCount = 19;
constexpr std::string_view kMenuPromptsTextId = "menu";
constexpr std::string_view kMenuHelpTextIdPrefix = "menu-help/";
constexpr std::string_view kMenuPromptsTitle = "the Menu's prompts and labels";

/// The data file's section of help table i, for i below 19.
u32 menuHelpSection(size_t table);
/// The title that the text export gives help table i.
std::string_view menuHelpTitle(size_t table);
/// "menu-help/" and the section's number.
std::string menuHelpTextId(size_t table);

struct SavePlaceName {
    u16 key = 0;
    /// Game text with its zero byte.
    Bytes text;
};

/// Empty on any fault: a short program or a text without its zero byte.
std::vector<SavePlaceName> readSavePlaceNames(ByteSpan mainModule);

/// The first name whose key is above the value, else the first; none without names.
std::optional<ByteSpan> findSavePlaceName(std::span<const SavePlaceName> names, u16 value);

/// Lays the overrides over the prompts and the help tables, parsing each replaced table again.
void applyMenuTextOverrides(MenuFiles& files, const DiscImage& disc);

} // namespace corvath
