// Capturing the battle frame's draw data, and blending two captures.
#include "battleview/frame/BattleFrameCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace corvath {
namespace {

/// How far a matched thing or a camera value may move in one battle frame and still be blended.
constexpr s32 kCameraValueReach = 1024;
// Tested on each axis separately by `near`, so the reach is a box and not a sphere.
constexpr float kPositionReach = 512;
/// The camera may turn by about 30 degrees between two blended frames.
constexpr float kLeastCameraCosine = 0.866f;
// The counter bits of a CaptureKey; two keys that agree outside them name the same group and
// identifier.
constexpr u64 kCounterMask = 0xFFFF;

// The matrix holds 4096 for 1.0, hence the division. Working in floats keeps the fraction that a
// whole-number transform would drop.
FloatVector placeThroughCamera(const Matrix& camera, const FloatVector& point)
{
    FloatVector out;
    for (size_t row = 0; row < 3; ++row)
        out[row] = (camera.m[row][0] * point.x + camera.m[row][1] * point.y + camera.m[row][2] * point.z) / 4096.0f +
                   static_cast<float>(camera.t[row]);
    return out;
}

// Adds one record per object, in the order of `frame.objects`. The records must be empty on entry,
// because `place` uses an object's header index directly as its record index.
void captureObjects(const BattleFrameData& frame, BattleFrameCapture& capture)
{
    const FloatMatrix camera = toFloatMatrix(frame.view);
    for (const BattleDrawObject& object : frame.objects) {
        const FloatVector position{static_cast<float>(object.x), static_cast<float>(object.y),
                                   static_cast<float>(object.z)};
        TransformRecord record{.key = object.key(), .transform = camera, .position = position};
        // An object that no quad, triangle or model part names, such as a point, keeps this
        // transform: the camera's rotation with the object's own position seen through the camera.
        record.transform.t = placeThroughCamera(frame.view, position);
        capture.records.push_back(record);
    }
    // The first part that names an object gives it its transform: the lists are walked backwards, so that the
    // first one is written last.
    const auto place = [&](u16 object, const Matrix& transform) {
        // A header index beyond the records is ignored.
        if (object < capture.records.size())
            capture.records[object].transform = toFloatMatrix(transform);
    };
    // The order of the three loops is a ranking: a later one overwrites an earlier one, so a
    // quad's transform wins over a triangle's, and a triangle's over a model part's.
    for (auto model = frame.modelParts.rbegin(); model != frame.modelParts.rend(); ++model)
        place(model->object, model->transform);
    for (auto triangle = frame.triangles.rbegin(); triangle != frame.triangles.rend(); ++triangle)
        place(triangle->object, triangle->transform);
    for (auto quad = frame.quads.rbegin(); quad != frame.quads.rend(); ++quad)
        place(quad->object, quad->transform);
}

// Part and shadow transforms already lead into camera space, so the view is inverted to carry
// their translations back to the world, where positions of two frames can be compared without the
// camera's own movement. A view that can't be inverted leaves a default FloatMatrix in its place.
void captureObjectPackets(const ObjectPackets& packets, const Matrix& view, BattleFrameCapture& capture)
{
    FloatMatrix inverse;
    if (!toFloatMatrix(view).invert(inverse))
        inverse = FloatMatrix{};
    const auto record = [&](CaptureKey key, const Matrix& transform) {
        return TransformRecord{
            .key = key, .transform = toFloatMatrix(transform), .position = inverse.apply(toFloatVector(transform.t))};
    };
    // Slot 2 and bone 5 give the key 0xFE00000200050000. The bone is cut to 16 bits first, so that
    // a negative one can't spill into the slot's bits.
    for (const PartDraw& part : packets.parts)
        capture.records.push_back(
            record(kPartGroup << 56 | u64{part.slot} << 32 | u64{static_cast<u16>(part.bone)} << 16, part.modelView));
    // Taken between the two loops, since this count marks where the parts end and the shadows
    // begin.
    capture.objectAndGroupACount = static_cast<s32>(capture.records.size());
    for (const ShadowDraw& shadow : packets.shadows)
        capture.records.push_back(record(kShadowGroup << 56 | u64{shadow.slot} << 16, shadow.transform));
    for (const ClothPolygon& polygon : packets.clothPolygons)
        capture.polygons.push_back({.vertices = polygon.positions, .keys = polygon.keys});
}

/// Records of equal keys count up in record order.
void makeKeysUnique(std::vector<TransformRecord>& records, std::vector<std::pair<CaptureKey, u32>>& pairs)
{
    pairs.clear();
    for (u32 i = 0; i < records.size(); ++i)
        pairs.emplace_back(records[i].key, i);
    // Pairs sort by key and then by record index, which brings equal keys together in record
    // order.
    std::sort(pairs.begin(), pairs.end());
    for (size_t i = 1; i < pairs.size(); ++i) {
        const CaptureKey before = pairs[i - 1].first;
        if ((pairs[i].first & ~kCounterMask) != (before & ~kCounterMask))
            continue;
        // `before` is read after the previous round has updated it, so a run counts on by itself:
        // three records of key K become K, K + 1 and K + 2. The same object thus gets the same key
        // in the next frame as long as its equals keep their order.
        pairs[i].first = before + 1;
        records[pairs[i].second].key = before + 1;
    }
}

// Keeps the top five bits of each channel and repeats the top three of them below, so that full
// brightness stays full: 255 gives 255, and 128 gives 128 + 4 = 132.
std::array<float, 3> expandColour(const std::array<u8, 3>& colour)
{
    std::array<float, 3> out{};
    for (size_t c = 0; c < 3; ++c)
        out[c] = static_cast<float>((colour[c] & 0xF8) | (colour[c] >> 5));
    return out;
}

// Gives `from` at t = 0 and `to` at t = 1.
template <size_t N>
std::array<float, N> lerpArray(const std::array<float, N>& from, const std::array<float, N>& to, float t)
{
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i)
        out[i] = from[i] + (to[i] - from[i]) * t;
    return out;
}

