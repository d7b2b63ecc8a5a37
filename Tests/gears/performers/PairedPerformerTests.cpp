#include "gears/performers/PairedPerformer.h"

#include "Formats/GearPackWriter.h"
#include "gears/packs/GearModelPack.h"
#include "gears/packs/MotionPack.h"
#include "gears/pose/PoseTrack.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

/// Allocations made through `operator new` in this test program, so that a test can see a frame's work make none.
std::atomic<size_t> allocationCount{0};

} // namespace

void* operator new(size_t size)
{
    ++allocationCount;
    if (void* memory = std::malloc(size != 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, size_t) noexcept
{
    std::free(memory);
}

namespace corvath::test {
namespace {

using sample::BoneMotion;
using sample::GearAnimation;

/// A skeleton to lay out, bone by bone: its parent bone (0 for none), its place and its turn at rest.
struct BoneLayout {
    u8 parent = 1;
    ShortVector translation;
    ShortVector angles;
};

struct Model {
    GearModelPack pack;
    MotionPack motions;
};

/// Every bone carries a part of its own, a little block of 24 points.
Model makeModel(const std::vector<BoneLayout>& bones)
{
    Model model;
    GearAnimation rest;
    rest.bones.emplace_back();
    for (size_t n = 0; n < bones.size(); ++n) {
        model.pack.skeleton.push_back({static_cast<u16>(n), static_cast<u16>(bones[n].parent - 1)});
        MdlPart part;
        for (s16 i = 0; i < 24; ++i)
            part.vertices.push_back(
                {static_cast<s16>(i % 3 * 4 - 4), static_cast<s16>(i / 3 * 2 - 8), static_cast<s16>(i % 2 * 4 - 2)});
        model.pack.parts.push_back(part);
        rest.bones.push_back(BoneMotion{.angles = bones[n].angles, .translation = bones[n].translation});
    }
    model.motions = sample::require(parseMotionPack(sample::writeMotionPack({rest}, {})));
    return model;
}

/// `count` bones hanging from bone 1, which stands `height` above the root, spread about and a few of them turned.
std::vector<BoneLayout> spreadBones(size_t count, s16 height)
{
    std::vector<BoneLayout> bones{{.parent = 0, .translation = {0, height, 0}}};
    for (size_t k = 2; k <= count; ++k) {
        const s16 n = static_cast<s16>(k);
        bones.push_back({.translation = {static_cast<s16>(n % 7 * 4 - 12), static_cast<s16>(10 + 2 * n),
                                         static_cast<s16>(n % 3 * 3)},
                         .angles = {0, static_cast<s16>(n % 4 * 96), static_cast<s16>(n % 5 == 0 ? 200 : 0)}});
    }
    return bones;
}

/// Kind 3's overlay, with two real legs: hip, knee and ankle in a chain, the sole under the ankle, and what turns
/// with the thigh and the shin hanging from them.
std::vector<BoneLayout> kind3Overlay()
{
    std::vector<BoneLayout> bones = spreadBones(55, -60);
    const auto place = [&](u8 bone, u8 parent, ShortVector at, ShortVector angles = {}) {
        bones[bone - 1u] = {parent, at, angles};
    };
    for (const auto& [hip, knee, ankle, sole, thigh, shins, side] :
         {std::tuple(19, 20, 43, 54, 42, std::array{21, 22, 23}, 1), {26, 27, 45, 55, 44, {28, 29, 30}, -1}}) {
        const s16 x = static_cast<s16>(15 * side);
        place(static_cast<u8>(hip), 1, {x, 10, 0}, {static_cast<s16>(40 * side), 0, 60});
        place(static_cast<u8>(knee), static_cast<u8>(hip), {0, 30, 2}, {-30, 0, 0});
        place(static_cast<u8>(ankle), static_cast<u8>(knee), {0, 30, -2});
        place(static_cast<u8>(sole), static_cast<u8>(ankle), {0, 5, 4});
        place(static_cast<u8>(thigh), static_cast<u8>(hip), {0, 12, 6});
        for (const int shin : shins)
            place(static_cast<u8>(shin), static_cast<u8>(knee), {static_cast<s16>(shin % 3), 14, 0});
    }
    return bones;
}

/// The skeleton's bones as its rest pose stands them.
std::vector<ModelBone> restBones(const Model& model)
{
    const SkeletonRestPose rest = sample::require(computeSkeletonRestPose(model.pack.skeleton, model.motions));
    std::vector<ModelBone> bones = makeBones(model.pack.skeleton);
    for (size_t k = 1; k < bones.size(); ++k) {
        setRotation(bones[k].world, rest.worldRotations[k]);
        for (size_t i = 0; i < 3; ++i)
            bones[k].world.t[i] = toWholeUnits(rest.worldPositions[k][i]);
    }
    return bones;
}

void expectBonesNear(std::span<const ModelBone> actual, std::span<const ModelBone> expected, const LongVector& moved)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t k = 1; k < actual.size(); ++k) {
        for (size_t i = 0; i < 3; ++i) {
            for (size_t j = 0; j < 3; ++j)
                EXPECT_NEAR(actual[k].world.m[i][j], expected[k].world.m[i][j], 3) << "bone " << k;
            EXPECT_NEAR(actual[k].world.t[i], expected[k].world.t[i] + moved[i], 1) << "bone " << k << " axis " << i;
        }
    }
}

struct Kind3 : ::testing::Test {
    const SkeletonPairing& pairing = *findVariantSkeletonPairing(3, 11);
    Model performer = makeModel(spreadBones(44, -50));
    Model overlay = makeModel(kind3Overlay());
    PairedPerformer paired = sample::require(
        buildPairedPerformer(pairing, performer.pack, performer.motions, overlay.pack, overlay.motions, {}));
    std::vector<ModelBone> performerBones = restBones(performer);
    std::vector<ModelBone> overlayBones;

    /// Lowers the performer's two feet: its ankle and soles.
    void lowerFeet(s32 first, s32 second)
    {
        for (const u8 bone : {6, 7})
            performerBones[bone].world.t.y += first;
        for (const u8 bone : {12, 13})
            performerBones[bone].world.t.y += second;
    }
};

TEST(SkeletonPairings, AreFoundByKindOrByKindAndVariant)
{
    for (const s32 kind : {0, 1, 15})
        EXPECT_EQ(findSkeletonPairing(kind)->kind, kind);
    EXPECT_EQ(findSkeletonPairing(2), nullptr);
    EXPECT_EQ(findVariantSkeletonPairing(2, 10)->performerBoneCount, 70U);
    EXPECT_EQ(findVariantSkeletonPairing(3, 11)->label(), "gear 11 over gear 3");
    EXPECT_EQ(findVariantSkeletonPairing(2, 11), nullptr);
    EXPECT_EQ(findVariantSkeletonPairing(3, 10), nullptr);
    EXPECT_EQ(findVariantSkeletonPairing(0, 0), nullptr);
    // Each follows list has a record for the root and one for every overlay bone.
    EXPECT_EQ(findSkeletonPairing(15)->follows.size(), 37U);
    EXPECT_EQ(findSkeletonPairing(0)->follows[11].alternative, 29);
    EXPECT_EQ(findVariantSkeletonPairing(3, 11)->follows[46].hidden, 1);
}

TEST(PairedPerformers, RefuseTablesThatDoNotFitThePacks)
{
    const SkeletonPairing& kind3 = *findVariantSkeletonPairing(3, 11);
    const Model performer = makeModel(spreadBones(44, -50));
    const Model overlay = makeModel(kind3Overlay());
    const auto build = [&](const SkeletonPairing& pairing, const Model& a, const Model& b) {
        return buildPairedPerformer(pairing, a.pack, a.motions, b.pack, b.motions, {}).error();
    };
    EXPECT_EQ(build(kind3, overlay, performer), "gear 11 over gear 3: the skeletons are not the ones the pairing was "
                                                "drawn up for");
    Model soleless = performer;
    soleless.pack.skeleton[12].part = SkeletonEntry::kNone;
    EXPECT_EQ(build(kind3, soleless, overlay), "gear 11 over gear 3: a foot has no piece to stand on");

    // Only kind 2 keeps pieces of its performer, and so only it minds where their textures go.
    const SkeletonPairing& kind2 = *findVariantSkeletonPairing(2, 10);
    Model keeper = makeModel(spreadBones(69, -50));
    const Model kind2Overlay = makeModel(spreadBones(59, -60));
    keeper.pack.flags = GearPackFlag::KeepsTexturePlaces;
    EXPECT_EQ(build(kind2, keeper, kind2Overlay),
              "gear 10 over gear 2: the performer's textures go where its file says, not into the port's rows");
    keeper.pack.skeleton[50].part = 200;
    EXPECT_EQ(build(kind2, keeper, kind2Overlay), "gear 10 over gear 2: the performer's bone 51 has no piece to keep");
    Model flagged = performer;
    flagged.pack.flags = GearPackFlag::KeepsTexturePlaces;
    EXPECT_TRUE(buildPairedPerformer(kind3, flagged.pack, flagged.motions, overlay.pack, overlay.motions, {}).ok());
}

TEST(PairedPerformers, SizeTheOverlayByTheTwoBodiesHeights)
{
    struct Case {
        s32 kind;
        size_t performerBones, overlayBones;
        double ratio, offset, scale;
    };
    for (const Case& c : {Case{15, 70, 36, 1.0, -30, 1.0}, {0, 51, 61, 1.6, 0, 1.6}, {1, 82, 61, 1.6, 0, 1.0}}) {
        const Model performer = makeModel(spreadBones(c.performerBones, -50));
        const Model overlay = makeModel(spreadBones(c.overlayBones, -80));
        const PairedPerformer paired = sample::require(buildPairedPerformer(
            *findSkeletonPairing(c.kind), performer.pack, performer.motions, overlay.pack, overlay.motions, {}));
        EXPECT_DOUBLE_EQ(paired.heightRatio, c.ratio) << c.kind;
        EXPECT_DOUBLE_EQ(paired.heightOffset, c.offset) << c.kind;
        EXPECT_DOUBLE_EQ(paired.scale, c.scale) << c.kind;
        EXPECT_EQ(paired.feet.size(), c.kind == 15 ? 0U : 2U);
        // The red gear's limb ends are measured with no place to build its parts at.
        EXPECT_EQ(paired.limbEnds.size(), c.kind == 15 ? 0U : 8U);
        EXPECT_TRUE(paired.parts.empty() && !paired.images);
        EXPECT_EQ(paired.overlayPack()->skeleton.size(), c.overlayBones);
    }
}

TEST(PairedPerformers, TheRedGearMustHaveItsLimbEnds)
{
    const Model performer = makeModel(spreadBones(51, -50));
    Model overlay = makeModel(spreadBones(61, -80));
    overlay.pack.skeleton[44].part = SkeletonEntry::kNone;
    EXPECT_EQ(buildPairedPerformer(*findSkeletonPairing(0), performer.pack, performer.motions, overlay.pack,
                                   overlay.motions, {})
                  .error(),
              "the red Corvath's model lacks a limb end");
    // The moved bones are the root of each limb end's moving part and all under it.
    const PairedPerformer paired =
        sample::require(buildPairedPerformer(*findSkeletonPairing(0), performer.pack, performer.motions,
                                             makeModel(spreadBones(61, -80)).pack, overlay.motions, {}));
    EXPECT_THAT(paired.limbEnds[0].movedBones, ::testing::ElementsAre(8));
    EXPECT_EQ(paired.limbEnds[6].reversed, 1);
}

TEST(PairedPerformers, WithAPlaceBuildTheOverlayAndKeepThePerformersPiecesInTheExtraRows)
{
    const Model performer = makeModel(spreadBones(69, -50));
    const Model overlay = makeModel(spreadBones(59, -60));
    const PairedPerformer paired =
        sample::require(buildPairedPerformer(*findVariantSkeletonPairing(2, 10), performer.pack, performer.motions,
                                             overlay.pack, overlay.motions, ModelVramPlace{320, 0, 256, 500}));
    EXPECT_EQ(paired.parts.size(), 59U);
    EXPECT_EQ(paired.keptParts.size(), 16U);
    EXPECT_EQ(paired.keptParts[0].bone, 48);
    EXPECT_EQ(paired.keptPlace.imageY, 512);
    EXPECT_EQ(paired.keptPlace.paletteY, 1012);
    EXPECT_TRUE(paired.images);
}

TEST(PairedPerformers, ALimbEndClosesItsGapLessTheRadiusItsBendAllows)
{
    struct Case {
        s16 secondTurn; ///< Of the second bone about z, against the first.
        u8 reversed;
        s32 moved; ///< The second bone's y after the join.
    };
    // The first piece's joint lies at y 40 and the second's 5 above its bone at y 50. Turned alike, the bend
    // allows nothing: 40 - 45 = -5. Half turned, the second joint lies at 55 and the whole radius of 10 is allowed
    // along the second axis, now (0, -1, 0): 40 - 55 + 10 = -5 again; reversed, +5.
    for (const Case& c : {Case{0, 0, 45}, Case{2048, 0, 45}, Case{2048, 1, 55}}) {
        SCOPED_TRACE(c.secondTurn);
        PairedPerformer performer;
        performer.limbEnds.push_back({.firstBone = 1,
                                      .secondBone = 2,
                                      .firstCentre = {0, 40, 0},
                                      .secondCentre = {0, -5, 0},
                                      .firstAxis = {0, 1, 0},
                                      .secondAxis = {0, 1, 0},
                                      .radius = 10,
                                      .reversed = c.reversed,
                                      .movedBones = {2}});
        std::vector<ModelBone> bones(3);
        for (ModelBone& bone : bones)
            bone.world = kIdentityMatrix;
        bones[2].world = makeRotationZ(c.secondTurn);
        bones[2].world.t = {0, 50, 0};
        performer.joinLimbEnds(bones);
        EXPECT_EQ(bones[2].world.t, (LongVector{0, c.moved, 0}));
        EXPECT_EQ(bones[1].world.t, (LongVector{}));
    }
}

TEST_F(Kind3, APerformerAtRestPosesTheOverlayAtRest)
{
    paired.poseOverlay(performerBones, overlayBones);
    expectBonesNear(overlayBones, restBones(overlay), {});
}

TEST_F(Kind3, FeetBelowTheLegsReachLowerTheWholeBodyOnceByTheLargestShortfall)
{
    lowerFeet(24, 24);
    paired.poseOverlay(performerBones, overlayBones);
    expectBonesNear(overlayBones, restBones(overlay), {0, 24, 0});

    // The nearer foot's leg bends to reach its foot's place, from the body lowered for the farther.
    const std::vector<ModelBone> rest = restBones(overlay);
    lowerFeet(-16, 0);
    paired.poseOverlay(performerBones, overlayBones);
    EXPECT_NEAR(overlayBones[1].world.t.y, rest[1].world.t.y + 24, 1);
    EXPECT_NEAR(overlayBones[45].world.t.y, rest[45].world.t.y + 24, 1);
    for (size_t axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(overlayBones[43].world.t[axis], rest[43].world.t[axis] + (axis == 1 ? 8 : 0), 1) << axis;
    EXPECT_NE(overlayBones[20].world.m, rest[20].world.m);
}

TEST_F(Kind3, PosingAgainAllocatesNothing)
{
    lowerFeet(24, 0);
    paired.poseOverlay(performerBones, overlayBones);
    const size_t before = allocationCount;
    paired.poseOverlay(performerBones, overlayBones);
    EXPECT_EQ(allocationCount - before, 0u) << "a frame's pose allocates";
}

TEST_F(Kind3, AnOverlayBoneFollowsTheAlternativeWhileTheFirstIsHidden)
{
    const Rotation3d turn = rotationBetween({1, 0, 0}, {0, 0, 1});
    Matrix& alternative = performerBones[24].world;
    setRotation(alternative, turn * rotationOf(alternative));
    performerBones[23].visible = false;
    paired.poseOverlay(performerBones, overlayBones);

    const Rotation3d expected = turn * rotationOf(restBones(overlay)[12].world);
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            EXPECT_NEAR(overlayBones[12].world.m[i][j], expected[i][j] * 4096, 4);
    EXPECT_TRUE(overlayBones[12].visible);
    EXPECT_FALSE(overlayBones[46].visible);

    performerBones[24].visible = false;
    paired.poseOverlay(performerBones, overlayBones);
    EXPECT_FALSE(overlayBones[12].visible);
    EXPECT_TRUE(overlayBones[2].visible);
}

TEST_F(Kind3, APoseIsConvertedWithTheVisibleBytesItIsGiven)
{
    std::vector<u8> shown(45, 1);
    shown[16] = 0;
    std::vector<u8> overlayShown;
    const BonePose pose = paired.convertPose(
        sample::require(computeAnimationPose(performer.pack.skeleton, performer.motions, 0)), shown, &overlayShown);
    ASSERT_EQ(overlayShown.size(), 56U);
    EXPECT_EQ(pose.entries.size(), 56U);
    // Overlay bone 2 follows performer bone 16; bone 46 is never shown.
    EXPECT_EQ(overlayShown[2], 0);
    EXPECT_EQ(overlayShown[3], 0);
    EXPECT_EQ(overlayShown[4], 1);
    EXPECT_EQ(overlayShown[46], 0);
}

} // namespace
} // namespace corvath::test
