/*
 * Checks a performer whose skeleton drives a second, overlay skeleton laid over it. The tests
 * build small models, pair them with buildPairedPerformer() and compare the bones poseOverlay()
 * produces with the overlay's rest pose. The pairing tables are compared in full with written
 * copies, and the rest covers sizing, feet, limb ends, hidden bones and refusals. Bone 0 is the
 * root throughout, so bone n has skeleton entry n - 1.
 */
#include "gears/performers/PairedPerformer.h"

#include "Formats/GearPackWriter.h"
#include "gears/packs/GearModelPack.h"
#include "gears/packs/MotionPack.h"
#include "gears/pose/PoseTrack.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string_view>

namespace {

/// Allocations made through `operator new` in this test program, so that a test can see a frame's work make none.
std::atomic<size_t> allocationCount{0};

} // namespace

// Replaces the allocator for the whole test program, so it may be defined once only. The standard
// array and nothrow forms call this one and are counted as well. Memory comes from malloc, so both
// deletes below must give it back with free.
void* operator new(size_t size)
{
    ++allocationCount;
    // malloc may return null for a size of zero, but operator new must return a pointer; asking
    // for one byte avoids a false bad_alloc.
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
    // The motion has a record for the root ahead of the bones, while the skeleton has none.
    // Without this empty record each bone would get its neighbour's place.
    rest.bones.emplace_back();
    for (size_t n = 0; n < bones.size(); ++n) {
        // The layout counts parents from 1 and the skeleton from 0. Parent 0 wraps to 0xFFFF,
        // which stands for a bone that hangs from the root.
        model.pack.skeleton.push_back({static_cast<u16>(n), static_cast<u16>(bones[n].parent - 1)});
        MdlPart part;
        // The points take x from -4, 0 and 4, y from -8 to 6 in steps of 2, and z of -2 or 2.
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
        // Bone 5, for example, lies at (8, 20, 6) and is turned by 96 about y and 200 about z.
        // Varied places and turns make a mix-up between two bones show in the comparisons.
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
    // All 55 bones are laid out first, and the legs then overwrite their own. The count must match
    // the pairing, or buildPairedPerformer() refuses the model.
    std::vector<BoneLayout> bones = spreadBones(55, -60);
    const auto place = [&](u8 bone, u8 parent, ShortVector at, ShortVector angles = {}) {
        bones[bone - 1u] = {parent, at, angles};
    };
    // These bone numbers are the ones in the pairing's foot tables, so the two must change
    // together. `side` mirrors the second leg in x and in its turn.
    for (const auto& [hip, knee, ankle, sole, thigh, shins, side] :
         {std::tuple(19, 20, 43, 54, 42, std::array{21, 22, 23}, 1), {26, 27, 45, 55, 44, {28, 29, 30}, -1}}) {
        const s16 x = static_cast<s16>(15 * side);
        place(static_cast<u8>(hip), 1, {x, 10, 0}, {static_cast<s16>(40 * side), 0, 60});
        // The knee is set 2 forward and the ankle 2 back, with a slight turn, so the leg at rest
        // is not quite straight and its plane is known.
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
    // Positions are rounded to whole units here, one reason why the comparisons allow a difference
    // of 1.
    const SkeletonRestPose rest = sample::require(computeSkeletonRestPose(model.pack.skeleton, model.motions));
    std::vector<ModelBone> bones = makeBones(model.pack.skeleton);
    for (size_t k = 1; k < bones.size(); ++k) {
        setRotation(bones[k].world, rest.worldRotations[k]);
        for (size_t i = 0; i < 3; ++i)
            bones[k].world.t[i] = toWholeUnits(rest.worldPositions[k][i]);
    }
    return bones;
}

// Compares all bones but the root, with the expected ones shifted by `moved`. The allowance of 3
// for turns is in the matrix's own units, where 4096 stands for 1.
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

// A ready pair of kind 3 and variant 11, with 44 performer bones and 55 overlay bones as the
// pairing demands. Members are initialised in the order they are declared, so the pairing and both
// models must stay above `paired`, and `performer` above its bones. The overlay's bones start
// empty and are filled by poseOverlay().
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
    // Kind 2 is known only together with its variant 10, and neither a wrong variant nor a kind
    // without variants gives a pairing.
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

/// A follows list written "overlay bone:followed bone", with "/alternative" where there is one and "h" after a
/// hidden bone; entry 0 is the root's.
std::vector<std::array<int, 3>> followsOf(const SkeletonPairing& pairing)
{
    std::vector<std::array<int, 3>> out;
    for (const PairedBone& bone : pairing.follows)
        out.push_back({bone.followed, bone.alternative, bone.hidden});
    return out;
}

// Reads that notation into the form followsOf() returns. "46:23/24h" becomes {23, 24, 1} and
// "2:16" becomes {16, 0, 0}.
std::vector<std::array<int, 3>> writtenFollows(std::string_view text)
{
    std::vector<std::array<int, 3>> out{{0, 0, 0}};
    std::istringstream in{std::string(text)};
    std::string entry;
    while (in >> entry) {
        const size_t colon = entry.find(':'), slash = entry.find('/');
        // Bones must be written in order without gaps, because a record's index is its bone
        // number.
        EXPECT_EQ(std::stoul(entry.substr(0, colon)), out.size()) << entry;
        // stoi stops at the first character that is no digit, so the slash and the "h" need no
        // cutting off.
        const int followed = std::stoi(entry.substr(colon + 1));
        const int alternative = slash == std::string::npos ? 0 : std::stoi(entry.substr(slash + 1));
        out.push_back({followed, alternative, entry.back() == 'h'});
    }
    return out;
}

TEST(SkeletonPairings, HoldTheFiveTablesOfTheGame)
{
    struct Row {
        const SkeletonPairing* pairing;
        /// Variant, model, performer bones + 1, feet, offset mode and scale by height, as the table of pairings.
        std::array<int, 6> row;
        std::string_view follows;
        std::vector<std::array<u8, 14>> feetBones;
    };
    // In a foot's numbers the overlay's hip, knee, ankle and sole come first and the performer's
    // bones last. For kind 3's first foot these are 19, 20, 43 and 54, and then 6, 6 and 7, the
    // bones lowerFeet() moves.
    const Row rows[]{
        {findSkeletonPairing(0),
         {0, 74, 52, 2, 0, 1},
         "1:1 2:16 3:17 4:18 5:18 6:25 7:25 8:26 9:27 10:28 11:30/29 12:25 13:18 14:19 15:19 16:20 17:21 18:22 "
         "19:23/24 20:19 21:31 22:32 23:51 24:51 25:50 26:50 27:35 28:35 29:35 30:2 31:3 32:3 33:5 34:5 35:6 36:7 "
         "37:9 38:10 39:10 40:12 41:12 42:13 43:14 44:48 45:49 46:25 47:47 48:46 49:19 50:51 51:51 52:51 53:50 "
         "54:50 55:50 56:38 57:5 58:8 59:42 60:12 61:15",
         {{32, 33, 35, 36, 32, 56, 0, 33, 34, 57, 0, 7, 7, 8}, {39, 40, 42, 43, 39, 59, 0, 40, 41, 60, 0, 14, 14, 15}}},
        {findSkeletonPairing(1),
         {1, 74, 83, 2, 0, 0},
         "1:1 2:2 3:3 4:4 5:5 6:6 7:7 8:8 9:9 10:10 11:12/11 12:13 13:14 14:15 15:16 16:17 17:18 18:19 19:20/21 "
         "20:22 21:23 22:24 23:33 24:34 25:25 26:26 27:41 28:73 29:76 30:42 31:43 32:44 33:46 34:46 35:47 36:48 "
         "37:51 38:52 39:53 40:55 41:55 42:56 43:57 44:60 45:61 46:13 47:63 48:62 49:22 50:34 51:34 52:34 53:26 "
         "54:26 55:26 56:77 57:46 58:48 59:80 60:55 61:57",
         {{32, 33, 35, 36, 32, 56, 0, 33, 34, 57, 0, 48, 48, 49},
          {39, 40, 42, 43, 39, 59, 0, 40, 41, 60, 0, 57, 57, 58}}},
        {findVariantSkeletonPairing(2, 10),
         {10, -1, 70, 2, 0, 0},
         "1:1 2:1 3:37 4:2 5:3 6:11 7:11 8:5 9:11 10:11 11:6 12:7 13:14 14:14 15:9 16:14 17:14 18:31 19:25 20:26 "
         "21:27 22:29 23:29 24:29 25:19 26:20 27:21 28:23 29:23 30:23 31:41 32:44 33:11 34:12 35:12 36:12 37:3 "
         "38:4 39:14 40:15 41:15 42:15 43:7 44:8 45:32 46:33 47:29 48:30 49:27 50:47 51:25 52:47 53:23 54:24 "
         "55:21 56:46 57:19 58:46 59:24",
         {{5, 6, 34, 34, 5, 38, 8, 6, 9, 10, 33, 12, 12, 12},
          {12, 13, 40, 40, 12, 44, 15, 13, 16, 17, 39, 15, 15, 15}}},
        {findVariantSkeletonPairing(3, 11),
         {11, -1, 45, 2, 0, 0},
         "1:1 2:16 3:16 4:31 5:31 6:31 7:20 8:20 9:21 10:39 11:22 12:23/24 13:23/24 14:31 15:33 16:31 17:1 18:1 "
         "19:3 20:4 21:36 22:5 23:5 24:1 25:1 26:9 27:10 28:38 29:11 30:11 31:34 32:34 33:34 34:33 35:33 36:26 "
         "37:26 38:27 39:41 40:28 41:31 42:14 43:6 44:15 45:12 46:23/24h 47:40 48:34 49:33 50:29 51:30 52:42 "
         "53:32 54:6 55:12",
         {{19, 20, 43, 54, 19, 42, 0, 20, 21, 22, 23, 6, 6, 7},
          {26, 27, 45, 55, 26, 44, 0, 27, 28, 29, 30, 12, 12, 13}}},
        {findSkeletonPairing(15),
         {15, 70, 71, 0, 1, 0},
         "1:1 2:14 3:37 4:17 5:17 6:27 7:30 8:27 9:65 10:42 11:38 12:40 13:41 14:20 15:21 16:22 17:23 18:23 19:23 "
         "20:25 21:26 22:22 23:22 24:18 25:19 26:31 27:32 28:33 29:33 30:33 31:35 32:36 33:32 34:32 35:28 36:29",
         {}},
    };
    for (const Row& row : rows) {
        ASSERT_NE(row.pairing, nullptr);
        const SkeletonPairing& pairing = *row.pairing;
        SCOPED_TRACE(pairing.label());
        EXPECT_EQ(
            (std::array<int, 6>{pairing.variant, pairing.overlayModel, static_cast<int>(pairing.performerBoneCount),
                                static_cast<int>(pairing.feet.size()), static_cast<int>(pairing.heightOffsetMode),
                                pairing.scaleByHeight}),
            row.row);
        EXPECT_EQ(followsOf(pairing), writtenFollows(row.follows));
        // Must stop the test on a difference, since the loop below indexes both lists with the
        // same number.
        ASSERT_EQ(pairing.feet.size(), row.feetBones.size());
        for (size_t foot = 0; foot < pairing.feet.size(); ++foot)
            EXPECT_EQ(pairing.feet[foot].bones, row.feetBones[foot]) << "foot " << foot + 1;
        const std::vector<u8> kept(pairing.keptPieces.begin(), pairing.keptPieces.end());
        // Sixteen pieces of the performer stay with kind 2; the other pairings must list none.
        const std::vector<u8> keptOfKind2{48, 49, 50, 51, 52, 53, 54, 55, 57, 59, 63, 64, 65, 66, 67, 68};
        EXPECT_EQ(kept, pairing.kind == 2 ? keptOfKind2 : std::vector<u8>{});
    }
}

TEST(PairedPerformers, RefuseTablesThatDoNotFitThePacks)
{
    const SkeletonPairing& kind3 = *findVariantSkeletonPairing(3, 11);
    const Model performer = makeModel(spreadBones(44, -50));
    const Model overlay = makeModel(kind3Overlay());
    const auto build = [&](const SkeletonPairing& pairing, const Model& a, const Model& b) {
        return buildPairedPerformer(pairing, a.pack, a.motions, b.pack, b.motions, {}).error();
    };
    // Performer and overlay are exchanged here, so both have the wrong number of bones.
    EXPECT_EQ(build(kind3, overlay, performer), "gear 11 over gear 3: the skeletons are not the ones the pairing was "
                                                "drawn up for");
    Model soleless = performer;
    // Entry 12 is bone 13, which the second foot of the performer stands on.
    soleless.pack.skeleton[12].part = SkeletonEntry::kNone;
    EXPECT_EQ(build(kind3, soleless, overlay), "gear 11 over gear 3: a foot has no piece to stand on");

    // Only kind 2 keeps pieces of its performer, and so only it minds where their textures go.
    const SkeletonPairing& kind2 = *findVariantSkeletonPairing(2, 10);
    Model keeper = makeModel(spreadBones(69, -50));
    const Model kind2Overlay = makeModel(spreadBones(59, -60));
    keeper.pack.flags = GearPackFlag::KeepsTexturePlaces;
    EXPECT_EQ(build(kind2, keeper, kind2Overlay),
              "gear 10 over gear 2: the performer's textures go where its file says, not into the port's rows");
    // Bone 51 is among the kept pieces, and part 200 is past the 69 the model has. The texture
    // flag is still set, so this error also shows that the pieces are checked before the flag.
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
    // The bodies stand 50 and 80 high, a ratio of 1.6. Kind 0 scales by it, while kind 1 records
    // it and keeps a scale of 1. Kind 15 works with the difference instead, -80 + 50 = -30, and
    // leaves the ratio at 1. The bone counts are one below those in the tables, which include the
    // root.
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
        // No place in video memory was given, so no parts or images are built, yet the overlay's
        // pack can still be read.
        EXPECT_TRUE(paired.parts.empty() && !paired.images);
        EXPECT_EQ(paired.overlayPack()->skeleton.size(), c.overlayBones);
    }
}

TEST(PairedPerformers, TheRedGearMustHaveItsLimbEnds)
{
    const Model performer = makeModel(spreadBones(51, -50));
    Model overlay = makeModel(spreadBones(61, -80));
    // Bone 45 loses its part, and with it a limb end that the joins need.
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
    // One part for each overlay bone, and the sixteen kept pieces on their own. The kept ones go
    // 512 rows below the place given: images from 0 to 512, palettes from 500 to 1012.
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
        // Both joints are given in their own bone's space. That is why turning the second bone
        // also flips its centre and axis, as in the last two cases.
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
        // The first bone stays unturned at the origin, so its local joint and axis are also its
        // world ones.
        for (ModelBone& bone : bones)
            bone.world = kIdentityMatrix;
        bones[2].world = makeRotationZ(c.secondTurn);
        bones[2].world.t = {0, 50, 0};
        performer.joinLimbEnds(bones);
        EXPECT_EQ(bones[2].world.t, (LongVector{0, c.moved, 0}));
        // The gap is closed by moving the bones listed in `movedBones`; the first bone must stay
        // where it was.
        EXPECT_EQ(bones[1].world.t, (LongVector{}));
    }
}

