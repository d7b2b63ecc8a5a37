#include "fielddraw/particles/ParticleDraws.h"

#include "field/camera/CameraGeometry.h"
#include "field/effects/FieldEffects.h"
#include "field/state/FieldState.h"
#include "graphics/model/PrimitiveClassification.h"
#include "graphics/texture/TextureWords.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr s32 kParticlePageX = 960, kParticlePageY = 256;
constexpr u16 kParticleClut = encodeClutWord({256, 247});
constexpr s32 kFrontDepth = 1, kLastDepth = 4095;
constexpr s32 kDepthClassStep = 16;
constexpr s32 kUnshiftedDepthClass = 2;

Matrix withTrackScale(const Matrix& matrix, const EffectTrack& track)
{
    if (track.ownerKind() != EffectOwnerKind::ScaledActor)
        return matrix;
    return scaleMatrix(matrix, {track.scale, track.scale, track.scale});
}

/// Only the position goes through the camera.
Matrix particleMatrix(const Matrix& camera, const EffectTrack& track, const EffectParticle& particle)
{
    Matrix matrix = makeRotationMatrix({0, 0, particle.roll});
    matrix.t = particle.position >> kFixedShift;
    matrix.t = composeMatrix(camera, matrix).t;
    return withTrackScale(scaleMatrix(matrix, toLongVector(particle.size)), track);
}

/// `gte` holds the particle's matrix.
s32 particleDepth(const GteContext& gte, const EffectTrack& track, const ParticlePicture& picture)
{
    const s32 depthClass = static_cast<s32>(track.depthClass());
    if (depthClass == 0)
        return kFrontDepth;
    const auto z = [&](size_t corner) { return projectVertex(gte, picture.corners[corner]).z; };
    return (averageZ4(gte, z(0), z(1), z(2), z(3)) >> kFieldDepthShift) +
           kDepthClassStep * (depthClass - kUnshiftedDepthClass);
}

void appendTrack(const EffectTrack& track, std::span<const EffectParticle> particles, const ParticlePicture& picture,
                 u32 firstKey, const FieldCameraGeometry& view, std::vector<ParticleDraw>& draws)
{
    GteContext gte = makeFieldGteContext(view);
    const Matrix camera = withTrackScale(view.camera, track);
    const auto blendMode = static_cast<BlendMode>((track.blendField() + 1) & 3);
    const u16 page = encodeTexturePage({.x = kParticlePageX, .y = kParticlePageY, .blendMode = blendMode});
    for (u32 i = 0; i < particles.size(); ++i) {
        const EffectParticle& particle = particles[i];
        if (!particle.visible)
            continue;
        gte.rotation = particleMatrix(camera, track, particle);
        const s32 depth = particleDepth(gte, track, picture);
        if (depth >= kFrontDepth && depth <= kLastDepth)
            draws.push_back({firstKey + i, static_cast<u16>(particle.life), gte.rotation, picture.corners,
                             picture.texture, page, kParticleClut, particle.colour, depth,
                             particle.position >> kFixedShift});
    }
}

static_assert(std::tuple_size_v<EffectDrawStates> == kEffectSlotCount);

/// Left out when a stream that is on belongs to a gear that runs.
EffectDrawState decideDrawState(const EffectSlot& slot, const GearRunsQuery& gearRuns)
{
    if (!gearRuns)
        return EffectDrawState::Drawn;
    const bool ownerRuns = std::ranges::any_of(
        slot.tracks, [&](const EffectTrack& track) { return track.count != 0 && gearRuns(track.owner); });
    return ownerRuns ? EffectDrawState::LeftOut : EffectDrawState::Drawn;
}

} // namespace

Outcome buildParticleDraws(std::span<const ParticlePicture> pictures, const FieldState& state,
                           const FieldCameraGeometry& view, const GearRunsQuery& gearRuns, EffectDrawStates& drawStates,
                           std::vector<ParticleDraw>& draws)
{
    draws.clear();
    for (u32 number = 0; number < kEffectSlotCount; ++number) {
        const EffectSlot& slot = state.effects->slots[number];
        EffectDrawState& drawState = drawStates[number];
        if (!slot.busy) {
            drawState = EffectDrawState::Undecided;
            continue;
        }
        if (drawState == EffectDrawState::Undecided)
            drawState = decideDrawState(slot, gearRuns);
        if (drawState == EffectDrawState::LeftOut)
            continue;
        for (u32 i = 0; i < kEffectTrackCount; ++i) {
            const EffectTrack& track = slot.tracks[i];
            // A stream switched off is not drawn, though its last particles may still be in flight.
            if (track.count == 0 || slot.particles[i].empty())
                continue;
            if (track.picture < 0 || track.picture >= std::ssize(pictures))
                return failure("particle effect ", number, " draws picture ", track.picture,
                               ", past the table the field reads it from");
            appendTrack(track, slot.particles[i], pictures[track.picture], number << 20 | i << 17, view, draws);
        }
    }
    return {};
}

} // namespace corvath
