// Sprites in a 3-D scene: each built part becomes a flat quad, with the transform that puts its plane into view
// space. The owner projects the corners and sorts by the key.
#pragma once

#include "graphics/sprite/SpriteObject.h"
#include "kernel/geometry/Matrix.h"

namespace corvath {

/// Top left, top right, bottom left, bottom right.
using SpriteQuadCorners = std::array<ShortVector, 4>;

struct SpritePartQuad {
    Matrix transform;
    SpriteQuadCorners corners;
    std::array<s16, 2> uRange;
    std::array<s16, 2> drawnVRange; ///< What clipping has left of `fullVRange`.
    std::array<s16, 2> fullVRange;
    u16 texturePage;
    u16 clut;
    u32 colour;
    s32 key;
};

/// The object's own rotation, scales and position.
Matrix spriteBaseTransform(const SpriteObject& object);

/// `rotation`, moved to where the camera sees the object's anchor.
Matrix spriteScreenTransform(const SpriteObject& object, const Matrix& rotation, const Matrix& camera);

/// Appends a quad for each drawn part, where `quads` is given. Returns the transform of the last part's group.
Matrix spritePartGroupTransform(const SpriteObject& object, const Matrix& base, s32 key,
                                std::vector<SpritePartQuad>* quads);

/// `v` and `height` are the texture rows that are drawn.
void appendSpritePartQuad(std::vector<SpritePartQuad>& quads, const Matrix& transform, const SpriteQuadCorners& corners,
                          const SpritePartRecord& part, s32 v, s32 height, s32 key);

/// The object's parts as its shadow on the ground.
void emitSpriteParts3d(const SpriteObject& object, const Matrix& camera, s32 key, std::vector<SpritePartQuad>& quads);

/// What lies above a horizontal line, or below it, of every part. Part groups play no role here.
void emitSpritePartsClipped(const SpriteObject& object, const Matrix& transform, s32 key, bool keepAbove, s32 lineY,
                            std::vector<SpritePartQuad>& quads);

} // namespace corvath
