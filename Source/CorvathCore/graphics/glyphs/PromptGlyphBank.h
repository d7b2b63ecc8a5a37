// The game's prompts show the console's buttons; the bank makes them show the controls that the player really uses.
// It keeps an atlas of glyphs, drawn on demand, in a `Vram` of its own. What it cannot serve stays as the game
// drew it.
#pragma once

#include "graphics/glyphs/GlyphButtons.h"
#include "graphics/glyphs/GlyphImage.h"
#include "graphics/glyphs/GlyphRequests.h"
#include "graphics/glyphs/PromptGlyphSource.h"
#include "graphics/screen/ScreenQuad.h"
#include "graphics/vram/Vram.h"

namespace corvath {

class SpriteSheet;
struct SheetImage;

/// `drawPromptGlyph`, which lives with the option pages, above this folder.
using GlyphPainter = GlyphImage (*)(ButtonIconStyle kind, std::string_view name, GlyphVariant variant);

/// What a button currently looks like.
struct GlyphSlot : NamedGlyph {
    u16 key = 0;

    /// For the D-pad: one more than the generation in which its name was made from the directions'.
    s32 stamp = 0;
};

/// A picture in the atlas.
struct GlyphPicture : NamedGlyph {
    GlyphVariant variant = GlyphVariant::Normal;
    s32 pageX = 0;
    s32 pageY = 0;

    /// Inside the page.
    PixelRect rect{};

    /// For an image of a sprite sheet's own, which has a hash in place of a name.
    bool fromSheet = false;
    u64 pictureId = 0;

    void showOn(ScreenQuad& quad) const;
};

/// The pictures and slots that it hands out are valid until its next call.
class PromptGlyphBank {
public:
    explicit PromptGlyphBank(GlyphPainter painter) : painter_(painter) {}

    /// What quads of `QuadTextureSource::GlyphBank` sample.
    const Vram& vram() const { return vram_; }

    void setSwappedLayout(bool swapped);

    /// Before conversion to quads: when the face buttons are bound to one another, moves each icon of a diamond to
    /// the place of the button that it will show. It moves all of them or none.
    void arrangeFaceButtons(std::span<GpuPrimitive> primitives, const PromptGlyphSource& source);

    /// Points each requested quad at its glyph: a frame of the sheet, where `nameTable` knows one for a console
    /// button, or else a picture of the atlas.
    void retextureQuads(std::span<ScreenQuad> quads, std::span<const GlyphRequest> requests,
                        const PromptGlyphSource& source, const SpriteSheet& sheet,
                        std::span<const SheetGlyphRow> nameTable, std::span<const NamedGlyph> namedGlyphs = {});

    /// Cuts each button mark out of its quad of text, puts the glyph there and makes room for it in the line.
    /// `matches` is kept in step with the quads, and `boundary` stays in front of the same quad.
    void overlayButtonGlyphs(std::vector<ScreenQuad>& quads, std::span<const TextGlyphRequest> requests,
                             const PromptGlyphSource& source, std::vector<s32>* matches = nullptr,
                             u32* boundary = nullptr);

    /// The slot for `key`, filled from the source's glyph for `padBit` when it is not there.
    GlyphSlot& glyphSlot(u16 key, u8 padBit, const PromptGlyphSource& source);
    const GlyphSlot& dpadGlyph(const PromptGlyphSource& source);

    /// Null when the picture has no room. Nothing is ever evicted.
    const GlyphPicture* findOrDrawGlyph(ButtonIconStyle kind, std::string_view name, GlyphVariant variant);
    const GlyphPicture* findOrAddSheetPicture(const SheetImage& image);
    GlyphPicture* placeInAtlas(const GlyphImage& image);

private:
    /// Slot keys below these are button bits in game order.
    static constexpr u16 kFirstMarkKey = 4096;
    static constexpr u16 kDpadKey = 4352;

    /// A quad of text that was cut up, and how many more quads it became.
    struct Insertion {
        u32 quad;
        u32 extra;
    };

    const GlyphSlot& buttonSlot(u16 bits, const PromptGlyphSource& source);
    const NamedGlyph* glyphOfTag(u16 tag, const PromptGlyphSource& source, std::span<const NamedGlyph> namedGlyphs);
    void showGlyph(ScreenQuad& quad, const NamedGlyph& glyph, GlyphVariant variant, const SpriteSheet& sheet,
                   std::span<const SheetGlyphRow> nameTable);
    const GlyphPicture* pictureForMark(const TextGlyphRequest& mark, const PromptGlyphSource& source);
    void moveFollower(std::span<ScreenQuad> quads, u32 follower, float shift) const;

    GlyphPainter painter_;
    Vram vram_;
    std::vector<GlyphPicture> atlas_;

    /// The shelf that is being filled.
    s32 page_ = 0;
    s32 rowY_ = 0;
    s32 cursorX_ = 0;
    s32 rowHeight_ = 0;

    std::array<GlyphSlot, 18> slots_;
    size_t slotCount_ = 0;
    bool swappedLayout_ = false;
    const PromptGlyphSource* source_ = nullptr;
    s32 generation_ = 0;

    /// Working lists of `overlayButtonGlyphs`, kept for their storage.
    std::vector<TextGlyphRequest> requests_;
    std::vector<ScreenQuad> added_;
    std::vector<Insertion> insertions_;
};

} // namespace corvath
