/*
 * Draws up to two caption bars from a picture that is typed in advance. Preparing types a
 * requested message into one bit plane of the shared picture and keeps its width and glyph places
 * in the renderer; emitting then adds one rectangle per bar, whose palette picks out its plane.
 * The kept width links the two steps: while it is 0, a bar stays hidden even if the menus ask for
 * it.
 */
#include "arena/drawing/SkirrowCaptionBars.h"

#include "arena/drawing/SkirrowRenderer.h"
#include "arena/menus/SkirrowMenuTables.h"
#include "arena/state/SkirrowArena.h"
#include "text/TextContext.h"
#include "text/drawing/WindowPrimitives.h"
#include "text/tables/MessageTable.h"

namespace corvath {
namespace {

/// Texture page 5: 4-bit texels at (320, 0).
constexpr u32 kCaptionDrawMode = 0xE1000005;
constexpr u8 kTexturedRect = 0x65;
// The width counts 16-bit words of four texels each, so the picture is 264 texels wide.
constexpr VramRect kCaptionRect{320, 48, 66, 13};
constexpr u8 kCaptionV = 48;
constexpr s16 kCaptionHeight = 13;
/// Upper first: the palettes that show plane 0 and plane 1.
constexpr std::array<u16, 2> kCaptionPalettes{0x3FD4, 0x3FD5};
// The upper bar covers rows 180 to 192, which leaves two rows free above the lower one.
constexpr std::array<s16, 2> kCaptionY{180, 195};
constexpr u8 kMostCaptionGlyphs = 100;

constexpr s16 kListPictureX = 320, kListPictureY = 112;
constexpr s16 kLessonPictureX = 320, kLessonPictureY = 48;

// Centres the bar by its typed width: on a screen of 320, a width of 200 starts at x 60.
void emitBar(const SkirrowRenderer& renderer, size_t caption, std::vector<GpuPrimitive>& list,
             std::vector<TextGlyphRequest>* uses)
{
    const s32 width = renderer.captionWidths[caption];
    GpuPrimitive bar = freshSkirrowPacket(kTexturedRect);
    bar.vertices[0].x = static_cast<s16>((kSkirrowScreenWidth - width) / 2);
    bar.vertices[0].y = kCaptionY[caption];
    bar.vertices[0].v = kCaptionV;
    bar.rectSize = {static_cast<s16>(width), kCaptionHeight};
    bar.clut = kCaptionPalettes[caption];
    list.push_back(bar);
    if (uses == nullptr)
        return;
    // Each use is copied because its quad is an index into this particular list. Inserting
    // anything ahead of the bar later would make the index point at the wrong primitive.
    for (TextGlyphRequest use : renderer.captionUses[caption]) {
        use.quad = static_cast<u32>(list.size() - 1);
        uses->push_back(use);
    }
}

/// Types caption message `number` into its plane of the shared picture.
bool typeCaption(SkirrowRenderer& renderer, const SkirrowArena& arena, size_t caption, u8 number)
{
    // Number 0 asks for nothing and leaves the earlier caption and its width as they were, so that
    // bar can go on showing.
    if (number == 0 || arena.messages == nullptr)
        return false;
    const TextContext& context = *arena.textContext;
    // Allocated on first use and kept, since a frame may type one plane and not the other.
    if (renderer.captionPicture.pixels.empty())
        renderer.captionPicture = {.rect = kCaptionRect, .pixels = std::vector<u16>(kCaptionRect.area())};
    const ByteSpan message = arena.messages->message(static_cast<s32>(number));
    const s32 plane = static_cast<s32>(caption);
    renderer.captionWidths[caption] = context.renderText(renderer.lineWindow, message, renderer.captionPicture, plane);
    // Typed once more for the places of its glyphs, where the button marks go.
    const MessageLine& line = renderer.lineWindow.typeLineAtOnce(context, message, kMostCaptionGlyphs);
    renderer.captionUses[caption].clear();
    renderer.layout.layoutGlyphs(line.glyphs, renderer.captionWidths[caption], context.font, 0,
                                 renderer.captionUses[caption]);
    return true;
}

} // namespace

std::array<bool, 2> skirrowCaptionsShown(const SkirrowArena& arena)
{
    const u8 menu = arena.menus.current;
    return {menu != kSkirrowNoMenu, menu == static_cast<u8>(SkirrowMenu::PracticePause)};
}

void emitSkirrowCaptions(const SkirrowRenderer& renderer, std::array<bool, 2> shown, std::vector<GpuPrimitive>& list,
                         std::vector<TextGlyphRequest>* uses)
{
    const bool upper = shown[0] && renderer.captionWidths[0] > 0;
    const bool lower = shown[1] && renderer.captionWidths[1] > 0;
    if (!upper && !lower)
        return;
    // The rectangles carry no texture page themselves, so the draw mode has to come before them.
    list.push_back(makeDrawModePacket(kCaptionDrawMode));
    if (lower)
        emitBar(renderer, 1, list, uses);
    if (upper)
        emitBar(renderer, 0, list, uses);
}

// The output list is emptied first, so the caller never sees an earlier frame's pictures, even
// when there is no text context.
void prepareSkirrowCaptions(SkirrowRenderer& renderer, const SkirrowArena& arena, std::vector<VramImage>& pictures)
{
    pictures.clear();
    if (arena.textContext == nullptr)
        return;
    const bool upper = typeCaption(renderer, arena, 0, arena.menus.upperCaption);
    const bool lower = typeCaption(renderer, arena, 1, arena.menus.lowerCaption);
    // Both captions live in one picture, so it is handed over once even if both were typed.
    if (upper || lower)
        pictures.push_back(renderer.captionPicture);
    const MessageFont* font = arena.textContext->font;
    if (arena.tutorial.lessonMenuShown)
        renderWindowTextPixels(renderer.windowPictures[1], font, arena.listWindow, kListPictureX, kListPictureY,
                               pictures);
    renderWindowTextPixels(renderer.windowPictures[0], font, arena.lessonWindow, kLessonPictureX, kLessonPictureY,
                           pictures);
}

} // namespace corvath
