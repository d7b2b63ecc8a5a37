/*
 * Turns the visible particles of the field's effect slots into a list of draws, each with its view
 * matrix, picture, colour, depth and key. `buildParticleDraws` goes slot by slot, and for a busy
 * one it finds an offset that moves the effect onto the nearest point of the gear it belongs to,
 * and decides whether it is drawn at all. Both results live in the caller's caches from frame to
 * frame until the slot is free. The offset reads the part transforms in the `GearFrame`, so the
 * gears have to be drawn before the particles.
 */
#include "fielddraw/particles/ParticleDraws.h"

#include "field/camera/CameraGeometry.h"
#include "field/effects/FieldEffects.h"
#include "field/state/FieldState.h"
#include "fielddraw/gears/GearFrame.h"
#include "graphics/model/PrimitiveClassification.h"
#include "graphics/texture/TextureWords.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace corvath {
namespace {

constexpr s32 kParticlePageX = 960, kParticlePageY = 256;
constexpr u16 kParticleClut = encodeClutWord({256, 247});
constexpr s32 kFrontDepth = 1, kLastDepth = 4095;
// Class 2 leaves the measured depth alone, class 1 brings a particle 16 nearer and class 3 puts it
// 16 farther away.
constexpr s32 kDepthClassStep = 16;
constexpr s32 kUnshiftedDepthClass = 2;

Matrix withTrackScale(const Matrix& matrix, const EffectTrack& track)
{
    if (track.ownerKind() != EffectOwnerKind::ScaledActor)
        return matrix;
    return scaleMatrix(matrix, {track.scale, track.scale, track.scale});
}

/// Only the position goes through the camera.
Matrix particleMatrix(const Matrix& camera, const EffectTrack& track, const EffectParticle& particle,
                      const LongVector& anchorOffset)
{
    // The roll is the only rotation, so the picture faces the viewer however the camera is turned.
    Matrix matrix = makeRotationMatrix({0, 0, particle.roll});
    matrix.t = particle.position >> kFixedShift;
    // The anchor offset is added after the camera has been applied, because it is measured in the
    // view's space.
    matrix.t = composeMatrix(camera, matrix).t + anchorOffset;
    // The camera passed in already has the track's scale, which spreads the positions. Scaling
    // here as well sizes the picture, whose own matrix does not take the camera's rotation.
    return withTrackScale(scaleMatrix(matrix, toLongVector(particle.size)), track);
}

/// `gte` holds the particle's matrix.
s32 particleDepth(const GteContext& gte, const EffectTrack& track, const ParticlePicture& picture)
{
    const s32 depthClass = static_cast<s32>(track.depthClass());
    // Class 0 goes to the very front without its distance being looked at.
    if (depthClass == 0)
        return kFrontDepth;
    const auto z = [&](size_t corner) { return projectVertex(gte, picture.corners[corner]).z; };
    return (averageZ4(gte, z(0), z(1), z(2), z(3)) >> kFieldDepthShift) +
           kDepthClassStep * (depthClass - kUnshiftedDepthClass);
}

void appendTrack(const EffectTrack& track, std::span<const EffectParticle> particles, const ParticlePicture& picture,
                 u32 firstKey, const FieldCameraGeometry& view, const LongVector& anchorOffset,
                 std::vector<ParticleDraw>& draws)
{
    GteContext gte = makeFieldGteContext(view);
    const Matrix camera = withTrackScale(view.camera, track);
    // The field counts the blend modes one behind the GPU's and wraps: 0 gives mode 1, and 3 gives
    // mode 0.
    const auto blendMode = static_cast<BlendMode>((track.blendField() + 1) & 3);
    const u16 page = encodeTexturePage({.x = kParticlePageX, .y = kParticlePageY, .blendMode = blendMode});
    for (u32 i = 0; i < particles.size(); ++i) {
        const EffectParticle& particle = particles[i];
        if (!particle.visible)
            continue;
        gte.rotation = particleMatrix(camera, track, particle, anchorOffset);
        const s32 depth = particleDepth(gte, track, picture);
        // Particles outside the range are dropped, not clamped: in class 1 an average of 10
        // becomes -6 and is not drawn. The key uses the particle's index, so skipped particles do
        // not shift the keys of the others.
        if (depth >= kFrontDepth && depth <= kLastDepth)
            draws.push_back({firstKey + i, static_cast<u16>(particle.life), gte.rotation, picture.corners,
                             picture.texture, page, kParticleClut, particle.colour, depth,
                             particle.position >> kFixedShift});
    }
}

// `buildParticleDraws` indexes both caches with the slot number, so they must have one entry for
// each slot.
static_assert(std::tuple_size_v<decltype(EffectSlotCaches::effectDrawStates)> == kEffectSlotCount);
static_assert(std::tuple_size_v<decltype(EffectSlotCaches::effectAnchorOffsets)> == kEffectSlotCount);

/// Left out when a stream that is on belongs to a gear that runs.
EffectDrawState decideDrawState(const EffectSlot& slot, const EffectGearQueries& gearQueries)
{
    // Without the query no owner can be said to run, so every effect is drawn.
    if (!gearQueries.runs)
        return EffectDrawState::Drawn;
    const bool ownerRuns = std::ranges::any_of(
        slot.tracks, [&](const EffectTrack& track) { return track.count != 0 && gearQueries.runs(track.owner); });
    return ownerRuns ? EffectDrawState::LeftOut : EffectDrawState::Drawn;
}

struct FloatPoint {
    float x = 0, y = 0, z = 0;