std::array<float, 3> toFloats(const std::array<s32, 3>& values)
{
    return {static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2])};
}

std::array<std::array<float, 2>, 4> cornersOf(const StageDrawItem& item)
{
    std::array<std::array<float, 2>, 4> out{};
    for (size_t i = 0; i < 4; ++i)
        out[i] = {static_cast<float>(item.corners[i].x), static_cast<float>(item.corners[i].y)};
    return out;
}

/// A band or a strip moves between two frames when it stays what it was; a texture-window state has no corners.
bool sameQuad(const StageDrawItem& before, const StageDrawItem& now)
{
    return before.setsTextureWindow == 0 && now.setsTextureWindow == 0 && before.quadKind == now.quadKind;
}

// The limit itself still counts as near: a move of 512 on each axis passes, and 513 on one axis
// fails.
bool near(const FloatVector& a, const FloatVector& b)
{
    return std::abs(a.x - b.x) <= kPositionReach && std::abs(a.y - b.y) <= kPositionReach &&
           std::abs(a.z - b.z) <= kPositionReach;
}

// Tells a moving camera from a cut. Each coordinate of the eye and the target may change by up to
// 1024, and the view matrices' third rows, their depth axes, must point in nearly the same
// direction.
bool cameraStaysClose(const BattleFrameCapture& current, const BattleFrameCapture& previous)
{
    for (size_t i = 0; i < current.cameraValues.size(); ++i)
        if (std::abs(current.cameraValues[i] - previous.cameraValues[i]) > kCameraValueReach)
            return false;
    const MatrixRow& a = previous.camera.m[2];
    const MatrixRow& b = current.camera.m[2];
    const auto dotOf = [](const MatrixRow& x, const MatrixRow& y) {
        return s64{x[0]} * y[0] + s64{x[1]} * y[1] + s64{x[2]} * y[2];
    };
    const s64 aa = dotOf(a, a), bb = dotOf(b, b);
    // A row of length zero has no direction and would divide by zero below, so it counts as a cut.
    if (aa == 0 || bb == 0)
        return false;
    // Dividing by both lengths leaves the cosine of the angle alone, whatever scale the rows have.
    const float cosine =
        static_cast<float>(dotOf(a, b)) / (std::sqrt(static_cast<float>(aa)) * std::sqrt(static_cast<float>(bb)));
    return cosine >= kLeastCameraCosine;
}

