// The visible particles as quads for one frame: placed through the view, and facing the screen.
#pragma once

#include "base/Result.h"
#include "graphics/colour/Rgb.h"
#include "kernel/geometry/Matrix.h"

namespace corvath {

struct FieldCameraGeometry;
struct FieldState;

inline constexpr size_t kParticlePictureCount = 21;

/// Corners run top left, top right, bottom left, bottom right.
struct ParticlePicture {
    struct Texel {
        u16 u = 0, v = 0;

        bool operator==(const Texel&) const = default;
    };

    std::array<ShortVector, 4> corners{}; ///< z is 0.
    std::array<Texel, 4> texture{};
};

struct ParticleDraw {
    u32 key = 0; ///< The same from frame to frame; a `life` that has risen tells of a new particle.
    u16 life = 0;
    Matrix matrix{}; ///< From the corners into view space.
    std::array<ShortVector, 4> corners{};
    std::array<ParticlePicture::Texel, 4> texture{};
    u16 texturePage = 0; ///< With the blend mode.
    u16 clut = 0;
    Rgb colour{};
    s32 depth = 0;
    LongVector position{}; ///< In the world, in whole units.
};

/// Refills `draws`. After a failure it holds those made so far.
Outcome buildParticleDraws(std::span<const ParticlePicture> pictures, const FieldState& state,
                           const FieldCameraGeometry& view, std::vector<ParticleDraw>& draws);

} // namespace corvath
