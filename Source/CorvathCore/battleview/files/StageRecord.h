// A battle stage's record: the panels, colours, lights and camera presets of its fixed part, and the floor,
// obstacles, scroll tables and sequences that its offsets place in the rest. The objects world reads it through
// the accessors; the floor queries and the panels build on it.
#pragma once

#include "base/Result.h"
#include "battleview/stage/FloorMesh.h"
#include "kernel/geometry/Vector.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace corvath {

constexpr size_t kStagePanelCount = 6;
constexpr size_t kStagePanelSize = 40;
constexpr size_t kStageCameraPresetSize = 12;

/// The record's fixed part, as the file lays it out behind its length word.
struct StageRecordHead {
    std::array<u8, 836> layout; ///< The battle rules' stage layout; not read here.
    u16 modelScale;             ///< 4.12, for object sizes and scaled sequence values.
    u8 unread838[2];
    u16 trackPoolSize;              ///< Channels in the objects' pool for this battle.
    u16 segmentPoolLast;            ///< One less than the records of a pool; bit 15: none.
    std::array<s16, 4> floorBounds; ///< max x, min x, min z, max z.
    u8 unread852[10];
    u8 fillFlag; ///< The stage is cleared to its fill colour.
    u8 sequenceFlag;
    std::array<std::array<u8, kStagePanelSize>, kStagePanelCount> panels;
    std::array<u16, 4> gridShape; ///< Projection distance, tilt, scroll step x, scroll step z.
    std::array<u8, 4> fillColour; ///< Also the first panel colour.
    std::array<u8, 4> secondPanelColour;
    std::array<u8, 4> thirdPanelColour;
    std::array<s16, 4> lightDirection;
    std::array<s16, 4> lightColour; ///< 4.12.
    std::array<u8, 4> backColour;
    std::array<u8, 4> colour1144;
    std::array<std::array<s16, 6>, 8> cameraPresets; ///< Presets past the eighth read the fields that follow.
    std::array<s16, 3> position1244;
    u8 unread1250[42];
    u32 cornersOffset;   ///< 0: no floor.
    u32 trianglesOffset; ///< 0: no floor.
    u32 archiveOffset;
};
static_assert(offsetof(StageRecordHead, modelScale) == 836 && offsetof(StageRecordHead, floorBounds) == 844);
static_assert(offsetof(StageRecordHead, fillFlag) == 862 && offsetof(StageRecordHead, panels) == 864);
static_assert(offsetof(StageRecordHead, gridShape) == 1104 && offsetof(StageRecordHead, lightDirection) == 1124);
static_assert(offsetof(StageRecordHead, backColour) == 1140 && offsetof(StageRecordHead, cameraPresets) == 1148);
static_assert(offsetof(StageRecordHead, position1244) == 1244 && offsetof(StageRecordHead, cornersOffset) == 1292);
static_assert(sizeof(StageRecordHead) == 1304);

struct StageObstacle {
    s16 x = 0, y = 0, z = 0;
};

struct StageCameraPreset {
    ShortVector eye{};
    ShortVector target{};
};

struct StageRecord {
    Bytes bytes; ///< The record, its fixed part first.
    std::vector<FloorCorner> corners;
    std::vector<FloorTriangle> triangles;
    std::vector<StageObstacle> obstacles;
    std::array<u32, 3> scrollOffsets{}; ///< Record offsets of the three scroll tables.
    std::vector<u32> sequenceOffsets;   ///< Record offsets of sequences 1 on, in archive order.

    u16 modelScale() const;
    u16 trackPoolSize() const;
    u16 segmentPoolLast() const;
    /// max x in the lowest 16 bits, then min x, min z and max z.
    u64 floorBounds() const;
    u8 sequenceFlag() const;
    std::array<u16, 4> gridShape() const;
    /// Colours are R | G << 8 | B << 16.
    u32 fillColour() const;
    u32 secondPanelColour() const;
    u32 thirdPanelColour() const;
    ShortVector lightDirection() const;
    ShortVector lightColour() const;
    u32 backColour() const;
    u32 colour1144() const;
    ShortVector position1244() const;
    u32 sequenceArchiveOffset() const;
    std::array<u8, kStagePanelSize> panelEntry(size_t panel) const;
    /// A panel of kind 5 clears the stage to its fill colour, as the fill flag does.
    bool usesFillColour() const;
    /// Absent unless the preset ends inside the record.
    std::optional<StageCameraPreset> cameraPreset(s32 preset) const;
};

/// The file: its length word, then the record.
Result<StageRecord> parseStageRecord(ByteSpan file);

} // namespace corvath
