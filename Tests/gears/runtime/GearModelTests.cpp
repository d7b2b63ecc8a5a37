/*
 * Checks a gear's model from its files to what is drawn: measures, slots, step timing, overrides,
 * shadow, textures, cloth and damaged input. Most module tests load the small jointed model
 * through GearBench, which writes the packs as files and parses them back, then advance the module
 * and read its public state. The cloth and texture tests call the lower functions directly, with
 * numbers that can be worked out by hand. The last tests feed damaged files through the same path,
 * where a refusal with an error is as good as playing on. Each test builds its own objects, so
 * their order does not matter.
 */
#include "Formats/DiscBuilder.h"
#include "Game/Guardian.h"
#include "GearBench.h"
#include "Support/Mutation.h"
#include "gears/packs/FieldGearModel.h"
#include "graphics/vram/Vram.h"
#include "kernel/geometry/GteContext.h"

#include <gmock/gmock.h>

#include <random>

namespace corvath::test {

using testing::ElementsAre;

TEST(ModelMeasures, TheCrossOfTwoVectorsIsMeasuredOnAnAxisInSixteenthsOverItsLengthThenByTheScale)
{
    // t = (axis . c << 4) / (|c| + 1), then (t << 8) / n, where c is the cross product of the two (>> 12).
    GearModule runtime;
    EXPECT_EQ(runtime.crossOnAxis({0, 0, 100}, {4096, 0, 0}, {0, 4096, 0}, 256), 1599);  // 6553600 / 4097
    EXPECT_EQ(runtime.crossOnAxis({0, 300, 0}, {4096, 0, 0}, {0, 0, 4096}, 512), -2399); // c points down y
    // The first division is cut before the scale is applied: 1638400 / 2049 is 799, and (799 << 8)
    // / 128 is 1598, where scaling first would give 1599.
    EXPECT_EQ(runtime.crossOnAxis({50, 0, 0}, {0, 2048, 0}, {0, 0, 4096}, 128), 1598);   // 1638400 / 2049
}

TEST(GearModule, ANinthModelFaultsThoughTenSlotsExist)
{
    GearBench bench;
    // Slots 0 to 7 take all eight tables. Loading 7 again replaces its model and counts once, and
    // 10 is accepted without counting as a ninth. Freeing 3 then makes room for 9, so the load
    // into 8 is the one too many.
    for (const u32 slot : {0, 1, 2, 3, 4, 5, 6, 7, 7, 10})
        ASSERT_OK(bench.load({{}}, slot));
    bench.module.freeModelSlot(3);
    ASSERT_OK(bench.load({{}}, 9));
    EXPECT_EQ(bench.load({{}}, 8).error(),
              "the gears' models: a ninth model's parts, where the original has eight tables");
}

TEST(GearModule, StepsOnceForTwoFramesAndAtMostThreeTimes)
{
    // Each case gives the argument of every advance and the total of steps expected after each
    // call. An argument of 0 steps on every second call, 1 on every call, and 10 stops at three
    // steps a call. The large negative one gives none, then three, then none, then three.
    const std::pair<s32, std::vector<s32>> cases[] = {
        {1, {1, 2, 3}}, {0, {0, 1, 1, 2}}, {10, {3, 6}}, {-2'145'602'432, {0, 3, 3, 6}}};
    for (const auto& [extra, steps] : cases) {
        GearBench bench;
        // The script sits in one long wait, so its wait count goes up by one for each step and
        // serves as the step counter.
        ASSERT_OK(bench.load({GearScript().add(Op::Wait, 0, {1000})}));
        for (const s32 total : steps) {
            ASSERT_OK(bench.module.advance(extra));
            EXPECT_EQ(bench.model().run.waitCount, total) << extra;
        }
    }
}

/// Parts of another pack that hang on the bones it poses from the model's.
class TwoBoneOverride final : public GearModelOverride {
public:
    // The first part is on a bone that poseBones fills; the second is on the bone under test.
    explicit TwoBoneOverride(u16 lastBone) : parts_{{.bone = 1}, {.bone = lastBone}} {}

    const GearModelPack& pack(u32) const override { return pack_; }
    const std::vector<BuiltModelPart>& builtParts() const override { return parts_; }
    std::shared_ptr<const ModelTextureImages> textureImages() const override { return nullptr; }
    void poseBones(std::span<const ModelBone> bones, std::vector<ModelBone>& out,
                   const std::optional<FloatTransform>&) const override
    {
        // Only bones 0 and 1 are given a pose, so a part on bone 1 fits and one on bone 2 is past
        // the end of `out`.
        out.assign(bones.begin(), bones.begin() + 2);
    }

private:
    GearModelPack pack_ = jointedModel();
    std::vector<BuiltModelPart> parts_;
};

TEST(GearModule, AnOverridesPartOnABoneItDoesNotPoseIsAFault)
{
    for (const u16 lastBone : {1, 2}) {
        GearBench bench;
        ASSERT_OK(bench.load());
        ASSERT_TRUE(bench.module.attachModelOverride(0, std::make_shared<TwoBoneOverride>(lastBone)));
        const Outcome stepped = bench.step();
        if (lastBone == 1) {
            EXPECT_OK(stepped);
            EXPECT_EQ(bench.module.drawings[0].attachments.size(), 2u);
        } else {
            EXPECT_EQ(stepped.error(),
                      "the gears' models: a gear's model part hangs on bone 2, which its skeleton does not have");
        }
    }
}

TEST(GearModule, TheShadowLiesOnTheFloorAndShrinksAsTheModelRises)
{
    GearBench bench;
    // Y points down, so -400 is above the floor at 0. The shadow keeps the model's x and z and
    // takes the floor's y.
    ASSERT_OK(bench.load({GearScript().add(Op::SetGroundFree, 1).add(Op::SetPosition, 0, {7, -400, 9})}));
    ASSERT_OK(bench.step());
    const GearShadow shadow = bench.module.drawings[0].shadow.value();
    EXPECT_EQ(shadow.ground, (LongVector{7, 0, 9}));
    EXPECT_EQ(shadow.shadowSize, 3996);
    EXPECT_EQ(shadow.shadowAngle, -1024);
}

TEST(GearTextures, GoToThePlaceAndAreKeyedByTheModelsOwnPalette)
{
    // The place's x of 640 is page column 10 and its y of 256 sets bit 4, so the page's low five
    // bits become 0x1A and 0x0100 stays. The palette goes to row 480, which is 0x7800, and column
    // 17: 256 / 16, plus the 1 left in the low bits of the old column 33.
    EXPECT_EQ(textureWordsInPlace({.texturePage = 0x0105, .clut = 0x7F21}, kTestPlace),
              (TextureWordPair{0x011A, 0x7811}));

    GearModelPack pack = jointedModel();
    // Without the cloth, the box's texture is the one image left to count.
    pack.clothDescriptions.clear();
    Vram vram;
    const ModelTextureImages here = extractModelTextures(vram, pack, kTestPlace);
    // This is the last pixel of the 2 by 4 texture put at (640, 256). The palette's own dx of 16
    // is added to the place's 256, which gives the 272 below.
    EXPECT_EQ(vram.pixel(641, 259), 0x3210);
    EXPECT_EQ(vram.pixel(272, 480), 0x1234);
    ASSERT_EQ(here.size(), 1U);
    EXPECT_EQ(here[0].key, vram.textureKey(here[0].texture));
    // The same pack put elsewhere must give the same key, so the key may depend on the pixels and
    // the palette but not on the place.
    EXPECT_EQ(here[0].key, extractModelTextures(vram, pack, ModelVramPlace{64, 768, 0, 600}).at(0).key);

    // The texture has four bits a pixel and needs sixteen colours. With eight in the pack the key
    // is 0, although the first extraction had put all sixteen at this place.
    pack.textures[1].width = 8;
    pack.textures[1].pixels.resize(8);
    EXPECT_EQ(extractModelTextures(vram, pack, kTestPlace).at(0).key, 0U);
}

TEST(GearCloth, HangsAtItsRestLengthAboveTheFloorAndOutsideSpheres)
{
    const GearModelPack pack = jointedModel();
    const auto firstColumn = [&](s16 floor, std::vector<ClothSphere> spheres) {
        // A new cloth is built for every call, so no position carries over from one floor or
        // sphere to the next.
        GearCloth cloth = buildModelCloths(pack, kTestPlace).value().at(0);
        cloth.spheres = spheres;
        EXPECT_TRUE(cloth.step({}, kFixedOne, floor));
        return std::array{cloth.points[1].position, cloth.points[2].position};
    };
    // The column is pinned at y -200 and its first link is 64 long, so the point hangs at -136. A
    // floor at -150 is higher than that and holds the point there.
    EXPECT_THAT(firstColumn(0, {})[0], (ShortVector{0, -136, 0}));
    EXPECT_THAT(firstColumn(-150, {})[0], (ShortVector{0, -150, 0}));
    // Pushed to (0, -136, -48), which is 80 from the pin, and pulled back to 64.
    EXPECT_THAT(firstColumn(0, {{.centre = {0, -136, 16}, .radius = 64}})[0], (ShortVector{0, -149, -38}));

    ClothMesh mesh = pack.clothMeshes[0];
    // Two columns of two links have room for two quads, so a count of three contradicts the mesh
    // and no cloth is made.
    mesh.quadCount = 3;
    EXPECT_FALSE(makeCloth(pack.clothDescriptions[0], mesh, kTestPlace));
}

// A small triangle shows the cut: its cross product (62, 62, 62) is (7, 7, 7) in eighths, where sevenths or ninths
// of any one axis would turn it; each point's normal is the mean over its triangles, made anew each step.
TEST(GearCloth, ANormalIsTheCrossProductInEighthsMadeAUnitAndAveraged)
{
    // Every point starts a chain of its own, so no link pulls on it and the positions stay as
    // written.
    GearCloth cloth{.chainStarts = {0, 1, 2, 3}};
    for (const ShortVector point : {ShortVector{0, 0, 0}, {-1, 1, 0}, {-62, 0, 62}, {0, 0, -8}})
        cloth.points.push_back({.position = point});
    cloth.triangles = {{.points = {0, 1, 2}}, {.points = {0, 2, 3}}};
    const auto expectNormal = [&](size_t point, LongVector normal) {
        for (size_t axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(cloth.points[point].normal[axis], normal[axis], 2) << point << " " << axis;
    };
    // The second pass must give the same numbers. Sums or counts kept from the first would show in
    // the normals, or as a triangle count of 4 where 2 is expected.
    for (s32 step = 0; step < 2; ++step) {
        ASSERT_TRUE(cloth.step({}, kFixedOne, 0));
        // 4096 / sqrt(3) is 2364.8; the second triangle's (0, -496, 0) points straight down.
        expectNormal(1, {2365, 2365, 2365});
        expectNormal(3, {0, -4096, 0});
        // Points 0 and 2 belong to both triangles: (2365 + 0) / 2 is 1182 and (2365 - 4096) / 2 is
        // -865. The mean is not made a unit again.
        expectNormal(0, {1182, -865, 1182});
        expectNormal(2, {1182, -865, 1182});
        EXPECT_EQ(cloth.points[0].triangleCount, 2);
    }
    // The new point has its own chain but no triangle to take a mean over, so the step must report
    // failure.
    cloth.points.push_back({.position = {5, 5, 5}});
    cloth.chainStarts.push_back(4);
    EXPECT_FALSE(cloth.step({}, kFixedOne, 0)) << "a point in no triangle";

    // Eighths are cut toward zero: a cross product of (-15, -14, -7) is (-1, -1, 0), half-way between x and y,
    // where the whole product, or one shifted down, would lean toward z.
    GearCloth small{.chainStarts = {0, 1, 2}};
    for (const ShortVector point : {ShortVector{0, 0, 0}, {0, -1, 2}, {-7, 0, 15}})
        small.points.push_back({.position = point});
    small.triangles = {{.points = {0, 1, 2}}};
    ASSERT_TRUE(small.step({}, kFixedOne, 0));
    for (size_t axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(small.points[2].normal[axis], (LongVector{-2896, -2896, 0}[axis]), 2) << axis;
}

TEST(GearCloth, EachSideHasItsOwnColour)
{
    GearBench bench;
    ASSERT_OK(bench.load());
    ASSERT_OK(bench.step(10));
    std::vector<ClothPolygon> polygons;
    // The cloth is seen from one side, then from the other. The back colour of 4096 on each
    // channel is full light, so 200 comes out as 200.
    for (const s32 yaw : {0, kHalfTurn}) {
        GteContext gte{
            .rotation = makeRotationY(yaw), .projection = 256, .backColor = {4096, 4096, 4096}, .zScale3 = 341};
        gte.rotation.t.z = 500;
        bench.model().cloths[0].draw(gte, {.depthLimit = 1000, .order = {2, 1}}, polygons);
    }
    // Each draw appends two quads as four triangles, so polygons 0 and 4 are the same triangle
    // seen from opposite sides.
    ASSERT_EQ(polygons.size(), 8U);
    EXPECT_EQ(polygons[0].colours[0], (Rgb{0, 0, 200}));
    EXPECT_EQ(polygons[4].colours[0], (Rgb{200, 0, 0}));
    // The upper two bytes of a key are the draw's order {2, 1} and the low part is the point's
    // index. Points 0 to 2 are the first column and 3 to 5 the second.
    EXPECT_THAT(polygons[1].keys, ElementsAre(0x02010003, 0x02010004, 0x02010001));
}

TEST(GearPacks, AreFoundOnTheDiscAndSayWhatIsWrongWithThem)
{
    GearModelPack backwards = jointedModel();
    // Entry 1 now names itself as its parent, while a parent must have a lower index than its
    // child.
    backwards.skeleton[1].parent = 1;
    sample::DiscBuilder builder;
    // A model's motion file has the even number and its model file the odd one after it: 1722 and
    // 1723 for model 0, 1724 and 1725 for model 1.
    for (const u32 model : {0, 1})
        builder.addFile(4, 1722 + 2 * model, sample::writeMotionPack({nod()}, {}));
    builder.addFile(4, 1723, sample::writeGearModelPack(jointedModel()));
    builder.addFile(4, 1725, sample::writeGearModelPack(backwards));
    const sample::OpenedDisc disc = builder.open();
    const auto errorOf = [&](u32 model) { return loadFieldGearModel(disc.image, disc.index, model).error(); };
    // The error of a result that succeeded is empty. Model 71 is a valid number whose files this
    // disc does not hold, and 72 is past the last number.
    EXPECT_EQ(errorOf(0), "");
    EXPECT_EQ(errorOf(1), "gear model 1: a gear's bone comes before its parent");
    EXPECT_THAT(errorOf(71), testing::StartsWith("gear model 71's files "));
    EXPECT_EQ(errorOf(72), "there is no gear model 72");
}

namespace {

/// Whether the two files parse, load and play a few steps without a fault.
bool plays(const Bytes& modelFile, const Bytes& motionFile)
{
    Result<GearModelPack> pack = parseGearModelPack(modelFile);
    Result<MotionPack> motion = parseMotionPack(motionFile);
    GearBench bench;
    // The order matters: the packs may be dereferenced only once both have parsed, and the steps
    // follow only a load that succeeded.
    return pack.ok() && motion.ok() && bench.module.loadModelIntoSlot(0, *pack, *motion, kTestPlace, {}).ok() &&
           bench.step(5).ok();
}

/// Damaged copies of each file, beside a whole copy of the other.
void damageEach(const Bytes& modelFile, const Bytes& motionFile, const MutationOptions& options = {})
{
    // The whole files must play first, or a refusal of a damaged copy would say nothing about the
    // damage.
    ASSERT_TRUE(plays(modelFile, motionFile));
    EXPECT_GT(forEachMutation(
                  modelFile, [&](const Bytes& bytes) { return plays(bytes, motionFile); }, options),
              0);
    EXPECT_GT(forEachMutation(
                  motionFile, [&](const Bytes& bytes) { return plays(modelFile, bytes); }, options),
              0);
}

} // namespace

TEST(GearPacks, DamagedOnesEndInASentenceOrPlay)
{
    GearModelPack model = jointedModel();
    model.clothDescriptions[0].spheres = {{2, 30, {0, -150, 0}}};
    const Bytes modelFile = sample::writeGearModelPack(model);
    // This script goes straight to the file and not through GearBench::load, so it has to bring
    // its own halt.
    const Bytes motionFile =
        sample::writeMotionPack({nod()}, {GearScript().add(Op::Pose).add(Op::Play, 0, {pair(0, 1)}).add(Op::Halt)});
    damageEach(modelFile, motionFile);
    EXPECT_GT(forEachMutation(modelFile, [&](const Bytes& bytes) { return plays(bytes, motionFile); },
                              {.focusOffset = modelFile.size() - 160}),
              0);
    // The sample's guardian has more of everything: cloth spheres on two bones, four animations, nine scripts.
    damageEach(sample::writeGearModelPack(sample::guardianModel()),
               sample::writeMotionPack(sample::guardianAnimations(), sample::guardianScripts()), {.cases = 150});
}

TEST(GearPacks, DamagedRandomScriptsEndInASentenceOrPlay)
{
    const Bytes modelFile = sample::writeGearModelPack(jointedModel());
    for (u32 seed = 0; seed < 8; ++seed) {
        std::mt19937 random(seed);
        std::vector<GearScript> scripts(3);
        for (GearScript& script : scripts) {
            // Every opcode from 0 to the last can come up, with an operand from 0 to 5. The fixed
            // seeds make the same engine sequence on every run.
            for (int words = 0; words < 10; ++words)
                script.add(Op(random() % (kLastGearOpcode + 1)), static_cast<u8>(random() % 6));
            script.add(Op::Halt);
        }
        const Bytes motionFile = sample::writeMotionPack({nod()}, scripts);
        // A random script may fault by itself; the damage must still end in a sentence or in play, never worse.
        (void)plays(modelFile, motionFile);
        // The count is not checked here, since a random script may fault even when its file is
        // whole. The seed moves with the round, so the damage differs too.
        forEachMutation(motionFile, [&](const Bytes& bytes) { return plays(modelFile, bytes); },
                        {.cases = 60, .seed = seed + 1});
    }
}

} // namespace corvath::test
