/*
 * Rebuilds the VRAM that the battle's pictures are drawn from and hands its texture regions to a
 * visitor. visitHudTextures unpacks sheet, images and faces from the battle data file and writes
 * the images; for the result screen it lays that file's images on top and switches to its sheet
 * and faces. Regions keyed to the three face frames are held back from the first pass, and
 * visitFaces then shows those of the first frame once per face. The same VRAM place is rewritten
 * for each face, so a visitor must take what it needs before it returns.
 */
#include "battlehud/resources/HudTextures.h"

#include "base/Lzss.h"
#include "battlehud/resources/HudResources.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/files/GameDirectories.h"
#include "disc/image/DiscImage.h"
#include "graphics/images/ImageList.h"
#include "graphics/images/Tim.h"
#include "graphics/vram/Vram.h"

#include <algorithm>
#include <memory>

namespace corvath {

namespace {

constexpr u32 kBattleDataFile = 3, kSheetSection = 1, kImagesSection = 2, kFacesSection = 36;
constexpr u32 kResultDirectory = 18, kResultFile = 2;
constexpr int kHudFaceFrame = 97, kResultFaceFrame = 252;

/// The key of a frame's first part, as the sheet's regions carry it; none for a frame without parts.
std::optional<TextureFlags> faceKey(const SpriteSheet& sheet, int frame)
{
    const std::span<const SpritePart> parts = sheet.frameParts(frame);
    if (parts.empty())
        return std::nullopt;
    const SpritePart& part = parts.front();
    // Both words are decoded and packed again because the key is compared with a region's flags by
    // plain equality.
    return encodeTextureFlags(decodeTexturePageExtended(part.texturePageWord()),
                              decodeClutWordExtended(part.clutWord()));
}

VramImage movedTo(VramImage image, s32 x, s32 y)
{
    image.rect.x = static_cast<s16>(x);
    image.rect.y = static_cast<s16>(y);
    return image;
}

struct ChosenPages {
    const SpriteSheet* sheet;
    ByteSpan faces;
    int faceFrame;
};

Outcome visitFaces(Vram& vram, const ChosenPages& pages, const std::vector<TextureRef>& regions,
                   std::optional<TextureFlags> firstKey, const HudTextureVisitor& visitor)
{
    const FrameBounds place = pages.sheet->frameBounds(pages.faceFrame);
    // A tail shorter than a whole face is left unread: 2300 bytes give faces at 0 and 1120, and
    // the last 60 bytes are skipped.
    for (size_t at = 0; at + kFaceTimSize <= pages.faces.size(); at += kFaceTimSize) {
        CORVATH_TRY(face, readTim(pages.faces.subspan(at, kFaceTimSize)));
        // A face without a palette of its own is shown with whatever palette already lies there,
        // such as the previous face's.
        if (face.clut)
            vram.writeImage(movedTo(*face.clut, place.paletteX, place.paletteY));
        vram.writeImage(movedTo(face.image, place.textureX, place.textureY));
        for (const TextureRef& region : regions)
            if (firstKey && region.flags == *firstKey)
                visitor(vram, region);
    }
    return {};
}

} // namespace

Result<Bytes> readHudDiscFile(const DiscImage& disc, const DiscFileIndex& index, u32 directory, u32 file)
{
    const DiscFileRecord* record = index.find(directory, static_cast<s32>(file));
    if (!record)
        return failure("the disc lacks the battle HUD's files");
    return disc.readFile(*record);
}

Outcome visitHudTextures(const DiscImage& disc, const DiscFileIndex& index, bool result,
                         const HudTextureVisitor& visitor)
{
    CORVATH_TRY(dataFile, readHudDiscFile(disc, index, kBattleDirectory, kBattleDataFile));
    Result<Bytes> sheetBytes = decodeLzssSection(dataFile, kSheetSection);
    Result<Bytes> imageBytes = decodeLzssSection(dataFile, kImagesSection);
    Result<Bytes> faces = decodeLzssSection(dataFile, kFacesSection);
    if (!sheetBytes.ok() || !imageBytes.ok() || !faces.ok())
        return failure("the battle data file lacks the HUD's sections");
    CORVATH_TRY(sheet, readSpriteSheet(*sheetBytes));
    CORVATH_TRY(images, readImageList(*imageBytes));

    const auto vram = std::make_unique<Vram>();
    for (const VramImage& image : images)
        vram->writeImage(image);
    // Declared outside the branch because `pages` only points into it and is still read after the
    // branch ends.
    HudResources resultPages;
    ChosenPages pages{&sheet, *faces, kHudFaceFrame};
    if (result) {
        CORVATH_TRY(resultFile, readHudDiscFile(disc, index, kResultDirectory, kResultFile));
        CORVATH_CHECK(readResultScreenSections(resultPages, resultFile));
        for (const VramImage& image : resultPages.resultImages)
            vram->writeImage(image);
        pages = {&resultPages.resultSheet, resultPages.resultFaceTims, kResultFaceFrame};
    }

    std::array<std::optional<TextureFlags>, 3> keys{};
    for (int k = 0; k < 3; ++k)
        keys[k] = faceKey(*pages.sheet, pages.faceFrame + k);
    const std::vector<TextureRef> regions = pages.sheet->collectTextureRefs();
    // An empty key matches no region, so a face frame without parts holds nothing back.
    for (const TextureRef& region : regions)
        if (std::ranges::none_of(keys, [&](const auto& key) { return key && *key == region.flags; }))
            visitor(*vram, region);
    return visitFaces(*vram, pages, regions, keys[0], visitor);
}

} // namespace corvath
