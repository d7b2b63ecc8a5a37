// The red gear's limb ends: where two of its pieces meet at a joint, measured at rest, and pulled together again
// wherever the joint bends.
#include "gears/packs/GearModelPack.h"
#include "gears/performers/PairedPerformer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace corvath {

namespace {

struct LimbEndSource {
    u8 firstBone;
    std::initializer_list<u16> firstVertices;
    u8 secondBone;
    std::initializer_list<u16> secondVertices;
    /// The bone that heads the moved bones.
    u8 movedUnder;
    u8 reversed;
};

const LimbEndSource kRedGearLimbEnds[] = {
    {12, {13, 14, 15, 16}, 45, {5, 6, 7, 8, 9}, 8, 0},
    {45, {0, 1, 2, 3, 4}, 44, {1, 5, 8}, 9, 0},
    {44, {2, 4, 11, 13, 14}, 11, {0, 9, 10, 11, 12}, 10, 0},
    {20, {13, 14, 15, 16}, 48, {5, 6, 7, 8, 9}, 16, 0},
    {48, {0, 1, 2, 3, 4}, 47, {1, 5, 8}, 17, 0},
    {47, {2, 4, 11, 13, 14}, 19, {0, 9, 10, 11, 12}, 18, 0},
    {56, {4, 5, 8, 10}, 34, {14, 17, 20, 21}, 56, 1},
    {59, {4, 5, 8, 9}, 41, {14, 17, 20, 21}, 59, 1},
};

struct JointMeasure {
    Vector3d centre{};
    double spread = 0;
};

/// The mean of the listed vertices of the bone's part, and how far the farthest lies from it; none when the bone
/// has no part or a vertex is past it.
std::optional<JointMeasure> measureJoint(const GearModelPack& pack, u8 bone, std::initializer_list<u16> vertices)
{
    if (bone == 0 || bone > pack.skeleton.size())
        return std::nullopt;
    const u16 part = pack.skeleton[bone - 1u].part;
    if (part >= pack.parts.size())
        return std::nullopt;
    const std::vector<ShortVector>& points = pack.parts[part].vertices;
    JointMeasure measure;
    const double count = static_cast<double>(vertices.size());
    for (const u16 index : vertices) {
        if (index >= points.size())
            return std::nullopt;
        const ShortVector& v = points[index];
        measure.centre = measure.centre + Vector3d{v.x / count, v.y / count, v.z / count};
    }
    for (const u16 index : vertices) {
        const ShortVector& v = points[index];
        measure.spread =
            std::max(measure.spread, length(Vector3d{double(v.x), double(v.y), double(v.z)} - measure.centre));
    }
    return measure;
}

/// A damaged skeleton whose parents run in a circle is given up on after as many steps as it has bones.
bool hangsFrom(const GearModelPack& pack, size_t bone, size_t ancestor)
{
    for (size_t steps = 0; bone != 0 && steps <= pack.skeleton.size(); ++steps) {
        if (bone == ancestor)
            return true;
        const u16 parent = pack.skeleton[bone - 1].parent;
        bone = parent == SkeletonEntry::kNone ? 0 : parent + 1u;
    }
    return false;
}

Vector3d axisRow(std::span<const Matrix> rest, u8 bone)
{
    const MatrixRow& row = rest[bone].m[1];
    return {row[0] / double(kFixedOne), row[1] / double(kFixedOne), row[2] / double(kFixedOne)};
}

Vector3d translationOf(const Matrix& matrix)
{
    return {double(matrix.t.x), double(matrix.t.y), double(matrix.t.z)};
}

/// Measures one limb end on the overlay at rest and appends it; false when a bone has no part or a vertex is past
/// it.
bool addLimbEnd(PairedPerformer& performer, const GearModelPack& overlayPack, std::span<const Matrix> restMatrices,
                const LimbEndSource& source)
{
    const std::optional<JointMeasure> first = measureJoint(overlayPack, source.firstBone, source.firstVertices);
    const std::optional<JointMeasure> second = measureJoint(overlayPack, source.secondBone, source.secondVertices);
    if (!first || !second || std::max(source.firstBone, source.secondBone) >= restMatrices.size())
        return false;
    PerformerLimbEnd end{.firstBone = source.firstBone,
                         .secondBone = source.secondBone,
                         .firstCentre = first->centre,
                         .secondCentre = second->centre,
                         .firstAxis = axisRow(restMatrices, source.firstBone),
                         .secondAxis = axisRow(restMatrices, source.secondBone),
                         .radius = std::min(first->spread, second->spread),
                         .reversed = source.reversed};
    for (size_t bone = 1; bone <= overlayPack.skeleton.size(); ++bone)
        if (hangsFrom(overlayPack, bone, source.movedUnder))
            end.movedBones.push_back(static_cast<u8>(bone));
    performer.limbEnds.push_back(std::move(end));
    return true;
}

} // namespace

Outcome buildLimbEnds(PairedPerformer& performer, const GearModelPack& overlayPack,
                      std::span<const Matrix> overlayRestMatrices)
{
    for (const LimbEndSource& source : kRedGearLimbEnds)
        if (!addLimbEnd(performer, overlayPack, overlayRestMatrices, source))
            return failure("the red Corvath's model lacks a limb end");
    return {};
}

void PairedPerformer::joinLimbEnds(std::span<ModelBone> overlayBones) const
{
    for (const PerformerLimbEnd& end : limbEnds) {
        if (end.movedBones.empty() || std::max(end.firstBone, end.secondBone) >= overlayBones.size())
            continue;
        const Matrix& a = overlayBones[end.firstBone].world;
        const Matrix& b = overlayBones[end.secondBone].world;
        const Rotation3d ra = rotationOf(a), rb = rotationOf(b);
        const Vector3d va = ra * end.firstAxis, vb = rb * end.secondAxis;
        const double cosine = dot(va, vb) / std::sqrt(dot(va, va) * dot(vb, vb));
        const double bend = cosine < -1 ? 1 : std::sqrt((1 - std::min(1.0, cosine)) * 0.5);
        Vector3d gap = (ra * end.firstCentre + translationOf(a)) - (rb * end.secondCentre + translationOf(b)) -
                       vb * (bend * end.radius);
        if (end.reversed != 0)
            gap = gap * -1;
        const LongVector shift{toWholeUnits(gap[0]), toWholeUnits(gap[1]), toWholeUnits(gap[2])};
        for (const u8 bone : end.movedBones)
            if (bone < overlayBones.size())
                overlayBones[bone].world.t = overlayBones[bone].world.t + shift;
    }
}

} // namespace corvath
