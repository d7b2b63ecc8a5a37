// The visible particles as quads for one frame: placed through the view, and facing the screen.
#pragma once

#include "base/Result.h"
#include "graphics/colour/Rgb.h"
#include "kernel/geometry/Matrix.h"

#include <functional>
#include <optional>

namespace corvath {

struct EffectSlot;
struct FieldCameraGeometry;
struct FieldState;
struct GearFrame;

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

/// Kept for each effect slot from frame to frame, and reset when the slot is found free.
struct EffectSlotCaches {
    std::array<EffectDrawState, 64> effectDrawStates{};
    /// Added to the view-space place of every particle that the slot draws; the last one found is kept.
    std::array<LongVector, 64> effectAnchorOffsets{};
};

/// What particle drawing asks of the gear that a field actor is shown as. All empty where the field shows no gear
/// models.
struct EffectGearQueries {
    /// Its gear runs, which leaves out the effects it owns.
    std::function<bool(s32 owner)> runs;
    /// Its gear stands, so that the effects it owns are pulled onto its drawn model.
    std::function<bool(s32 owner)> stands;
    /// The number that its model's uses carry in the gears' frame.
    std::function<std::optional<s32>(s32 owner)> modelNumber;
};

/// Refills `draws`, and keeps each slot's caches. `gears` is the frame's drawing of the gears' models, as far as it
/// has come. After a failure `draws` holds those made so far.
Outcome buildParticleDraws(std::span<const ParticlePicture> pictures, const FieldState& state,
                           const FieldCameraGeometry& view, const EffectGearQueries& gearQueries,
                           const GearFrame& gears, EffectSlotCaches& caches, std::vector<ParticleDraw>& draws);

/// How far the newest particles of the slot, in view space, lie from the nearest point of the model of the standing
/// gear that owns its first stream that is on. None when there is no such gear, particle or drawn point.
std::optional<LongVector> gearEffectAnchorOffset(const EffectSlot& slot, const FieldCameraGeometry& view,
                                                 const EffectGearQueries& gearQueries, const GearFrame& gears);

} // namespace corvath
