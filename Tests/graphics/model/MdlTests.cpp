/*
 * Reads, lights and morphs small models, most of them derived from everyKind, a part with one
 * primitive of each polygon kind. The part usually goes through the writer and reader first, so
 * the results also cover the file format. lightMdlPart then turns primitives and a GTE context
 * into colours, and headlight gives round numbers that can be checked by hand. Damage tests
 * overwrite single words of the same written model, so its layout and their offsets must change
 * together.
 */
#include "Formats/MdlWriter.h"
#include "Formats/MeshBuilder.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "base/ByteWriter.h"
#include "graphics/model/FlatLights.h"
#include "graphics/model/MdlLighting.h"
#include "kernel/geometry/GteContext.h"

namespace corvath::test {
namespace {

using namespace sample;

/// A square facing -z, as one primitive of each kind, with a morph. Its last two normals point away from the light.
MdlPart everyKind()
{
    MdlPart part;
    part.vertices = {{0, 0, 0}, {64, 0, 0}, {0, 64, 0}, {64, 64, 0}};
    // All primitives share vertices 0 to 3, so a Gouraud triangle has two corners towards the
    // light and its third away from it.
    part.normals = {{0, 0, -4096}, {0, 0, -4096}, {0, 0, 4096}, {0, 0, 4096}};
    for (u8 kind = 0; kind < kPolygonKindCount; ++kind)
        part.primitives.push_back({kind, 0x25, 100, 60, 20, false, false, {0, 1, 2, 3}, {}, 5, 7});
    // Both deltas move their vertex by (10, -3, 0), but only vertex 1 is on the reset list; the
    // difference shows when a morph is applied twice.
    part.mime = MimeData{{{{{10, -3, 0, 1}, {10, -3, 0, 2}}}}, {1}};
    return part;
}

/// Half strength along +z and a quarter of ambient: 192 on a face towards the light, 64 on one away from it.
GteContext headlight()
{
    FlatLights lights;
    lights.setLight(1, {0, 0, 4096}, {2048, 2048, 2048});
    // Colours are in 1/4096 and come out in 1/256: 1024 gives 64. The red of 1039 is 64.9 and must
    // still round down to 64, as must the sum 2048 + 1039 to 192.
    lights.setAmbient({1039, 1024, 1024});
    GteContext gte;
    lights.loadIntoGte(gte, kIdentityMatrix);
    return gte;
}

TEST(Mdl, ReadsPacketsLaidOutByHand)
{
    ByteWriter out;
    // The third and fourth words both point at byte 56, where the vertices begin, and the part
    // reads back without normals. Bytes 32 to 55 hold the bounds as 16-bit values.
    out.array<u32>(std::vector<u32>{3 << 16, 2 << 16, 56, 56, 80, 112, 0, 0, 0x20001, 3, 0x50004, 6, 9, 0});
    out.array<s16>(std::vector<s16>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0});
    // A group is a kind, a count and four indices per primitive: two of kind 1, then one of kind
    // 13. The 99 is the unused fourth corner of a triangle, so it is not refused although the part
    // has three vertices.
    out.array<u16>(std::vector<u16>{1, 2, 0, 1, 2, 99, 2, 1, 0, 0, 13, 1, 0, 1, 2, 2});
    out.bytes(Bytes{5, 6, 0, 0x24, 1, 2, 3, 4, 0x8A, 0, 0, 0xC4, 0, 0, 0, 0x25, 0, 0, 0, 0});
    out.bytes(Bytes{0x40, 0x78, 0, 0xC8, 10, 20, 30, 0x2C, 1, 2, 3, 4, 5, 6, 7, 8});
    const auto part = readMdlPart(out.data());
    ASSERT_OK(part);
    ASSERT_EQ(part->primitives.size(), 3u);
    EXPECT_TRUE(part->normals.empty());
    EXPECT_EQ(part->vertices[2], (ShortVector{7, 8, 9}));
    // The bounds are taken from the file, not worked out: vertex 2 at (7, 8, 9) lies outside them.
    EXPECT_EQ(part->boundsMax, (ShortVector{4, 5, 6}));

    const MdlPrimitive &first = part->primitives[0], &last = part->primitives[2];
    EXPECT_EQ(first.texels, (std::array<MdlTexel, 4>{{{1, 2}, {3, 4}, {5, 6}}}));
    EXPECT_TRUE(first.usesDefaultPage && first.usesDefaultClut && part->primitives[1].usesDefaultClut);
    EXPECT_EQ(last.colourWord(), 0x2C1E140Au);
    EXPECT_EQ(last.texels[3], (MdlTexel{7, 8}));
    // The palette word is in the high half and the page in the low one. The last primitive names
    // palette 0x7840, while page 0x8A carries over from the one before.
    EXPECT_EQ(lastPolygonTextureWords(*part, 0x11112222), 0x7840008Au);

