#include "fielddraw/scenery/MapScenery.h"
#include "fielddraw/scenery/SceneryHash.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

/// A flat quad from `left` to `right` across and 0 to 100 deep, in the order a ring visits as 0, 1, 3, 2.
MdlModel flatQuad(s16 left, s16 right)
{
    MdlPart part;
    part.vertices = {{left, 0, 0}, {right, 0, 0}, {left, 0, 100}, {right, 0, 100}};
    part.primitives = {{.kind = kPolygonQuad, .indices = {0, 1, 2, 3}}};
    return {{part}};
}

/// Object 0 spans 0 to 100 across; object 1 spans `left` to `right`, then is stretched across by `scaleX` (4.12)
/// and moved by `moveX`.
MapScenery twoQuads(s16 left, s16 right, s16 scaleX, s32 moveX)
{
    MapScenery scenery;
    scenery.models = {flatQuad(0, 100), flatQuad(left, right)};
    for (u16 index : {0, 1}) {
        SceneryObject object;
        object.model = index;
        object.transform = kIdentityMatrix;
        object.firstPrimitive = index;
        object.primitiveCount = 1;
        scenery.objects.push_back(object);
        scenery.primitiveRefs.push_back({.object = index, .primitive = 0});
    }
    scenery.objects[1].transform.m[0][0] = scaleX;
    scenery.objects[1].transform.t.x = moveX;
    for (SceneryObject& object : scenery.objects)
        object.builtTransform = object.transform;
    return scenery;
}

// The object with the larger number moves when both have as many polygons. Its near corners go onto the other's.
TEST(SceneryWelds, EdgesWithinOneAndAHalfUnitsWeldAndFartherOnesDoNot)
{
    struct Case {
        const char* gap;
        s16 left, right, scaleX;
        s32 moveX;
        bool welds;
    };
    const Case cases[]{
        {"1.0", 101, 201, 4096, 0, true},
        {"1.5", 1, 67, 6144, 100, true},
        {"1.5015", 1, 67, 6150, 100, false},
        {"2.0", 102, 202, 4096, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        const std::vector<SceneryVertexEntry> welds = buildSceneryWelds(twoQuads(c.left, c.right, c.scaleX, c.moveX));
        const std::vector<SceneryVertexEntry> expected =
            c.welds ? std::vector<SceneryVertexEntry>{{1, 0, 0, {100, 0, 0}}, {1, 2, 0, {100, 0, 100}}}
                    : std::vector<SceneryVertexEntry>{};
        EXPECT_EQ(welds, expected);
    }
}

TEST(SceneryWelds, EdgesThatAlreadyMeetStayWhereTheyAre)
{
    EXPECT_TRUE(buildSceneryWelds(twoQuads(100, 200, 4096, 0)).empty());
}

// What changes from frame to frame leaves the digest alone; anything that the static scene is built from does not.
TEST(SceneryHash, ChangesWithWhatTheStaticSceneIsBuiltFromAlone)
{
    const MapScenery built = twoQuads(101, 201, 4096, 0);
    MapScenery moved = built;
    moved.objects[1].transform.t.x = 500;
    moved.objects[0].hidden = true;
    EXPECT_EQ(sceneryHash(moved), sceneryHash(built));

    struct Case {
        const char* change;
        void (*apply)(MapScenery&);
    };
    const Case cases[]{
        {"a vertex", [](MapScenery& s) { s.models[1].parts[0].vertices[2].z = 99; }},
        {"a texel", [](MapScenery& s) { s.models[0].parts[0].primitives[0].texels[3].u = 7; }},
        {"a polygon's page", [](MapScenery& s) { s.primitiveRefs[1].page.x = 640; }},
        {"an object's model", [](MapScenery& s) { s.objects[1].model = 0; }},
        {"a weld",
         [](MapScenery& s) {
             s.vertexEntries.push_back({1, 0, 0, {100, 0, 0}});
         }},
    };
    for (const Case& c : cases) {
        MapScenery changed = built;
        c.apply(changed);
        EXPECT_NE(sceneryHash(changed), sceneryHash(built)) << c.change;
    }
}

} // namespace
} // namespace corvath
