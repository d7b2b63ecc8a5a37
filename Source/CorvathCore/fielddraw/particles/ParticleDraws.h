// The visible particles as quads for one frame: placed through the view, and facing the screen.
#pragma once

#include "base/Result.h"
#include "graphics/colour/Rgb.h"
#include "kernel/geometry/Matrix.h"

#include <functional>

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

/// Whether an effect slot is drawn. It is decided in the first frame that draws the slot busy, and kept until the slot
/// is found free.
enum class EffectDrawState : u8 { Undecided, Drawn, LeftOut };

/// One for each effect slot.
using EffectDrawStates = std::array<EffectDrawState, 64>;

/// Whether the gear that field actor `owner` is shown as runs, which leaves out the effects it owns. Empty where the
/// field shows no gear models.
using GearRunsQuery = std::function<bool(s32 owner)>;

/// Refills `draws`, and keeps each slot's draw state in `drawStates`. After a failure `draws` holds those made so far.
Outcome buildParticleDraws(std::span<const ParticlePicture> pictures, const FieldState& state,
                           const FieldCameraGeometry& view, const GearRunsQuery& gearRuns, EffectDrawStates& drawStates,
                           std::vector<ParticleDraw>& draws);

} // namespace corvath
