// The objects world's channel renderer: it draws a sprite object as wave-distorted strips or as a repeated row,
// projecting it through the battle's geometry state into the battle's sprite quad list.
#pragma once

#include "battleview/frame/BattleFrameData.h"

#include <vector>

namespace corvath {

struct GteContext;
struct SpriteObject;

/// What the drawer reads and writes of an object beside its sprite record: its depth offset, whether it is
/// hidden, and the depth its placing stores.
struct BattleSpriteDepth {
    s16 offset = 0;
    bool hidden = false;
    s32 stored = 0;
};

/// An effect task's wave: amplitude, and per band the amplitude's step (in 1/256), the phase's step (12-bit angle
/// units) and that step's own step (in 1/256 of a unit), then the phase.
struct WaveStripParams {
    s32 amplitude = 0;
    s32 amplitudeStep = 0;
    s32 phaseStep = 0;
    s32 phaseStepStep = 0;
    s32 phase = 0;
};

struct RepeatingStripParams {
    static constexpr s32 kFillWidth = 4;

    s32 mode = 0;
    s16 scroll = 0;
    s16 verticalOffset = 0;
    s32 x = 0, y = 0, z = 0; ///< 16.16.
};

class BattleSpriteDrawer {
public:
    GteContext* geometry = nullptr;
    const Matrix* camera = nullptr;
    std::vector<BattleDrawQuad>* quads = nullptr;

    struct Placement {
        bool placed = false;
        bool hidden = false;
        s32 depth = 0;
        Matrix transform{};
    };

    Placement placeObject(SpriteObject& object, BattleSpriteDepth& depth);
    /// False for a hidden object or one without part records.
    bool drawWaveStrips(SpriteObject& object, BattleSpriteDepth& depth, const WaveStripParams& wave);
    /// A depth below 0 asks for a depth per quad.
    void drawParts(const SpriteObject& object, const BattleSpriteDepth& depth, const Matrix& transform, s32 dx, s32 dy,
                   s32 fixedDepth);
    /// False for a hidden object, a row that never reaches the screen's edge, or parts of no width.
    bool drawRepeatingStrip(SpriteObject& object, BattleSpriteDepth& depth, const RepeatingStripParams& strip);
};

} // namespace corvath
