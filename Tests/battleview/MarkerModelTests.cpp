/*
 * Checks how a marker model is read out of an executable, and which models are refused. Most tests
 * describe an object as sample art, let the sample writer turn it into TMD bytes, wrap those bytes
 * in an executable image and compare what the reader returns, be it a model or an exact error
 * sentence. One test uses bytes laid out by hand instead, so that the reader is not checked
 * against the writer alone. The refusal tests alter one thing at a time, by cutting the file short
 * or swapping the primitive.
 */
#include "battleview/files/MarkerModel.h"

#include "disc/files/ExeImage.h"

#include "Formats/TmdWriter.h"
#include "Support/Results.h"

#include <gtest/gtest.h>

#include <string>

namespace corvath {
namespace {

using sample::TmdObjectArt;
using sample::TmdPrimitiveArt;

/// An executable whose text starts a little before the model and holds `model` at its address.
ExeImage executableHolding(const Bytes& model, u32 textBefore = 64, u32 textAfter = 0)
{
    ExeImage executable;
    executable.textAddress = kMarkerModelAddress - textBefore;
    executable.textSize = textBefore + static_cast<u32>(model.size()) + textAfter;
    // The header and the leading text are zeros, so the model starts at file offset kExeHeaderSize
    // + textBefore, which matches kMarkerModelAddress once textAddress is taken off.
    executable.bytes.assign(kExeHeaderSize + textBefore, 0);
    executable.bytes.insert(executable.bytes.end(), model.begin(), model.end());
    // With textAfter at 0 this adds nothing and the text ends on the model's last byte. The
    // truncation tests depend on that, since padding here would give the reader zeros where they
    // expect it to run out.
    executable.bytes.resize(kExeHeaderSize + executable.textSize, 0);
    return executable;
}

TmdPrimitiveArt triangle(std::vector<u16> vertices, bool gouraud)
{
    TmdPrimitiveArt primitive{.gouraud = gouraud, .vertices = std::move(vertices)};
    primitive.colours = {{200, 10, 20}};
    // Nine different values, so a corner or channel read from the wrong place shows up in a
    // comparison.
    if (gouraud)
        primitive.colours = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    return primitive;
}

TmdObjectArt diamond()
{
    TmdObjectArt art;
    art.vertices = {{0, -20, 0}, {10, 0, 0}, {0, 0, 10}, {-10, 0, 0}};
    art.primitives = {triangle({0, 1, 2}, false), triangle({0, 2, 3}, true)};
    return art;
}

TEST(MarkerModel, ReadsFlatAndGouraudTriangles)
{
    const auto model = readMarkerModel(executableHolding(sample::writeTmdFile(diamond())));
    ASSERT_OK(model);
    ASSERT_EQ(model->vertices.size(), 4u);
    EXPECT_EQ(model->vertices[0], (std::array<s16, 3>{0, -20, 0}));
    ASSERT_EQ(model->triangles.size(), 2u);
    const MarkerTriangle& flat = model->triangles[0];
    EXPECT_EQ(flat.vertices, (std::array<u16, 3>{0, 1, 2}));
    // A flat packet stores one colour, and the reader is expected to repeat it for all three
    // corners.
    for (const auto& colour : flat.colours)
        EXPECT_EQ(colour, (std::array<u8, 3>{200, 10, 20}));
    const MarkerTriangle& shaded = model->triangles[1];
    EXPECT_EQ(shaded.colours[1], (std::array<u8, 3>{4, 5, 6}));
    EXPECT_EQ(shaded.colours[2], (std::array<u8, 3>{7, 8, 9}));
    EXPECT_EQ(shaded.mode & 0x10, 0x10);
}

/// The bytes of a hexadecimal string.
Bytes hexBytes(std::string_view hex)
{
    Bytes bytes;
    // An odd digit left at the end is dropped, because a byte needs both of its digits.
    for (size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes.push_back(static_cast<u8>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16)));
    return bytes;
}

TEST(MarkerModel, ReadsAModelLaidOutByHandFromTheFormatsTable)
{
    // Packed apart from the sample's writer: three vertices, then a flat packet (mode 0x21) of colour 10, 20, 30 on
    // vertices 0, 1, 2 and a Gouraud one (mode 0x10) of three colours on vertices 2, 1, 0.
    const Bytes model = hexBytes("4100000000000000010000001c00000003000000000000000000000034000000"
                                 "02000000000000000100020003000000fcff0500faff00000700f8ff09000000"
                                 "000301210a141e00000001000200000000050110010203000405060007080900"
                                 "0200010000000000");
    const auto read = readMarkerModel(executableHolding(model));
    ASSERT_OK(read);
    EXPECT_EQ(read->vertices, (std::vector<std::array<s16, 3>>{{1, 2, 3}, {-4, 5, -6}, {7, -8, 9}}));
    ASSERT_EQ(read->triangles.size(), 2u);
    EXPECT_EQ(read->triangles[0].vertices, (std::array<u16, 3>{0, 1, 2}));
    EXPECT_EQ(read->triangles[0].mode, 0x21);
    for (const auto& colour : read->triangles[0].colours)
        EXPECT_EQ(colour, (std::array<u8, 3>{10, 20, 30}));
    EXPECT_EQ(read->triangles[1].vertices, (std::array<u16, 3>{2, 1, 0}));
    // Unlike 0x21 above, this mode has no 0x20 bit, yet the primitive is still read as a Gouraud
    // triangle and its mode byte is kept whole.
    EXPECT_EQ(read->triangles[1].mode, 0x10);
    EXPECT_EQ(read->triangles[1].colours, (std::array<std::array<u8, 3>, 3>{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}));
}

TEST(MarkerModel, KeepsTheOtherModeBitsAndStepsByThePacketsLength)
{
    TmdObjectArt art = diamond();
    art.primitives[0].otherModeBits = 0x02;
    art.primitives[0].lengthSurplus = 1; // a word the packet claims and does not use
    Bytes file = sample::writeTmdFile(art);
    // The claimed word lies before the second packet: put it there.
    const size_t firstPacket = 12 + 28 + 8 * 4;
    // The packet's second byte counts the words after its four-byte header. Here it is 4, the
    // three words used plus the surplus one, so 4 + 16 - 4 = 16 bytes are really there and the
    // filler goes in at 72 + 16 = 88.
    const size_t firstLength = 4 + file[firstPacket + 1] * 4 - 4;
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(firstPacket + firstLength), 4, u8{0xEE});
    const auto model = readMarkerModel(executableHolding(file));
    ASSERT_OK(model);
    EXPECT_EQ(model->triangles[0].mode & 0x02, 0x02);
    // A reader that stepped by the words a flat triangle uses would land on the 0xEE filler at 88
    // instead of the second packet at 92.
    EXPECT_EQ(model->triangles[1].colours[0], (std::array<u8, 3>{1, 2, 3}));
}