    MdlPart shorter = *part;
    shorter.primitives.pop_back();
    // Without the last primitive no palette is named, so the default's high half, 0x1111, stays.
    EXPECT_EQ(lastPolygonTextureWords(shorter, 0x11112222), 0x1111008Au);
}

TEST(Mdl, EveryKindParsesAndLights)
{
    const auto models = readMdlModelList(writeMdlModelList({{}, {{everyKind()}}}));
    ASSERT_OK(models);
    const MdlPart& part = models->at(1).parts.at(0);
    const auto lights = lightMdlPart(part, true, headlight());
    ASSERT_OK(lights);
    ASSERT_EQ(lights->size(), 17u);

    // The light kind, and the red of the first and the third colour. Own red is 100.
    const int expected[17][3] = {{1, 75, 0},  {2, 192, 0},  {3, 75, 25}, {4, 192, 64}, {0, 100, 0}, {0, 0, 0},
                                 {0, 75, 25}, {0, 192, 64}, {1, 75, 0},  {2, 192, 0},  {0, 75, 25}, {0, 192, 64},
                                 {0, 100, 0}, {0, 100, 0},  {0, 75, 25}, {0, 192, 64}, {0, 0, 0}};
    for (size_t kind = 0; kind < 17; ++kind) {
        const MdlPrimitiveLight& light = (*lights)[kind];
        EXPECT_EQ(int(light.lightKind), expected[kind][0]) << kind;
        EXPECT_EQ(light.colours[0].r, expected[kind][1]) << kind;
        EXPECT_EQ(light.colours[2].r, expected[kind][2]) << kind;
    }
    EXPECT_EQ(part.primitives[16].texturePage, 0x80);
}

TEST(Mdl, WithoutLightOnlyRawTexturesCanBeDrawn)
{
    MdlPart part = everyKind();
    auto lights = lightMdlPart(part, false, {}).value();
    // Built without light, the primitive shows its own red unchanged; compute then applies the
    // light to the same entry.
    EXPECT_EQ(lights[0].colours[0].r, 100);
    lights[0].compute(part.primitives[0], part, headlight());
    EXPECT_EQ(lights[0].colours[0].r, 75);

    // 0x25 draws the texture raw, while 0x24 multiplies it by a colour. A static textured triangle
    // gets no colour even with lighting on, so the part is refused.
    part.primitives[5].gpuCode = 0x24;
    EXPECT_EQ(lightMdlPart(part, true, {}).error(),
              "a static textured triangle is drawn modulated by a color nothing wrote");
    // Primitive 5 is still modulated, but primitive 1 comes earlier and names the error.
    part.primitives[1].gpuCode = 0x24;
    EXPECT_EQ(lightMdlPart(part, false, {}).error(),
              "a lightable textured polygon built without light is drawn modulated by a color nothing wrote");
}

/// Its colours come from no light and from no colour of its own, so a modulated one is no fault of the model's.
TEST(Mdl, AnEnvironmentMappedTriangleTakesNoColourWhateverItsTextureMode)
{
    MdlPart part = everyKind();
    part.primitives[16].gpuCode = 0x24;
    for (const bool lightingOn : {true, false}) {
        const auto lights = lightMdlPart(part, lightingOn, headlight());
        ASSERT_OK(lights);
        const MdlPrimitiveLight& light = lights->at(16);
        EXPECT_EQ(int(light.lightKind), 0);
        // The channels are not negative, so a sum of 0 means that each is 0.
        EXPECT_EQ(light.colours[0].r + light.colours[0].g + light.colours[0].b, 0) << lightingOn;
    }
}

TEST(Mdl, MorphsRoundDownAndOnlyResetVerticesGoBack)
{
    const MdlPart part = readMdlPart(writeMdlPart(everyKind())).value();
    std::vector<ShortVector> vertices = part.vertices;
    // Half weight turns -3 into -1.5, which rounds down to -2. The second call starts vertex 1
    // afresh, leaving (5, -2), but adds to vertex 2, giving -4 where rounding once would give -3.
    for (int call = 0; call < 2; ++call)
        applyMimeDeltas(part, std::array{2048}, vertices);
    EXPECT_EQ(vertices[1] - part.vertices[1], (ShortVector{5, -2, 0}));
    EXPECT_EQ(vertices[2] - part.vertices[2], (ShortVector{10, -4, 0}));
}

TEST(Mdl, EnvironmentCoordinatesShiftWithoutSign)
{
    MdlPart part = everyKind();
    // The coordinates are the normal shifted right by 5 and added to (128, 10): 64 adds 2. As
    // unsigned 16 bits, -32 is 65504, and shifted it is 2047; its low byte, 255, takes 128 round
    // to 127.
    part.normals[1] = {-32, 64, 0};
    const auto texels = computeEnvironmentUvs(part, part.primitives[16], kIdentityMatrix, {5, 5, 128, 10});
    EXPECT_EQ(texels[0], (MdlTexel{128, 10}));
    EXPECT_EQ(texels[1], (MdlTexel{127, 12}));
}

TEST(Mdl, ABuiltBoxFacesOutwards)
{
    const MdlPart box = MeshBuilder().box({-32, -32, -32}, {32, 32, 32}, {.lit = true}, {.lit = true}).part();
    const auto lights = lightMdlPart(readMdlPart(writeMdlPart(box)).value(), true, {}).value();
    // A length of 4096 is 1. The faces are compared in the order in which the builder emits them,
    // after a round trip through the file.
    const ShortVector outwards[] = {{0, 0, -4096}, {4096, 0, 0}, {0, 0, 4096}, {-4096, 0, 0}, {0, -4096, 0}};
    for (size_t face = 0; face < 5; ++face)
        EXPECT_EQ(lights.at(face).faceNormal, outwards[face]) << face;
}

TEST(Mdl, NamesWhatIsDamaged)
{
    // Header words are patched by their offset from the start and the morph data from the end,
    // where it lies. Each case gets a fresh copy, so just one word is wrong at a time.
    const Bytes sound = writeMdlModel({{everyKind()}});
    const std::tuple<size_t, u32, const char*> cases[] = {
        {0, 1000, "MDL model's parts run past it"},
        {4, 1, "MDL model's offsets are already relocated"},
        {16, 2 << 16, "part 0: MDL primitive uses a vertex the part does not have"},
        {24, 9000, "part 0: MDL vectors run past the model"},
        {28, 72, "part 0: MDL part has Gouraud polygons but no normals"},
        {32, 9000, "part 0: MDL primitive groups run past the model"},
        {36, 9000, "part 0: MDL packet source runs past the model"},
        {44, 9000, "part 0: MIMe data lies past the model"},
        {136, 17, "part 0: MDL primitive group of unknown type 17"},
        {136, 0xFFFF0000, "part 0: MDL primitive group runs past the model"},
        {sound.size() - 36, 4 << 16, "part 0: MIMe delta moves a vertex the part does not have"},
        {sound.size() - 32, 4, "part 0: MIMe resets a vertex the part does not have"},
        {sound.size() - 28, 2, "part 0: MIMe key table runs past the model"},
        {sound.size() - 24, 1u << 31, "part 0: MIMe deltas run past the model"},
        {sound.size() - 12, 1u << 31, "part 0: MIMe reset list runs past the model"},
    };
    for (const auto& [offset, word, sentence] : cases) {
        Bytes damaged = sound;
        storeAt<u32>(damaged, offset, word);
        EXPECT_EQ(readMdlModel(damaged).error(), sentence);
    }
    // Offset 8 is the end of the list and leaves a model of no bytes, which fails on its header.
    // Offset 9 is already outside and is named differently.
    EXPECT_EQ(readMdlModelList(Bytes{1, 0, 0, 0, 8, 0, 0, 0}).error(), "model 0: MDL model is shorter than its header");
    EXPECT_EQ(readMdlModelList(Bytes{1, 0, 0, 0, 9, 0, 0, 0}).error(), "model 0 lies past its list");
}

TEST(Mdl, WhateverIsAcceptedCanBeLitAndMorphed)
{
    const auto use = [](const Bytes& bytes) {
        const auto models = readMdlModelList(bytes);
        if (models.failed())
            return false;
        for (const MdlModel& model : *models) {
            for (const MdlPart& part : model.parts) {
                std::vector<ShortVector> vertices = part.vertices;
                // Full weight forwards and backwards; accepted morph data has to stay within the
                // copied vertices.
                applyMimeDeltas(part, std::array{4096, -4096}, vertices);
                (void)lightMdlPart(part, true, headlight());
            }
        }
        return true;
    };
    // True is returned only after every part of an accepted list has been morphed and lit.
    // Lighting may still report an error, which is why its result is dropped.
    EXPECT_GT(forEachMutation(writeMdlModelList({{{everyKind()}}}), use, {.cases = 2000}), 0);
}

} // namespace
} // namespace corvath::test
