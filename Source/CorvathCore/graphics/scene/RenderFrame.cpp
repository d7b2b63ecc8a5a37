/*
 * Works out, for each record of a frame, the correction that moves what it drew to a moment
 * between the previous frame and this one. Records are first matched by key, then `interpolate`
 * blends each matched pair unless the frames are separated by a cut. The two orbit steps come
 * after it: they read the blended flags it sets and add their own change on top of its transforms.
 * Where blending is not possible, the current frame's own state stands.
 */
#include "graphics/scene/RenderFrame.h"

#include <cmath>
#include <optional>

namespace corvath {
namespace {

constexpr s64 kLargestScrollStep = 1024;
constexpr float kLargestObjectStep = 512;

/// About 30 degrees.
constexpr float kLeastTurnCosine = 0.866f;

/// What blending two frames' records needs, when the frames can be blended at all.
struct FrameStep {
    // How far the world's origin moved: a point at p in this frame was at p + scroll in the
    // previous one. The z part is the negated vertical scroll.
    FloatVector scroll;
    FloatMatrix currentToWorld{};
    FloatMatrix previousToWorld{};
};

/// The shorter way round.
s64 scrollDelta(s32 from, s32 to, s32 period)
{
    // In 64 bits, so that the difference of two 32-bit values cannot overflow. With a period of
    // 100, going from 95 to 5 gives -90 and then 10.
    const s64 delta = s64{to} - from;
    if (period <= 0)
        return delta;
    const s64 rest = delta % period;
    return rest > period / 2 ? rest - period : rest < -(period / 2) ? rest + period : rest;
}

std::optional<FrameStep> stepBetween(const RenderFrame& previous, const RenderFrame& current)
{
    // Only direct successors blend; a repeated or earlier frame number is refused as well as a
    // skipped one.
    if (current.frameNumber != previous.frameNumber + 1)
        return std::nullopt;
    const s64 dx = scrollDelta(previous.scrollX, current.scrollX, current.wrapWidth);
    const s64 dy = scrollDelta(previous.scrollY, current.scrollY, current.wrapHeight);
    if (std::abs(dx) > kLargestScrollStep || std::abs(dy) > kLargestScrollStep)
        return std::nullopt;

    // A missing camera has no direction, and so fails here too.
    if (dot(cameraDirection(current.camera), cameraDirection(previous.camera)) < kLeastTurnCosine)
        return std::nullopt;
    FrameStep step{{static_cast<float>(dx), 0, static_cast<float>(-dy)}};
    // Both inverses are needed later to find where objects stand in the world, so a camera that
    // cannot be inverted rules out blending for the whole frame.
    if (!toFloatMatrix(current.camera).invert(step.currentToWorld) ||
        !toFloatMatrix(previous.camera).invert(step.previousToWorld))
        return std::nullopt;
    return step;
}

FloatMatrix transformOf(const RenderRecord& record, bool useFloat)
{
    if (useFloat)
        return record.floatMatrix;
    FloatMatrix transform = toFloatMatrix(record.matrix);
    transform.t = transform.t + record.offset;
    return transform;
}

/// None for an object that has teleported.
std::optional<FloatTransform> correctionOf(const RenderRecord& previous, const RenderRecord& current,
                                           const FrameStep& step, float t)
{
    // The float matrices serve only when both records have one, so that the two ends of the blend
    // have the same precision.
    const bool useFloat = previous.hasFloat && current.hasFloat;
    const FloatMatrix to = transformOf(current, useFloat);
    FloatMatrix from = transformOf(previous, useFloat);
    if (current.kind() == RecordKind::Scrolling) {
        // Lets the previous transform take points in this frame's coordinates, so that scrolling
        // ground glides instead of jumping by the scroll.
        from.t = from.t + from.rotate(step.scroll);
    } else if (current.kind() >= RecordKind::FirstObject) {
        // Compares positions in the world, with the scroll taken out, so that neither the camera
        // nor the scroll counts as the object's movement. A still object at 100, with a scroll of
        // 30, is now at 70: 70 - (100 - 30) = 0.
        const FloatVector moved = step.currentToWorld.apply(to.t) - (step.previousToWorld.apply(from.t) - step.scroll);
        for (const float distance : {moved.x, moved.y, moved.z})
            if (std::abs(distance) > kLargestObjectStep)
                return std::nullopt;
    }
    return computeInterpolationCorrection(from, to, t);
}

/// What turns a picture drawn through `from` into one drawn through `to`.
std::optional<FloatMatrix> changeOfView(const FloatMatrix& from, const FloatMatrix& to)
{
    FloatMatrix undo;
    if (!from.invert(undo))
        return std::nullopt;
    return multiplyFloatMatrices(to, undo);
}

std::optional<FloatMatrix> changeToOrbit(const RenderFrame& frame)
{
    if (!frame.hasOrbit)
        return std::nullopt;
    return changeOfView(toFloatMatrix(frame.camera), orbitView(frame.orbit, frame.viewAngles));
}

// The world's change includes the yaw; the backdrop's leaves it out.
struct Reorientation {
    FloatMatrix world;
    FloatMatrix backdrop;
};

std::optional<Reorientation> reorientation(const OrbitCamera& orbit, const ViewAngles& from, const ViewAngles& to)
{
    const auto world = changeOfView(orbitView(orbit, from), orbitView(orbit, to));
    const auto backdrop = changeOfView(orbitViewLevel(orbit, from), orbitViewLevel(orbit, to));
    if (!world || !backdrop)
        return std::nullopt;
    return Reorientation{*world, *backdrop};
}

void followWith(FloatTransform& transform, const FloatMatrix& change)
{
    // The change goes on the left, so it acts after the transform already there.
    transform = multiplyFloatMatrices(change, transform.toMatrix()).toTransform();
}

/// Above -180 and up to 180.
float shorterTurn(float degrees)
{
    // The remainder lies from -180 to 180: 350 becomes -10, and -180 is turned into 180.
    const float turn = std::remainder(degrees, 360.0f);
    return turn <= -180 ? turn + 360 : turn;
}

float blend(float from, float to, float t)
{
    return from + (to - from) * t;
}

ViewAngles blend(const ViewAngles& from, const ViewAngles& to, float t)
{
    return {blend(from.distanceScale, to.distanceScale, t), blend(from.pitchOffset, to.pitchOffset, t),
            from.yawOffset + shorterTurn(to.yawOffset - from.yawOffset) * t};
}

} // namespace

FloatVector cameraDirection(const Matrix& camera)
{
    // The third row of the camera's rotation is its viewing axis. A row of zeros yields a zero
    // vector rather than a division by zero.
    const ShortVector row{camera.m[2][0], camera.m[2][1], camera.m[2][2]};
    const s64 squared = rowTimes(camera.m[2], row);
    return squared == 0 ? FloatVector{} : toFloatVector(row) * (1 / std::sqrt(static_cast<float>(squared)));
}

void RenderFrame::matchPrevious(const RenderFrame& previous, std::vector<s32>& matches, KeyIndex& scratch) const
{
    // The results are indices into the previous frame's records, so those must not change before
    // `interpolate` uses them.
    scratch.rebuild(previous.records);
    matches.clear();
    for (const RenderRecord& record : records)
        matches.push_back(scratch.find(record.key));
}

void RenderFrame::interpolate(const RenderFrame* previous, std::span<const s32> matches, InterpolatedFrame& out,
                              float t) const
{
    // Everything is set to the unblended state first, so that each early return below leaves a
    // complete result.
    out.transforms.assign(records.size(), FloatTransform{});
    out.blended.assign(records.size(), false);
    out.projection = static_cast<float>(projection);
    out.centreY = static_cast<float>(centreY);
    out.angleCorrection = 0;
    out.frameBlended = false;
    if (!previous || records.empty() || matches.size() != records.size())
        return;
    const std::optional<FrameStep> step = stepBetween(*previous, *this);
    if (!step)
        return;

    out.frameBlended = true;
    out.projection = blend(static_cast<float>(previous->projection), out.projection, t);
    out.centreY = blend(static_cast<float>(previous->centreY), out.centreY, t);
    // The 12-bit sign extension takes the shorter way round, and the quarter turns 4096ths into
    // 1024ths. From 4090 to 10 is 16 steps, so halfway the correction is 16 * -0.5 * 0.25 = -2; at
    // `t` 1 it is none.
    out.angleCorrection = static_cast<float>(signExtend(angle - previous->angle, 12)) * (t - 1) * 0.25f;
    for (size_t i = 0; i < records.size(); ++i) {
        // A record that is new, or whose match is out of range, keeps its default transform and
        // stays unblended, though the frame counts as blended.
        if (matches[i] < 0 || matches[i] >= std::ssize(previous->records))
            continue;
        if (const auto correction = correctionOf(previous->records[matches[i]], records[i], *step, t)) {
            out.transforms[i] = *correction;
            out.blended[i] = true;
        }
    }
}

void RenderFrame::applyOrbitView(const RenderFrame* previous, InterpolatedFrame& out, float t) const
{
    const std::optional<FloatMatrix> now = changeToOrbit(*this);
    if (!now || out.transforms.size() != records.size())
        return;
    const std::optional<FloatMatrix> before = previous && out.frameBlended ? changeToOrbit(*previous) : std::nullopt;
    FloatMatrix between;
    // Without a usable previous change, the current one serves for all records.
    if (!before || !interpolateFloatMatrix(*before, *now, between, t))
        between = *now;

    // Blended records stand between the two cameras and need the change between them; the others
    // were left at the current camera. The backdrop is passed over.
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].kind() != RecordKind::Backdrop)
            followWith(out.transforms[i], out.blended[i] ? between : *now);
}

