// The opening's picture: dusk over the sea, a lighthouse that is lit, a boat making for it, and the title.
#include "Game/Movies.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace sample {

namespace {

// Draws one frame of the opening as a pure function of its number and a scale. Shapes are laid
// over one another on a canvas in 320 x 224 screen units, back to front, and a last pass darkens
// the frames near either end. Shapes come down to a cover, worked out at each pixel's centre, that
// says how far the pixel moves towards the shape's colour. Movement comes from the time in seconds
// alone, so frames can be drawn in any order or at once.
constexpr float kWidth = 320;
constexpr float kHeight = 224;
constexpr float kHorizon = 146;

struct Point {
    float x;
    float y;
};

// The tower's middle, the beam and the glow follow this point, but the tower's heights are written
// out, so a new y needs those changed too.
constexpr Point kLamp{252, 88};
constexpr Light kLampLight{255, 236, 170};
constexpr Light kShadow{16, 16, 36};

/// 0 up to `from`, 1 from `to` on.
float ramp(float value, float from, float to)
{
    // `from` may be the larger, which turns the slope round: ramp(5, 10, 0) is 0.5 and ramp(0, 10,
    // 0) is 1. The two must differ, as their difference is the divisor.
    return std::clamp((value - from) / (to - from), 0.0f, 1.0f);
}

Light mix(Light a, Light b, float share)
{
    return {a.red + (b.red - a.red) * share, a.green + (b.green - a.green) * share, a.blue + (b.blue - a.blue) * share};
}

/// Takes places in the 320 x 224 screen, whatever its scale.
class Canvas {
public:
    explicit Canvas(int scale)
        : picture{int(kWidth) * scale, int(kHeight) * scale, std::vector<Light>(kWidth * kHeight * scale * scale)},
          scale_(scale)
    {
    }

    MoviePicture picture;

    template <typename ColourAt>
    void paintRows(ColourAt colourAt)
    {
        // Replaces whatever the rows held, so it has to come before the shapes.
        for (int y = 0; y < picture.height; ++y)
            std::fill_n(&picture.pixels[y * picture.width], picture.width, colourAt((y + 0.5f) / scale_));
    }

    /// Lays a colour over a box, as thickly as `coverAt(x, y)` says.
    template <typename CoverAt>
    void paint(Point from, Point to, Light colour, CoverAt coverAt)
    {
        // The far edges are exclusive and the box is cut to the picture, so a shape may overhang
        // the screen. A box whose `to` lies well before its `from` paints nothing.
        const int right = std::min<int>(to.x * scale_ + 1, picture.width);
        const int bottom = std::min<int>(to.y * scale_ + 1, picture.height);
        for (int y = std::max<int>(from.y * scale_, 0); y < bottom; ++y) {
            for (int x = std::max<int>(from.x * scale_, 0); x < right; ++x) {
                if (const float cover = coverAt((x + 0.5f) / scale_, (y + 0.5f) / scale_); cover > 0) {
                    Light& pixel = picture.pixels[y * picture.width + x];
                    pixel = mix(pixel, colour, cover);
                }
            }
        }
    }

    /// The cover of a point that lies `depth` inside a sharp edge.
    float edge(float depth) const { return std::clamp(depth * scale_ + 0.5f, 0.0f, 1.0f); }

    void stroke(Point a, Point b, float radius, Light colour, float strength = 1)
    {
        const Point along{b.x - a.x, b.y - a.y};
        // One unit more than the radius leaves room for the soft edge, which reaches half a pixel
        // beyond it.
        const float reach = radius + 1;
        paint({std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach},
              {std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach}, colour, [&](float x, float y) {
                  // Finds the nearest point of the line, held between its ends, which rounds them.
                  // The tiny addend keeps the divisor above 0 where both ends are the same, as for
                  // a star's dot.
                  const float share =
                      ramp((x - a.x) * along.x + (y - a.y) * along.y, 0, along.x * along.x + along.y * along.y + 1e-6f);
                  return strength * edge(radius - std::hypot(x - a.x - share * along.x, y - a.y - share * along.y));
              });
    }

