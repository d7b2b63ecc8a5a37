// The glyph bank's work on button marks inside lines of text.
#include "graphics/glyphs/GlyphQuads.h"
#include "graphics/glyphs/PromptGlyphBank.h"

#include <algorithm>

namespace corvath {
namespace {

/// Glyphs are drawn at twice the resolution of the text.
constexpr float kPixelsPerGlyphTexel = 0.5f;
constexpr s32 kMarkHeight = 12;

/// The columns from `left` to `right` of a quad of text, which has one texel to a pixel.
ScreenQuad sliceOf(const ScreenQuad& text, float left, float right)
{
    const float leastX = leastOf(text, &ScreenVertex::x), leastU = leastOf(text, &ScreenVertex::u);
    ScreenQuad slice = text;
    for (ScreenVertex& vertex : slice.vertices) {
        vertex.x = vertex.x == leastX ? left : right;
        vertex.u = vertex.x - leastX + leastU;
    }
    return slice;
}

ScreenQuad glyphQuad(const ScreenQuad& text, float left, const GlyphPicture& picture)
{
    const float width = static_cast<float>(picture.rect.width) * kPixelsPerGlyphTexel;
    const float height = static_cast<float>(picture.rect.height) * kPixelsPerGlyphTexel;
    ScreenQuad glyph = ScreenQuad::fromCoords(static_cast<s32>(left), static_cast<s32>(leastOf(text, &ScreenVertex::y)),
                                              kMarkHeight, kMarkHeight, *text.texture, 0, 0, kNeutralColour);
    glyph.setCorners(glyph.vertices[0].x, glyph.vertices[0].y + (kMarkHeight - height) / 2, width, height);
    glyph.semiTransparent = text.semiTransparent;
    glyph.modulate = false;
    picture.showOn(glyph);
    return glyph;
}

/// Fills `pieces` with the text before the mark, the glyph and the text after it. Returns how far that has moved.
float cutOutMark(const ScreenQuad& text, const TextGlyphRequest& mark, const GlyphPicture& picture,
                 std::vector<ScreenQuad>& pieces)
{
    const float textStart = leastOf(text, &ScreenVertex::x);
    const float textEnd = std::ranges::max(text.vertices, {}, &ScreenVertex::x).x;
    const float markStart = textStart + mark.markX, markEnd = std::min(textEnd, markStart + mark.markWidth);
    const float shift = static_cast<float>(picture.rect.width) * kPixelsPerGlyphTexel + markStart - markEnd;

    pieces.clear();
    if (markStart > textStart)
        pieces.push_back(sliceOf(text, textStart, markStart));
    pieces.push_back(glyphQuad(text, markStart, picture));
    if (textEnd > markEnd)
        moveRight(pieces.emplace_back(sliceOf(text, markEnd, textEnd)), shift);
    return shift;
}

void moveQuads(std::span<ScreenQuad> quads, size_t first, size_t end, float shift)
{
    for (size_t i = first; i < std::min(end, quads.size()); ++i)
        moveRight(quads[i], shift);
}

} // namespace

void PromptGlyphBank::overlayButtonGlyphs(std::vector<ScreenQuad>& quads, std::span<const TextGlyphRequest> requests,
                                          const PromptGlyphSource& source, std::vector<s32>* matches, u32* boundary)
{
    // From the last mark back, so that inserting quads never moves one that is still to be cut.
    requests_.assign(requests.begin(), requests.end());
    std::ranges::sort(requests_, std::ranges::greater{},
                      [](const TextGlyphRequest& mark) { return std::pair(mark.quad, mark.markX); });
    insertions_.clear();

    u32 lineEnd = 0, addedToLine = 0;
    for (const TextGlyphRequest& mark : requests_) {
        if (mark.quad >= quads.size())
            continue;
        if (std::exchange(lineEnd, mark.lineEnd) != mark.lineEnd)
            addedToLine = 0;
        const GlyphPicture* picture = pictureForMark(mark, source);
        if (!picture || !quads[mark.quad].texture)
            continue;

        const float shift = cutOutMark(quads[mark.quad], mark, *picture, added_);
        const u32 extra = static_cast<u32>(added_.size() - 1);
        quads[mark.quad] = added_.front();
        quads.insert(quads.begin() + mark.quad + 1, added_.begin() + 1, added_.end());
        insertions_.push_back({mark.quad, extra});
        addedToLine += extra;

        if (lineEnd != 0)
            moveQuads(quads, mark.quad + added_.size(), size_t{lineEnd} + addedToLine, shift);
        if (mark.follower != 0)
            moveFollower(quads, mark.follower - 1, shift);
        if (matches && mark.quad < matches->size()) {
            (*matches)[mark.quad] = kNoMatch;
            matches->insert(matches->begin() + mark.quad, extra, kNoMatch);
        }
        if (boundary && *boundary > mark.quad)
            *boundary += extra;
    }
}

/// None when the mark already shows the right button.
const GlyphPicture* PromptGlyphBank::pictureForMark(const TextGlyphRequest& mark, const PromptGlyphSource& source)
{
    const GlyphSlot& slot =
        mark.dpad ? dpadGlyph(source) : glyphSlot(kFirstMarkKey + mark.glyphNumber, mark.glyphNumber, source);
    const std::string_view shown = mark.dpad ? "DPad" : consoleButtonName(mark.glyphNumber);
    if (slot.name.empty() || (slot.kind == ButtonIconStyle::PlayStation && slot.name == shown))
        return nullptr;
    return findOrDrawGlyph(slot.kind, slot.name, GlyphVariant::Normal);
}

/// `follower` is the quad's index before any was cut.
void PromptGlyphBank::moveFollower(std::span<ScreenQuad> quads, u32 follower, float shift) const
{
    size_t first = follower, count = 1;
    for (const auto& [quad, extra] : insertions_) {
        if (quad < follower)
            first += extra;
        else if (quad == follower)
            count += extra;
    }
    moveQuads(quads, first, first + count, shift);
}

} // namespace corvath
