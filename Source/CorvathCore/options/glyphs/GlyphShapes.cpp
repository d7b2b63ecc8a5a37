/*
 * Draws the backgrounds and icons of the glyphs by asking a rule for the colour of each pixel. The
 * public functions hand their rule to paint, either directly or through paintIcon, which adds a
 * shadow, or paintRoundedRectangle, which adds an outline. Round and slanted shapes come from the
 * distance between the pixel's centre and a point or line, straight ones from ranges of whole
 * pixels. A transparent answer leaves the pixel alone and any other replaces it, so a background
 * has to be drawn before its icon.
 */
#include "options/glyphs/GlyphShapes.h"

#include "options/glyphs/GlyphColours.h"

#include <cmath>

namespace corvath {
namespace {

struct Point {
    double x;
    double y;
};

Point centreOfPixel(int x, int y)
{
    return {x + 0.5, y + 0.5};
}

double distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Projects the point onto the line and clamps the result to 0 to 1, so that past either end the
// distance is to that end. The two ends must differ, or the division is 0 / 0.
double distanceToSegment(Point point, Point from, Point to)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double along =
        std::clamp(((point.x - from.x) * dx + (point.y - from.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return distance(point, {from.x + dx * along, from.y + dy * along});
}

double distanceToOutline(Point point, std::initializer_list<Point> corners)
{
    double least = HUGE_VAL;
    // Starting from the last corner adds the edge that closes the outline. The list must not be
    // empty.
    Point from = *(corners.end() - 1);
    for (const Point to : corners) {
        least = std::min(least, distanceToSegment(point, from, to));
        from = to;
    }
    return least;
}

/// Lays `colourAt(x, y)` over every pixel where it is not transparent.
template <typename ColourAt>
void paint(GlyphImage& picture, ColourAt colourAt)
{
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (const Colour15 colour = colourAt(x, y); colour != kTransparentColour)
                picture.set(x, y, colour);
}

/// Paints over a drop shadow, with `colourAt` counting from the corner of the centred box.
template <typename ColourAt>
void paintIcon(GlyphImage& picture, int box, ColourAt colourAt)
{
    const int left = (picture.width - box) / 2, top = (picture.height - box) / 2;
    // The rule is also asked about pixels outside the box, some with negative coordinates, so each
    // icon has to check its own bounds.
    paint(picture, [&](int x, int y) -> Colour15 {
        if (const Colour15 colour = colourAt(x - left, y - top); colour != kTransparentColour)
            return colour;
        // A free pixel whose upper left neighbour is covered becomes shadow, so the shadow never
        // hides the icon itself.
        return colourAt(x - left - 1, y - top - 1) != kTransparentColour ? kPromptShadow : kTransparentColour;
    });
}

constexpr Colour15 inkIf(bool covered, Colour15 colour)
{
    return covered ? colour : kTransparentColour;
}

constexpr bool within(int value, int start, int length)
{
    return value >= start && value < start + length;
}

constexpr double kOutlineWidth = 1.2;

template <typename ColourAt>
void paintRoundedRectangle(GlyphImage& picture, double radius, ColourAt insideAt)
{
    paint(picture, [&](int x, int y) -> Colour15 {
        const Point at = centreOfPixel(x, y);
        // Measures to the nearest point of the rectangle inset by the radius. With a radius of 3,
        // pixel (0, 0) lies 3.54 from (3, 3) and is cut off, while (1, 0) lies 2.92 away and is
        // outline. Both sides must be at least twice the radius, as std::clamp needs ordered
        // bounds.
        const double out = distance(
            at, {std::clamp(at.x, radius, picture.width - radius), std::clamp(at.y, radius, picture.height - radius)});
        if (out > radius)
            return kTransparentColour;
        const bool border = !within(x, 1, picture.width - 2) || !within(y, 1, picture.height - 2);
        return border || out > radius - kOutlineWidth ? kPromptOutline : insideAt(x, y);
    });
}

/// A dark grey, lit from the top left.
Colour15 buttonShade(const GlyphImage& picture, Point at, double radius)
{
    const double slope = (at.x - picture.width / 2.0) + (at.y - picture.height / 2.0);
    // Grey 9 at the centre, at most 13 toward the top left and at least 6 toward the bottom right.
    // With a radius of 12, a point 6 left of and 6 above the centre has slope -12 and gets 9 + 3 =
    // 12.
    return glyphGrey(9 + std::clamp(static_cast<int>(std::lround(-3 * slope / radius)), -3, 4));
}

// Measures to the middle line of the stroke. The circle's 0.34 is half of 0.84 - 0.16, so it spans
// the same width as the cross and the square; the triangle's corners lie a pixel further out. A
// position without a case of its own gives the triangle.
double distanceToShape(Point at, FacePosition shape, double box)
{
    const double low = 0.16 * box, high = 0.84 * box;
    switch (shape) {
    case FacePosition::Bottom:
        return std::min(distanceToSegment(at, {low, low}, {high, high}),
                        distanceToSegment(at, {high, low}, {low, high}));
    case FacePosition::Right: return std::abs(distance(at, {box / 2, box / 2}) - 0.34 * box);
    case FacePosition::Left: return distanceToOutline(at, {{low, low}, {high, low}, {high, high}, {low, high}});
    default: return distanceToOutline(at, {{box / 2, low - 1}, {low - 1, high + 1}, {high + 1, high + 1}});
    }
}

// Fixed for a picture of 24 by 24, each 6.4 from the middle; the places do not scale with the
// picture.
Point dotCentre(FacePosition place)
{
    switch (place) {
    case FacePosition::Bottom: return {12, 18.4};
    case FacePosition::Right: return {18.4, 12};
    case FacePosition::Left: return {5.6, 12};
    default: return {12, 5.6};
    }
}

template <typename Change>
Colour15 mapChannels(Colour15 colour, Change change)
{
    return glyphColour(change(redOf(colour)), change(greenOf(colour)), change(blueOf(colour)));
}

} // namespace

void drawKeycap(GlyphImage& picture)
{
    constexpr Colour15 kFace = glyphGrey(26), kFront = glyphGrey(15);
    paintRoundedRectangle(picture, 3, [&](int, int y) { return y < picture.height - 4 ? kFace : kFront; });
}

void drawRoundButton(GlyphImage& picture)
{
    const Point centre{picture.width / 2.0, picture.height / 2.0};
    const double radius = centre.x - 0.3;
    paint(picture, [&](int x, int y) {
        const Point at = centreOfPixel(x, y);
        const double out = distance(at, centre);
        return inkIf(out <= radius, out > radius - kOutlineWidth ? kPromptOutline : buttonShade(picture, at, radius));
    });
}

void drawRoundedButton(GlyphImage& picture)
{
    const double reach = std::max(picture.width, picture.height) / 2.0;
    paintRoundedRectangle(picture, 5, [&](int x, int y) { return buttonShade(picture, centreOfPixel(x, y), reach); });
}

void drawFlatKey(GlyphImage& picture)
{
    constexpr int kBevel = 2;
    paint(picture, [&](int x, int y) {
        // Tested first, so the light edge wins the two corners that it shares with the dark one.
        if (x < kBevel || y < kBevel)
            return glyphGrey(17);
        return glyphGrey(x >= picture.width - kBevel || y >= picture.height - kBevel ? 1 : 9);
    });
}

void drawConsoleShape(GlyphImage& picture, FacePosition shape, int box, double halfStroke, Colour15 colour)
{
    paintIcon(picture, box, [&](int x, int y) {
        return inkIf(distanceToShape(centreOfPixel(x, y), shape, box) <= halfStroke, colour);
    });
}

void drawDpad(GlyphImage& picture, FacePosition lit, int box)
{
    constexpr Colour15 kUnlit = glyphGrey(12);
    // A box of 18 gives an arm 6 wide that starts at 6; a box of 14 gives 4 and 5.
    const int arm = box * 86 / 256, hub = (box - arm) / 2;
    const auto inCross = [&](int x, int y, int grown) {
        const auto along = [&](int at) { return within(at, -grown, box + 2 * grown); };
        const auto across = [&](int at) { return within(at, hub - grown, arm + 2 * grown); };
        return (along(x) && across(y)) || (across(x) && along(y));
    };
    const auto isLit = [&](int x, int y) {
        switch (lit) {
        case FacePosition::Top: return y < hub;
        case FacePosition::Bottom: return y >= hub + arm;
        case FacePosition::Left: return x < hub;
        case FacePosition::Right: return x >= hub + arm;
        default: return false;
        }
    };
    paintIcon(picture, box, [&](int x, int y) {
        if (inCross(x, y, 0))
            return isLit(x, y) ? kPromptWhite : kUnlit;
        return inkIf(inCross(x, y, 1), kPromptOutline);
    });
}

void drawViewIcon(GlyphImage& picture, int box)
{
    const int side = box * 2 / 3, front = box - side;
    const auto inSquare = [](int x, int y, int start, int length) {
        return within(x, start, length) && within(y, start, length);
    };
    paintIcon(picture, box, [&](int x, int y) {
        // A pixel in the front square is tested against that square alone, which hides the back
        // square's lines there. A box of 14 gives sides of 9, with the front square starting at 5.
        const int start = inSquare(x, y, front, side) ? front : 0;
        return inkIf(inSquare(x, y, start, side) && !inSquare(x, y, start + 1, side - 2), kPromptWhite);
    });
}

void drawMenuIcon(GlyphImage& picture, int box)
{
    constexpr int kBars = 3, kThickness = 2;
    // A box of 14 gives a gap of 2 and a pitch of 4, and so bars from rows 2, 6 and 10.
    const int gap = (box - kBars * kThickness) / 4, pitch = kThickness + gap;
    const int height = kBars * pitch - gap, top = (box - height) / 2;
    paintIcon(picture, box, [&](int x, int y) {
        // The range of y is checked before the remainder, which is negative above the first bar
        // and would count as covered.
        return inkIf(within(x, 0, box) && within(y, top, height) && (y - top) % pitch < kThickness, kPromptWhite);
    });
}

void drawDiamondDot(GlyphImage& picture, FacePosition place, Colour15 colour, bool lit)
{
    constexpr double kRadius = 5.2, kDimRadius = 4, kHighlightOffset = 1.2;
    const Point centre = dotCentre(place);
    const Point highlight{centre.x - kHighlightOffset, centre.y - kHighlightOffset};
    paint(picture, [&](int x, int y) -> Colour15 {
        const Point at = centreOfPixel(x, y);
        if (distance(at, centre) > kRadius)
            return kTransparentColour;
        if (!lit)
            return distance(at, centre) > kDimRadius ? kPromptOutline
                                                     : mapChannels(colour, [](int level) { return level / 3 + 2; });
        // Runs from 1 at the highlight down to 0.25 at the far rim: a channel of 7 rises to 31 at
        // the first and to 7 + 6 = 13 at the second.
        const double shine = std::max(0.0, 1 - distance(at, highlight) / kRadius) * 0.75 + 0.25;
        return mapChannels(
            colour, [&](int level) { return level + static_cast<int>(std::lround(shine * (kChannelMax - level))); });
    });
}

} // namespace corvath
