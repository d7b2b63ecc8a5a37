/*
 * Builds a small but complete field archive in memory and follows it through parsing, loading,
 * image upload and reading from a disc. smallMap supplies the archive that most tests start from;
 * the error tests replace one section of it and compare the whole sentence, so wording and the
 * order of checks both matter. The disc tests put the same archive behind a file index, next to a
 * placeholder file. Expected numbers in the upload test come from the helpers, so a change to a
 * helper must be carried into it.
 */
#include "Formats/DiscBuilder.h"
#include "Formats/FieldArchiveWriter.h"
#include "Formats/LzssPacker.h"
#include "Formats/MessageWriter.h"
#include "Formats/WalkmeshWriter.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "base/ByteWriter.h"
#include "disc/overlays/ExternalAssets.h"
#include "field/map/MapArchive.h"
#include "graphics/model/MdlFormat.h"
#include "graphics/vram/Vram.h"
#include "graphics/vram/VramStream.h"
#include "text/overrides/TextOverrides.h"

namespace corvath::test {
namespace {

using sample::writeFieldArchive;
using sample::writeSectionedFile;

/// One textured triangle, with page 0x1C and palette 0x7800, in a box of 101 x 20 x 7.
Bytes boxedModel()
{
    // The offsets must match the order of the writes below: one vector at 72 serves as both vertex
    // and normal, the group header and its 8 bytes of filler run from 80 to 92, and the packets
    // start at 92.
    MdlPartHeader part{};
    part.vertexCount = part.groupCount = 1;
    part.vertices = part.normals = 72;
    part.groups = 80;
    part.packets = 92;
    part.boundsMin = {-60, -20, 0};
    part.boundsMax = {41, 0, 7};
    ByteWriter out;
    out.write<MdlModelHeader>({1, 0, {}});
    out.write<MdlPartHeader>(part);
    out.write<ShortVector>({});
    out.write<MdlGroupHeader>({kPolygonTextured, 0, 1});
    out.fill(8);
    out.write<MdlStateWord>({0x1C, 0, MdlStateWord::kTexturePage});
    out.write<MdlStateWord>({0x7800, 0, MdlStateWord::kClut});
    out.write<std::array<u32, 2>>({0x24000000, 0});
    return out.take();
}

/// Two colours, the first transparent, at the start of the map's palettes.
Bytes textureStream()
{
    ByteWriter out;
    out.write<VramStreamHeader>({.y = 480, .width = 2, .blockCount = 1, .sectorCount = 1});
    out.write<s16>(1);
    // Pixels start in the second sector. Two bytes in is the second colour, which leaves the first
    // at 0, the transparent value.
    out.writeAt<u16>(kVramStreamSectorSize + 2, 1);
    out.alignTo(kVramStreamSectorSize);
    return out.take();
}

FieldArchive smallMap()
{
    FieldArchive archive = sample::makeEmptyFieldArchive();
    // The first definition is a sprite and gets no model placement, so the placements start with
    // actor 1. The other two are identical.
    archive.actorDefinitions = {{SlotFlag::Sprite, {}, {1, 2, 3}, 99}, {}, {}};
    archive.section(MapSection::Models) = writeSectionedFile({boxedModel(), Bytes(16)});
    archive.section(MapSection::Walkmesh) =
        sample::writeWalkmesh({{sample::makeWalkmeshLayer({sample::floorRectangle(0, 0, 9, 9)})}, {0}});

    const VramImage dot{.rect = {0, 0, 1, 1}, .pixels = {0x1234}};
    // Entries of the sprite section pair with slots by index. Slot 0 is not in use, so the 0x7F
    // bytes in entry 0 are never parsed as images; slot 1 takes the two dots.
    archive.spriteSlots[1] = {320, 16, true};
    archive.section(MapSection::SpriteImages) =
        writeSectionedFile({Bytes(4, 0x7F), sample::writeSpriteImageSet({dot, dot})});
    ByteWriter tim;
    // A 16-bit TIM without a palette: a 16-byte block at x 5, y 0, two pixels wide and one high.
    // The low half of the last word comes first, so 0x1111 lands at x 5 and 0x2222 at x 6.
    tim.write<std::array<u32, 6>>({0x10, 2, 16, 5, 0x10002, 0x22221111});
    archive.section(MapSection::Tims) = writeSectionedFile({tim.take()});

    archive.section(MapSection::Zones) = sample::writeMapZones({MapZone{}, MapZone{{{4, 5, 6}}}});
    // 71 is prime, so it cannot be a whole number of zone records; loading must still give two.
    archive.section(MapSection::Zones).resize(71);
    archive.section(MapSection::Scripts) = {1, 2, 3};
    archive.section(MapSection::Messages) = sample::writeMessageTable({"Hello"});
    return archive;
}

TEST(FieldArchive, ReadsTheHeaderAtItsOffsets)
{
    Bytes file(416);
    storeAt<std::array<u16, 8>>(file, 0, {64, 256, 9, 0, 0, 0, 0, 1});
    // Unpacked sizes start at 268 and section offsets at 304. Section 5, the scripts, has size 2,
    // so the three packed letters at 372 yield just "ab". The sections may share one offset, even
    // one inside the header.
    storeAt<u32>(file, 268 + 4 * 5, 2);
    for (size_t section = 0; section < 9; ++section)
        storeAt<u32>(file, 304 + 4 * section, 372);
    storeAt<std::array<u8, 8>>(file, 372, {8, 0, 0, 0, 0, 'a', 'b', 'c'});
    // The light vectors are not one run: the fourth starts at 364, but the fifth has its z at 392.
    storeAt<s16>(file, 364, -7);
    storeAt<s16>(file, 392, 30);
    storeAt<u16>(file, 396, 1);
    storeAt<std::array<s16, 8>>(file, 400, {0x40, 1, 2, 3, 4, 5, 6, 7});

    const auto archive = parseFieldArchive(file);
    ASSERT_OK(archive);
    EXPECT_TRUE(archive->spriteSlots[0].inUse && archive->spriteSlots[0].y == 256 && !archive->spriteSlots[1].inUse);
    EXPECT_EQ(archive->lightVectors[3].x, -7);
    EXPECT_EQ(archive->lightVectors[4].z, 30);
    EXPECT_EQ(archive->actorDefinitions.at(0).position, (MapPoint{4, 5, 6}));
    EXPECT_EQ(asText(archive->section(MapSection::Scripts)), "ab");

    // The header takes 400 bytes and the one actor definition 16 more. So 399 bytes cut the
    // header, 415 cut the definition, and a section offset of 416 is the end of the file, which
    // already counts as past it.
    EXPECT_EQ(parseFieldArchive(ByteSpan(file).first(399)).error(), "field archive is shorter than its header");
    EXPECT_EQ(parseFieldArchive(ByteSpan(file).first(415)).error(), "field archive's actor definitions run past it");
    storeAt<u32>(file, 304 + 4 * 3, 416);
    EXPECT_EQ(parseFieldArchive(file).error(), "field archive section 3: it lies past the archive");
}

TEST(MapArchive, PlacesModelsAndUploadsItsImages)
{
    const auto map = loadMapArchive(writeFieldArchive(smallMap()), textureStream());
    ASSERT_OK(map);
    ASSERT_EQ(map->modelPlacements.size(), 2u);
    EXPECT_EQ(map->modelPlacements[0].actor, 1);
    // Halves round down: x is (-60 + 41) / 2 = -9.5, which gives -10, and z is 7 / 2, which gives
    // 3.
    EXPECT_EQ(map->modelPlacements[0].centre, (ShortVector{-10, -10, 3}));
    EXPECT_EQ(map->modelPlacements[0].sizeWord, 203);
    // Both actors place the same model, so the difference comes from their order: the first
    // placement has no texture words yet, the second has those the model sets, palette in the high
    // half and page in the low.
    EXPECT_EQ(map->modelPlacements[0].textureWords, 0u);
    EXPECT_EQ(map->modelPlacements[1].textureWords, 0x7800001Cu);
    ASSERT_EQ(map->records8.size(), 2u);
    EXPECT_EQ(map->records8[1][0].z, 6);
    EXPECT_EQ(map->scriptBytes, (Bytes{1, 2, 3}));
    EXPECT_EQ(map->archiveImageCount, 3u);

    Vram vram;
    map->uploadImages(vram, false);
    EXPECT_EQ(vram.pixel(6, 0), 0x2222);
    // The second image of a set goes 64 pixels right of its slot: 320 + 64 = 384.
    EXPECT_EQ(vram.pixel(384, 16), 0x1234);
    EXPECT_EQ(vram.pixel(1, 480), 1);
    map->uploadLaterImages(vram, true);
    // With the flag set, the palette changes on its way in: colour 1 becomes 0x0C63, which is 3 in
    // red, green and blue alike, while the transparent 0 stays 0.
    EXPECT_EQ(vram.pixel(0, 480), 0);
    EXPECT_EQ(vram.pixel(1, 480), 0x0C63);
}

TEST(MapArchive, NamesTheSectionThatIsWrong)
{
    // The image goes into the second entry because slot 1 is the one in use; a bad image in the
    // first would go unnoticed.
    const auto secondSet = [](const Bytes& image) {
        return writeSectionedFile({Bytes(4), writeSectionedFile({image})});
    };
    // A list is a 32-bit count followed by offsets. {1, 0, 0, 0} promises an entry but has no
    // offset, and an offset of 9 lies past an 8-byte list. Four zero bytes are a valid empty model
    // list, so the failure moves on to the actor that needs model 0.
    const struct {
        MapSection section;
        Bytes bytes;
        std::string_view sentence;
    } cases[] = {
        {MapSection::Models, {}, "field models: MDL model list has no count"},
        {MapSection::Models, Bytes(4), "actor 1 places model 0, which the map lacks"},
        {MapSection::Walkmesh, {}, "field walkmesh: walkmesh section is shorter than its header"},
        {MapSection::Tims, {1, 0, 0, 0}, "field archive images: TIM section: list's offsets run past it"},
        {MapSection::Tims, {1, 0, 0, 0, 9, 0, 0, 0}, "field archive images: TIM section: list entry 0 lies past it"},
        {MapSection::SpriteImages, {}, "field archive images: sprite image section: list has no count"},
        {MapSection::SpriteImages, writeSectionedFile(std::vector(33, Bytes(4))),
         "field archive images: sprite image section has more sets than there are sprite slots"},
        {MapSection::SpriteImages, secondSet({}), "field archive images: sprite slot 1: sprite image has no size"},
        {MapSection::SpriteImages, secondSet({2, 0, 2, 0, 0, 0, 0, 0}),
         "field archive images: sprite slot 1: sprite image runs past its section"},
    };
    for (const auto& c : cases) {
        FieldArchive archive = smallMap();
        archive.section(c.section) = c.bytes;
        EXPECT_EQ(loadMapArchive(writeFieldArchive(archive), {}).error(), c.sentence);
    }
}

TEST(MapArchive, DamagedArchivesAreRefusedOrWhole)
{
    const auto loads = [](const Bytes& file) { return loadMapArchive(file, {}).ok(); };
    EXPECT_GT(forEachMutation(writeFieldArchive(smallMap()), loads, {.focusOffset = 256}), 0);
    for (const MapSection section : {MapSection::Tims, MapSection::Models, MapSection::SpriteImages}) {
        FieldArchive archive = smallMap();
        // Damaging the section before it is packed leaves a well-formed archive around it, so the
        // damage reaches that section's own parser instead of the unpacker.
        const auto loadsWithSection = [&](const Bytes& bytes) {
            archive.section(section) = bytes;
            return loads(writeFieldArchive(archive));
        };
        EXPECT_GT(forEachMutation(smallMap().section(section), loadsWithSection, {.cases = 100}), 0);
    }
}

sample::OpenedDisc discWithMaps()
{
    const ByteSpan placeholder = asBytes("It's CDMAKE Dummy !");
    sample::DiscBuilder disc;
    // Map n is file 184 + 2n of directory 4, with its texture stream in the next file: map 1 is
    // 186, map 2 is 188 and 189, and map 729, the last, is 1642.
    disc.addFile(4, 186, Bytes(placeholder.begin(), placeholder.end()));
    disc.addFile(4, 188, writeFieldArchive(smallMap()));
    disc.addFile(4, 189, textureStream());
    return disc.open();
}

TEST(MapArchive, TellsRealMapsFromPlaceholdersAndMissingOnes)
{
    const auto [image, executable, index] = discWithMaps();
    EXPECT_TRUE(readFieldMap(image, index, 2)->discMessages.empty());
    EXPECT_EQ(readFieldMap(image, index, 1).error(),
              "field map 1: this disc holds a placeholder for file 186 of directory 4");
    EXPECT_EQ(readFieldMapArchive(image, index, 729).error(), "field map 729: the disc lacks file 1642 of directory 4");
    EXPECT_EQ(readFieldMap(image, index, 730).error(), "there is no field map 730");
    EXPECT_EQ(readFieldMapMessages(image, index, 730).error(), "there is no field map 730");
    // Map 729 counts as real though its file is absent: a placeholder or a number out of range is
    // what makes the answer false.
    EXPECT_TRUE(isRealFieldMap(image, index, 2) && isRealFieldMap(image, index, 729));
    EXPECT_FALSE(isRealFieldMap(image, index, 1) || isRealFieldMap(image, index, 730));
}

TEST(MapArchive, KeepsTheDiscsMessagesBesideThePlayers)
{
    // Replaces message 0 of map 2 and offers nothing else, so a difference in the loaded map can
    // come only from the text.
    struct OwnText : ExternalAssets {
        Result<std::optional<Bytes>> readFile(const DiscFileRecord&) const override { return std::optional<Bytes>(); }
        Result<bool> readMovieReplacement(u32, std::span<u8>) override { return false; }
        Result<std::optional<Bytes>> readMusicReplacement(u64) const override { return std::nullopt; }
        std::shared_ptr<const FontOverride> fontOverride() const override { return nullptr; }
        std::shared_ptr<const TextOverrides> textOverrides() const override
        {
            auto overrides = std::make_shared<TextOverrides>();
            overrides->tables["field/2"][0].bytes = sample::gameText("Welcome");
            return overrides;
        }
    };
    auto [image, executable, index] = discWithMaps();
    // The assets must be in place before the map is read, since the text is merged during that
    // read.
    image.externalAssets = std::make_shared<OwnText>();

    const auto map = readFieldMap(image, index, 2);
    ASSERT_OK(map);
    // discMessages is filled here because an override applied; without one it stays empty.
    // readFieldMapMessages returns the disc's own text even with the override in place.
    EXPECT_EQ(map->discMessages, smallMap().section(MapSection::Messages));
    EXPECT_NE(asText(map->messageBytes).find(asText(sample::gameText("Welcome"))), std::string_view::npos);
    EXPECT_EQ(map->textOverride.numbers, std::vector<s32>{0});
    EXPECT_EQ(readFieldMapMessages(image, index, 2).value(), smallMap().section(MapSection::Messages));
}

} // namespace
} // namespace corvath::test
