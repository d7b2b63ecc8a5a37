/*
 * Answers each request for a button prompt with a picture and points the quad at it. A tag leads
 * to a sheet image or to a glyph's style and name; the glyph is then looked up among the sheet's
 * frames and, failing that, in the atlas, where the painter draws it on first use. Slots cache
 * what the source says about a button and are dropped when the source, its generation or the
 * layout changes. Pictures depend on none of these, so the atlas only grows, row by row and page
 * by page.
 */
#include "graphics/glyphs/PromptGlyphBank.h"

#include "graphics/glyphs/GlyphQuads.h"
#include "graphics/sheet/SpriteSheet.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr s32 kPagesAcross = kVramWidth / kPageTexels;
constexpr s32 kAtlasPages = kPagesAcross * (kVramHeight / kPageTexels);

/// The four keys joined by '|', unless one direction has none.
std::optional<std::string> directionKeys(const PromptGlyphSource& source)
{
    std::string joined;
    for (const PadButton direction : {PadButton::Up, PadButton::Left, PadButton::Down, PadButton::Right}) {
        const std::string label = source.glyphFor(padBitOf(direction)).label;
        if (label.empty())
            return std::nullopt;
        // The keys W, A, S and D give "W|A|S|D".
        joined += joined.empty() ? label : '|' + label;
    }
    return joined;
}

s32 sheetFrameOf(const NamedGlyph& glyph, GlyphVariant variant, std::span<const SheetGlyphRow> nameTable)
{
    if (glyph.kind == ButtonIconStyle::PlayStation)
        for (const SheetGlyphRow& row : nameTable)
            if (row.variant == variant && row.name == glyph.name)
                return row.frame;
    return 0;
}

void showSheetPart(ScreenQuad& quad, const SpritePart& part)
{
    retexture(quad,
              {quad.texture->source, decodeTexturePageExtended(part.texturePageWord()), {part.paletteX, part.paletteY}},
              {part.u, part.v, part.width, part.height});
}

} // namespace

void GlyphPicture::showOn(ScreenQuad& quad) const
{
    retexture(quad, {QuadTextureSource::GlyphBank, {pageX, pageY, TexelDepth::Bits15}}, rect);
}

void PromptGlyphBank::setSwappedLayout(bool swapped)
{
    // A button slot's key is in game order, and the layout decides which pad bit that means, so
    // old slots could show the wrong control.
    if (std::exchange(swappedLayout_, swapped) != swapped)
        slotCount_ = 0;
}

GlyphSlot& PromptGlyphBank::glyphSlot(u16 key, u8 padBit, const PromptGlyphSource& source)
{
    if (source_ != &source || generation_ != source.generation()) {
        source_ = &source;
        generation_ = source.generation();
        slotCount_ = 0;
    }
    for (GlyphSlot& slot : std::span(slots_).first(slotCount_))
        if (slot.key == key)
            return slot;

    // Once all are in use, the last one takes every new key.
    slotCount_ = std::min(slotCount_ + 1, slots_.size());
    ButtonGlyph glyph = source.glyphFor(padBit);
    // The new slot's stamp is 0, which makes `dpadGlyph` build its name again.
    return slots_[slotCount_ - 1] = {{glyph.style, std::move(glyph.label)}, key};
}

const GlyphSlot& PromptGlyphBank::buttonSlot(u16 bits, const PromptGlyphSource& source)
{
    return glyphSlot(bits, glyphNumberOfButton(bits, swappedLayout_), source);
}

const GlyphSlot& PromptGlyphBank::dpadGlyph(const PromptGlyphSource& source)
{
    GlyphSlot& slot = glyphSlot(kDpadKey, padBitOf(PadButton::Up), source);
    // The one that is added keeps generation 0 apart from the stamp of a fresh slot, whose name is
    // still that of Up alone.
    if (slot.stamp == generation_ + 1)
        return slot;
    slot.stamp = generation_ + 1;

    // On a pad the direction is dropped: "DPad_Up" becomes "DPad", and "LeftStick_Up" the stick.
    if (slot.kind == ButtonIconStyle::KeyboardAndMouse)
        slot.name = directionKeys(source).value_or(slot.name);
    else
        slot.name = slot.name.substr(0, slot.name.find('_'));
    return slot;
}

const GlyphPicture* PromptGlyphBank::findOrDrawGlyph(ButtonIconStyle kind, std::string_view name, GlyphVariant variant)
{
    for (const GlyphPicture& picture : atlas_)
        if (!picture.fromSheet && picture.kind == kind && picture.variant == variant && picture.name == name)
            return &picture;
    GlyphPicture* picture = placeInAtlas(painter_(kind, name, variant));
    if (picture) {
        picture->kind = kind;
        picture->name = name;
        picture->variant = variant;
    }
    return picture;
}

