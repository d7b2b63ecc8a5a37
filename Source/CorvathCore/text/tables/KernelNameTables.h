// The file of short texts that every program shares: the names of items, weapons, skills and buttons. It is a u32
// count and that many u32 offsets, each of a message table, but for the glyph map.
#pragma once

#include "base/Result.h"

#include <array>

namespace corvath {

constexpr s32 kAccessoryNameTable = 17;
/// The digits 0 to 9, which the battle HUD types for its figures, and from entry 10 on its menus' captions.
constexpr s32 kDigitNameTable = 18;
constexpr s32 kItemNameTable = 22;
constexpr s32 kWeaponNameTable = 23;
/// Entry 0 stands in for the name of an empty party slot.
constexpr s32 kFallbackNameTable = 26;
/// Two bytes of game text for each glyph index, in which characters' names and inserted numbers are spelled.
constexpr s32 kGlyphMapTable = 27;
constexpr s32 kButtonNameTable = 49;
constexpr s32 kGearWeaponNameTable = 51;
constexpr s32 kGearPartNameTable = 50;

/// The glyph map opens with two sets of the ten digits, a minus and a plus sign.
constexpr s32 kGlyphMapDigitSetSize = 16;
constexpr s32 kGlyphMapMinus = 10;
constexpr s32 kGlyphMapPlus = 11;
constexpr s32 kGlyphMapSize = 324;

/// Whatever is asked for and is not there comes back empty.
class KernelNameTables {
public:
    /// Where the file holds the offset of a table.
    static constexpr size_t offsetPosition(size_t table) { return sizeof(u32) * (1 + table); }

    s32 tableCount() const { return static_cast<s32>(offsets_.size()); }

    /// From the table's first byte to the end of the file.
    ByteSpan tableBytes(s32 table) const;

    /// From the entry's first byte to the end of the file.
    ByteSpan message(s32 table, s32 index) const;

    /// A lead byte (0 for a single-byte glyph) and a code byte.
    ByteSpan glyphMapEntry(s32 index) const;

    /// Appends the game text of a glyph index, and says whether the map has it.
    bool appendMappedGlyph(Bytes& text, s32 index) const;

private:
    friend Result<KernelNameTables> parseKernelNameTables(Bytes file);

    Bytes bytes_;
    std::vector<u32> offsets_;
};

Result<KernelNameTables> parseKernelNameTables(Bytes file);

/// A character's name as the game state stores it.
constexpr size_t kNameLength = 10;
using NameIndices = std::array<u16, kNameLength>;
/// Padded with zeros; a name of ten two-byte glyphs has no terminator.
using NameText = std::array<u8, 2 * kNameLength>;

/// Marks the glyph at which `gameTextToName` gave up.
constexpr u16 kUnmappedNameGlyph = 0x8000;

/// The name ends early at the index `terminator`.
Result<NameText> nameToGameText(const NameIndices& name, u16 terminator, const KernelNameTables& tables);

/// Padded with the index 0. A byte from `firstLeadByte` up begins a two-byte glyph.
NameIndices gameTextToName(ByteSpan text, u8 firstLeadByte, const KernelNameTables& tables);

} // namespace corvath
