// An overlay gear model laid over a performer's skeleton: the animations and sequences move the performer's bones,
// and every frame the overlay's bones are posed from them, its body placed at the performer's height, its feet fitted
// to where the performer's feet stand, and, for the red gear, its limb ends pulled together. It is built once per
// model load and never changed afterwards.
#pragma once

#include "gears/model/ModelParts.h"
#include "gears/model/ModelTextures.h"
#include "gears/performers/LegReach.h"
#include "gears/performers/SkeletonPairing.h"
#include "gears/pose/BonePose.h"

#include <memory>

namespace corvath {

struct GearModelPack;
struct MotionPack;

/// A skeleton standing in animation 0, by bone number; bone 0 holds the identity and zeros.
struct SkeletonRestPose {
    std::vector<Rotation3d> worldRotations;
    std::vector<Vector3d> worldPositions;
    /// From the bone's parent.
    std::vector<Vector3d> ownTranslations;
};

/// How overlay bone k turns against what it follows, at rest.
struct PerformerBonePairing {
    Rotation3d followedOffset{};
    /// A copy of the first without an alternative.
    Rotation3d alternativeOffset{};
    Vector3d ownTranslation{};
};

struct PerformerFoot {
    Vector3d ankleOffset{};
    /// The performer ankle's rest rotation.
    Rotation3d restRotation{};
    double legLength = 0;
    std::vector<Vector3d> overlaySole;
    std::array<std::vector<Vector3d>, 2> performerSoles;
    double restHeightDifference = 0;
};

/// Where two of the red gear's pieces meet at a joint, and the bones that move with the second.
struct PerformerLimbEnd {
    u8 firstBone = 0;
    u8 secondBone = 0;
    Vector3d firstCentre{}, secondCentre{};
    /// Second rows of the two bones' rest rotations.
    Vector3d firstAxis{}, secondAxis{};
    double radius = 0;
    /// 1: the correction is applied negated.
    u8 reversed = 0;
    std::vector<u8> movedBones;
};

/// What posing an overlay works in: its bones' turns and places and where its feet reach. It is kept from pose to pose
/// so that posing allocates nothing once it has grown.
struct OverlayPoseScratch {
    struct FootTarget {
        Vector3d point{};
        double weight = 0;
    };
    std::vector<Rotation3d> rotations;
    std::vector<Vector3d> positions;
    std::vector<FootTarget> feet;
};

struct PairedPerformer {
    virtual ~PairedPerformer() = default;

    const SkeletonPairing* pairing = nullptr;
    std::vector<SkeletonEntry> performerSkeleton;
    std::shared_ptr<const GearModelPack> overlay;
    /// Empty, as are the images, when no VRAM place was given.
    std::vector<BuiltModelPart> parts;
    std::shared_ptr<const ModelTextureImages> images;
    std::vector<BuiltModelPart> keptParts;
    ModelVramPlace keptPlace;
    std::vector<ModelTexture> keptTextures;
    /// By overlay bone number; index 0 is not used.
    std::vector<PerformerBonePairing> bonePairings;
    std::vector<PerformerFoot> feet;
    std::vector<PerformerLimbEnd> limbEnds;
    double heightRatio = 1.0;
    double heightOffset = 0.0;
    double scale = 1.0;

    virtual const std::shared_ptr<const GearModelPack>& overlayPack() const { return overlay; }
    virtual const std::vector<BuiltModelPart>& overlayParts() const { return parts; }
    virtual std::shared_ptr<const ModelTextureImages> textureImages() const { return images; }

    /// The overlay's bones from the performer's posed ones. `overlayBones` is the caller's, kept from call to call;
    /// it is remade from the overlay's skeleton when it does not fit.
    virtual void poseOverlay(std::span<const ModelBone> performerBones, std::vector<ModelBone>& overlayBones) const;

    /// World positions of the first `count` overlay bones turned by `rotations`, lowered by `shift`.
    void placeOverlayBones(std::span<const ModelBone> performerBones, std::span<const Rotation3d> rotations,
                           size_t count, std::vector<Vector3d>& positions, double shift) const;

    /// Moves the red gear's pieces so that they meet where its limbs bend.
    void joinLimbEnds(std::span<ModelBone> overlayBones) const;

    /// The overlay's pose for a whole pose of the performer, whose bones show as `visible` says. With
    /// `overlayVisible`, it gets a byte for each overlay bone.
    BonePose convertPose(const BonePose& pose, std::span<const u8> visible, std::vector<u8>* overlayVisible) const;

private:
    /// Posing is done on the game thread alone, one performer at a time.
    mutable OverlayPoseScratch scratch_;
};

/// Checks the table against the two packs and builds the performer; the overlay pack is taken over. Without a place
/// no parts, images or kept pieces are made.
Result<PairedPerformer> buildPairedPerformer(const SkeletonPairing& pairing, const GearModelPack& performerPack,
                                             const MotionPack& performerMotions, GearModelPack overlayPack,
                                             const MotionPack& overlayMotions, const OptionalVramPlace& place);

Result<SkeletonRestPose> computeSkeletonRestPose(Skeleton skeleton, const MotionPack& motions);

/// Builds the performer's kept pieces at its kept place, and appends their images to `images`.
Outcome keepPerformerPieces(PairedPerformer& performer, const SkeletonPairing& pairing,
                            const GearModelPack& performerPack, const ModelVramPlace& place,
                            ModelTextureImages& images);

/// The red gear's eight limb ends, measured on its rest matrices (by bone number).
Outcome buildLimbEnds(PairedPerformer& performer, const GearModelPack& overlayPack,
                      std::span<const Matrix> overlayRestMatrices);

/// The largest y of the vertices turned by `rotation`, which is their lowest point, since y grows downwards; minus
/// infinity for none.
double lowestPoint(std::span<const Vector3d> vertices, const Rotation3d& rotation);

/// A matrix's 4.12 rotation as doubles, and doubles written back into one, each element as `toFixedElement` makes it.
Rotation3d rotationOf(const Matrix& matrix);
void setRotation(Matrix& matrix, const Rotation3d& rotation);

/// A double turned into 4.12, rounded half away from zero and held to 16 bits.
s16 toFixedElement(double value);
/// Rounded to the nearest integer, halves away from zero.
s32 toWholeUnits(double value);

} // namespace corvath
