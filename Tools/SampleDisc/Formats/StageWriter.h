// Writes a battle stage's two files: the record (the rules' layout, then the panels, colours, lights, camera
// presets and the offsets of the floor and the archive behind them) and the model, a gear model pack with a
// fifth section that places its bones.
#pragma once

#include "gears/packs/GearModelPack.h"

#include <array>
#include <vector>

namespace sample {

using namespace corvath;

struct StagePoint {
    s16 x = 0, y = 0, z = 0;
};

struct StageTriangleArt {
    std::array<s16, 3> corners{};
    std::array<s16, 3> neighbours{-1, -1, -1};
    u8 attribute = 0;
};

struct StageFloorArt {
    std::vector<StagePoint> corners;
    std::vector<StageTriangleArt> triangles;

    /// A flat grid of `columns` x `rows` squares of `size`, from (x, z), two triangles to a square, each naming the
    /// triangles that share its edges.
    static StageFloorArt grid(s16 x, s16 z, s16 size, int columns, int rows, s16 height);
};

/// A distant picture (kind 1 or 2), a ground grid (kind 3), or a stage cleared to its fill colour (kind 5).
struct StagePanelArt {
    u16 kind = 0;
    s16 anchorHeight = 0, anchorDistance = 0;
    u16 pictureX = 0;
    s16 pictureY = 0;
    s16 scrollOrTile = 0;    ///< A picture's scroll multiplier, or the grid's tile size.
    u16 carriedOrHeight = 0; ///< Carried along with a picture, or the grid's height offset.
    u16 paletteX = 0;
    u16 paletteY = 0;
    u16 spacing = 0;       ///< The grid's spacing.
    s16 scrollRate = 0;    ///< Or the grid's third band factor.
    s16 horizonFactor = 0; ///< Or the grid's second band factor.
    s16 fadeDivisor = 0, fadeStart = 0;
};

struct StageRecordArt {
    Bytes layout; ///< The rules' 836 bytes.
    u16 modelScale = 4096;
    u16 trackPoolSize = 64;
    u16 segmentPoolLast = 0x8000;
    std::array<s16, 4> floorBounds{}; ///< max x, min x, min z, max z.
    u8 fillFlag = 0;
    u8 sequenceFlag = 0;
    std::vector<StagePanelArt> panels; ///< Up to six.
    std::array<u16, 4> gridShape{};
    std::array<std::array<u8, 3>, 3> panelColours{}; ///< The fill colour first.
    StagePoint lightDirection{}, lightColour{};
    std::array<u8, 3> backColour{}, colour1144{};
    std::vector<std::array<StagePoint, 2>> cameraPresets; ///< Up to eight: eye, target.
    StagePoint position1244{};
    StageFloorArt floor;
    std::vector<StagePoint> obstacles; ///< Each its middle's x and z, then its reach: x, y and z hold them.
    /// Each scroll table and each sequence: its bytes.
    std::array<Bytes, 3> scrollTables{Bytes{0, 0}, Bytes{0, 0}, Bytes{0, 0}};
    std::vector<Bytes> sequences;
};

Bytes writeStageRecordFile(const StageRecordArt& stage);

/// The pack's sections, and one bone place (x, y, z and the fourth word) for each entry of its skeleton.
Bytes writeStageModelFile(const GearModelPack& pack, const std::vector<std::array<s16, 4>>& bonePlaces);

} // namespace sample