TEST_F(Kind3, APerformerAtRestPosesTheOverlayAtRest)
{
    paired.poseOverlay(performerBones, overlayBones);
    // Nothing is moved at rest, so neither the pairing of turns nor the feet may add a shift of
    // their own.
    expectBonesNear(overlayBones, restBones(overlay), {});
}

TEST_F(Kind3, FeetBelowTheLegsReachLowerTheWholeBodyOnceByTheLargestShortfall)
{
    lowerFeet(24, 24);
    paired.poseOverlay(performerBones, overlayBones);
    // Both feet fall short by the same 24, so lowering the body makes up for all of it, and the
    // legs keep their rest shape. Were the two shortfalls added, the body would drop by 48.
    expectBonesNear(overlayBones, restBones(overlay), {0, 24, 0});

    // The nearer foot's leg bends to reach its foot's place, from the body lowered for the farther.
    const std::vector<ModelBone> rest = restBones(overlay);
    // The first foot is now 8 below rest and the second 24. The body still drops by 24 for the
    // second, so the first ankle has to end 16 higher than the body would carry it, and its knee
    // must turn.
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
    // The first call gives the overlay's bones their storage, so the count is taken after it.
    // Uneven feet make the measured pose include the bending of a leg.
    paired.poseOverlay(performerBones, overlayBones);
    const size_t before = allocationCount;
    paired.poseOverlay(performerBones, overlayBones);
    EXPECT_EQ(allocationCount - before, 0u) << "a frame's pose allocates";
}

