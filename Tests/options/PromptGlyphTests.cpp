/*
 * Checks the short texts and the pictures that stand for keys and pad buttons in prompts. The text
 * tests pass a label in and compare the string that comes out. The picture test draws a style,
 * label and variant, then checks the size, the box around one colour and the form of the pixels.
 * The tests call plain functions with constant input and share no state, so their order does not
 * matter.
 */
#include "options/glyphs/GlyphColours.h"
#include "options/glyphs/GlyphLabels.h"
#include "options/glyphs/PromptGlyphs.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using enum ButtonIconStyle;
using enum GlyphVariant;

/// The left, top, right and bottom pixel of a colour.
std::array<int, 4> boundsOf(const GlyphImage& picture, Colour15 colour)
{
    // The box starts inside out, so the first match sets all four sides. Rows are visited from top
    // to bottom, so the latest y is already the greatest and needs no max. The sides are
    // inclusive. A colour that is absent leaves {width, height, -1, -1}, which matches none of the
    // expected boxes.
    std::array<int, 4> bounds{picture.width, picture.height, -1, -1};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.at(x, y) == colour)
                bounds = {std::min(bounds[0], x), std::min(bounds[1], y), std::max(bounds[2], x), y};
    return bounds;
}

TEST(PromptGlyphs, LabelsBecomeShortTexts)
{
    // A label with several parts joined by bars gives one letter for each part. Print_Screen loses
    // its underscore and ends after six characters.
    const std::pair<const char*, const char*> keys[] = {
        {"PageDown", "PGDN"}, {"Up|Left|Down|Right", "uldr"}, {"NumPadSeven", "NUM7"}, {"Print_Screen", "PRINTS"}};
    for (const auto& [label, text] : keys)
        EXPECT_EQ(keyLabelText(label), text);
    // A stick's direction is added as a small letter, while pressing the stick in adds nothing. An
    // unknown label is put in capitals and cut after seven characters.
    const std::pair<const char*, const char*> buttons[] = {
        {"Plus", "+"}, {"LeftStick_Up", "LSu"}, {"RightStick_In", "RS"}, {"abcdefghij", "ABCDEFG"}};
    for (const auto& [label, text] : buttons)
        EXPECT_EQ(padLabelText(label), text);
}

TEST(PromptGlyphs, FortyNineKeysHaveLegendsOfTheirOwn)
{
    // Legends are not unique: both Shift keys give "h", and Hyphen, Underscore and Subtract all
    // give "-", so a key cannot be found again from its legend. Small letters mark special
    // legends, since an ordinary label comes out in capitals, like PRINTS above.
    constexpr std::pair<const char*, const char*> kLegends[] = {
        {"Space", "s"},
        {"Enter", "e"},
        {"Esc", "ESC"},
        {"Tab", "t"},
        {"Backspace", "b"},
        {"CapsLock", "CAPS"},
        {"LeftShift", "h"},
        {"RightShift", "h"},
        {"LeftControl", "CTRL"},
        {"RightControl", "CTRL"},
        {"LeftAlt", "ALT"},
        {"RightAlt", "ALT"},
        {"LeftCommand", "k"},
        {"RightCommand", "k"},
        {"PageUp", "PGUP"},
        {"PageDown", "PGDN"},
        {"Home", "HOME"},
        {"End", "END"},
        {"Insert", "INS"},
        {"Delete", "DEL"},
        {"Pause", "PAUSE"},
        {"ScrollLock", "SCRL"},
        {"NumLock", "NUML"},
        {"Multiply", "*"},
        {"Add", "+"},
        {"Subtract", "-"},
        {"Divide", "/"},
        {"Decimal", "."},
        {"Semicolon", ";"},
        {"Equals", "="},
        {"Comma", ","},
        {"Hyphen", "-"},
        {"Underscore", "-"},
        {"Period", "."},
        {"Slash", "/"},
        {"Tilde", "`"},
        {"LeftBracket", "["},
        {"RightBracket", "]"},
        {"Backslash", "\\"},
        {"Apostrophe", "'"},
        {"MouseLeft", "x"},
        {"MouseRight", "y"},
        {"MouseMiddle", "z"},
        {"MouseWheel", "zud"},
        {"Mouse", "m"},
        {"ThumbMouseButton", "M4"},
        {"ThumbMouseButton2", "M5"},
        {"MouseScrollUp", "zu"},
        {"MouseScrollDown", "zd"},
    };
    // Ties the table to the number in the test's name: a row lost or added by an edit stops the
    // build.
    static_assert(std::size(kLegends) == 49);
    for (const auto& [label, text] : kLegends)
        EXPECT_EQ(keyLabelText(label), text) << label;
}

TEST(PromptGlyphs, EachKindHasItsSizeAndItsInkInPlace)
{
    constexpr Colour15 kLegend = glyphGrey(4);
    // The ink is the colour whose box is measured, and need not be the only colour in the picture.
    // For Q, columns 13 to 18 and rows 2 to 11 make a letter 6 wide and 10 high. The last case
    // draws Y but measures the colour of A, so it also checks that the diamond includes a button
    // other than the one asked for.
    const struct {
        ButtonIconStyle style;
        const char* label;
        GlyphVariant variant;
        std::pair<s32, s32> size;
        Colour15 ink;
        std::array<int, 4> bounds;
    } cases[] = {
        {KeyboardAndMouse, "Enter", Normal, {24, 24}, kLegend, {7, 5, 16, 14}},
        {KeyboardAndMouse, "PageDown", Symbol, {24, 24}, kLegend, {4, 8, 19, 12}},
        {KeyboardAndMouse, "Q", Shoulder, {32, 18}, kLegend, {13, 2, 18, 11}},
        {KeyboardAndMouse, "+", Normal, {24, 24}, kPromptWhite, {6, 6, 17, 17}},
        {Xbox, "LB", Normal, {24, 24}, kPromptWhite, {5, 7, 18, 16}},
        {Xbox, "A", Normal, {24, 24}, glyphColour(9, 25, 7), {7, 5, 16, 18}},
        {Nintendo, "A", Normal, {24, 24}, kPromptPale, {7, 5, 16, 18}},
        {SteamDeck, "Y", Symbol, {24, 24}, kPromptOutline, {3, 0, 19, 22}},
        {Xbox, "DPad_Left", Diamond, {24, 24}, kPromptWhite, {3, 9, 8, 14}},
        {Xbox, "Menu", Normal, {24, 24}, kPromptWhite, {5, 7, 18, 16}},
        {PlayStation, "Options", Normal, {34, 24}, kPromptWhite, {3, 9, 30, 13}},
        {PlayStation, "Square", Symbol, {24, 24}, glyphColour(24, 12, 25), {2, 2, 21, 21}},
        {Xbox, "Y", Diamond, {24, 24}, glyphColour(5, 10, 4), {8, 14, 15, 21}}, // the dim A
    };
    for (const auto& c : cases) {
        const GlyphImage picture = drawPromptGlyph(c.style, c.label, c.variant);
        EXPECT_EQ(std::pair(picture.width, picture.height), c.size) << c.label;
        EXPECT_EQ(boundsOf(picture, c.ink), c.bounds) << c.label;
        // A pixel is either 0 or has the semi-transparent bit. A plain colour without that bit
        // would be a smaller, nonzero value and fail here.
        EXPECT_THAT(picture.pixels, testing::Each(testing::AnyOf(0, testing::Ge(kSemiTransparentBit)))) << c.label;
    }
}

} // namespace
} // namespace corvath::test
