#include "Game/FieldPictures.h"

#include "Game/Font.h"
#include "field/overlay/Compass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sample {

namespace {

enum Brass { Clear, Outline, Dark, Middle, Bright, Shine, Jewel, Shade };

std::vector<Colour15> brassPalette()
{
    return {kTransparentColour, colourOf(0x201408), colourOf(0x80541C), colourOf(0xC08C34),
            colourOf(0xF0CC68), colourOf(0xFFF8D8), colourOf(0xD84838), colourOf(0x303030) | kSemiTransparentBit};
}

/// Greys from nothing up to `brightest`, which blend with what lies behind them.
std::vector<Colour15> blendingGreys(int count, int brightest)
{
    std::vector<Colour15> colours{kTransparentColour};
    for (int index = 1; index < count; ++index) {
        const int level = index * brightest / (count - 1);
        colours.push_back(makeColour15(level, level, level) | kSemiTransparentBit);
    }
    return colours;
}

int levelOf(double strength, int brightest)
{
    return static_cast<int>(std::lround(std::clamp(strength, 0.0, 1.0) * brightest));
}

/// A glow, a star or a ring, which gets tighter from `variant` 0 to 6. Both coordinates run from -1 to 1.
double particleStrength(int shape, int variant, double x, double y)
{
    const double radius = std::hypot(x, y), tightness = 1 + variant / 3.0;
    const double glow = std::max(1 - radius, 0.0);
    if (shape == 0)
        return std::pow(glow, tightness) * 1.3;
    if (shape == 1)
        return glow * 1.6 - std::sqrt(std::abs(x * y)) * 2 * tightness;
    return 1 - std::abs(radius - 0.7) * 4 * tightness;
}

} // namespace

IndexedPicture drawWindowFrame()
{
    IndexedPicture frame(48, 48, brassPalette());
    // Rings around the window's own rectangle, from its shadow inward, with the corners cut off.
    frame.paint({0, 0, 48, 48}, [](int x, int y) {
        constexpr std::array kRings{Shade, Outline, Bright, Middle, Dark, Outline};
        const int across = std::min(x, 47 - x) - 4, down = std::min(y, 47 - y) - 4;
        const int ring = std::min({across, down, across + down - 3});
        return ring >= 0 && ring < std::ssize(kRings) ? kRings[ring] : Clear;
    });
    for (const int x : {4, 37}) {
        for (const int y : {4, 37}) {
            frame.fillEllipse({x, y, 7, 7}, Outline);
            frame.fillEllipse({x + 1, y + 1, 5, 5}, Middle);
            frame.fillRect({x + 2, y + 2, 2, 2}, Shine);
        }
    }
    return frame;
}

IndexedPicture drawWindowMarkers()
{
    constexpr std::array kBob{0, 1, 2, 2, 1};
    const auto art = [](const std::vector<std::string_view>& rows) { return IndexedPicture::fromArt(rows, ".#dmbs"); };
    const IndexedPicture arrow = art({"#######", "#ssbbm#", "#sbbbm#", ".#bbm#.", ".#bbd#.", "..#d#..", "...#..."});
    const IndexedPicture cursor =
        art({"###......", "#ss##....", "#sbbb##..", "#sbbbbb##", "#bbmmmd##", "#bmmd##..", "#md##....", "###......"});
    IndexedPicture sheet(80, 24, brassPalette());
    for (int phase = 0; phase < std::ssize(kBob); ++phase) {
        sheet.draw(arrow, 8 * phase, kBob[phase]);
        sheet.draw(cursor, 16 * phase + kBob[phase], 16);
    }
    return sheet;
}

IndexedPicture drawShadow()
{
    IndexedPicture shadow(16, 16, blendingGreys(8, 7));
    shadow.paint({0, 0, 16, 16}, [](int x, int y) { return levelOf((7.8 - std::hypot(x - 7.5, y - 7.5)) / 3.5, 7); });
    return shadow;
}

