/*
 * Builds the quads of the open message windows, from the rearmost to the front one, and lays out
 * their text. updateWindowAnchors comes first in a frame: it settles how far each window is
 * shifted, and addQuads applies that shift to the finished quads of the window. Within a window
 * the background comes first and the text last. Keys are built from slot, piece and tile, so that
 * a quad can be known again in the next frame.
 */
#include "fielddraw/screen/WindowQuads.h"

#include "field/state/FieldState.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/scene/FieldVram.h"
#include "text/font/GlyphDrawing.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr Rgb kBackgroundShade{136, 118, 84};
constexpr QuadTexture kFrameTexture{.page = {640, 256, TexelDepth::Bits4, BlendMode::Subtract}, .clut = {256, 244}};
constexpr QuadTexture kMarkerTexture{.page = {640, 256}, .clut = {256, 246}};
constexpr u32 kBackgroundKey = 1, kFaceKey = 2;

/// Their text names the console's buttons as things of the game's world.
constexpr std::array kMapsWithoutPrompts{237, 275, 277, 281, 283, 580, 720, 723};

/// Where a piece of the frame lies along one axis of the window.
struct FrameSpan {
    bool fromEnd;
    s32 offset;
    s32 shorterBy; ///< Than the window; -1 for the piece's own length.

    s32 start(s32 windowStart, s32 windowLength) const { return windowStart + (fromEnd ? windowLength : 0) + offset; }
    // A window at 20 that is 100 wide puts kAcross at 28 with a length of 84, and kRight at 112
    // with the piece's own length. A window too small for its corners gives 0, not a negative
    // length.
    s32 length(s32 windowLength, s32 own) const { return shorterBy < 0 ? own : std::max(windowLength - shorterBy, 0); }
};

constexpr FrameSpan kLeft{false, -8, -1}, kAcross{false, 8, 16}, kRight{true, -8, -1};
constexpr FrameSpan kTop{false, -7, -1}, kDown{false, 9, 18}, kBottom{true, -9, -1};
// Entries pair with tables.framePieces by index, so both must keep the same order.
constexpr std::array<std::pair<FrameSpan, FrameSpan>, 8> kFrameSpans{{{kLeft, kTop},
                                                                      {kRight, kDown},
                                                                      {kRight, kTop},
                                                                      {kLeft, kDown},
                                                                      {kLeft, kBottom},
                                                                      {kAcross, kTop},
                                                                      {kRight, kBottom},
                                                                      {kAcross, kBottom}}};

/// One axis of the console's texture window over a piece.
struct TextureWindow {
    // The mask marks the texel bits that stay fixed: a length of 16 gives 0xF0, whose lowest set
    // bit is the repeat of 16. A length of 256 gives no mask, and the whole page repeats.
    TextureWindow(s32 pieceStart, s32 pieceLength, s32 firstTexel)
        : mask(-pieceLength & 0xF8), size(mask != 0 ? mask & -mask : kPageTexels), origin(pieceStart), first(firstTexel)
    {
    }

    s32 runAt(s32 position, s32 total) const
    {
        // Stops at the next repeat or at the end, whichever is nearer: a repeat of 16 and a total
        // of 40 give runs of 16, 16 and 8. The result is at least 1 while `position` is below
        // `total`, which lets drawTiledPiece's loops end.
        return std::min(size - ((position + first) & (size - 1)), total - position);
    }
    // Swaps the masked bits for the origin's: with mask 0xF0, origin 48 and first texel 128,
    // position 20 gives 148, keeps 4 of it and returns 52.
    u8 texelAt(s32 position) const { return static_cast<u8>(((position + first) & ~mask) | (origin & mask)); }

    // `mask` must stay declared before `size`, because members are initialised in this order and
    // `size` is computed from it.
    s32 mask, size, origin, first;
};

void addMarker(const WindowMarker& marker, s32 width, s32 height, const TexturePiece& piece,
               std::vector<ScreenQuad>& quads)
{
    const PixelRect rect{marker.at.x, marker.at.y, width, height};
    if (marker.shown)
        drawTiledPiece(quads, rect, rect, piece, kMarkerTexture, SemiTransparency::Opaque, 0);
}