    FloatPoint& operator+=(const FloatPoint& o)
    {
        x += o.x, y += o.y, z += o.z;
        return *this;
    }
    float squaredDistance(const FloatPoint& o) const
    {
        return (x - o.x) * (x - o.x) + (y - o.y) * (y - o.y) + (z - o.z) * (z - o.z);
    }
};

/// The 4.12 matrix's rotation and translation, worked in floats.
template <typename Vector>
FloatPoint transformed(const Matrix& matrix, const Vector& v)
{
    // In 4.12 a matrix entry of 4096 is one. The fraction that an integer shift would drop is kept
    // until the final offset is rounded.
    const auto row = [&](int i) {
        return (static_cast<float>(matrix.m[i][0]) * static_cast<float>(v.x) +
                static_cast<float>(matrix.m[i][1]) * static_cast<float>(v.y) +
                static_cast<float>(matrix.m[i][2]) * static_cast<float>(v.z)) /
               4096.0f;
    };
    return {row(0) + static_cast<float>(matrix.t.x), row(1) + static_cast<float>(matrix.t.y),
            row(2) + static_cast<float>(matrix.t.z)};
}

/// The mean view-space place of each stream's visible particles of the greatest life; none when none is visible.
std::optional<FloatPoint> newestParticlesCentre(const EffectSlot& slot, const Matrix& camera)
{
    FloatPoint sum;
    u32 count = 0;
    for (size_t i = 0; i < kEffectTrackCount; ++i) {
        // Each stream has its own greatest life, so a stream with short-lived particles still
        // counts towards the centre.
        std::optional<s16> newest;
        for (const EffectParticle& particle : slot.particles[i])
            if (particle.visible)
                newest = std::max(newest.value_or(particle.life), particle.life);
        if (!newest)
            continue;
        // The same scale as in the drawing, so that the centre lies where the particles would
        // appear without an offset. As the cached offset is not part of it, the offset does not
        // build up from frame to frame.
        const Matrix trackCamera = withTrackScale(camera, slot.tracks[i]);
        for (const EffectParticle& particle : slot.particles[i])
            if (particle.visible && particle.life == *newest) {
                sum += transformed(trackCamera, particle.position >> kFixedShift);
                // Counted by particle and not by stream: a stream with three newest particles
                // weighs three times as much as one with a single one.
                ++count;
            }
    }
    if (count == 0)
        return std::nullopt;
    const auto n = static_cast<float>(count);
    return FloatPoint{sum.x / n, sum.y / n, sum.z / n};
}

/// The first of the nearest points to `centre` of the parts of `model` that this frame has placed.
std::optional<FloatPoint> nearestModelPoint(const GearFrame& gears, s32 model, const FloatPoint& centre)
{
    std::optional<FloatPoint> nearest;
    float nearestDistance = 0;
    for (const GearTextureUse& use : gears.textureUses) {
        // The shadow test has to come before the vertices are read, as a shadow has no part. A
        // transform of -1 marks a part not placed in this frame.
        if (use.model != model || use.isShadow() || use.transform < 0 || use.part->vertices.empty())
            continue;
        // This matrix includes the camera, so the points are in the same space as `centre`.
        const Matrix& view = gears.models.transforms[static_cast<size_t>(use.transform)].view;
        for (const ShortVector& vertex : use.part->vertices) {
            const FloatPoint point = transformed(view, vertex);
            const float distance = point.squaredDistance(centre);
            // Strictly less, so of points equally near the first is kept.
            if (!nearest || distance < nearestDistance)
                nearest = point, nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace

std::optional<LongVector> gearEffectAnchorOffset(const EffectSlot& slot, const FieldCameraGeometry& view,
                                                 const EffectGearQueries& gearQueries, const GearFrame& gears)
{
    // The first stream that is on speaks for the whole slot, even if later streams have other
    // owners.
    const auto first = std::ranges::find_if(slot.tracks, [](const EffectTrack& track) { return track.count != 0; });
    if (first == slot.tracks.end() || !gearQueries.stands || !gearQueries.stands(first->owner))
        return std::nullopt;
    // Called without a check of its own, so `modelNumber` must be set whenever `stands` is.
    const std::optional<s32> model = gearQueries.modelNumber(first->owner);
    if (!model)
        return std::nullopt;
    const std::optional<FloatPoint> centre = newestParticlesCentre(slot, view.camera);
    if (!centre || gears.textureUses.empty())
        return std::nullopt;
    const std::optional<FloatPoint> point = nearestModelPoint(gears, *model, *centre);
    if (!point)
        return std::nullopt;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    const auto rounded = [](float d) { return static_cast<s32>(std::lroundf(d)); };
    return LongVector{rounded(point->x - centre->x), rounded(point->y - centre->y), rounded(point->z - centre->z)};
}

Outcome buildParticleDraws(std::span<const ParticlePicture> pictures, const FieldState& state,
                           const FieldCameraGeometry& view, const EffectGearQueries& gearQueries,
                           const GearFrame& gears, EffectSlotCaches& caches, std::vector<ParticleDraw>& draws)
{
    draws.clear();
    for (u32 number = 0; number < kEffectSlotCount; ++number) {
        const EffectSlot& slot = state.effects->slots[number];
        EffectDrawState& drawState = caches.effectDrawStates[number];
        LongVector& anchorOffset = caches.effectAnchorOffsets[number];
        // A free slot forgets both results, so that the next effect in it starts undecided and
        // without an offset.
        if (!slot.busy) {
            drawState = EffectDrawState::Undecided;
            anchorOffset = {};
            continue;
        }
        // When no offset can be found the last one stays, so an effect does not jump back once its
        // gear no longer stands.
        if (const std::optional<LongVector> offset = gearEffectAnchorOffset(slot, view, gearQueries, gears))
            anchorOffset = *offset;
        // Decided once for each effect: a gear that starts or stops running later does not make it
        // vanish or appear midway.
        if (drawState == EffectDrawState::Undecided)
            drawState = decideDrawState(slot, gearQueries);
        if (drawState == EffectDrawState::LeftOut)
            continue;
        for (u32 i = 0; i < kEffectTrackCount; ++i) {
            const EffectTrack& track = slot.tracks[i];
            // A stream switched off is not drawn, though its last particles may still be in flight.
            if (track.count == 0 || slot.particles[i].empty())
                continue;
            // Only streams with something to draw are checked, so a bad picture number in an idle
            // stream does no harm. On failure `draws` still holds what was added before.
            if (track.picture < 0 || track.picture >= std::ssize(pictures))
                return failure("particle effect ", number, " draws picture ", track.picture,
                               ", past the table the field reads it from");
            // The key packs slot, stream and particle, with 17 bits for the particle: slot 2,
            // stream 3, particle 5 gives 0x260005.
            appendTrack(track, slot.particles[i], pictures[track.picture], number << 20 | i << 17, view, anchorOffset,
                        draws);
        }
    }
    return {};
}

} // namespace corvath
