// The command tables that the Battle program holds: combos, the turn delay table, attack numbers, the command
// masks, the characters' effect codes, the effects' table and the voice sets, as one 1,008-byte record.
#pragma once

#include "base/Result.h"

#include <array>
#include <cstddef>

namespace corvath {

class KnownDigests;
struct DiscImage;
struct DiscFileIndex;

inline constexpr u32 kEffectCodeCharacters = 12;

/// The show's effect numbers of each character's effect codes: code c of character k plays effect c - 16 + base k,
/// with the casting animation below the character's limit and another from it on.
struct CharacterEffectTable {
    std::array<s16, kEffectCodeCharacters> bases{};
    std::array<s16, kEffectCodeCharacters> limits{};
};
static_assert(sizeof(CharacterEffectTable) == 48);

struct BattleProgramTables {
    std::array<std::array<u8, 7>, 13> combos;
    std::array<std::array<u8, 23>, 16> comboDaravuvads; ///< One row for each character number.
    std::array<std::array<u8, 8>, 8> turnDelays;
    std::array<std::array<u8, 3>, 8> nextAttacks;
    std::array<u8, 15> gearAttacks;
    std::array<u16, 16> commandMasks;
    CharacterEffectTable effectCodes;
    std::array<u16, 160> effectsTable;
    std::array<u8, 44> voiceSetBytes; ///< Eleven 32-bit words, not aligned in the record.
    u8 knownVersion;                  ///< 1 when the program is one of the known releases.
    u8 carried1007;

    u32 voiceSet(u32 character) const;
};

static_assert(sizeof(BattleProgramTables) == 1008);
static_assert(offsetof(BattleProgramTables, comboDaravuvads) == 91);
static_assert(offsetof(BattleProgramTables, turnDelays) == 459);
static_assert(offsetof(BattleProgramTables, nextAttacks) == 523);
static_assert(offsetof(BattleProgramTables, gearAttacks) == 547);
static_assert(offsetof(BattleProgramTables, commandMasks) == 562);
static_assert(offsetof(BattleProgramTables, effectCodes) == 594);
static_assert(offsetof(BattleProgramTables, effectsTable) == 642);
static_assert(offsetof(BattleProgramTables, voiceSetBytes) == 962);
static_assert(offsetof(BattleProgramTables, knownVersion) == 1006);

/// The Battle program's memory image: file 16 of directory 1, unpacked.
Result<Bytes> readBattleProgram(const DiscImage& disc, const DiscFileIndex& index);

/// The tables out of the program's image; the version flag is set when `digests` knows the whole image.
Result<BattleProgramTables> readCommandTables(ByteSpan program, const KnownDigests& digests);

Result<BattleProgramTables> loadBattleProgram(const DiscImage& disc, const DiscFileIndex& index);

/// Eleven 272-byte character records: stat rows, the learned lists at 256 and the amounts to the next level.
inline constexpr u32 kGrowthTableMinimumSize = 2992;
Result<Bytes> loadGrowthTable(const DiscImage& disc, const DiscFileIndex& index);
/// The same from the file's bytes.
Result<Bytes> parseGrowthTable(ByteSpan file);

} // namespace corvath