// Fills the whole blend with the current capture as it stands. The blending steps afterwards
// overwrite just what they can match, so whatever they pass over is drawn as captured.
void fillFromCurrent(const BattleFrameCapture& current, BattleFrameBlend& blend)
{
    blend.corrections.assign(current.records.size(), FloatTransform{});
    blend.objectCount = current.objectCount;
    blend.objectAndGroupACount = current.objectAndGroupACount;
    blend.cameraCorrection = {};
    blend.polygonVertices.clear();
    for (const CapturedPolygon& polygon : current.polygons)
        blend.polygonVertices.push_back({toFloatVector(polygon.vertices[0]), toFloatVector(polygon.vertices[1]),
                                         toFloatVector(polygon.vertices[2])});
    blend.offsets = toFloats(current.offsets);
    blend.quads = current.quads;
    blend.backdrops = current.backdrops;
    blend.quadCorners.clear();
    for (const StageDrawItem& item : current.quads)
        blend.quadCorners.push_back(cornersOf(item));
    blend.firstColour = expandColour(current.firstColour);
    blend.secondColour = {static_cast<float>(current.secondColour[0]), static_cast<float>(current.secondColour[1]),
                          static_cast<float>(current.secondColour[2])};
}

// Looks up each current record's key in a sorted list of the previous capture's keys. The
// corrections keep the current records' indices, and a record that is new or has moved too far
// keeps its default one.
void blendRecords(const BattleFrameCapture& current, const BattleFrameCapture& previous, BattleFrameBlend& blend,
                  BattleBlendScratch& scratch, float t)
{
    auto& pairs = scratch.pairs;
    pairs.clear();
    for (u32 i = 0; i < previous.records.size(); ++i)
        pairs.push_back({previous.records[i].key, i});
    // The index settles ties, so that the search below would find the earliest record of a key.
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& a, const auto& b) { return a.key != b.key ? a.key < b.key : a.index < b.index; });
    for (size_t i = 0; i < current.records.size(); ++i) {
        const TransformRecord& record = current.records[i];
        const auto found = std::lower_bound(pairs.begin(), pairs.end(), record.key,
                                            [](const auto& pair, CaptureKey key) { return pair.key < key; });
        if (found == pairs.end() || found->key != record.key)
            continue;
        const TransformRecord& before = previous.records[found->index];
        if (near(record.position, before.position))
            blend.corrections[i] = computeInterpolationCorrection(before.transform, record.transform, t);
    }
}

// Matches corner by corner and not triangle by triangle, so one corner may be blended while
// another of the same triangle stays as captured.
void blendPolygons(const BattleFrameCapture& current, const BattleFrameCapture& previous, BattleFrameBlend& blend,
                   BattleBlendScratch& scratch, float t)
{
    auto& entries = scratch.vertices;
    entries.clear();
    for (const CapturedPolygon& polygon : previous.polygons)
        for (size_t v = 0; v < 3; ++v)
            entries.push_back({polygon.keys[v], polygon.vertices[v]});
    // Entries of equal key end up in no fixed order and the search takes the first, so corners
    // that share a key within a capture need to share their position too.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    for (size_t p = 0; p < current.polygons.size(); ++p) {
        for (size_t v = 0; v < 3; ++v) {
            const u32 key = current.polygons[p].keys[v];
            const auto found = std::lower_bound(entries.begin(), entries.end(), key,
                                                [](const auto& entry, u32 k) { return entry.key < k; });
            if (found == entries.end() || found->key != key)
                continue;
            const FloatVector now = toFloatVector(current.polygons[p].vertices[v]);
            const FloatVector then = toFloatVector(found->vertex);
            if (near(now, then))
                blend.polygonVertices[p][v] = lerp(then, now, t);
        }
    }
}

void blendQuads(const BattleFrameCapture& current, const BattleFrameCapture& previous, BattleFrameBlend& blend, float t)
{
    // Items are paired by their place in the list, so lists of different length are left
    // unblended: one item more or less would pair up unrelated ones.
    if (current.quads.empty() || current.quads.size() != previous.quads.size())
        return;
    for (size_t i = 0; i < current.quads.size(); ++i) {
        if (!sameQuad(previous.quads[i], current.quads[i]))
            continue;
        const auto from = cornersOf(previous.quads[i]);
        const auto to = cornersOf(current.quads[i]);
        for (size_t c = 0; c < 4; ++c)
            blend.quadCorners[i][c] = lerpArray(from[c], to[c], t);
    }
}

} // namespace