void addBackground(const VramRect& window, u32 key, std::vector<ScreenQuad>& quads)
{
    ScreenQuad& quad = quads.emplace_back(
        ScreenQuad::fromRect(VramRect::of(window.x, window.y + 1, window.width, window.height - 2),
                             {kBackgroundShade, kBackgroundShade, kBackgroundShade, kBackgroundShade}));
    quad.semiTransparent = SemiTransparency::ByTexel;
    quad.blendMode = BlendMode::Subtract;
    quad.key = key;
}

void addFace(const WindowFace& face, const FieldDrawingTables& tables, u32 key, std::vector<ScreenQuad>& quads)
{
    // The low three bits pick both the origin and the palette row, 224 to 231.
    const s32 place = face.placement & 7;
    const TablePoint origin = tables.faceOrigins[place];
    const QuadTexture texture{.page = {704, 256, TexelDepth::Bits8}, .clut = {0, 224 + place}};
    ScreenQuad& quad = quads.emplace_back(ScreenQuad::fromCoords(0, 0, 64, 64, texture,
                                                                 static_cast<u8>(origin.x + (face.right < face.left)),
                                                                 static_cast<u8>(origin.y), kNeutralColour));
    // A mirrored face has its right below its left, so the width is negative here and the sides
    // change places. Its texture column starts one further on.
    quad.setCorners(face.left, face.top, static_cast<float>(face.right - face.left),
                    static_cast<float>(face.bottom - face.top));
    quad.key = key;
}

void addFrame(const FieldMessageWindow& window, const FieldDrawingTables& tables, u32 keyBase,
              std::vector<ScreenQuad>& quads)
{
    for (u32 number = kFrameSpans.size(); number-- > 0;) {
        const TexturePiece& piece = tables.framePieces[number];
        const auto rectIn = [&](const VramRect& rect) {
            const auto& [across, down] = kFrameSpans[number];
            return PixelRect{across.start(rect.x, rect.width), down.start(rect.y, rect.height),
                             across.length(rect.width, piece.width), down.length(rect.height, piece.height)};
        };
        // Slot, piece and tile each have their own bits of a key: piece 2 of slot 0 gives 0x10300,
        // and its third tile 0x10302. Adding 1 to the piece number keeps clear of the background's
        // and the face's keys.
        drawTiledPiece(quads, rectIn(window.current), rectIn(window.target), piece, kFrameTexture,
                       SemiTransparency::ByTexel, keyBase + ((number + 1) << 8));
    }
}

} // namespace

void drawTiledPiece(std::vector<ScreenQuad>& quads, PixelRect rect, PixelRect fullRect, const TexturePiece& piece,
                    const QuadTexture& texture, SemiTransparency semiTransparent, u32 keyBase)
{
    const TextureWindow across(piece.u, piece.width, 128), down(piece.v, piece.height, 192);
    // The loops cover the larger size, so the number of tiles holds while `rect` grows towards
    // `fullRect`. With tiles of 16, a width of 20 and a full width of 40, the columns are 16, 4
    // and 0 wide.
    const s32 width = std::max(rect.width, fullRect.width), height = std::max(rect.height, fullRect.height);
    u32 count = 0;
    for (s32 y = 0; y < height; y += down.runAt(y, height)) {
        for (s32 x = 0; x < width; x += across.runAt(x, width)) {
            ScreenQuad& quad = quads.emplace_back(
                ScreenQuad::fromCoords(rect.x + std::min(rect.width, x), rect.y + std::min(rect.height, y),
                                       std::clamp(rect.width - x, 0, across.runAt(x, width)),
                                       std::clamp(rect.height - y, 0, down.runAt(y, height)), texture,
                                       across.texelAt(x), down.texelAt(y), kNeutralColour));
            quad.semiTransparent = semiTransparent;
            quad.key = keyBase != 0 ? keyBase | count++ : 0;
        }
    }
}

void WindowQuads::updateWindowAnchors(const FieldState& state, const FieldView& view)
{
    for (size_t slot = 0; slot < kFieldWindowCount; ++slot) {
        const FieldMessageWindow& window = state.messageWindows->windows[slot];
        Anchor& anchor = windowAnchors_[slot];
        // An empty count matches no message, so the next opening is placed afresh.
        if (!window.open)
            anchor = {};
        if (!window.open || anchor.messageCount == window.messageCount)
            continue;
        // The count is stored before the checks below, so the outcome holds for the whole message,
        // even if the view changes or the speaker walks on.
        anchor = {{}, window.messageCount};
        if (view.gameViewShown || !state.findSlot(window.speaker))
            continue;
        const ScreenPoint place = window.placeAt(actorScreenPointWith(
            state.actorSlots, static_cast<u32>(window.speaker), view.geometry.camera, view.geometry.distance));
        anchor.shift = {window.followsX ? place.x - window.target.x : 0,
                        window.followsY ? place.y - 8 - window.target.y : 0};
    }
}

