/*
 * Builds the picture of one button prompt from a style, a label and a variant. drawPromptGlyph
 * sorts the label: in the keyboard style it becomes a keycap or the plus sign, a face button goes
 * to the drawing for its variant, and the rest become buttons with an icon or a text. Each drawing
 * takes its size from blankGlyph and then works from back to front, since later pixels replace
 * earlier ones.
 */
#include "options/glyphs/PromptGlyphs.h"

#include "options/glyphs/GlyphColours.h"
#include "options/glyphs/GlyphFont.h"
#include "options/glyphs/GlyphLabels.h"
#include "options/glyphs/GlyphShapes.h"

namespace corvath {
namespace {

constexpr FacePosition kFacePositions[] = {FacePosition::Bottom, FacePosition::Right, FacePosition::Left,
                                           FacePosition::Top};

/// What a text leaves free of its glyph's width.
constexpr int kTextMargin = 6;

// The colours are indexed by the distance from Bottom in the enum, so the position has to be one
// of the four faces; drawPromptGlyph sorts out None beforehand.
Colour15 faceColour(ButtonIconStyle style, FacePosition position)
{
    constexpr Colour15 kConsole[] = {glyphColour(6, 13, 26), glyphColour(26, 6, 5), glyphColour(24, 12, 25),
                                     glyphColour(10, 26, 17)};
    constexpr Colour15 kXbox[] = {glyphColour(9, 25, 7), glyphColour(29, 7, 6), glyphColour(7, 15, 31),
                                  glyphColour(31, 26, 5)};
    const int index = static_cast<int>(position) - static_cast<int>(FacePosition::Bottom);
    switch (style) {
    case ButtonIconStyle::PlayStation: return kConsole[index];
    case ButtonIconStyle::Xbox: return kXbox[index];
    default: return kPromptPale;
    }
}

/// The arm that is lit, for a label that names the D-pad or one of its directions.
std::optional<FacePosition> dpadArm(std::string_view label)
{
    // "DPad" gives a value that holds None, for a cross with no arm lit; that differs from no
    // value, which means that the label is not the D-pad's.
    constexpr std::pair<std::string_view, FacePosition> kArms[] = {
        {"DPad", FacePosition::None},      {"DPad_Up", FacePosition::Top},      {"DPad_Down", FacePosition::Bottom},
        {"DPad_Left", FacePosition::Left}, {"DPad_Right", FacePosition::Right},
    };
    for (const auto& [name, arm] : kArms)
        if (label == name)
            return arm;
    return std::nullopt;
}

GlyphImage blankGlyph(bool small, std::string_view text = {})
{
    // The text is measured at scale 1, and an odd width loses a pixel. "OPTIONS" advances 29, and
    // 29 + 6 = 35 becomes 34; less the margin that leaves 28, exactly its ink without the trailing
    // gap.
    const int width = std::max(small ? kShoulderGlyphWidth : kGlyphSide, (glyphTextAdvance(text) + kTextMargin) & ~1);
    return GlyphImage::blank(width, small ? kShoulderGlyphHeight : kGlyphSide);
}

/// The sign between the keys of a chord.
GlyphImage plusSign()
{
    GlyphImage picture = blankGlyph(false);
    drawGlyphText(picture, "+", 6, 2, 4, GlyphFont::Small, kPromptWhite, kPromptShadow, 1);
    return picture;
}

GlyphImage keyGlyph(std::string_view label, bool small)
{
    constexpr Colour15 kLegend = glyphGrey(4);
    const std::string text = keyLabelText(label);
    GlyphImage picture = blankGlyph(small, text);
    drawKeycap(picture);
    // Starting at row 1 skips the outline, and the height less 5 also leaves out the four rows of
    // the keycap's front, so the legend is centred on the face.
    drawFittedLabel(picture, text, 1, picture.height - 5, picture.width - kTextMargin, kLegend, std::nullopt);
    return picture;
}

GlyphImage bareSymbol(ButtonIconStyle style, std::string_view label, FacePosition position)
{
    GlyphImage picture = blankGlyph(false);
    if (style == ButtonIconStyle::PlayStation) {
        drawConsoleShape(picture, position, 22, 2.2, faceColour(style, position));
        return picture;
    }
    constexpr int kLeft = 4, kTop = 1, kScale = 3;
    // The letter drawn nine times, shifted by up to a pixel each way, leaves an outline round the
    // coloured one that goes on top.
    for (const int y : {kTop - 1, kTop, kTop + 1})
        for (const int x : {kLeft - 1, kLeft, kLeft + 1})
            drawGlyphText(picture, label, x, y, kScale, GlyphFont::Big, kPromptOutline);
    drawGlyphText(picture, label, kLeft, kTop, kScale, GlyphFont::Big, faceColour(style, position));
    return picture;
}

GlyphImage diamond(ButtonIconStyle style, FacePosition lit)
{
    GlyphImage picture = blankGlyph(false);
    for (const FacePosition position : kFacePositions)
        if (position != lit)
            drawDiamondDot(picture, position, faceColour(style, position), false);
    // Neighbouring dots overlap, as their centres are about 9.05 apart and their radii add up to
    // 10.4. The lit one goes last so that it stays whole.
    drawDiamondDot(picture, lit, faceColour(style, lit), true);
    return picture;
}

GlyphImage faceButton(ButtonIconStyle style, std::string_view label, FacePosition position, bool small)
{
    GlyphImage picture = blankGlyph(small);
    // Only the round button needs a square picture, and without a text blankGlyph does not widen
    // it.
    small ? drawFlatKey(picture) : drawRoundButton(picture);
    const Colour15 colour = faceColour(style, position);
    if (style == ButtonIconStyle::PlayStation)
        drawConsoleShape(picture, position, small ? 14 : 16, 1.1, colour);
    else
        drawGlyphText(picture, label, (picture.width - 10) / 2, (picture.height - 14) / 2, 2, GlyphFont::Big, colour,
                      kPromptShadow, 1);
    return picture;
}

GlyphImage otherButton(std::string_view label, bool small)
{
    constexpr Colour15 kLabelShadow = glyphGrey(13);
    const std::optional<FacePosition> arm = dpadArm(label);
    // Labels drawn as icons keep an empty text, so that blankGlyph does not widen the picture for
    // a name that is never written.
    const std::string text = arm || label == "View" || label == "Menu" ? "" : padLabelText(label);
    GlyphImage picture = blankGlyph(small, text);
    small ? drawFlatKey(picture) : drawRoundedButton(picture);

    const int iconBox = small ? 12 : 14, border = small ? 2 : 3;
    if (arm)
        drawDpad(picture, *arm, small ? 14 : 18);
    else if (label == "View")
        drawViewIcon(picture, iconBox);
    else if (label == "Menu")
        drawMenuIcon(picture, iconBox);
    else
        drawFittedLabel(picture, text, border, picture.height - 2 * border, picture.width - kTextMargin, kPromptWhite,
                        kLabelShadow);
    return picture;
}

} // namespace

GlyphImage drawPromptGlyph(ButtonIconStyle style, std::string_view label, GlyphVariant variant)
{
    const bool small =
        variant != GlyphVariant::Normal && variant != GlyphVariant::Symbol && variant != GlyphVariant::Diamond;
    if (style == ButtonIconStyle::KeyboardAndMouse)
        return label == "+" && !small ? plusSign() : keyGlyph(label, small);

    const FacePosition position = matchNameColumn(style, label);
    // Decided before the variant, so Symbol and Diamond change nothing for a label that is not a
    // face button.
    if (position == FacePosition::None)
        return otherButton(label, small);
    switch (variant) {
    case GlyphVariant::Symbol: return bareSymbol(style, label, position);
    case GlyphVariant::Diamond: return diamond(style, position);
    default: return faceButton(style, label, position, small);
    }
}

} // namespace corvath