const GlyphPicture* PromptGlyphBank::findOrAddSheetPicture(const SheetImage& image)
{
    // The hash alone decides, so images with the same hash share a picture, whichever sheet they
    // come from.
    for (const GlyphPicture& picture : atlas_)
        if (picture.fromSheet && picture.pictureId == image.hash)
            return &picture;
    GlyphPicture* picture = placeInAtlas(image);
    if (picture) {
        picture->fromSheet = true;
        picture->pictureId = image.hash;
    }
    return picture;
}

GlyphPicture* PromptGlyphBank::placeInAtlas(const GlyphImage& image)
{
    // Either the picture is too large for any page or the atlas is full. `page_` stays at
    // `kAtlasPages` once it gets there, so each later picture is refused as well.
    if (image.width > kPageTexels || image.height > kPageTexels || page_ >= kAtlasPages)
        return nullptr;
    // After pictures of 24 by 24 and 32 by 18 the cursor is at 56 and the row is 24 high. A
    // picture too wide for the rest starts a row 24 lower. The height test must follow, because
    // the new row may reach past the page's end.
    if (cursorX_ + image.width > kPageTexels) {
        rowY_ += rowHeight_;
        cursorX_ = rowHeight_ = 0;
    }
    if (rowY_ + image.height > kPageTexels) {
        rowY_ = cursorX_ = rowHeight_ = 0;
        if (++page_ == kAtlasPages)
            return nullptr;
    }

    // Growing the vector can move its pictures, which invalidates pointers handed out earlier.
    GlyphPicture& picture = atlas_.emplace_back();
    picture.pageX = page_ % kPagesAcross * kPageTexels;
    picture.pageY = page_ / kPagesAcross * kPageTexels;
    picture.rect = {cursorX_, rowY_, image.width, image.height};
    vram_.writeImage(
        {VramRect::of(picture.pageX + cursorX_, picture.pageY + rowY_, image.width, image.height), image.pixels});
    cursorX_ += image.width;
    rowHeight_ = std::max(rowHeight_, image.height);
    return &picture;
}

void PromptGlyphBank::retextureQuads(std::span<ScreenQuad> quads, std::span<const GlyphRequest> requests,
                                     const PromptGlyphSource& source, const SpriteSheet& sheet,
                                     std::span<const SheetGlyphRow> nameTable, std::span<const NamedGlyph> namedGlyphs)
{
    for (const GlyphRequest& request : requests) {
        // `retexture` reads the old texture's blend mode, so a quad without a texture can't be
        // served.
        if (request.quad >= quads.size() || !quads[request.quad].texture)
            continue;
        ScreenQuad& quad = quads[request.quad];
        if (const SheetImage* image = sheet.image(request.glyph - kSheetImageTag)) {
            if (const GlyphPicture* picture = findOrAddSheetPicture(*image))
                picture->showOn(quad);
        } else if (const NamedGlyph* glyph = glyphOfTag(request.glyph, source, namedGlyphs)) {
            showGlyph(quad, *glyph, request.variant, sheet, nameTable);
        }
    }
}

const NamedGlyph* PromptGlyphBank::glyphOfTag(u16 tag, const PromptGlyphSource& source,
                                              std::span<const NamedGlyph> namedGlyphs)
{
    // Tags below `kNamedGlyphTag` are button bits, those from there up to `kSheetImageTag` are
    // rows of the screen's list, and higher ones belong to sheet images and yield null here.
    if (tag >= kNamedGlyphTag) {
        const size_t row = tag - kNamedGlyphTag;
        return tag < kSheetImageTag && row < namedGlyphs.size() ? &namedGlyphs[row] : nullptr;
    }
    const GlyphSlot& slot = buttonSlot(tag, source);
    return slot.name.empty() ? nullptr : &slot;
}

void PromptGlyphBank::showGlyph(ScreenQuad& quad, const NamedGlyph& glyph, GlyphVariant variant,
                                const SpriteSheet& sheet, std::span<const SheetGlyphRow> nameTable)
{
    if (const s32 frame = sheetFrameOf(glyph, variant, nameTable); frame != 0) {
        if (const std::span<const SpritePart> parts = sheet.frameParts(frame); !parts.empty())
            showSheetPart(quad, parts.back());
        // Also reached when the frame has no parts: the quad then stays as it was, and no atlas
        // glyph takes its place.
        return;
    }
    const GlyphPicture* picture = findOrDrawGlyph(glyph.kind, glyph.name, variant);
    if (!picture)
        return;

    // The quad has the size of an ordinary glyph, and grows with one that its text has widened.
    const bool shoulder = variant == GlyphVariant::Shoulder;
    // A glyph widened to 36 texels gives 36 / 24 = 1.5, so a quad 12 wide becomes 18 and gains 3
    // on either side.
    scaleAboutCentre(quad, static_cast<float>(picture->rect.width) / (shoulder ? kShoulderGlyphWidth : kGlyphSide),
                     static_cast<float>(picture->rect.height) / (shoulder ? kShoulderGlyphHeight : kGlyphSide));
    picture->showOn(quad);
}

} // namespace corvath
