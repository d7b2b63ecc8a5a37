/*
 * Builds small TMD objects with a sample writer and checks what the reader makes of them.
 * fourCorners supplies the points and shape a primitive; the tests combine them, turn them into
 * bytes with writeTmdObject and hand those to readTmdObject at offset 0. Accepted layouts,
 * refusals, bare points, an in-place change of the blend rate, colour words and damaged bytes are
 * covered. Many expected values follow from the numbers chosen in the two helpers, so a change
 * there must be carried into the tests.
 */
#include "battleview/files/TmdObject.h"

#include "Formats/TmdWriter.h"
#include "Support/Mutation.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

using sample::TmdObjectArt;
using sample::TmdPrimitiveArt;

// Four vertices and three normals make 4 and 3 the first indices out of range, which the refusal
// test relies on.
TmdObjectArt fourCorners()
{
    TmdObjectArt object;
    object.vertices = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}};
    object.normals = {{0, -4096, 0}, {4096, 0, 0}, {0, 0, 4096}};
    return object;
}

TmdPrimitiveArt shape(bool lit, bool gouraud, bool quad, bool textured)
{
    TmdPrimitiveArt primitive{.lit = lit, .gouraud = gouraud, .quad = quad, .textured = textured};
    // A triangle's indices run backwards, so a reader that counts positions instead of reading the
    // indices is caught.
    primitive.vertices = quad ? std::vector<u16>{0, 1, 2, 3} : std::vector<u16>{2, 1, 0};
    // Lit shapes take one colour, or none when textured. Unlit ones take one, or one per vertex
    // with Gouraud shading, so such a quad gets four, from (10, 20, 30) to (13, 23, 33).
    const size_t colours = lit ? (textured ? 0 : 1) : (gouraud ? primitive.vertices.size() : 1);
    for (size_t i = 0; i < colours; ++i)
        primitive.colours.push_back({u8(10 + i), u8(20 + i), u8(30 + i)});
    // Normals are filled in for unlit shapes too, yet the layout table expects the reader to
    // report none there.
    primitive.normals = gouraud ? std::vector<u16>{2, 1, 0, 0} : std::vector<u16>{1};
    primitive.texcoords = {{{1, 2}, {3, 4}, {5, 6}, {7, 8}}};
    primitive.palette = 0x7F81;
    primitive.texturePage = 0x0123;
    return primitive;
}

TEST(TmdObject, ReadsEveryLayoutItAccepts)
{
    struct Case {
        bool lit, gouraud, quad, textured;
        u8 normalCount, colourCount, fixed;
    };
    // The lit flat textured quad stands out: it reads with no normal where the matching triangle
    // has one. The fixed flag is 0 only for the two lit untextured rows.
    const Case cases[] = {
        {false, false, false, false, 0, 1, 1}, {false, false, true, false, 0, 1, 1},
        {false, false, false, true, 0, 1, 1},  {false, false, true, true, 0, 1, 1},
        {false, true, false, false, 0, 3, 1},  {false, true, false, true, 0, 3, 1},
        {false, true, true, false, 0, 4, 1},   {false, true, true, true, 0, 4, 1},
        {true, false, false, false, 1, 1, 0},  {true, false, true, false, 1, 1, 0},
        {true, false, false, true, 1, 0, 1},   {true, false, true, true, 0, 0, 1},
        {true, true, false, true, 3, 0, 1},
    };
    for (const Case& c : cases) {
        TmdObjectArt art = fourCorners();
        const TmdPrimitiveArt primitive = shape(c.lit, c.gouraud, c.quad, c.textured);
        // With two copies the check can look at the second, which reads properly only if the first
        // was stepped over by its right length.
        art.primitives = {primitive, primitive};
        const Bytes bytes = sample::writeTmdObject(art);
        TmdObject object;
        SCOPED_TRACE(testing::Message() << c.lit << c.gouraud << c.quad << c.textured);
        ASSERT_TRUE(readTmdObject(bytes, 0, object));
        ASSERT_EQ(object.primitives.size(), 2u);
        ASSERT_EQ(object.vertices.size(), 4u);
        const TmdPrimitive& read = object.primitives[1];
        EXPECT_EQ(read.vertexCount, c.quad ? 4 : 3);
        EXPECT_EQ(read.normalCount, c.normalCount);
        EXPECT_EQ(read.fixedColour, c.fixed);
        for (size_t i = 0; i < read.vertexCount; ++i)
            EXPECT_EQ(read.vertexIndices[i], primitive.vertices[i]);
        for (size_t i = 0; i < read.normalCount; ++i)
            EXPECT_EQ(read.normalIndices[i], primitive.normals[i]);
        if (c.colourCount == 0) {
            EXPECT_EQ(read.colours[0].red, 128);
        } else {
            EXPECT_EQ(read.colours[0].green, 20);
            EXPECT_EQ(read.colours[3].blue, 30 + c.colourCount - 1); // the last colour serves the rest
        }
        if (c.textured) {
            EXPECT_EQ(read.palette, 0x7F81);
            EXPECT_EQ(read.texturePage, 0x0123);
            EXPECT_EQ(read.texcoords[2], (std::array<u8, 2>{5, 6}));
        }
    }
}

