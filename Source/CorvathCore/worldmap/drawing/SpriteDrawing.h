// The world map's task sprites standing in the 3-D scene: each built part a flat quad at its anchor's depth.
#pragma once

#include "worldmap/drawing/DrawCamera.h"

#include <vector>

namespace corvath {

class DepthPrimList;
struct SpriteObject;
struct SpritePartQuad;

/// The sprite's angles, rows scaled by its scale vector, and every column by its overall scale when it has one.
Matrix spriteModelRotation(const SpriteObject& sprite);

/// `scratch` keeps its room from frame to frame.
void drawSpriteObject3d(const SpriteObject& sprite, s32 slot, const DrawCamera& camera, s32 depth, DepthPrimList& list,
                        std::vector<SpritePartQuad>& scratch);

} // namespace corvath