void RenderFrame::reorientToView(const RenderFrame* previous, const ViewAngles& target, InterpolatedFrame& out,
                                 float t) const
{
    if (!hasOrbit || out.transforms.size() != records.size())
        return;
    const bool blends = previous && out.frameBlended && previous->hasOrbit;
    // The angles that blended records show at `t`. Unblended ones still show this frame's own,
    // which is why two changes are worked out below.
    const ViewAngles shown = blends ? blend(previous->viewAngles, viewAngles, t) : viewAngles;
    if (shown == target && viewAngles == target)
        return;
    const std::optional<Reorientation> forBlended = reorientation(orbit, shown, target);
    const std::optional<Reorientation> forOthers = reorientation(orbit, viewAngles, target);
    // Checked before anything is altered, so a failure leaves the result untouched.
    if (!forBlended || !forOthers)
        return;

    for (size_t i = 0; i < records.size(); ++i) {
        const Reorientation& change = out.blended[i] ? *forBlended : *forOthers;
        followWith(out.transforms[i], records[i].kind() == RecordKind::Backdrop ? change.backdrop : change.world);
    }
    // Added to what `interpolate` stored, after turning degrees into 1024ths of a turn: 90 degrees
    // is 1024 * 0.25 = 256.
    out.angleCorrection += shorterTurn(target.yawOffset - shown.yawOffset) * (4096.0f / 360) * 0.25f;
}

} // namespace corvath