TEST(TmdObject, RefusesWhatItCannotDraw)
{
    struct Case {
        const char* what;
        TmdPrimitiveArt primitive;
    };
    TmdPrimitiveArt pastVertices = shape(false, false, false, false);
    pastVertices.vertices = {0, 1, 4};
    TmdPrimitiveArt pastNormals = shape(true, false, false, false);
    pastNormals.normals = {3};
    TmdPrimitiveArt shortLength = shape(false, true, true, true);
    shortLength.lengthSurplus = -2; // its indices would be read from behind the packet
    TmdPrimitiveArt runsPast = shape(false, false, false, false);
    // The only primitive now claims more than was written, so its packet would end behind the last
    // byte.
    runsPast.lengthSurplus = 1;
    const Case cases[] = {
        {"a vertex index equal to the count", pastVertices},
        {"a normal index equal to the count", pastNormals},
        {"a lit Gouraud untextured triangle", shape(true, true, false, false)},
        {"a lit Gouraud textured quad", shape(true, true, true, true)},
        {"a length short of its layout", shortLength},
        {"a length past the bytes", runsPast},
    };
    for (const Case& c : cases) {
        TmdObjectArt art = fourCorners();
        art.primitives = {c.primitive};
        TmdObject object;
        EXPECT_FALSE(readTmdObject(sample::writeTmdObject(art), 0, object)) << c.what;
    }
}

TEST(TmdObject, AnObjectWithoutPrimitivesReadsItsPoints)
{
    const Bytes bytes = sample::writeTmdObject(fourCorners());
    TmdObject object;
    // Leftover entries show that a read replaces the list rather than adding to it.
    object.primitives.resize(3);
    EXPECT_TRUE(readTmdObject(bytes, 0, object));
    EXPECT_TRUE(object.primitives.empty());
    EXPECT_EQ(object.normals.size(), 3u);
    EXPECT_EQ(object.vertices[3].y, 100);
    EXPECT_FALSE(readTmdObject(ByteSpan(bytes).first(27), 0, object));
    std::vector<TmdPoint> points;
    // Two points need 16 bytes, 8 each, so a start 15 bytes before the end fails and one 16 before
    // it just fits.
    EXPECT_FALSE(readTmdPoints(bytes, bytes.size() - 15, 2, points));
    EXPECT_TRUE(readTmdPoints(bytes, bytes.size() - 16, 2, points));
}

TEST(TmdObject, TheBlendRateChangesOnlyTexturedPrimitives)
{
    TmdObjectArt art = fourCorners();
    TmdPrimitiveArt textured = shape(false, false, false, true);
    textured.texturePage = 0xFF9F; // rate bits 5 and 6 clear, every other bit set
    art.primitives = {textured, shape(false, false, false, false), textured};
    Bytes bytes = sample::writeTmdObject(art);
    // The same bytes are changed three times, so each rate must clear the bits of the one before:
    // going from 0x60 to 0x20 drops bit 6. The pairs fit (rate - 1) & 3 placed at bit 5, so rate 0
    // gives 3 and thus 0x60.
    for (const auto& [rate, bits] : {std::pair{1, 0x00}, std::pair{0, 0x60}, std::pair{2, 0x20}}) {
        ASSERT_TRUE(setTmdBlendRate(bytes, 0, rate));
        TmdObject object;
        ASSERT_TRUE(readTmdObject(bytes, 0, object));
        EXPECT_EQ(object.primitives[0].texturePage, 0xFF9F | bits) << rate;
        EXPECT_EQ(object.primitives[2].texturePage, 0xFF9F | bits) << rate;
    }
    EXPECT_FALSE(setTmdBlendRate(std::span<u8>(bytes).first(bytes.size() - 20), 0, 1)); // 8 bytes of the last packet
}

TEST(TmdObject, AColourWordAddsOffsetsToFixedColoursOnly)
{
    TmdPrimitive primitive;
    primitive.mode = 0x25;
    primitive.colours[0] = {250, 5, 100};
    primitive.colours[1] = {250, 5, 100};
    const ColourOffsets offsets{.semiTransparent = 1, .rawTexture = 1, .red = 10, .green = -10, .blue = 0};
    primitive.fixedColour = 1;
    // Red 250 + 10 stops at 255, green 5 - 10 stops at 0 and blue stays 100, which is 0x64. The
    // flags turn mode 0x25 into 0x27; word 1 carries no mode, so its top byte is 0.
    EXPECT_EQ(primitive.colourWord(0, offsets), 0x27640000u | 0xFF);
    EXPECT_EQ(primitive.colourWord(1, offsets), 0x006400FFu);
    primitive.fixedColour = 0;
    // Without a fixed colour the offsets are left out: 100, 5 and 250 are 0x64, 0x05 and 0xFA.
    EXPECT_EQ(primitive.colourWord(1, offsets), 0x006405FAu);
}

TEST(TmdObject, DamagedObjectsAreRefusedOrRead)
{
    TmdObjectArt art = fourCorners();
    art.primitives = {shape(false, true, true, true), shape(true, false, false, true),
                      shape(false, false, true, false)};
    const Bytes bytes = sample::writeTmdObject(art);
    test::forEachMutation(bytes, [](const Bytes& damaged) {
        TmdObject object;
        // The setter writes in place and the damaged bytes are const, so it gets a copy. Its
        // answer is dropped, since damaged bytes may be either accepted or refused.
        Bytes copy = damaged;
        setTmdBlendRate(copy, 0, 1);
        return readTmdObject(damaged, 0, object);
    });
}

} // namespace
} // namespace corvath
