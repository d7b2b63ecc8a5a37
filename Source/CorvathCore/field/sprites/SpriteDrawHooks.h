// How the tick hands the scene the sprites that are to be drawn.
#pragma once

#include "kernel/geometry/Matrix.h"

namespace corvath {

struct SpriteObject;

/// A sprite can be drawn in two pieces, each at a depth of its own, which meet at a given height.
enum class SpritePiece : u8 { Whole, Upper, Lower };

struct SpriteDrawPlacement {
    Matrix transform{}; ///< From the plane of the sprite's parts into view space.
    s32 depth = 0;
    SpritePiece partGroup = SpritePiece::Whole;
    s32 partGroupHeight = 0;
};

/// Names a model inside a sprite file.
struct SpriteModelKey {
    /// As `kind`: the model's textures lie in the page of the sprite's image.
    static constexpr u8 kPlaced = 1;

    const Bytes* file = nullptr;
    u32 offset = 0;
    u8 kind = 0;
    u16 vramX = 0, vramY = 0; ///< They count only when `kind` has the bit of `kPlaced`.
};

struct SpriteModelDraw {
    SpriteModelKey key;
    Matrix transform{}; ///< Into the world.
    bool depthCued = false;
    s32 id = 0;
};

class SpriteDrawHooks {
public:
    virtual ~SpriteDrawHooks() = default;

    /// An actor that is drawn in pieces or in two colours comes once for each.
    virtual void drawSpriteActor(s32 actor, const SpriteObject& object, const SpriteDrawPlacement& placement) = 0;
    virtual void drawSpriteModel(const SpriteModelDraw& model) = 0;
};

} // namespace corvath
