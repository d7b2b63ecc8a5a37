/*
 * Lays all lines of the log out once as rows with fixed tops, then scrolls a view over them. Input
 * moves `scroll_`, a distance from the bottom, in whole rows, and `shown_` eases after it on each
 * step. Drawing takes the rows that `shown_` brings into view, renders their glyphs again only
 * when that set changes, and places them at fractional heights. Rows point into the log by index,
 * so they hold only while the log stays the same.
 */
#include "kernel/overlays/MessageLogOverlay.h"

#include "kernel/overlays/OverlayDrawing.h"

#include <algorithm>
#include <cmath>

namespace corvath {
namespace {

constexpr VramRect kView{16, 12, 288, 200};
constexpr s32 kLineHeight = 14;
constexpr s32 kGapHeight = 7;

constexpr PadButtons kCloseButtons{PadButton::Circle, PadButton::Cross};
constexpr PadButtons kPageUpButtons{PadButton::Left, PadButton::L1};
constexpr PadButtons kPageDownButtons{PadButton::Right, PadButton::R1};
// The view holds 14 whole rows, so a page without gaps keeps one row in sight.
constexpr s32 kPageRows = 13;
constexpr double kRepeatDelaySeconds = 0.35;
constexpr double kRepeatSeconds = 0.05;
constexpr double kEasingRate = 24;

/// Each band of the row picture holds two rows, one in each plane of its 4-bit pixels.
constexpr s32 kPlanes = 2;
// Row tops lie at least 14 apart, and at most 16 of them fall between -2 and 212, the range that
// `draw` accepts.
constexpr s32 kMostVisibleRows = 18;
constexpr VramRect kRowPicture{0, 0, kPictureWidth / kPixelsPerTextUnit, kMostVisibleRows / kPlanes* kGlyphBoxRows};
constexpr VramRect kPalettes{0, 496, std::tuple_size_v<TextCluts>, 1};
constexpr s32 kGlyphXLimit = 312;

constexpr Rgb kSpeakerColour{140, 126, 84};
constexpr size_t kLongestSpeakerName = 24;

constexpr VramRect kTrack{306, kView.y, 2, kView.height};
constexpr Rgb kTrackColour{24, 24, 28};
constexpr Rgb kThumbColour{112, 112, 120};
constexpr s32 kShortestThumb = 8;

MessageLogEntry makePlaceholder(const MessageFont& font)
{
    std::vector<GlyphPlacement> line;
    s32 x = 0;
    for (const char character : std::string_view("No dialogue yet.")) {
        line.push_back({glyphOrSpace(character), wrap16(x)});
        x += font.glyphWidth(line.back().code);
    }
    return {.lines = {line}};
}

/// The game writes a speaker's name on a line of its own, above a quotation.
bool opensWithSpeaker(const MessageLogEntry& entry)
{
    // Without a glyph for the quote this is empty and equals no code, so no speaker is found.
    const std::optional<GlyphCode> quote = asciiToGlyph('"');
    if (entry.lines.size() < 2 || entry.lines[1].empty() || entry.lines[1].front().code != quote)
        return false;
    const std::vector<GlyphPlacement>& name = entry.lines[0];
    return !name.empty() && name.size() <= kLongestSpeakerName &&
           std::ranges::none_of(name, [&](const GlyphPlacement& glyph) { return glyph.code == quote; });
}

Rgb lineColour(const MessageLogEntry& entry, size_t line)
{
    // The comparison minds the sign, so a negative `chosenLine` matches no line. The choice goes
    // before the speaker's colour.
    if (std::cmp_equal(line, entry.chosenLine))
        return entry.chosenColour;
    return line == 0 && opensWithSpeaker(entry) ? kSpeakerColour : kNeutralColour;
}

s32 lineWidth(std::span<const GlyphPlacement> glyphs, const MessageFont& font)
{
    // Takes the furthest right edge, not the last glyph's. An empty line gives 0, and `drawRow`
    // then adds no quad for it.
    s32 units = 0;
    for (const GlyphPlacement& glyph : glyphs)
        units = std::max(units, glyph.x + font.glyphWidth(glyph.code));
    return std::min(units * pixelsPerFontUnit(&font), kPictureWidth);
}

} // namespace

// `font_` is declared before `placeholder_`, so it is bound by the time the placeholder measures
// its glyphs with it.
MessageLogOverlay::MessageLogOverlay(const MessageLog& log, const TextAssets& assets, Rgb colour)
    : log_(log), font_(assets.font), placeholder_(makePlaceholder(font_)), colour_(colour)
{
    // Counts at least one entry, so that an empty log gets the placeholder's row.
    for (size_t entry = 0; entry < std::max<size_t>(log.entries().size(), 1); ++entry) {
        if (!rows_.empty())
            totalHeight_ += kGapHeight;
        // Tops only grow, which the binary searches below rely on. Messages of two lines and one
        // line get tops 0, 14 and 35, and a total height of 49.
        for (LogRow row{entry, 0, totalHeight_}; row.line < entryOf(row).lines.size(); ++row.line) {
            rows_.push_back(row);
            row.top = totalHeight_ += kLineHeight;
        }
    }
    vram_.writeImage({kPalettes, {assets.textCluts.begin(), assets.textCluts.end()}});
}

const MessageLogEntry& MessageLogOverlay::entryOf(const LogRow& row) const
{
    return log_.entries().empty() ? placeholder_ : log_.entries()[row.entry];
}

s32 MessageLogOverlay::largestScroll() const
{
    return std::max(totalHeight_ - kView.height, 0);
}

void MessageLogOverlay::scrollRowUp()
{
    // `largestScroll() - scroll_` is the view's top within the text. The row before the first
    // whole one comes to that edge: with 20 rows in one message and `scroll_` 0, the view's top is
    // 80, the row at 70 is chosen and `scroll_` becomes 10.
    const auto firstInView = std::ranges::lower_bound(rows_, largestScroll() - scroll_, {}, &LogRow::top);
    scroll_ = largestScroll() - (firstInView == rows_.begin() ? 0 : firstInView[-1].top);
}

void MessageLogOverlay::scrollRowDown()
{
    // Finds the first row whose bottom lies below the view and brings that bottom to the view's
    // edge. With nothing below, the view rests at 0.
    const auto firstBelow = std::ranges::upper_bound(rows_, totalHeight_ - scroll_ - kLineHeight, {}, &LogRow::top);
    scroll_ = firstBelow == rows_.end() ? 0 : totalHeight_ - (firstBelow->top + kLineHeight);
}

void MessageLogOverlay::scrollRows(s32 count)
{
    for (; count > 0; --count)
        scrollRowUp();
    for (; count < 0; ++count)
        scrollRowDown();
}

void MessageLogOverlay::followHeldDirection(PadButtons buttons, PadButtons presses, double elapsedSeconds)
{
    // Up wins while both are held. When it is let go, Down counts as a turn and acts at once,
    // though it is no new press.
    const PadButton button = buttons.has(PadButton::Up) ? PadButton::Up : PadButton::Down;
    const s32 direction = !buttons.has(button) ? 0 : button == PadButton::Up ? 1 : -1;
    const bool turned = std::exchange(heldDirection_, direction) != direction;
    if (direction == 0)
        return;
    if (turned || presses.has(button)) {
        scrollRows(direction);
        repeatTimer_ = kRepeatDelaySeconds;
        return;
    }
    // A long frame catches up: with 0.02 seconds left, a frame of 0.1 scrolls two rows and leaves
    // 0.02.
    for (repeatTimer_ -= elapsedSeconds; repeatTimer_ <= 0; repeatTimer_ += kRepeatSeconds)
        scrollRows(direction);
}

bool MessageLogOverlay::step(PadButtons buttons, double elapsedSeconds)
{
    const PadButtons presses = buttons.without(std::exchange(lastButtons_, buttons));
    // Closing comes first, so the frame that closes the overlay scrolls nothing.
    if (presses.hasAny(kCloseButtons))
        return false;

    followHeldDirection(buttons, presses, elapsedSeconds);
    if (presses.hasAny(kPageUpButtons))
        scrollRows(kPageRows);
    if (presses.hasAny(kPageDownButtons))
        scrollRows(-kPageRows);

    const float distance = static_cast<float>(scroll_) - shown_;
    // The exponential makes the easing independent of the frame rate; at 60 frames a second each
    // closes about a third of the distance. Below half a pixel it snaps, or it would never quite
    // arrive.
    if (std::abs(distance) >= 0.5f)
        shown_ += distance * static_cast<float>(1 - std::exp(-kEasingRate * elapsedSeconds));
    else
        shown_ = static_cast<float>(scroll_);
    return true;
}

void MessageLogOverlay::draw(std::vector<ScreenQuad>& list, std::vector<TextGlyphRequest>& marks)
{
    list.assign(2, blendedQuad(kPictureArea, colour_, colour_, BlendMode::Subtract));
    marks.clear();

    // The text's top on the screen. At rest at the bottom, the last row ends on the view's lower
    // edge; a log shorter than the view starts at its upper edge.
    const float offset = static_cast<float>(kView.y - largestScroll()) + shown_;
    const auto screenTop = [&](const LogRow& row) { return static_cast<float>(row.top) + offset; };
    const auto first = std::ranges::upper_bound(rows_, static_cast<float>(kView.y - kLineHeight), {}, screenTop);
    const auto end = std::ranges::lower_bound(rows_, static_cast<float>(kView.bottom()), {}, screenTop);
    const std::span<const LogRow> visible(first, std::min<size_t>(end - first, kMostVisibleRows));

    // While the same rows stay in view, only their quads move and the glyph picture is kept.
    if (!std::ranges::equal(visible, renderedRows_))
        renderRows(visible);
    for (s32 slot = 0; slot < std::ssize(visible); ++slot)
        drawRow(visible[slot], slot, screenTop(visible[slot]), list, marks);
    if (largestScroll() > 0)
        drawScrollBar(list);
}

void MessageLogOverlay::renderRows(std::span<const LogRow> rows)
{
    constexpr size_t kBandWords = kRowPicture.width * kGlyphBoxRows;
    VramImage picture = blankImage(kRowPicture);
    for (s32 slot = 0; slot < std::ssize(rows); ++slot) {
        // Two neighbouring slots share a band: slot 5 goes to band 2, plane 1. `drawRow` must
        // split the slot the same way.
        const std::span<u16> band = std::span(picture.pixels).subspan(slot / kPlanes * kBandWords, kBandWords);
        for (const GlyphPlacement& glyph : entryOf(rows[slot]).lines[rows[slot].line]) {
            if (glyph.x * pixelsPerFontUnit(&font_) < kGlyphXLimit)
                drawGlyphPixels(&font_, glyph.code, band, kRowPicture.width, glyph.x, slot % kPlanes, glyph.stepRest);
        }
    }
    vram_.writeImage(picture);
    renderedRows_.assign(rows.begin(), rows.end());
}

void MessageLogOverlay::drawRow(const LogRow& row, s32 slot, float y, std::vector<ScreenQuad>& list,
                                std::vector<TextGlyphRequest>& marks)
{
    const MessageLogEntry& entry = entryOf(row);
    const std::span<const GlyphPlacement> glyphs = entry.lines[row.line];
    std::span<const GlyphPlacement> following;
    if (row.line + 1 < entry.lines.size())
        following = entry.lines[row.line + 1];

    const s32 width = lineWidth(glyphs, font_);
    // The palette follows the plane that `renderRows` drew this slot into.
    const ClutPosition palette{kPalettes.x + slot % kPlanes * paletteSize(TexelDepth::Bits4), kPalettes.y};
    const size_t firstMark = marks.size();
    for (s32 x = 0; x < width; x += kPageTexels) {
        const s32 pieceWidth = std::min(width - x, kPageTexels);
        // A page's x counts 16-bit words, which hold four of these texels each: texel 256 is word
        // 64.
        const QuadTexture texture{.page = {x >> texelShift(TexelDepth::Bits4)}, .clut = palette};
        ScreenQuad quad =
            ScreenQuad::fromCoords(0, 0, pieceWidth, kGlyphBoxRows, texture, 0,
                                   static_cast<u8>(slot / kPlanes * kGlyphBoxRows), lineColour(entry, row.line));
        // `fromCoords` fixes the texture coordinates; the corners are then set as floats, so that
        // a row can stand between two pixels while it eases.
        quad.setCorners(static_cast<float>(kView.x + x), y, static_cast<float>(pieceWidth), kGlyphBoxRows);
        quad.clip = kView;
        // The list's size is the index of the quad about to be added, so this must come before
        // `push_back`.
        layout_.layoutGlyphsWithFollowing(glyphs, following, x, pieceWidth, &font_, static_cast<u32>(list.size()),
                                          marks);
        list.push_back(quad);
    }
    // The row's end is known only after its last piece, so its marks get it here. Marks of earlier
    // rows keep theirs.
    for (TextGlyphRequest& mark : std::span(marks).subspan(firstMark))
        mark.lineEnd = static_cast<u32>(list.size());
}

void MessageLogOverlay::drawScrollBar(std::vector<ScreenQuad>& list) const
{
    // A total height of 400 gives a thumb of 100; a very long log still gets 8.
    const float height = static_cast<float>(std::max(kTrack.height * kView.height / totalHeight_, kShortestThumb));
    // `draw` calls this only when `largestScroll()` is above 0, which keeps the division valid.
    // `shown_` at 0 puts the thumb at the track's bottom, at its largest at the top.
    const float y = kTrack.y + (kTrack.height - height) * (1 - shown_ / static_cast<float>(largestScroll()));
    list.push_back(blendedQuad(kTrack, kTrackColour, kTrackColour, BlendMode::Add));
    list.push_back(blendedQuad(kTrack, kThumbColour, kThumbColour, BlendMode::Add));
    list.back().setCorners(kTrack.x, y, kTrack.width, height);
}

} // namespace corvath