IndexedPicture drawCompassDial()
{
    // The field blanks an eighth's 16 entries while the camera may not turn that way, and leaves the entries after
    // the eight alone: the bezel takes its colours from there, so that the dial still shows on a map where the camera
    // stays put, and only the groove between its rims lights up for each way that the camera may turn.
    constexpr int kSteady = kCompassSectorCount * kCompassSectorColours;
    std::vector<Colour15> palette = brassPalette();
    palette.resize(kSteady);
    const std::vector<Colour15> brass = brassPalette();
    palette.insert(palette.end(), brass.begin(), brass.end());
    palette.resize(256);
    IndexedPicture dial(64, 64, palette);
    dial.paint({0, 0, 64, 64}, [](int x, int y) {
        struct Ring {
            int colour;
            bool steady;
        };
        constexpr std::array kRings{Ring{Outline, true}, Ring{Middle, true}, Ring{Bright, false}, Ring{Shine, false},
                                    Ring{Bright, false}, Ring{Dark, true},   Ring{Outline, true}};
        const double eighths = std::atan2(x - 31.5, 31.5 - y) / std::numbers::pi * 4 + 8.5;
        const int ring = static_cast<int>(std::floor(31.5 - std::hypot(x - 31.5, y - 31.5)));
        if (ring < 0 || ring >= std::ssize(kRings))
            return 0;
        if (kRings[ring].steady)
            return kSteady + kRings[ring].colour;
        const bool notch = std::abs(eighths - std::round(eighths)) < 0.04;
        return 16 * (static_cast<int>(eighths) % 8) + (notch ? Outline : kRings[ring].colour);
    });
    return dial;
}

IndexedPicture drawCompassMarks()
{
    // The dial turns with the leader, as the camera sees him, so its marks name no quarter of the world: the one
    // that the needle's red end keeps to is an arrowhead pointing out of the dial, and the other three are studs.
    IndexedPicture marks(80, 16, brassPalette());
    marks.paint({0, 0, 16, 16}, [](int x, int y) {
        return y < 4 || y > 12 || std::abs(x - 7.5) > (y - 3) * 0.5 ? Clear : x < 8 ? Shine : Jewel;
    });
    for (int stud = 1; stud < 4; ++stud) {
        marks.fillEllipse({16 * stud + 4, 4, 8, 8}, Middle);
        marks.fillEllipse({16 * stud + 5, 5, 5, 5}, Bright);
        marks.fillRect({16 * stud + 6, 6, 2, 2}, Shine);
    }
    marks.paint({64, 0, 16, 16}, [](int x, int y) {
        return std::abs(x - 7.5) * 2.5 + std::abs(y - 7.5) > 8 ? Clear : y < 8 ? Jewel : Shine;
    });
    return marks.outlined(Outline);
}

IndexedPicture drawCompassShade()
{
    // Light enough that whoever stands under the compass still shows through it, and dark enough to set the brass
    // off against bright grass.
    constexpr int kDarkest = 4;
    IndexedPicture shade(32, 32, blendingGreys(kDarkest + 1, kDarkest));
    shade.paint({0, 0, 32, 32},
                [](int x, int y) { return levelOf((31 - std::hypot(31.5 - x, 31.5 - y)) / 5, kDarkest); });
    return shade;
}

IndexedPicture drawParticles()
{
    constexpr int kBrightest = 13, kIconEdge = 14, kIconFill = 15;
    std::vector<Colour15> palette = blendingGreys(kBrightest + 1, kChannelMax);
    palette.insert(palette.end(), {colourOf(0x181818), colourOf(0xF8F8F8)});
    IndexedPicture sheet(240, 96, palette);
    sheet.paint({0, 0, 224, 96}, [](int x, int y) {
        return levelOf(particleStrength(y / 32, x / 32, (x % 32 - 15.5) / 15, (y % 32 - 15.5) / 15), kBrightest);
    });
    for (const PixelRect icon : {PixelRect{224, 32, 8, 8}, PixelRect{224, 48, 16, 16}}) {
        sheet.fillEllipse(icon, kIconEdge);
        sheet.fillEllipse({icon.x + 1, icon.y + 1, icon.width - 2, icon.height - 2}, kIconFill);
    }
    return sheet;
}

IndexedPicture drawCockpitSheet()
{
    IndexedPicture sheet(128, 52, {kTransparentColour, colourOf(0x58E078) | kSemiTransparentBit});
    sheet.paint({0, 0, 32, 6}, [](int x, int y) { return y == 5 || x % 16 == 0 || (x % 4 == 0 && y > 2); });
    sheet.paint({40, 0, 6, 32}, [](int x, int y) { return x == 5 || y % 16 == 0 || (y % 4 == 0 && x > 2); });
    sheet.paint({64, 0, 17, 17}, [](int x, int y) { return (x == 8) != (y == 8) && std::abs(x + y - 16) > 2; });
    sheet.draw(drawLettering("0123456789ABCDEF", 1), 0, 40);
    return sheet;
}

IndexedPicture drawPauseSign()
{
    IndexedPicture sign(48, 16, brassPalette());
    sign.draw(drawLettering("PAUSE", Bright), 4, 2);
    return sign.outlined(Outline);
}

} // namespace sample
