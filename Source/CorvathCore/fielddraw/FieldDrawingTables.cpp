/*
 * Builds the field's drawing tables from the disc: it unpacks the Field program, copies tables out
 * at the offsets of a known layout, and takes the colour row and the pause's picture from the
 * executable. Where the stored form differs from the one kept, a small struct mirrors the bytes
 * and the values are converted one by one. The release is tested before the disc is read, and a
 * failure ends the whole job, so a caller gets either a full set of tables or an error.
 */
#include "fielddraw/FieldDrawingTables.h"

#include "base/ByteReader.h"
#include "base/Lzss.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/files/ExeImage.h"
#include "disc/files/GameDirectories.h"
#include "disc/image/DiscImage.h"
#include "graphics/texture/TextureWords.h"

#include <algorithm>

namespace corvath {

namespace {

// The Stored structs are read whole from the program's bytes, so the order and size of their
// members are the format. Even the unused member of StoredCompassTexture must stay, to keep the
// next ones in place.
struct StoredParticlePicture {
    s16 halfWidth, halfHeight, centreX, centreY;
    std::array<ParticlePicture::Texel, 4> texture;
};

struct StoredPortraitPlace {
    s16 x, y, clutX, clutY;
};

struct StoredCompassTexture {
    u16 depth, unused, x, y;
    s16 clutX, clutY;
};

template <typename T>
void loadTable(T& table, ByteSpan bytes, u32 offset)
{
    table = loadAt<T>(bytes, offset);
}

ParticlePicture convertParticlePicture(const StoredParticlePicture& stored)
{
    ParticlePicture picture;
    // Bit 0 of the corner picks the side in x and bit 1 the side in y. A centre at 4 with a half
    // width of 10 gives -6 and 14, kept as -96 and 224.
    for (size_t corner = 0; corner < picture.corners.size(); ++corner) {
        const s32 x = stored.centreX + (corner & 1 ? stored.halfWidth : -stored.halfWidth);
        const s32 y = stored.centreY + (corner & 2 ? stored.halfHeight : -stored.halfHeight);
        picture.corners[corner] = toShortVector({16 * x, 16 * y, 0});
        picture.texture[corner] = {stored.texture[corner].u, static_cast<u16>(stored.texture[corner].v + 64)};
    }
    return picture;
}

/// The tables give a place in VRAM; the texture is the page that holds it, at the depth they give.
CompassTexture convertCompassTexture(const StoredCompassTexture& stored)
{
    TexturePage page = decodeTexturePage(encodeTexturePage({stored.x, stored.y}));
    page.depth = texelDepthOf(stored.depth);
    return {page, {stored.clutX, stored.clutY}};
}

FieldCompassParts readCompassParts(ByteSpan program, const DrawingTablesLayout& layout)
{
    // The four tables have four corners for each of the dial's columns or rows, and then for each mark.
    const auto shapeAt = [&](u32 column, u32 row) {
        CompassShape shape;
        for (u32 i = 0; i < shape.corners.size(); ++i) {
            // Each group has four entries of two bytes: corner 3 of column 2 lies 2 * (4 * 2 + 3)
            // = 22 bytes into its table.
            const auto entry = [&](u32 table, u32 group) { return loadAt<s16>(program, table + 2 * (4 * group + i)); };
            shape.corners[i] = {entry(layout.compassX, column), entry(layout.compassZ, row),
                                saturate<u8>(entry(layout.compassU, column)),
                                saturate<u8>(entry(layout.compassV, row))};
        }
        return shape;
    };
    FieldCompassParts parts;
    // Tiles run along the rows: tile 6 is column 2 of row 1. The marks start at group 4, and each
    // uses the same group number in all four tables.
    for (u32 tile = 0; tile < parts.dialTiles.size(); ++tile)
        parts.dialTiles[tile] = shapeAt(tile % 4, tile / 4);
    for (u32 mark = 0; mark < parts.marks.size(); ++mark)
        parts.marks[mark] = shapeAt(4 + mark, 4 + mark);

    const auto textures = loadAt<std::array<StoredCompassTexture, 2>>(program, layout.compassWords);
    parts.tileTexture = convertCompassTexture(textures[0]);
    parts.markTexture = convertCompassTexture(textures[1]);
    loadTable(parts.markOffsets, program, layout.compassOffsets);
    loadTable(parts.sectorMasks, program, layout.sectorMasks);

    ByteReader points(program, layout.pointerShapes), texels(program, layout.pointerTexels);
    // A braced list is evaluated from left to right, so the reads follow the stored order. The
    // last value ends between 192 and 255: 10 becomes 202, while 70 is cut to 63 and becomes 255.
    for (CompassShape& shape : parts.pointerShapes)
        for (CompassShape::Corner& corner : shape.corners)
            corner = {points.read<s16>(), points.read<s16>(), texels.read<u8>(),
                      static_cast<u8>(std::min<u8>(texels.read<u8>(), 63) | 0xC0)};
    return parts;
}

void readProgramTables(FieldDrawingTables& tables, ByteSpan program, const DrawingTablesLayout& layout)
{
    loadTable(tables.systemImagePlaces, program, layout.systemImagePlaces);
    loadTable(tables.textPlaces, program, layout.textPlaces);
    loadTable(tables.framePieces, program, layout.framePieces);
    loadTable(tables.arrowPieces, program, layout.arrowPieces);
    loadTable(tables.cursorPieces, program, layout.cursorPieces);
    loadTable(tables.faceFiles, program, layout.faceFiles);
    loadTable(tables.faceOrigins, program, layout.faceOrigins);
    // Keeps the low byte of each coordinate, so 0x0140 would become 0x40.
    for (TablePoint& origin : tables.faceOrigins)
        origin = {static_cast<u8>(origin.x), static_cast<u8>(origin.y)};

    ByteReader portraits(program, layout.portraitPlaces), particles(program, layout.particlePictures);
    // The program stores four of the six values; the last two are the same for each portrait.
    for (FieldImagePlace& place : tables.portraitPlaces) {
        const auto stored = portraits.read<StoredPortraitPlace>();
        place = {stored.x, stored.y, stored.clutX, stored.clutY, 256, 1};
    }
    for (ParticlePicture& picture : tables.particlePictures)
        picture = convertParticlePicture(particles.read<StoredParticlePicture>());
    tables.compass = readCompassParts(program, layout);
}

} // namespace

Result<FieldDrawingTables> readFieldDrawingTables(const DiscImage& disc, const DiscFileIndex& index,
                                                  const ExeImage& executable, DiscRelease release)
{
    if (!isUsaRelease(release))
        return failure("no field drawing tables are known for this release");
    const DrawingTablesLayout& layout = kUsaDrawingTables;
    const DiscFileRecord* record = index.find(kProgramDirectory, layout.programFile);
    if (!record)
        return failure("the disc lacks the Field program");
    CORVATH_TRY(packed, disc.readFile(*record));
    CORVATH_TRY(program, decodeLzss(packed));

    FieldDrawingTables tables;
    // The loads from the executable below ask bytesAt only for ranges that this test has found in
    // it.
    if (!spanHolds(program, layout.particlePictures, kParticlePictureCount * sizeof(StoredParticlePicture)) ||
        !executable.contains(layout.colourRowAddress, sizeof tables.colourRow) ||
        !executable.contains(layout.pausePictureAddress, kPausePictureRoom))
        return failure("the Field program or the kernel is too short to hold the field's drawing tables");
    readProgramTables(tables, program, layout);
    loadTable(tables.colourRow, executable.bytesAt(layout.colourRowAddress, sizeof tables.colourRow), 0);

    CORVATH_TRY(list, decodeLzss(executable.bytesAt(layout.pausePictureAddress, kPausePictureRoom)));
    CORVATH_TRY(picture, readFirstImageOfList(list).withContext("the pause's picture"));
    CORVATH_TRY(cockpit, readCockpitLayout(program, release));
    tables.pausePicture = std::move(picture);
    tables.cockpit = std::move(cockpit);
    return tables;
}

Result<VramImage> readFirstImageOfList(ByteSpan list)
{
    ByteReader in(list);
    const u32 count = in.read<u32>();
    if (in.overran())
        return failure("an image list is cut short");
    // The count is multiplied in 64 bits: 0x40000000 entries would come to 0 bytes in 32 bits, and
    // the entries themselves would be read as an image.
    in.skip(u64{4} * count);
    const u32 kind = in.read<u32>();
    in.skip(4);
    VramImage image{.rect = in.read<VramRect>()};
    // One test after the last read covers the kind, the skipped word and the rectangle. It has to
    // come before the rectangle's area decides how many pixels to read.
    if (in.overran() || kind != kListedImageKind)
        return failure("an image list does not start with an image");
    // A negative side covers nothing, so there are no pixels even where both sides are negative and their product
    // would count some: they would have no place in VRAM.
    image.pixels = in.array<u16>(image.rect.area());
    if (in.overran())
        return failure("an image list's pixels are cut short");
    return image;
}

} // namespace corvath