TEST_F(Kind3, AnOverlayBoneFollowsTheAlternativeWhileTheFirstIsHidden)
{
    const Rotation3d turn = rotationBetween({1, 0, 0}, {0, 0, 1});
    // Overlay bone 12 follows performer bone 23, or 24 while 23 is hidden. Turning 24 alone shows
    // which of the two was used.
    Matrix& alternative = performerBones[24].world;
    setRotation(alternative, turn * rotationOf(alternative));
    performerBones[23].visible = false;
    paired.poseOverlay(performerBones, overlayBones);

    const Rotation3d expected = turn * rotationOf(restBones(overlay)[12].world);
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            EXPECT_NEAR(overlayBones[12].world.m[i][j], expected[i][j] * 4096, 4);
    EXPECT_TRUE(overlayBones[12].visible);
    // Bone 46 follows the same two bones but is marked hidden in the table, so a visible
    // alternative does not show it.
    EXPECT_FALSE(overlayBones[46].visible);

    // With both followed bones hidden, bone 12 disappears as well. Bone 2 follows another bone and
    // stays.
    performerBones[24].visible = false;
    paired.poseOverlay(performerBones, overlayBones);
    EXPECT_FALSE(overlayBones[12].visible);
    EXPECT_TRUE(overlayBones[2].visible);
}

TEST_F(Kind3, APoseIsConvertedWithTheVisibleBytesItIsGiven)
{
    // One byte for the root and one for each of the 44 bones. The result likewise has 56, for the
    // root and the 55 overlay bones.
    std::vector<u8> shown(45, 1);
    shown[16] = 0;
    std::vector<u8> overlayShown;
    const BonePose pose = paired.convertPose(
        sample::require(computeAnimationPose(performer.pack.skeleton, performer.motions, 0)), shown, &overlayShown);
    ASSERT_EQ(overlayShown.size(), 56U);
    EXPECT_EQ(pose.entries.size(), 56U);
    // Overlay bone 2 follows performer bone 16; bone 46 is never shown.
    EXPECT_EQ(overlayShown[2], 0);
    // Bone 3 also follows performer bone 16, while bone 4 follows 31, which is shown.
    EXPECT_EQ(overlayShown[3], 0);
    EXPECT_EQ(overlayShown[4], 1);
    EXPECT_EQ(overlayShown[46], 0);
}

} // namespace
} // namespace corvath::test
