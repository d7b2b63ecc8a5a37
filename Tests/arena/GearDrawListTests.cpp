/*
 * Checks the draw lists built from the two gears' models: one entry for each joint, holding the
 * colours and a texture word for each primitive of its part. The page and palette last chosen run
 * on from primitive to primitive, joint to joint and side to side, so the order of the parts
 * decides the expected words. A failure is reported as an error message, and the sides finished
 * before it stay built.
 */
#include "arena/data/SkirrowData.h"
#include "arena/gears/SkirrowGearDrawLists.h"
#include "arena/gears/SkirrowGearSkeleton.h"
#include "arena/state/SkirrowArena.h"
#include "graphics/primitives/GpuPrimitive.h"
#include "kernel/geometry/GteContext.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

constexpr u8 kTexturedQuad = kPolygonTextured | kPolygonUnlit | kPolygonQuad;
constexpr u8 kPlainTriangle = kPolygonUnlit;

MdlPrimitive primitive(u8 kind, u16 page, u16 clut, bool reusePage = false, bool reuseClut = false)
{
    // The raw texture code means that no colour modulates the texture. An unlit primitive needs
    // it, as the failure test shows by setting the code to 0.
    return {.kind = kind,
            .gpuCode = gpu::kRawTexture,
            .usesDefaultPage = u8(reusePage),
            .usesDefaultClut = u8(reuseClut),
            .texturePage = page,
            .clut = clut};
}

MdlPart part(std::vector<MdlPrimitive> primitives)
{
    MdlPart built;
    // Four vertices suffice for a quad, and they account for the four colours expected of a part.
    built.vertices.assign(4, {});
    built.primitives = std::move(primitives);
    return built;
}

struct GearDrawLists : testing::Test {
    GearDrawLists()
    {
        data.heightfield.cells.assign(kSkirrowCells, 0);
        arena = std::make_unique<SkirrowArena>(data, seed);
    }

    SkirrowGearModel& model(size_t side) { return arena->gears[side].model; }

    static u32 word(u32 page, u32 palette) { return page | palette << 16; }

    SkirrowData data;
    u32 seed = 1;
    std::unique_ptr<SkirrowArena> arena;
    GteContext light{};
    SkirrowGearDrawLists lists;
};

TEST_F(GearDrawLists, TexturesPointIntoEachSidesPlacesAndRunOnAcrossJointsAndSides)
{
    // The first primitive reuses a page and palette before any were chosen, so its word is 0. The
    // plain triangle's own 9 and 9 are ignored, and it repeats the running texture.
    model(0).parts = {part({primitive(kTexturedQuad, 7, 0x1234, true, true), primitive(kTexturedQuad, 7, 0x1234),
                            primitive(kPolygonEnvironmentMapped, 7, 7), primitive(kPlainTriangle, 9, 9)}),
                      part({primitive(kTexturedQuad, 7, 0x5, false, true)})};
    // A joint with part -1 draws nothing but still takes an entry, which keeps the lists in step
    // with the joints.
    model(0).joints = {{.part = -1}, {.part = 0}, {.part = 1}};
    model(1).parts = {part({primitive(kTexturedQuad, 0, 0, true, true), primitive(kTexturedQuad, 0, 0x2)})};
    model(1).joints = {{.part = 0}};
    // The attached part becomes a second joint, and its page and palette are used unchanged.
    attachSkirrowGearPart(model(1), 0, part({primitive(kTexturedQuad, 0x1AB, 0x7FC5)}), {0, 3072, 1024});

    ASSERT_TRUE(buildSkirrowGearDrawLists(lists, *arena, light).ok());
    ASSERT_EQ(lists[0].size(), 3u);
    EXPECT_TRUE(lists[0][0].colours.empty());
    EXPECT_TRUE(lists[0][0].textureWords.empty());
    EXPECT_EQ(lists[0][1].colours.size(), 4u);
    // Side 0's page 15 + 0x20 and palette row 511 x 64 + the low four bits; the mirroring triangle has its own.
    EXPECT_EQ(lists[0][1].textureWords,
              (std::vector<u32>{word(0, 0), word(0x2F, 32708), word(0xAF, 32704), word(0x2F, 32708)}));
    EXPECT_EQ(lists[0][2].textureWords, (std::vector<u32>{word(0x2F, 32708)}));
    ASSERT_EQ(lists[1].size(), 2u);
    // Side 1's first word comes from side 0. The second uses its own place: page 14 + 0x20,
    // palette 510 x 64 + 2.
    EXPECT_EQ(lists[1][0].textureWords, (std::vector<u32>{word(0x2F, 32708), word(0x2E, 32642)}));
    EXPECT_EQ(lists[1][1].textureWords, (std::vector<u32>{word(0x1AB, 0x7FC5)}));
}

TEST_F(GearDrawLists, AJointNamingAMissingPartOrAnUnlitPartFailsLeavingEarlierSidesBuilt)
{
    model(0).parts = {part({primitive(kTexturedQuad, 0, 0)})};
    model(0).joints = {{.part = 0}};
    // Valid parts run from 0 to 39, so 40 is the first number past the end.
    model(1).parts.assign(40, part({}));
    model(1).joints.assign(6, {.part = -1});
    model(1).joints[5].part = 40;
    const Outcome missing = buildSkirrowGearDrawLists(lists, *arena, light);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "a gear's joint 5 names part 40, which its model lacks");
    EXPECT_EQ(lists[0].size(), 1u);
    EXPECT_EQ(lists[0][0].textureWords.size(), 1u);

    MdlPrimitive modulated = primitive(kPolygonTextured | kPolygonUnlit, 0, 0);
    modulated.gpuCode = 0;
    // The other joints have no part, so part 3 is reached only through this one.
    model(1).joints[5].part = 3;
    model(1).parts[3] = part({modulated});
    const Outcome unlit = buildSkirrowGearDrawLists(lists, *arena, light);
    ASSERT_FALSE(unlit.ok());
    EXPECT_EQ(unlit.error(), "a gear's part 3: a static textured triangle is drawn modulated by a color nothing wrote");
}

} // namespace
} // namespace corvath