void WindowQuads::addText(const FieldState& state, size_t slot, const FieldDrawingTables& tables,
                          FieldFrameRecord& record)
{
    const FieldMessageWindow& window = state.messageWindows->windows[slot];
    const MessageWindow& text = *window.runtime;
    const MessageFont* font = state.messageWindows->textContext.font;
    const TablePoint buffer = tables.textPlaces[slot];
    const bool withPrompts = std::ranges::count(kMapsWithoutPrompts, state.map.mapNumber12) == 0;
    for (s32 row = 0; row < text.visibleCount(); ++row) {
        // At most two pages wide: a line of 300 becomes pieces of 256 and 44.
        const s32 width = std::min(text.line(row).width * pixelsPerFontUnit(font), 2 * kPageTexels);
        for (s32 x = 0; x < width; x += kPageTexels) {
            const s32 shown = std::min(width - x, kPageTexels);
            // The text buffer has four texels to a VRAM word, hence x / 4. Rows 0 and 1 read the
            // same texels through different palettes, and rows 2 and 3 use the next glyph box
            // down.
            const QuadTexture texture{.page = {(buffer.x & -kPageAlignment) + x / 4, buffer.y & -kPageTexels},
                                      .clut = {kTextPalettes.x + kClutAlignment * (row & 1), kTextPalettes.y}};
            // Must come before the push_back, as the list's size is the index that this piece's
            // quad is about to get.
            if (withPrompts)
                layout_.layoutWindowLine(text, row, x, shown, font, static_cast<u32>(record.screenQuads.size()),
                                         record.textSprites);
            record.screenQuads.push_back(ScreenQuad::fromCoords(
                window.textAt.x + x, window.textAt.y + kWindowLinePitch * row, shown, kGlyphBoxRows, texture,
                static_cast<u8>(4 * buffer.x), static_cast<u8>(buffer.y + kGlyphBoxRows * (row / 2)),
                row == text.highlightLine ? text.highlightColour : kNeutralColour));
        }
    }
}

void WindowQuads::addQuads(const FieldState& state, const FieldDrawingTables& tables, FieldFrameRecord& record)
{
    const FieldMessageWindows& all = *state.messageWindows;
    std::array<size_t, kFieldWindowCount> backToFront{0, 1, 2, 3};
    // Highest order first, so low orders end in front, and a window with input, ranked -1, lies
    // above the others. Among equals the lower slot is in front.
    std::ranges::sort(backToFront, std::ranges::greater{}, [&](size_t slot) {
        return std::pair{all.windows[slot].input ? -1 : all.windows[slot].order, slot};
    });

    std::vector<ScreenQuad>& quads = record.screenQuads;
    for (const size_t slot : backToFront) {
        const FieldMessageWindow& window = all.windows[slot];
        if (!window.open || (!window.input && window.order >= kFieldWindowCount))
            continue;
        const size_t first = quads.size();
        // Counting slots from 1 keeps the base from being 0, which drawTiledPiece takes for no
        // key.
        const u32 keyBase = static_cast<u32>(slot + 1) << 16;
        if (!window.frameless)
            addBackground(window.current, keyBase + kBackgroundKey, quads);
        addMarker(window.arrow, 8, 12, tables.arrowPieces[all.animationPhase], quads);
        if (window.face.shown)
            addFace(window.face, tables, keyBase + kFaceKey, quads);
        if (!window.frameless)
            addFrame(window, tables, keyBase, quads);
        addMarker(window.cursor, 12, 8, tables.cursorPieces[all.animationPhase], quads);
        // Lines are placed at textAt and not fitted to window.current, so they wait for the full
        // size.
        if (window.isFullyOpen())
            addText(state, slot, tables, record);

        for (ScreenQuad& quad : std::span(quads).subspan(first)) {
            for (ScreenVertex& vertex : quad.vertices) {
                vertex.x += static_cast<float>(windowAnchors_[slot].shift.x);
                vertex.y += static_cast<float>(windowAnchors_[slot].shift.y);
            }
        }
    }
}

} // namespace corvath
