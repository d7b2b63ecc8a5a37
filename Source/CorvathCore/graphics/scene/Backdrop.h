// A distant picture behind a scene, which scrolls as the camera turns, with bands of colour above and below it. The
// field and the battle's stages both show one.
#pragma once

#include "graphics/colour/Rgb.h"
#include "graphics/primitives/GpuPrimitive.h"
#include "graphics/texture/TextureRef.h"
#include "kernel/geometry/Vector.h"

namespace corvath {

struct ArctangentTable;
struct GteContext;

/// The description of the distant picture behind the scene.
struct Skybox {
    bool enabled = false;
    s16 textureX = 0, textureY = 0;
    s16 width = 320, height = 0;
    s16 clutX = 0, clutY = 0;
    u16 textureMode = 0; ///< 0: 4 bits a pixel, 1: 8, 2: 16.
    s16 scrollFactor = 0;
    LongVector horizon{0, 0, 4096}; ///< y is its height in the world, z its distance.
    std::array<Rgb, 3> colours{};   ///< Above the picture, at the horizon, far below.
    s16 farHorizonFactor = 0;       ///< In 256ths.
    s16 fadeRange = 0, fadeStart = 0;
    bool bandsOn = true;
};

struct BackdropPrimitive {
    enum class Kind : u8 { Band = 1, Strip };

    Kind kind = Kind::Band;
    std::array<GpuVertex, 4> corners{}; ///< Top left, top right, bottom left, bottom right.
    u16 texturePage = 0;
    u16 clut = 0;
};

/// The picture's place in one frame.
struct Backdrop {
    /// Appends what covers the columns from `left` to `right`; the console's screen is 0 to 320.
    void draw(s32 left, s32 right, std::vector<BackdropPrimitive>& list) const;

    bool valid = false;
    Skybox description;
    s32 scroll = 0;
    s32 nearHorizon = 0; ///< The screen row of the picture's lower edge.
    s32 farHorizon = 0;
    s32 fade = 0; ///< 0 to 256; at 256 the picture is half its size.
};

/// The eye and the target are in whole units.
Backdrop placeBackdrop(const Skybox& description, const ShortVector& eye, const ShortVector& target,
                       const GteContext& geometry, const ArctangentTable& arctangent);

Backdrop interpolateBackdrop(const Backdrop& previous, const Backdrop& current, float fraction);

/// One rectangle for each texture page that the picture spans.
std::vector<TextureRef> listImageTextureRegions(const Skybox& image);

} // namespace corvath
