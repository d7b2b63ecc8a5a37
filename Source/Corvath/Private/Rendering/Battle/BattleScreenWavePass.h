// The battle's opening wave: the picture that the battle interrupted breaks into triangles that the screen wave moves
// about, leaving trails. Each whole step is drawn once into one of two trail textures that last from frame to frame;
// the moment shown is the trail of its parity with the current step, blended from the one before, over it.
#pragma once

#include "Rendering/Field/FieldPictureMesh.h"

#include <memory>

namespace platform {
class Gpu;
class Texture;
} // namespace platform

namespace corvath {

/// Made by the battle's picture producer and then used only by its wave pictures, one render at a time.
struct FBattleWaveState {
    FBattleWaveState();
    ~FBattleWaveState();

    FFieldPictureMesh Mesh;
    FFieldPictureGeometry Geometry;
    /// The state's own copy, restarted with the trails.
    BattleScreenWave Wave;
    std::array<std::unique_ptr<platform::Texture>, 2> Trails;
    platform::Rect TrailRect{};
    s32 StepsDrawn = 0;
    float Elapsed = 0; ///< The largest progress seen, in wave steps.
};

/// The triangles of `geometry` over `source`, fitted into `rect` of `target` as the 320 x 224 picture is.
void DrawBattleWaveTriangles(platform::Gpu& gpu, const platform::Texture* source, const FFieldPictureGeometry& geometry,
                             platform::Texture& target, const platform::Rect& rect);

/// `progress` is in wave steps; `late` only clears `rect` to black.
void AddBattleScreenWavePasses(FBattleWaveState& state, platform::Gpu& gpu, const platform::Texture* source,
                               float progress, bool late, platform::Texture& target, const platform::Rect& rect);

} // namespace corvath
