// Building a paired performer: the table checked against the two packs, the rest poses measured, and the overlay's
// parts built at the given place.
#include "gears/packs/GearModelPack.h"
#include "gears/performers/PairedPerformer.h"
#include "gears/pose/PoseTrack.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvath {

namespace {

// Added to both the image and the palette row of the place for the performer's kept pieces, so
// they are not put at the overlay's own place.
constexpr s32 kExtraRows = 512;

// Holds for a unit quaternion; another length would scale the result as well as turn it.
Rotation3d rotationOf(const Quaternion& q)
{
    const double x = q.v.x, y = q.v.y, z = q.v.z, w = q.w;
    return {{{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
             {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
             {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}}};
}

Vector3d vectorOf(const FloatVector& v)
{
    return {v.x, v.y, v.z};
}

/// The part that skeleton entry `bone` - 1 carries, when the pack has it.
const MdlPart* partOfBone(const GearModelPack& pack, u8 bone)
{
    // Bones are numbered from 1 and skeleton entries from 0, so bone 0 has no entry and the last
    // valid number equals the skeleton's size.
    if (bone == 0 || bone > pack.skeleton.size())
        return nullptr;
    const u16 part = pack.skeleton[bone - 1u].part;
    return part < pack.parts.size() ? &pack.parts[part] : nullptr;
}

std::vector<Vector3d> verticesOf(const MdlPart& part)
{
    std::vector<Vector3d> out;
    out.reserve(part.vertices.size());
    for (const ShortVector& v : part.vertices)
        out.push_back({double(v.x), double(v.y), double(v.z)});
    return out;
}

struct PairingSizes {
    size_t performer = 0;
    size_t overlay = 0;
};

// Reads pairing.follows up to the overlay's bone count, so the caller compares the two sizes
// first. A followed bone of 0 is refused, while an alternative of 0 passes, since it means there
// is none.
Outcome checkFollows(const SkeletonPairing& pairing, PairingSizes sizes)
{
    for (size_t k = 1; k < sizes.overlay; ++k) {
        const PairedBone& follow = pairing.follows[k];
        if (follow.followed == 0 || follow.followed >= sizes.performer || follow.alternative >= sizes.performer)
            return failure(pairing.label(), ": bone ", k, " follows a bone the performer lacks");
    }
    return {};
}

Outcome checkPieces(const SkeletonPairing& pairing, const GearModelPack& performer, const GearModelPack& overlay)
{
    for (const u8 bone : pairing.keptPieces)
        if (!partOfBone(performer, bone))
            return failure(pairing.label(), ": the performer's bone ", bone, " has no piece to keep");
    if (!pairing.keptPieces.empty() && performer.flags.has(GearPackFlag::KeepsTexturePlaces))
        return failure(pairing.label(), ": the performer's textures go where its file says, not into the port's rows");
    // measureFeet dereferences partOfBone for these same three bones without looking, so a missing
    // piece has to be turned down here.
    for (const PerformerFootBones& foot : pairing.feet)
        if (!partOfBone(overlay, foot.sole()) || !partOfBone(performer, foot.performerSole(0)) ||
            !partOfBone(performer, foot.performerSole(1)))
            return failure(pairing.label(), ": a foot has no piece to stand on");
    return {};
}

void pairBones(PairedPerformer& performer, const SkeletonPairing& pairing, const SkeletonRestPose& a,
               const SkeletonRestPose& b)
{
    performer.bonePairings.assign(b.worldRotations.size(), {});
    for (size_t k = 1; k < performer.bonePairings.size(); ++k) {
        const PairedBone& follow = pairing.follows[k];
        PerformerBonePairing& paired = performer.bonePairings[k];
        // The inverse of the performer's rest rotation times the overlay's. Multiplied by the
        // performer's rotation at rest it gives back the overlay's rest rotation exactly, and in
        // any other pose the overlay bone turns along with the one it follows.
        paired.followedOffset = transposed(a.worldRotations[follow.followed]) * b.worldRotations[k];
        paired.alternativeOffset = follow.alternative != 0
                                       ? transposed(a.worldRotations[follow.alternative]) * b.worldRotations[k]
                                       : paired.followedOffset;
        paired.ownTranslation = b.ownTranslations[k];
    }
}

// Compares the height of bone 1 in the two rest poses. Just one of offset and ratio is set and the
// other keeps its neutral default. With yA = -200 and yB = -180 the offset is 20, or else the
// ratio is 0.9.
void measureHeights(PairedPerformer& performer, const SkeletonPairing& pairing, const SkeletonRestPose& a,
                    const SkeletonRestPose& b)
{
    const double yA = a.worldPositions[1][1], yB = b.worldPositions[1][1];
    if (pairing.heightOffsetMode == HeightOffsetMode::Offset)
        performer.heightOffset = yB - yA;
    else
        performer.heightRatio = yA == 0 ? 1.0 : yB / yA;
    // In offset mode heightRatio is still 1, so the scale is 1 there whatever scaleByHeight says.
    performer.scale = pairing.scaleByHeight != 0 ? performer.heightRatio : 1.0;
}

// Uses performer.scale, so measureHeights must have run. The entries of performer.feet are added
// in the order of pairing.feet, and posing relies on the two sharing an index.
void measureFeet(PairedPerformer& performer, const SkeletonPairing& pairing, const GearModelPack& performerPack,
                 const GearModelPack& overlayPack, const SkeletonRestPose& a, const SkeletonRestPose& b)
{
    const double s = performer.scale;
    for (const PerformerFootBones& bones : pairing.feet) {
        PerformerFoot foot;
        // Taken in world axes at rest. Posing removes restRotation from the ankle's current
        // rotation and turns this offset by what remains.
        foot.ankleOffset = b.worldPositions[bones.ankle()] - a.worldPositions[bones.performerAnkle()] * s;
        foot.restRotation = a.worldRotations[bones.performerAnkle()];
        // The straight distance from hip to ankle at rest, not the sum of the two bones, so a leg
        // that is bent at rest is not stretched beyond that.
        foot.legLength = length(b.worldPositions[bones.ankle()] - b.worldPositions[bones.hip()]);
        foot.overlaySole = verticesOf(*partOfBone(overlayPack, bones.sole()));
        for (size_t n = 0; n < 2; ++n)
            foot.performerSoles[n] = verticesOf(*partOfBone(performerPack, bones.performerSole(n)));
        const u8 first = bones.performerSole(0), second = bones.performerSole(1);
        const double hB = lowestPoint(foot.overlaySole, b.worldRotations[bones.sole()]);
        // Since y grows downwards, the larger of the two values belongs to whichever of the
        // performer's two sole pieces reaches lower.
        const double hA =
            std::max(lowestPoint(foot.performerSoles[0], a.worldRotations[first]) + a.worldPositions[first][1],
                     lowestPoint(foot.performerSoles[1], a.worldRotations[second]) + a.worldPositions[second][1]);
        // How much lower the overlay's sole stands than the performer's scaled one at rest. With
        // the overlay's lowest point at 5 and s * hA at 3 it is 2, and posing keeps that
        // difference.
        foot.restHeightDifference = hB + b.worldPositions[bones.sole()][1] - s * hA;
        performer.feet.push_back(std::move(foot));
    }
}

// The overlay's images come first in the list and those of the kept pieces are appended to it. The
// list is shared as const only at the end, once nothing more is to be added.
Outcome buildOverlayParts(PairedPerformer& performer, const SkeletonPairing& pairing,
                          const GearModelPack& performerPack, const GearModelPack& overlayPack,
                          const ModelVramPlace& place)
{
    const OptionalVramPlace used = overlayPack.texturePlace(place);
    const std::vector<ModelBone> bones = makeBones(overlayPack.skeleton);
    Result<std::vector<BuiltModelPart>> parts = buildModelParts(overlayPack.parts, bones, true, used, {});
    if (parts.failed())
        return failure(pairing.label(), "'s parts: ", parts.error());
    performer.parts = std::move(parts).value();
    ModelTextureImages images =
        cutModelTextureImages(overlayPack, used, listModelTextureUses(overlayPack.parts, {}, used));
    if (!pairing.keptPieces.empty()) {
        const Outcome kept = keepPerformerPieces(performer, pairing, performerPack, place, images);
        if (kept.failed())
            return failure(pairing.label(), "'s own pieces: ", kept.error());
    }
    performer.images = std::make_shared<const ModelTextureImages>(std::move(images));
    return {};
}

// Bone 0 is left as default constructed. Rotations are rounded to fixed point and positions to
// whole units, so the limb ends are measured on the same kind of matrix that posing writes.
std::vector<Matrix> restMatrices(const SkeletonRestPose& rest)
{
    std::vector<Matrix> out(rest.worldRotations.size());
    for (size_t k = 1; k < out.size(); ++k) {
        setRotation(out[k], rest.worldRotations[k]);
        for (size_t i = 0; i < 3; ++i)
            out[k].t[i] = toWholeUnits(rest.worldPositions[k][i]);
    }
    return out;
}

} // namespace

double lowestPoint(std::span<const Vector3d> vertices, const Rotation3d& rotation)
{
    double largest = -std::numeric_limits<double>::infinity();
    for (const Vector3d& v : vertices)
        largest = std::max(largest, dot(rotation[1], v));
    return largest;
}

Rotation3d rotationOf(const Matrix& matrix)
{
    Rotation3d out{};
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            out[i][j] = matrix.m[i][j] / double(kFixedOne);
    return out;
}

void setRotation(Matrix& matrix, const Rotation3d& rotation)
{
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            matrix.m[i][j] = toFixedElement(rotation[i][j]);
}

s16 toFixedElement(double value)
{
    // The clamp comes before the cast because a value outside 16 bits would not survive it: 1.0
    // becomes 4096, but 8.0 would be 32768 and is held at 32767.
    return static_cast<s16>(std::clamp(std::round(value * kFixedOne), -32768.0, 32767.0));
}

s32 toWholeUnits(double value)
{
    // Nothing is clamped here, so the value must fit 32 bits. 2.5 gives 3 and -2.5 gives -3.
    return static_cast<s32>(std::round(value));
}

Result<SkeletonRestPose> computeSkeletonRestPose(Skeleton skeleton, const MotionPack& motions)
{
    CORVATH_TRY(pose, computeAnimationPose(skeleton, motions, 0));
    // One more than the skeleton has entries, so that bone numbers index the vectors directly.
    const size_t count = skeleton.size() + 1;
    SkeletonRestPose rest{std::vector<Rotation3d>(count, identityRotation()), std::vector<Vector3d>(count),
                          std::vector<Vector3d>(count)};
    // Stops at the shorter of the two. Bones the pose has no entry for keep the identity and zeros
    // set above.
    for (size_t i = 1; i < std::min(count, pose.entries.size()); ++i) {
        const s32 bone = static_cast<s32>(i);
        rest.worldRotations[i] = rotationOf(pose.worldRotation(skeleton, bone));
        rest.worldPositions[i] = vectorOf(pose.worldPosition(skeleton, bone));
        rest.ownTranslations[i] = vectorOf(pose.entries[i].translation);
    }
    return rest;
}

// Builds all of the performer's parts at the shifted place, then keeps those whose bone is in
// pairing.keptPieces. Existing entries of `images` stay in front.
Outcome keepPerformerPieces(PairedPerformer& performer, const SkeletonPairing& pairing,
                            const GearModelPack& performerPack, const ModelVramPlace& place, ModelTextureImages& images)
{
    performer.keptPlace = place;
    performer.keptPlace.imageY = static_cast<s16>(place.imageY + kExtraRows);
    performer.keptPlace.paletteY = static_cast<s16>(place.paletteY + kExtraRows);
    performer.keptTextures = performerPack.textures;
    const std::vector<ModelBone> bones = makeBones(performerPack.skeleton);
    CORVATH_TRY(built, buildModelParts(performerPack.parts, bones, true, performer.keptPlace, {}));

    std::vector<MdlPart> keptRecords;
    for (BuiltModelPart& part : built)
        if (part.bone <= 255 && std::ranges::find(pairing.keptPieces, part.bone) != pairing.keptPieces.end()) {
            // The source record is copied alongside the built part so that images are cut only for
            // textures the kept pieces use. part.part is read before the part is moved away.
            keptRecords.push_back(performerPack.parts[part.part]);
            performer.keptParts.push_back(std::move(part));
        }
    ModelTextureImages kept = cutModelTextureImages(performerPack, performer.keptPlace,
                                                    listModelTextureUses(keptRecords, {}, performer.keptPlace));
    images.insert(images.end(), kept.begin(), kept.end());
    return {};
}

// The order matters: the checks come before anything indexes by bone number, heights before feet,
// and the overlay pack is moved into the performer last because the earlier steps still read it.
Result<PairedPerformer> buildPairedPerformer(const SkeletonPairing& pairing, const GearModelPack& performerPack,
                                             const MotionPack& performerMotions, GearModelPack overlayPack,
                                             const MotionPack& overlayMotions, const OptionalVramPlace& place)
{
    const PairingSizes sizes{performerPack.skeleton.size() + 1, overlayPack.skeleton.size() + 1};
    // Later loops index pairing.follows by overlay bone number, so its size, with the unused entry
    // 0, must match exactly.
    if (sizes.performer != pairing.performerBoneCount || sizes.overlay != pairing.follows.size())
        return failure(pairing.label(), ": the skeletons are not the ones the pairing was drawn up for");
    CORVATH_CHECK(checkFollows(pairing, sizes));
    CORVATH_CHECK(checkPieces(pairing, performerPack, overlayPack));
    CORVATH_TRY(a, computeSkeletonRestPose(performerPack.skeleton, performerMotions));
    CORVATH_TRY(b, computeSkeletonRestPose(overlayPack.skeleton, overlayMotions));

    PairedPerformer performer;
    // Only the address is kept, so the pairing must outlive the performer.
    performer.pairing = &pairing;
    pairBones(performer, pairing, a, b);
    measureHeights(performer, pairing, a, b);
    measureFeet(performer, pairing, performerPack, overlayPack, a, b);
    if (place)
        CORVATH_CHECK(buildOverlayParts(performer, pairing, performerPack, overlayPack, *place));
    if (pairing.overlayModel == SkeletonPairing::kRedGearOverlay)
        CORVATH_CHECK(buildLimbEnds(performer, overlayPack, restMatrices(b)));
    performer.overlay = std::make_shared<const GearModelPack>(std::move(overlayPack));
    performer.performerSkeleton = performerPack.skeleton;
    return performer;
}

} // namespace corvath