    /// A shape with a level top and bottom, each given by its middle and half its width.
    void taper(Point top, float topHalf, Point bottom, float bottomHalf, Light colour)
    {
        // The box is centred on the top's middle, so a bottom that stands to one side needs that
        // shift added.
        const float reach = std::max(topHalf, bottomHalf) + std::abs(top.x - bottom.x) + 1;
        paint({top.x - reach, top.y - 1}, {top.x + reach, bottom.y + 1}, colour, [&](float x, float y) {
            const float down = ramp(y, top.y, bottom.y);
            // The half width at this height less the distance from the middle: a roof going from 0
            // to 8 is 4 either side halfway down.
            const float inside = std::lerp(topHalf, bottomHalf, down) - std::abs(x - std::lerp(top.x, bottom.x, down));
            return edge(std::min({inside, y - top.y, bottom.y - y}));
        });
    }

    void glow(Point at, float radius, Light colour, float strength)
    {
        paint({at.x - radius, at.y - radius}, {at.x + radius, at.y + radius}, colour, [&](float x, float y) {
            // Cubed, the light falls off quickly: halfway out an eighth of the strength is left.
            const float near = ramp(std::hypot(x - at.x, y - at.y), radius, 0);
            return strength * near * near * near;
        });
    }

private:
    float scale_;
};

void drawSkyAndSea(Canvas& canvas, float time)
{
    canvas.paintRows([](float y) {
        if (y > kHorizon)
            return mix({88, 70, 120}, {10, 18, 48}, std::sqrt(ramp(y, kHorizon, kHeight)));
        // The orange starts at 92, before the violet is full at 112, so the two blend without a
        // band.
        return mix(mix({12, 18, 58}, {104, 66, 136}, ramp(y, 0, 112)), {250, 150, 96}, ramp(y, 92, kHorizon));
    });
    for (int star = 1; star <= 44; ++star) {
        // The remainders scatter the stars but give each the same place in every frame. They end
        // at y 91, just above the orange.
        const Point at{float(star * star * 37 % 317), float(star * 53 % 89 + 3)};
        canvas.stroke(at, at, 0.6f + star % 3 * 0.2f, {255, 250, 230}, 0.55f + 0.4f * std::sin(4 * time + star));
    }
    for (int wave = 0; wave < 70; ++wave) {
        const float depth = wave / 70.0f;
        const float x = wave * 137 % 331 + (2 + 8 * depth) * std::sin(1.6f * time + wave);
        // Squaring the depth crowds the waves towards the horizon: the middle one, at depth 0.5,
        // lies only 18.5 below the first.
        const float y = kHorizon + 3 + 74 * depth * depth;
        canvas.stroke({x, y}, {x + 8 + 22 * depth, y}, 0.4f + 0.5f * depth, {250, 170, 130}, 0.5f - 0.3f * depth);
    }
}

void drawHeadland(Canvas& canvas)
{
    canvas.paint({0, 130}, {130, kHorizon}, {70, 50, 100}, [&](float x, float y) {
        return canvas.edge(std::min(kHorizon - y, y - 139 - x * x / 1600 + 3 * std::sin(x / 11)));
    });
    canvas.paint({180, 130}, {kWidth, 178}, kShadow, [&](float x, float y) {
        // Level near 136 from x 240 on, under the lighthouse, and down to about 172 at x 186,
        // where it meets the lower edge near 170 and the land ends in a point.
        const float top = 136 + 36 * ramp(x, 240, 186) * ramp(x, 250, 186) + 1.5f * std::sin(x / 3.7f);
        return canvas.edge(std::min(y - top, 170 + 2 * std::sin(x / 9) - y));
    });
}

void drawLighthouse(Canvas& canvas, float time)
{
    const float x = kLamp.x;
    // Each band is 12 high but starts 11 below the last, so they overlap by one and no seam shows.
    for (int band = 0; band < 4; ++band)
        canvas.taper({x, 94.0f + 11 * band}, 6 + band, {x, 106.0f + 11 * band}, 7 + band,
                     band % 2 ? Light{150, 56, 66} : Light{206, 190, 196});
    canvas.taper({x, 82}, 5, {x, 94}, 5, {44, 44, 72});
    canvas.taper({x, 74}, 0, {x, 83}, 8, kShadow);
    canvas.stroke({x - 8, 94}, {x + 8, 94}, 1.2f, kShadow);

    // The beam turns: it is longest and narrowest from the side.
    const float lit = ramp(time, 0.7f, 1.1f);
    // The sign is the side: below 0 the beam points left. By 0.7 seconds, when the lamp begins to
    // light, it is already about -77.
    const float length = 300 * std::cos(0.9f * time + 1.2f);
    canvas.paint({std::min(x, x + length), 50}, {std::max(x, x + length), 126}, kLampLight, [&](float px, float py) {
        // Runs from 0 at the lamp to 1 at the tip on either side, since both terms change sign
        // together.
        const float out = (px - x) / length;
        // The beam's half height grows from 3 to 37, which the box from 50 to 126 just holds.
        // Cover is full over the inner 40% of it.
        return 0.6f * lit * ramp(out, 1, 0) * ramp(std::abs(py - kLamp.y) / (3 + 34 * std::abs(out)), 1, 0.4f);
    });
    canvas.glow(kLamp, 44, kLampLight, 0.9f * lit);
    canvas.stroke(kLamp, kLamp, 3, {255, 255, 240}, lit);
}

void drawBoat(Canvas& canvas, float time)
{
    const float x = 70 + 11 * time;
    const float y = 166 + std::sin(3 * time);
    canvas.taper({x + 1, y - 27}, 0, {x + 7, y - 2}, 6, {240, 206, 180});
    canvas.taper({x - 1, y - 22}, 0, {x - 6, y - 2}, 5, {196, 150, 150});
    canvas.stroke({x, y - 28}, {x, y}, 0.6f, kShadow);
    canvas.taper({x, y}, 15, {x - 1, y + 5}, 10, kShadow);
}

/// Pen strokes through points "xy" of a grid 4 wide and 6 high; a space lifts the pen.
const std::map<char, std::string_view> kLetters{
    {'A', "062046 1434"},
    {'D', "00204244260600"},
    {'E', "40000646 0333"},
    {'G', "413010010516364543 2343"},
    {'H', "0006 4046 0343"},
    {'I', "2026 1030 1636"},
    {'L', "000646"},
    {'M', "0600244046"},
    {'O', "103041453616050110"},
    {'R', "06003041423303 2346"},
    {'T', "0040 2026"},
    {'W', "0016223640"},
    {' ', ""},
};

void drawTitle(Canvas& canvas, float time)
{
    constexpr std::string_view kTitle = "HOMEWARD LIGHT";
    constexpr float kUnit = 3;
    // The letters come in one after another as the picture has faded in from black, and all stand whole before the
    // subtitle comes, so that no first letter stands alone over it.
    for (size_t n = 0; n < kTitle.size(); ++n) {
        // Each letter starts 0.02 seconds after the one before, so the last of the 14 is whole at
        // 1.06, just before the line under the title starts at 1.1.
        const float shown = ramp(time - 0.02f * n, 0.5f, 0.8f);
        const auto pointOf = [&](std::string_view digits) {
            return Point{30 + 19.0f * n + kUnit * (digits[0] - '0'), 36 - 6 * shown + kUnit * (digits[1] - '0')};
        };
        // Dropping one point at a time makes each stroke's end the next one's start: "000646"
        // gives 00 to 06, then 06 to 46. A title letter that has no entry in the map throws.
        for (std::string_view line : split(kLetters.at(kTitle[n]), ' '))
            for (; line.size() >= 4; line.remove_prefix(2))
                canvas.stroke(pointOf(line), pointOf(line.substr(2)), 1.3f, {255, 226, 150}, shown);
    }
    const float half = 130 * ramp(time, 1.1f, 2.1f);
    canvas.stroke({160 - half, 57}, {160 + half, 57}, 0.5f, {250, 170, 130}, half / 130);
}

} // namespace

MoviePicture drawOpeningFrame(int frame, int scale)
{
    const float time = float(frame) / kMovieFramesPerSecond;
    Canvas canvas(scale);
    drawSkyAndSea(canvas, time);
    drawHeadland(canvas);
    drawLighthouse(canvas, time);
    drawBoat(canvas, time);
    drawTitle(canvas, time);
    // Frame 0 would be wholly dark and frame 7 is clear; the end mirrors this, wholly dark at
    // kOpeningFrames.
    if (const float dark = std::max(ramp(frame, 7, 0), ramp(frame, kOpeningFrames - 7, kOpeningFrames)); dark > 0)
        canvas.paint({0, 0}, {kWidth, kHeight}, {}, [dark](float, float) { return dark; });
    // A member is not moved out by a plain return, so without the move all the pixels would be
    // copied.
    return std::move(canvas.picture);
}

} // namespace sample
