// A distant picture behind the scene, which scrolls as the camera turns, with bands of colour above and below it.
#pragma once

#include "field/state/SceneLook.h"
#include "graphics/primitives/GpuPrimitive.h"
#include "graphics/texture/TextureRef.h"

namespace corvath {

struct ArctangentTable;
struct FieldCameraGeometry;
struct GteContext;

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

/// Here they are 16.16.
Backdrop makeFieldBackdrop(const Skybox& description, bool off, const LongVector& eye, const LongVector& target,
                           const FieldCameraGeometry& view, const ArctangentTable& arctangent);

Backdrop interpolateBackdrop(const Backdrop& previous, const Backdrop& current, float fraction);

/// One rectangle for each texture page that the picture spans.
std::vector<TextureRef> listImageTextureRegions(const Skybox& image);

/// The two field images of entry `n` in a table of byte pairs.
std::optional<std::array<u32, 2>> pictureImagesOf(ByteSpan table, u32 n);

} // namespace corvath
