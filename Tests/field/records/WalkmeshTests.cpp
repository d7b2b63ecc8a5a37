/*
 * Tests the walkmesh from its bytes up to an actor standing on it. The parser turns a section into
 * layers of triangles, locate finds the triangle and height under a point, and walkTriangles
 * follows neighbour links from a known triangle to a new point. Layer results and actor placement
 * build on these, so a parser that let a bad index through would show up in the later steps. Y
 * grows downwards: the bridge at -200 is above the ground at 10.
 */
#include "Formats/WalkmeshWriter.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "base/ByteWriter.h"
#include "field/map/LayerResults.h"
#include "field/map/TriangleWalk.h"
#include "field/state/FieldState.h"

#include <algorithm>

namespace corvath::test {
namespace {

using sample::floorRectangle;
using sample::makeWalkmeshLayer;

/// Squares of 100 in a row along x, two triangles each.
WalkmeshLayer corridor(int squares)
{
    std::vector<sample::FloorFace> faces;
    for (s16 x = 0; x < 100 * squares; x += 100)
        faces.push_back(floorRectangle(x, 0, wrap16(x + 100), 100));
    return makeWalkmeshLayer(faces);
}

/// Two squares of ground, the second blocking; a bridge over both; and the camera's layer.
Walkmesh bridgedGround()
{
    sample::FloorFace bridge = floorRectangle(0, 0, 200, 100, -200);
    bridge.rise = 5;
    // The last argument of floorRectangle picks the attribute word: 1 gives the second square
    // 0x800000, the blocking one.
    return {{makeWalkmeshLayer({floorRectangle(0, 0, 100, 100, 10), floorRectangle(100, 0, 200, 100, 10, 1)}),
             makeWalkmeshLayer({bridge}), corridor(1)},
            {0x100, 0x800000}};
}

/// One triangle, written word by word.
Bytes handMadeSection()
{
    ByteWriter out;
    // Attribute words are at 72, triangles at 32 and vertices at 48, in a section of 80 bytes. A
    // triangle is three vertex numbers, three neighbours, where -1 means none, and a word holding
    // the attribute index below and the rise above: 0xFE01 is attribute 1, rise -2. The 9s fill
    // each vertex's unused fourth word.
    out.write<std::array<u32, 8>>({1, 15, 0, 0, 0, 72, 32, 48});
    out.write<std::array<s16, 8>>({0, 1, 2, -1, -1, 0, wrap16(0xFE01), 0});
    out.write<std::array<s16, 12>>({0, 0, 0, 9, 0, 0, 100, 9, 100, -50, 0, 9});
    out.write<std::array<u32, 2>>({7, 0x200000});
    return out.take();
}

TEST(Walkmesh, ParsesASectionAndFindsItsSlope)
{
    const auto walkmesh = parseWalkmesh(handMadeSection());
    ASSERT_OK(walkmesh);
    const WalkmeshLayer& layer = walkmesh->layers.at(0);
    EXPECT_EQ(layer.triangles.at(0).rise, -2);
    EXPECT_EQ(walkmesh->attributeOf(0, 0), FloorWord(FloorFlag::Ladder));
    // A triangle or layer the walkmesh lacks has no attribute.
    EXPECT_EQ(walkmesh->attributeOf(0, 1), std::nullopt);
    EXPECT_EQ(walkmesh->attributeOf(1, 0), std::nullopt);
    // The floor falls from 0 to -50 over 100 units of x, so x 60 gives -30. At (60, 60) the sum
    // 120 is past the slanted edge, where x + z is 100.
    EXPECT_NEAR(layer.locate(60, 10).value().height, -30, 1);
    EXPECT_FALSE(layer.locate(60, 60));
}

TEST(Walkmesh, NamesWhatIsWrongWithASection)
{
    // Offsets are those of handMadeSection, and several values are the first to fail: a 14-byte
    // triangle at 67 would end at 81, past the 80 bytes. Vertex 4 would start at 48 + 4 * 8 = 80,
    // the very end, while vertex 3 would still fit over the attribute words.
    const struct {
        size_t offset;
        u16 value;
        std::string_view sentence;
    } cases[] = {
        {0, 0, "walkmesh has 0 layers"},
        {0, 5, "walkmesh has 5 layers"},
        {20, 81, "walkmesh attribute words lie past the section"},
        {24, 67, "layer 0: walkmesh triangles run past the section"},
        {42, 1, "layer 0: walkmesh triangle 0 names a neighbour its layer lacks"},
        {38, 0xFFFE, "layer 0: walkmesh triangle 0 names a neighbour its layer lacks"},
        {44, 2, "layer 0: walkmesh triangle 0 uses an attribute word the section lacks"},
        {36, 4, "layer 0: walkmesh vertices run past the section"},
    };
    for (const auto& c : cases) {
        Bytes section = handMadeSection();
        storeAt<u16>(section, c.offset, c.value);
        EXPECT_EQ(parseWalkmesh(section).error(), c.sentence);
    }
    EXPECT_EQ(parseWalkmesh(Bytes(23)).error(), "walkmesh section is shorter than its header");

    Bytes longSection = handMadeSection();
    // From 72 to 2000 there is room for 482 words, but a triangle's attribute index is one byte,
    // so 256 are kept.
    longSection.resize(2000);
    EXPECT_EQ(parseWalkmesh(longSection)->attributeWords.size(), 256u);
}

TEST(Walkmesh, ANegativeZBorrowsOneFromX)
{
    // The floor reaches far into negative z, so z alone cannot cause the miss. In a 32-bit word
    // with x above z, (0, -1) adds up to -1, which reads back as x -1, z -1.
    const WalkmeshLayer layer = makeWalkmeshLayer({floorRectangle(0, -1000, 100, 1)});
    EXPECT_TRUE(layer.locate(0, 0));
    EXPECT_FALSE(layer.locate(0, -1)) << "it counts as x -1, and the edge is still near 0 there";
}

TEST(Walkmesh, DamagedSectionsAreRefusedOrSafeToWalk)
{
    // A section that still parses must be walkable whatever its links say. If no floor is found at
    // the start point, the walk begins from the default triangle instead.
    const int refused = forEachMutation(sample::writeWalkmesh(bridgedGround()), [](const Bytes& bytes) {
        const auto walkmesh = parseWalkmesh(bytes);
        if (walkmesh.ok())
            for (const WalkmeshLayer& layer : walkmesh->layers)
                walkTriangles(layer, layer.locate(10, 50).value_or(LocatedFloor{}).triangle, {190, 20}, {10, 50});
        return walkmesh.ok();
    });
    EXPECT_GT(refused, 0);
}

TEST(TriangleWalk, FollowsNeighboursForAtMost32Triangles)
{
    // 17 squares make triangles 0 to 33, so 34 is a bad start. x 1590 is in the 16th square, the
    // 32nd triangle at most; 1610 needs the 17th and runs out of steps although the floor goes on.
    const WalkmeshLayer layer = corridor(17);
    const s32 start = layer.locate(10, 50)->triangle;
    const TriangleWalk arrived = walkTriangles(layer, start, {1590, 50}, {10, 50});
    EXPECT_EQ(arrived.outcome, WalkOutcome::Inside);
    EXPECT_EQ(arrived.triangle, layer.locate(1590, 50)->triangle);
    EXPECT_EQ(walkTriangles(layer, start, {1610, 50}, {10, 50}).outcome, WalkOutcome::Left);
    EXPECT_EQ(walkTriangles(layer, 34, {10, 50}, {10, 50}).outcome, WalkOutcome::Bad);

    // The filter admits triangles 0 and 1, the first square, so the walk is refused at the edge x
    // = 100.
    const TriangleWalk refused = walkTriangles(layer, start, {250, 50}, {10, 50}, [](s32 t) { return t < 2; });
    EXPECT_EQ(refused.outcome, WalkOutcome::Refused);
    EXPECT_TRUE(refused.edge->first.x == 100 && refused.edge->second.x == 100);
}

TEST(TriangleWalk, PastACornerItLeavesByTheEdgeThatTheMoveCrosses)
{
    using enum TriangleExit;
    // The target (90, 90) is outside two edges at once, so the start of the move decides. From
    // (105, 150) it meets x = 100 at z 130, on the triangle; from (150, 105) it meets z = 100
    // first. Rotating the corners renumbers the edges but not the result.
    std::array<ShortVector, 3> corners{{{100, 0, 100}, {100, 0, 200}, {200, 0, 100}}};
    for (const auto& [alongZ, alongX] : {std::pair{Edge0, Edge2}, {Edge2, Edge1}, {Edge1, Edge0}}) {
        EXPECT_EQ(exitFromTriangle(corners, {90, 90}, {105, 150}), alongZ);
        EXPECT_EQ(exitFromTriangle(corners, {90, 90}, {150, 105}), alongX);
        std::ranges::rotate(corners, corners.begin() + 1);
    }
    // The swap reverses the winding, which counts as degenerate even for points inside.
    std::swap(corners[1], corners[2]);
    EXPECT_EQ(exitFromTriangle(corners, {120, 120}, {110, 110}), Degenerate);
}

TEST(LayerResults, HoldEachLayersFloorUnderTheNextStep)
{
    Walkmesh walkmesh = bridgedGround();
    FieldState state;
    state.map.walkmesh = &walkmesh;
    FieldActor actor;
    ActorSlot slot;
    ASSERT_TRUE(actor.placeAt(slot, walkmesh, 95, 50));
    // The next step goes from x 95 to 105, onto the blocking square. That layer is found but
    // reports no floor until partyActorsPaused is set.
    actor.velocity.x = 10 << 16;
    actor.drawnHeight = 7;

    LayerResults results;
    EXPECT_EQ(locateActorInLayer(state, actor, 0, results), LayerProbe::Found);
    EXPECT_EQ(results.floors[0].height, kNoFloor);
    state.party.partyActorsPaused = true;
    EXPECT_EQ(locateActorInLayer(state, actor, 0, results), LayerProbe::Found);
    EXPECT_EQ(locateActorInLayer(state, actor, 1, results), LayerProbe::Found);
    sortLayerResults(results);
    EXPECT_EQ(results.floors[0].layer, 1);
    // The top is the bridge's height plus four times its rise: -200 + 5 * 4 = -180.
    EXPECT_EQ(results.floors[0].top, -180);
    EXPECT_EQ(results.floors[1].height, 7) << "the step's own height stands for the actor's layer";

    // z 50 + 60 = 110 leaves the floor, which ends at 100.
    actor.velocity.z = 60 << 16;
    EXPECT_EQ(locateActorInLayer(state, actor, 0, results), LayerProbe::NotFound);
    // The probe starts from the triangle stored for the layer, so a stale number is reported as
    // bad data, not as a miss.
    actor.layerTriangles[0] = 99;
    EXPECT_EQ(locateActorInLayer(state, actor, 0, results), LayerProbe::BadData);
}

TEST(FieldActor, StartsOnTheFloorOfItsLayerUnlessItKeepsItsHeight)
{
    const Walkmesh walkmesh = bridgedGround();
    FieldActor actor;
    ActorSlot slot;
    slot.position() = {150, -33, 50};
    slot.status = SlotFlag::KeepsHeight;
    ASSERT_TRUE(actor.placeOnStart(slot, walkmesh));
    EXPECT_EQ(actor.wholePosition(), (LongVector{150, -33, 50}));
    EXPECT_EQ(actor.floorWord, FloorFlag::Blocking);

    slot.status = {};
    actor.walkmeshLayer = 1;
    // Turning attributes off for layer 1 yields an empty word, where the bridge's own would be
    // 0x100.
    actor.flags.set(attributesOffFlag(1));
    ASSERT_TRUE(actor.placeOnStart(slot, walkmesh));
    EXPECT_EQ(actor.y(), -200);
    EXPECT_EQ(slot.position().y, -200);
    EXPECT_EQ(actor.floorAttribute(walkmesh), FloorWord{});

    actor.walkmeshLayer = 2;
    EXPECT_FALSE(actor.placeOnStart(slot, walkmesh)) << "the last layer is the camera's";
}

TEST(FieldActor, IsPlacedAtHeightZeroOnALayerThatTheMapLacks)
{
    Walkmesh walkmesh = bridgedGround();
    FieldActor actor;
    ActorSlot slot;
    // Layers are numbered 0 to 2 here, so 3 does not exist. Placement still succeeds, at height 0.
    actor.walkmeshLayer = 3;
    actor.velocity.y = 5;
    actor.flags.set(ActorFlag::HeightByScript);
    ASSERT_TRUE(actor.placeAt(slot, walkmesh, 20, 30));
    EXPECT_EQ(slot.current.t, (LongVector{20, 0, 30}));
    EXPECT_EQ(actor.velocity, LongVector{});
    EXPECT_EQ(actor.flags0(), 0x4000B0u);
    EXPECT_FALSE(actor.floorAttribute(walkmesh));

    // Six layers are more than the parser accepts, and both ways of placing refuse them even
    // though layer 0 is sound.
    walkmesh.layers.resize(6, walkmesh.layers[0]);
    actor.walkmeshLayer = 0;
    EXPECT_FALSE(actor.placeAt(slot, walkmesh, 20, 30) || actor.placeOnStart(slot, walkmesh));
}

} // namespace
} // namespace corvath::test
