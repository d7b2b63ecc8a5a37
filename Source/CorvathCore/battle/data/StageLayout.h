// Where the fighters of a battle stand: a stage's 836-byte layout, as its file holds it behind 4 bytes.
#pragma once

#include "base/Result.h"

#include <array>
#include <cstddef>

namespace corvath {

struct DiscImage;
struct DiscFileIndex;

inline constexpr u32 kStagePositionCount = 8;
inline constexpr u32 kStageLayoutSize = 836;

struct StageLayout {
    /// A position's words. Placements past the third of a side count on into the words after them.
    struct Position {
        u32 word;
        std::array<u32, 3> party;
        std::array<u32, 3> enemies;
        u32 further;
    };
    struct GearPosition {
        u32 party;
        u32 enemy;
    };
    /// The path from position a to position b: up to seven cells, ended by 255.
    using Path = std::array<u8, 8>;

    std::array<Position, kStagePositionCount> positions;
    std::array<GearPosition, kStagePositionCount> gearPositions;
    std::array<std::array<Path, kStagePositionCount>, kStagePositionCount> paths;
    u32 further832;

    u32 positionWord(u32 position) const { return word(8 * position); }
    /// The word of the `n`th party member on foot at `position`.
    u32 placement(u32 position, u32 n) const { return word(8 * position + 1 + n); }
    /// The word of the `n`th enemy on foot at `position`.
    u32 placementB(u32 position, u32 n) const { return word(8 * position + 4 + n); }
    u32 gearPlacement(u32 position) const { return word(64 + 2 * position); }
    u32 gearPlacementB(u32 position) const { return word(65 + 2 * position); }
    /// Byte `c` of the path from `a` to `b`; 255 past the layout.
    u8 cellBytes(u32 a, u32 b, u32 c) const;

    /// The layout's 32-bit word `index`, 0 past its end.
    u32 word(u32 index) const;
};

static_assert(sizeof(StageLayout) == kStageLayoutSize);
static_assert(offsetof(StageLayout, gearPositions) == 256 && offsetof(StageLayout, paths) == 320);
static_assert(offsetof(StageLayout, further832) == 832);

/// The stages' directory. Its file 5 heads their group and holds minus the group's file count, two to a stage.
inline constexpr u32 kStageDirectory = 15;
inline constexpr s32 kStageGroupHead = 5;
/// Stage N's layout is file 2N + 7; the layout stands behind the file's first 4 bytes.
inline constexpr u32 kStageLayoutFileOffset = 4;

Result<StageLayout> loadStageLayout(const DiscImage& disc, const DiscFileIndex& index, u32 stage);

/// The layout inside a stage's layout file.
Result<StageLayout> parseStageLayout(ByteSpan file);

} // namespace corvath
