// The game state's block as the Menu's code reaches a gear's record in it: by byte offsets, which are named here
// for the gears' part tables and items.
#pragma once

#include "kernel/state/GameState.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

namespace corvath::gearrecord {

/// The game state's block, read and written by the byte offsets that the Menu's code uses, and handed back whole.
class BlockBytes {
public:
    explicit BlockBytes(GameState& game) : game_(game)
    {
        const auto block = game.block();
        std::copy(block.begin(), block.end(), bytes_.begin());
    }
    void commit() { game_.setBlock(bytes_); }

    template <typename T>
    T get(size_t offset) const
    {
        T value;
        std::memcpy(&value, bytes_.data() + offset, sizeof(T));
        return value;
    }
    template <typename T>
    void put(size_t offset, std::type_identity_t<T> value)
    {
        std::memcpy(bytes_.data() + offset, &value, sizeof(T));
    }
    template <typename T>
    void add(size_t offset, s32 amount)
    {
        put<T>(offset, static_cast<T>(get<T>(offset) + amount));
    }
    template <typename T>
    void setBits(size_t offset, u32 bits)
    {
        put<T>(offset, static_cast<T>(get<T>(offset) | bits));
    }
    void zero(size_t first, size_t count) { std::memset(bytes_.data() + first, 0, count); }

private:
    GameState& game_;
    std::array<u8, kStateBlockSize> bytes_;
};

/// Where a gear's record, a pilot's second record and a character's record begin in the block.
constexpr size_t gearRecordAt(u32 gear)
{
    return 2424 + 164 * size_t{gear};
}
constexpr size_t pilotRecordAt(u32 pilot)
{
    return 5828 + 32 * size_t{pilot};
}
constexpr size_t characterRecordAt(u32 character)
{
    return 620 + 164 * size_t{character};
}

// A gear record's bytes, by their offset in it.
namespace gearbyte {
constexpr size_t kFirstPart = 2, kThirdPart = 3, kSecondPart = 8, kFourthParts = 9, kMainItem = 12;
constexpr std::array<size_t, 3> kExtraItems{4, 5, 7};
constexpr size_t kFuel = 56, kMaxFuel = 58;
constexpr size_t kHp = 96, kMaxHp = 100, kHpWord = 104;
constexpr size_t kTypeNineFlags = 72, kTypeFourFlags = 110, kTypeOneFlags = 126, kTypeTwoFlags = 130;
constexpr size_t kTypeThreeFlags = 134, kFlagCounts = 136;
constexpr size_t kFirstCount = 79, kSecondCount = 86, kThirdCount = 87;
/// What the totals mean is not known: each is named for the fourth-table field that its parts add up in it.
constexpr size_t kTotalOfByte13 = 64, kTotalOfByte14 = 66, kTotalOfWord6 = 68;
constexpr size_t kTotalOfByte24 = 76, kTotalOfByte20 = 77, kTotalsOfBytes16To19 = 80, kTotalOfByte27 = 84;
/// The bytes that hold the byte totals and the three counts.
constexpr size_t kByteTotals = 76, kByteTotalsSize = 12;
/// Named for their use: half of how far the word-6 total's 120ths pass the byte at `kExcessBase`.
constexpr size_t kHalfExcess = 74, kExcessBase = 117;
constexpr size_t kFlagCountsSize = 16;
/// Where the first table's bytes 20 to 23, the third table's bytes and the second table's two words go.
constexpr std::array<size_t, 4> kFirstTableBytes{152, 158, 157, 159};
constexpr size_t kThirdTableBytes = 60, kSecondTableWords = 112;
/// The main item's word, where an item of value 100 keeps the type-three flags that it gives.
constexpr size_t kMainItemWord = 16;
/// Where each item's first byte goes, its word just before it and its other two bytes after it.
constexpr std::array<size_t, 3> kItemValues{18, 26, 34};
/// The main item's bytes 0 to 3; the extra items each replace one of them.
constexpr size_t kItemBytes = 92;
} // namespace gearbyte

constexpr size_t kPilotGearByte = 160;
constexpr size_t kPilotCountWord = 22;
constexpr u16 kPilotCountBit = 0x8000;

template <typename T>
T fieldOf(ByteSpan entry, size_t offset)
{
    T value;
    std::memcpy(&value, entry.data() + offset, sizeof(T));
    return value;
}

} // namespace corvath::gearrecord
