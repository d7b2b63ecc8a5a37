/*
 * Puts a model's texture blocks into VRAM, lists the rectangles its polygons and cloths sample,
 * and gives each a key. extractModelTextures runs these steps in turn. The caller's VRAM receives
 * the blocks, but the keys are computed in a separate VRAM that holds only this model's blocks and
 * the extra ones. The pack's blocks go in before the extra ones, and PaletteFinder reads them in
 * the same order, so that both agree where blocks overlap.
 */
#include "gears/model/ModelTextures.h"

#include "gears/model/ModelParts.h"
#include "graphics/texture/TextureKey.h"
#include "graphics/vram/Vram.h"

#include <algorithm>

namespace corvath {

namespace {

TextureRef textureUse(TextureWordPair words, bool extended, std::span<const MdlTexel> corners)
{
    const TextureFlags flags =
        extended ? encodeTextureFlags(decodeTexturePageExtended(words.page), decodeClutWordExtended(words.clut))
                 : encodeTextureFlags(decodeTexturePage(words.page), decodeClutWord(words.clut));
    // The extremes of u and v are taken separately, so the rectangle's corners need not be corners
    // of the polygon: (0, 10), (20, 0) and (5, 5) give 0 to 20 by 0 to 10. There must be at least
    // one corner.
    const auto [left, right] = std::ranges::minmax(corners, {}, &MdlTexel::u);
    const auto [top, bottom] = std::ranges::minmax(corners, {}, &MdlTexel::v);
    return makeTextureRef(flags, left.u, top.v, right.u, bottom.v);
}

/// Gathers palettes out of a model's blocks, each once.
class PaletteFinder {
public:
    PaletteFinder(const ExtraTextures& own, const ExtraTextures& extra) : sources_{own, extra} {}

    SharedPalette find(ClutPosition position, size_t size)
    {
        for (const auto& [earlier, colours] : tried_) {
            // A palette found earlier is handed back only at the size asked for, since palettes of
            // 16 and 256 colours can begin at the same position.
            if (earlier == position && (!colours || colours->size() == size))
                return colours;
        }
        return tried_.emplace_back(position, gather(position, size)).second;
    }

private:
    // A palette may be pieced together from several blocks: two that cover 8 columns each make a
    // whole one of 16. Where blocks overlap, the later one wins, as it does in VRAM. `size` must
    // not exceed the 256 columns of `known`.
    SharedPalette gather(ClutPosition position, size_t size) const
    {
        std::vector<Colour15> colours(size);
        std::bitset<256> known;
        for (const ExtraTextures& source : sources_) {
            for (const ModelTexture& texture : source.textures) {
                const VramRect rect = texture.vramPosition(source.place);
                if (position.y < rect.y || position.y >= rect.bottom())
                    continue;
                for (s32 x = std::max<s32>(position.x, rect.x); x < std::min<s32>(position.x + size, rect.right());
                     ++x) {
                    // In a block 16 wide, a colour 2 rows down and 5 columns in is pixel 2 * 16 +
                    // 5 = 37.
                    colours[x - position.x] = Colour15{texture.pixels[(position.y - rect.y) * rect.width + x - rect.x]};
                    known.set(x - position.x);
                }
            }
        }
        // `known` counts distinct columns, so an overlap cannot hide a gap. A single missing
        // colour makes the result null.
        return known.count() == size ? std::make_shared<const std::vector<Colour15>>(std::move(colours)) : nullptr;
    }

    std::array<ExtraTextures, 2> sources_;
    std::vector<std::pair<ClutPosition, SharedPalette>> tried_;
};

} // namespace

void placeModelTextures(Vram& vram, std::span<const ModelTexture> textures, const OptionalVramPlace& place)
{
    // Blocks are written in list order, so a later one covers an earlier one where they overlap.
    for (const ModelTexture& texture : textures) {
        if (place && place->inExtraRows())
            vram.writeExtraRows(texture.imageAt(place));
        else
            vram.writeImage(texture.imageAt(place));
    }
}

std::vector<TextureRef> listModelTextureUses(std::span<const MdlPart> parts, std::span<const GearCloth> cloths,
                                             const OptionalVramPlace& place)
{
    std::vector<TextureRef> uses;
    for (const MdlPart& part : parts) {
        for (const MdlPrimitive& polygon : part.primitives) {
            if (const PolygonKindInfo kind = polygonKindInfo(polygon.kind); kind.hasTextureWords()) {
                uses.push_back(textureUse(textureWordsInPlace(polygon, place), place && place->inExtraRows(),
                                          std::span(polygon.texels).first(kind.vertices)));
            }
        }
    }
    for (const GearCloth& cloth : cloths) {
        for (const ClothTriangle& triangle : cloth.triangles)
            uses.push_back(textureUse(cloth.textureWord, true, triangle.texels));
    }
    return mergeTextureRefs(std::move(uses));
}

// The result has one entry for each use, in the same order, including those whose key stays unset.
ModelTextureImages cutModelTextureImages(const GearModelPack& pack, const OptionalVramPlace& place,
                                         std::span<const TextureRef> uses, const ExtraTextures& extra)
{
    ModelTextureImages images;
    if (uses.empty())
        return images;
    Vram vram;
    placeModelTextures(vram, pack.textures, place);
    placeModelTextures(vram, extra.textures, extra.place);

    PaletteFinder palettes({pack.textures, place}, extra);
    for (const TextureRef& use : uses) {
        RegionTextureRef& image = images.emplace_back(RegionTextureRef{use});
        const size_t size = paletteSize(decodeTextureFlagsPage(use.flags).depth);
        if (size == 0)
            image.key = vram.textureKey(use);
        else if ((image.colours = palettes.find(decodeTextureFlagsClut(use.flags), size)))
            image.key = textureKeyFromDigest(hashTexels(vram, use), *image.colours);
    }
    return images;
}

ModelTextureImages extractModelTextures(Vram& vram, const GearModelPack& pack, const OptionalVramPlace& place,
                                        const ExtraTextures& extra)
{
    const OptionalVramPlace texturePlace = pack.texturePlace(place);
    placeModelTextures(vram, pack.textures, texturePlace);
    placeModelTextures(vram, extra.textures, extra.place);
    // Cloths count from the place even when the textures keep their own.
    const std::vector<GearCloth> cloths =
        buildModelCloths(pack, place.value_or(ModelVramPlace{})).value_or(std::vector<GearCloth>{});
    // Both calls take texturePlace, the place the blocks were written at, so the listed rectangles
    // meet the blocks.
    return cutModelTextureImages(pack, texturePlace, listModelTextureUses(pack.parts, cloths, texturePlace), extra);
}

} // namespace corvath
