/*
 * Builds small map archives in memory and checks what buildMapScenery makes of them, or the exact
 * error it returns. The tests that build scenery start from oneSceneryActor, change the flags, the
 * surface or a field of the archive, and then build. The last test needs no archive: it hands
 * single parts from the mesh builder to isFourByThreePanel.
 */
#include "Formats/MeshBuilder.h"
#include "field/map/MapArchive.h"
#include "fielddraw/scenery/MapScenery.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

// Its page and palette both differ from those that a later test puts in force, so that a mix-up of
// the two would show.
const sample::Surface kTextured{sample::SurfaceTexture{{640, 0, TexelDepth::Bits8}, {0, 480}, {0, 0, 31, 31}}};

/// Actor 12 of thirteen is the map's one piece of scenery, showing model 0.
MapArchive oneSceneryActor(u16 flags, const sample::Surface& surface = {})
{
    MapArchive archive;
    archive.models = {sample::MeshBuilder().quad({{{0, 0, 0}, {50, 0, 0}, {0, 50, 0}, {50, 50, 0}}}, surface).model()};
    // The placement refers to its actor by index, so 12 needs thirteen entries; the expected
    // errors name the same index.
    archive.actorDefinitions.resize(13);
    archive.actorDefinitions[12].flags = SlotFlags::fromBits(flags);
    archive.modelPlacements = {{.actor = 12}};
    return archive;
}

TEST(MapScenery, TakesItsObjectsLookFromTheActorsFlagsOrNamesWhatItCannotDraw)
{
    // Bits 0 and 1 hold the matrix mode, of which 0 and 1 can be drawn. Bits 2 and 3 hold the
    // light mode: 0x000C >> 2 is 3 and is refused, while 0x0008 >> 2 is 2 and gives Relit. Bit 4
    // alone gives Farthest, but in 0x0018 light mode 2 wins over it.
    const struct {
        u16 flags;
        const char* error;
        SceneryDrawKind drawKind = SceneryDrawKind::Average;
        bool matrixModeOne = false;
    } cases[]{
        {0x0000, ""},
        {0x0001, "", SceneryDrawKind::Average, true},
        {0x0002, "actor 12: matrix mode 2"},
        {0x0003, "actor 12: matrix mode 3"},
        {0x0004, "actor 12: light mode 1"},
        {0x000C, "actor 12: light mode 3"},
        {0x4000, "actor 12: the kernel's alternate draw mode"},
        {0x0008, "", SceneryDrawKind::Relit},
        {0x0010, "", SceneryDrawKind::Farthest},
        {0x0018, "", SceneryDrawKind::Relit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        const Result<MapScenery> built = buildMapScenery(oneSceneryActor(c.flags));
        // A row with an error text ends here, as a failed build has no objects to look at.
        if (*c.error) {
            EXPECT_EQ(built.error(), c.error);
            continue;
        }
        ASSERT_TRUE(built.ok()) << built.error();
        ASSERT_EQ(built->objects.size(), 1U);
        EXPECT_EQ(built->objects[0].drawKind, c.drawKind);
        EXPECT_EQ(built->objects[0].matrixModeOne, c.matrixModeOne);
    }
}

// A relit object keeps its polygons' light in the room its part sets aside; without room only unlit ones can be.
TEST(MapScenery, RelightsOnlyWhereThePartHasRoomForItsLight)
{
    sample::Surface lit = kTextured;
    lit.lit = true;
    for (const u32 room : {0U, 64U}) {
        MapArchive archive = oneSceneryActor(0x0008, lit);
        archive.models[0].parts[0].lightDataRoom = room;
        const Result<MapScenery> built = buildMapScenery(archive);
        if (room == 0)
            EXPECT_EQ(built.error(), "actor 12: relit without room for its light data");
        else
            EXPECT_TRUE(built.ok()) << built.error();
    }
    MapArchive unlit = oneSceneryActor(0x0008, kTextured);
    unlit.models[0].parts[0].lightDataRoom = 0;
    EXPECT_TRUE(buildMapScenery(unlit).ok());
}

// A polygon that takes its page from before it takes the page that the archive says was in force there.
TEST(MapScenery, GivesAPolygonThatNamesNoPageThePageInForce)
{
    MapArchive archive = oneSceneryActor(0, kTextured);
    MdlPrimitive& quad = archive.models[0].parts[0].primitives[0];
    const TexturePage inForce{320, 256, TexelDepth::Bits4, BlendMode::Add};
    // The page word fills the low 16 bits and the palette word the high 16. The palette (32, 500)
    // is there so that the last check can tell that it was not taken.
    archive.modelPlacements[0].textureWords = encodeTexturePage(inForce) | u32{encodeClutWord({32, 500})} << 16;
    quad.usesDefaultPage = 1;
    const Result<MapScenery> built = buildMapScenery(archive);
    ASSERT_TRUE(built.ok()) << built.error();
    const SceneryPrimitiveRef& ref = built->primitiveRefs.at(0);
    EXPECT_EQ(ref.page.x, 320);
    EXPECT_EQ(ref.page.y, 256);
    EXPECT_EQ(ref.page.blendMode, BlendMode::Add);
    EXPECT_EQ(ref.clut, kTextured.texture->clut) << "its palette is still its own";
}

TEST(MapScenery, MarksOnlyAPanelOfTheScreensShapeTiledByTexturedRectangles)
{
    // Two by two cells over 40 by 30 units, which is 4 to 3. Each call makes a new part, so a
    // variant does not inherit another's change.
    const auto panel = [] {
        return sample::MeshBuilder().grid({0, 0, 0}, {40, 0, 0}, {0, 30, 0}, 2, 2, kTextured).part();
    };
    EXPECT_TRUE(isFourByThreePanel(panel()));

    // One departure each: a cell is left out, the first cell is covered twice, a corner leaves the
    // plane by 1, 40 by 40 is square, and the last has the right shape but no texture.
    MdlPart missing = panel();
    missing.primitives.pop_back();
    MdlPart overlapping = panel();
    overlapping.primitives.push_back(overlapping.primitives.front());
    MdlPart bent = panel();
    bent.vertices.back().z = 1;
    MdlPart wide = sample::MeshBuilder().grid({0, 0, 0}, {40, 0, 0}, {0, 40, 0}, 2, 2, kTextured).part();
    MdlPart plain = sample::MeshBuilder().grid({0, 0, 0}, {40, 0, 0}, {0, 30, 0}, 2, 2, {}).part();
    for (const MdlPart* part : {&missing, &overlapping, &bent, &wide, &plain})
        EXPECT_FALSE(isFourByThreePanel(*part));
}

} // namespace
} // namespace corvath