TEST(MarkerModel, NoPrimitivesIsAnEmptyModel)
{
    TmdObjectArt art = diamond();
    art.primitives.clear();
    const auto model = readMarkerModel(executableHolding(sample::writeTmdFile(art)));
    ASSERT_OK(model);
    EXPECT_TRUE(model->triangles.empty());
}

TEST(MarkerModel, RefusesWhatTheMarkerCannotDraw)
{
    struct Case {
        const char* sentence;
        TmdPrimitiveArt primitive;
    };
    // Each refused primitive starts as an acceptable triangle and gains a single unwanted trait,
    // so the error can be traced to that trait.
    TmdPrimitiveArt lit = triangle({0, 1, 2}, false);
    lit.lit = true;
    lit.normals = {0};
    TmdPrimitiveArt textured = triangle({0, 1, 2}, false);
    textured.textured = true;
    TmdPrimitiveArt quad = triangle({0, 1, 2, 3}, false);
    quad.quad = true;
    const Case cases[] = {
        {"the marker model holds a primitive other than an unlit triangle", lit},
        {"the marker model holds a primitive other than an unlit triangle", textured},
        {"the marker model holds a primitive other than an unlit triangle", quad},
        {"a marker model's triangle names a vertex past its vertices", triangle({0, 4, 2}, true)},
    };
    for (const Case& c : cases) {
        TmdObjectArt art = diamond();
        art.primitives = {c.primitive};
        EXPECT_EQ(readMarkerModel(executableHolding(sample::writeTmdFile(art))).error(), c.sentence);
    }
    // The counterpart of the index 4 case: with four vertices, 3 is the last valid index, and a
    // triangle naming it three times is still accepted.
    TmdObjectArt art = diamond();
    art.primitives = {triangle({3, 3, 3}, false)};
    EXPECT_OK(readMarkerModel(executableHolding(sample::writeTmdFile(art))));
}

TEST(MarkerModel, EveryPartMustLieInsideTheExecutable)
{
    const Bytes file = sample::writeTmdFile(diamond());
    // One byte short of the 40 taken by the 12-byte file header and the 28-byte object entry.
    EXPECT_EQ(readMarkerModel(executableHolding(Bytes(39, 0))).error(), "the executable holds no marker model");
    // The vertices fill bytes 40 to 71, so a cut at 60 falls inside the third one.
    EXPECT_EQ(readMarkerModel(executableHolding(Bytes(file.begin(), file.begin() + 60))).error(),
              "the marker model's vertices lie past the executable");
    EXPECT_EQ(readMarkerModel(executableHolding(Bytes(file.begin(), file.end() - 1))).error(),
              "the marker model's primitives lie past the executable");
    // The second packet starts at 88, after the 16-byte flat one. Keeping three bytes more cuts
    // its four-byte header just before the mode, so the reader must check the header's bounds
    // before it looks at the mode.
    const size_t secondHeader = 12 + 28 + 32 + 16;
    EXPECT_EQ(readMarkerModel(executableHolding(Bytes(file.begin(), file.begin() + secondHeader + 3))).error(),
              "the marker model's primitives lie past the executable");
}

} // namespace
} // namespace corvath