// Refills a capture that may hold an older frame: each list is assigned or cleared before it is
// filled. The objects must come before the packets, as the record counts and `place` rely on that
// layout.
void captureBattleFrame(const BattleFrameData& frame, BattleFrameCapture& capture)
{
    capture.frame = static_cast<u32>(frame.frameNumber);
    capture.camera = frame.view;
    capture.cameraValues = {frame.eye.x, frame.eye.y, frame.eye.z, frame.target.x, frame.target.y, frame.target.z};
    capture.offsets = {frame.screenOffset[0], frame.screenOffset[1], frame.projectionDistance};
    // A frame without a background counts as black, so the colour fades from or to black when the
    // background comes or goes.
    capture.firstColour = frame.backgroundMode != 0 ? frame.backgroundColour : std::array<u8, 3>{};
    // The order list decides whether there is a fade, not `fade.shown`.
    capture.hasKind2Layer = std::any_of(frame.order.begin(), frame.order.end(), [](const BattleDrawEntry& entry) {
        return entry.kind == BattleDrawKind::Fade;
    });
    capture.secondColourKind = frame.fade.kind;
    capture.secondColour = frame.fade.colour;
    capture.extra = frame.fade.extra;
    capture.quads = frame.stageDraw.items;
    capture.primitives.clear();
    // A key of 0 marks a primitive that can't be matched between frames, so it is left out.
    for (const GpuPrimitive& primitive : frame.hud.primitives)
        if (primitive.key != 0)
            capture.primitives.push_back(primitive);
    capture.backdrops = frame.stageDraw.placements;

    capture.records.clear();
    capture.polygons.clear();
    captureObjects(frame, capture);
    capture.objectCount = capture.objectAndGroupACount = static_cast<s32>(capture.records.size());
    captureObjectPackets(frame.objectPackets, frame.view, capture);
    // Comes last, because the counters depend on the full list of records in its final order.
    makeKeysUnique(capture.records, capture.keyScratch);
}

void interpolateBattleFrame(const BattleFrameCapture& current, const BattleFrameCapture* previous,
                            BattleFrameBlend& blend, BattleBlendScratch& scratch, float t)
{
    // Must come first: the early return below relies on a complete blend, and the later steps
    // write into lists sized here.
    fillFromCurrent(current, blend);
    // Only neighbouring battle frames are blended: 41 and 42 are, while 40 and 42, or the same
    // frame twice, are not.
    if (!previous || current.frame != previous->frame + 1 || !cameraStaysClose(current, *previous))
        return;
    blend.cameraCorrection =
        computeInterpolationCorrection(toFloatMatrix(previous->camera), toFloatMatrix(current.camera), t);
    blendRecords(current, *previous, blend, scratch, t);
    blend.offsets = lerpArray(toFloats(previous->offsets), toFloats(current.offsets), t);
    blend.firstColour = lerpArray(expandColour(previous->firstColour), expandColour(current.firstColour), t);
    // Fade colours are mixed when both frames have a fade of the same kind; otherwise the current
    // colour stands at once.
    if (current.hasKind2Layer && previous->hasKind2Layer && current.secondColourKind == previous->secondColourKind) {
        const std::array<float, 3> from{static_cast<float>(previous->secondColour[0]),
                                        static_cast<float>(previous->secondColour[1]),
                                        static_cast<float>(previous->secondColour[2])};
        // `blend.secondColour` still holds the current frame's colour here and serves as the end
        // point.
        blend.secondColour = lerpArray(from, blend.secondColour, t);
    }
    blendPolygons(current, *previous, blend, scratch, t);
    for (size_t i = 0; i < blend.backdrops.size(); ++i)
        blend.backdrops[i] = interpolateBackdrop(previous->backdrops[i], current.backdrops[i], t);
    blendQuads(current, *previous, blend, t);
}

} // namespace corvath
