// What a battle stage shows beyond its model: up to two distant pictures and a textured ground grid that reaches
// to a horizon, with a sky above it and bands of colour below. Built once from the stage record's six panel
// entries, drawn every frame into the stage's block of the frame, and tinted with the stage by the level fade.
#pragma once

#include "battleview/stage/StagePanelFrame.h"
#include "gears/model/ModelTextures.h"
#include "kernel/geometry/Vector.h"

#include <optional>

namespace corvath {

class BattleMachine;
struct ArctangentTable;
struct BattleStageData;
struct GteContext;
struct StageRecord;
struct StageTintLayers;
struct StageTintState;

using PanelColour = std::array<u8, 3>;

/// The ground grid: a 9 x 9 lattice of points drawn in perspective under the camera, its texture repeating.
struct StageGrid {
    std::array<u16, 2> scroll{}; ///< x, z; advanced every drawn frame.
    std::array<u16, 2> scrollStep{};
    u16 tileSize = 0; ///< A power of two.
    s16 heightOffset = 0;
    s16 thirdBandFactor = 0, secondBandFactor = 0; ///< In 256ths.
    u16 projection = 0;
    s16 tilt = 0; ///< How far the grid follows the camera's pitch.
    s16 horizonHeight = 0, horizonDistance = 0;
    std::array<ShortVector, 81> vertices{};
    PanelColour skyColour{}, bandTopColour{}, bandBottomColour{}, reflectionColour{}, black{};
    u16 texturePage = 0;
    u16 palette = 0;
    std::array<u16, 2> textureOffset{}; ///< u, v inside the page.
};

struct StagePanels {
    std::array<std::optional<Skybox>, 2> backdrops;
    std::optional<StageGrid> grid;
};

StagePanels buildStagePanels(const StageRecord& record);
/// The panels' images, keyed as the stage model's own for texture replacement.
ModelTextureImages stagePanelTextureImages(const StagePanels& panels, const BattleStageData& stage);
/// The frame's items and placements, for the camera's eye and target; the grid's scroll moves on.
void drawStagePanels(StagePanels& panels, const ShortVector& eye, const ShortVector& target, const GteContext& geometry,
                     const ArctangentTable& arctangents, StagePanelFrame& frame);

/// The VRAM area of the stage model's palettes; (2048, 2048, -4096, -4096) when it has none.
VramRect stageTextureRect(const GearModelPack& pack);

void saveStageColours(StageTintState& tint, StageTintLayers& layers, BattleMachine& machine, const StagePanels& panels,
                      const PanelColour& clearColour);
void applyStageTints(const StageTintState& tint, StageTintLayers& layers, BattleMachine& machine, StagePanels& panels,
                     PanelColour& clearColour);
void restoreStageColours(const StageTintState& tint, BattleMachine& machine, StagePanels& panels,
                         PanelColour& clearColour);

} // namespace corvath
