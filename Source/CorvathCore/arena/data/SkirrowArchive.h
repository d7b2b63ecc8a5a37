// The arena archive (file 3 of directory 48): a count and offsets of two entries, the arena's message table and its
// gear table of 49 rows. The bout takes each fighter's numbers from its row.
#pragma once

#include "arena/data/SkirrowFiles.h"
#include "text/overrides/OverriddenTable.h"
#include "text/tables/MessageTable.h"

#include <array>

namespace corvath {

/// A gear table row as the archive holds it: 32 bytes, of which 25 and 26 are not kept.
inline constexpr size_t kSkirrowGearRowBytes = 32;
inline constexpr s32 kSkirrowSpecialMoves = 14;

/// A kept row of 30 bytes: the bytes 0 to 24 and 27 to 31 of the archive's row.
struct SkirrowGearTableEntry {
    /// Of the gear's blows.
    u16 strengthPercent = 0;
    u16 hitPoints = 0;
    std::array<u8, 2> unnamed4{};
    /// How the computer plays the gear.
    std::array<u8, 4> computerProfile{};
    /// Of special moves 0 to 13; 0: the gear lacks the move.
    std::array<u8, kSkirrowSpecialMoves> specialStrengths{};
    u8 hitValue = 0;
    u8 boostHeat = 0;
    u8 acceleration = 0;
    u8 deceleration = 0;
    /// In eighths.
    u8 heatReserve = 0;
    u8 guardLimit = 0;

    /// The lowest level at which the arena's menus offer the gear: the signed word at byte 4.
    s16 availability() const { return static_cast<s16>(unnamed4[0] | unnamed4[1] << 8); }
};

static_assert(sizeof(SkirrowGearTableEntry) == 30);
static_assert(offsetof(SkirrowGearTableEntry, computerProfile) == 6);
static_assert(offsetof(SkirrowGearTableEntry, specialStrengths) == 10);
static_assert(offsetof(SkirrowGearTableEntry, hitValue) == 24);
static_assert(offsetof(SkirrowGearTableEntry, guardLimit) == 29);

using SkirrowGearTable = std::array<SkirrowGearTableEntry, kSkirrowGearCount>;

Result<SkirrowGearTable> readSkirrowGearTable(const DiscImage& disc, const DiscFileIndex& index);
Result<SkirrowGearTable> parseSkirrowGearTable(ByteSpan archive);

/// A gear with no hit points cannot fight: the bout's shares of hit points would divide by them.
Outcome checkSkirrowFighter(const SkirrowGearTable& table, s32 gear);
Outcome checkSkirrowFighter(const SkirrowGearTableEntry& entry, s32 gear);

/// The archive and the table view over it, or over the text overrides' table when they replace messages.
struct SkirrowMessages {
    Bytes archive;
    /// Empty when no override applies.
    Bytes overridden;
    OverriddenTable overrides;
    MessageTable table;

    SkirrowMessages() = default;
    SkirrowMessages(SkirrowMessages&&) noexcept;
    SkirrowMessages& operator=(SkirrowMessages&&) noexcept;
};

/// The overrides' table id.
inline constexpr std::string_view kSkirrowMessagesKey = "skirrow";

Result<SkirrowMessages> readSkirrowMessages(const DiscImage& disc, const DiscFileIndex& index);

} // namespace corvath
