// The keeper's plan of the valley, which Select shows in his garden. The field lays the plan out with the
// world's north to the right and its east upward, the garden at the middle, 25 world units to a pixel.
#include "Formats/DiscBuilder.h"
#include "Formats/TimWriter.h"
#include "disc/files/GameDirectories.h"
#include "field/map/FieldArchive.h"

#include <algorithm>
#include <cmath>

namespace sample {
namespace {

constexpr int kWidth = 320, kHeight = 224;
/// The field's first map picture is file 2043; the garden's map number asks for the fourth.
constexpr s32 kGardenPlanFile = 2046;
constexpr ClutPosition kPlanPalette{0, 246};

enum Ink { Clear, Parchment, ParchmentDark = Parchment + 8, Line, River, Wood, Hill, Roof, Lawn, Cobbles, Red };

std::vector<Colour15> makePalette()
{
    std::vector<Colour15> palette{kTransparentColour};
    for (u32 shade = 0; shade < 8; ++shade)
        palette.push_back(colourOf(0xE8D4A8 - shade * 0x080806));
    palette.push_back(colourOf(0xB89C70));
    for (const u32 rgb : {0x503820, 0x4878B0, 0x587838, 0xA08858, 0xA04838, 0x78A048, 0x989088, 0xC03020})
        palette.push_back(colourOf(rgb));
    return palette;
}

int grain(int x, int y)
{
    u32 h = static_cast<u32>(x * 73856093 ^ y * 19349663);
    h = (h ^ h >> 13) * 1274126177;
    return static_cast<int>((h ^ h >> 16) % 8);
}

void drawLand(IndexedPicture& plan)
{
    plan.paint({0, 0, kWidth, kHeight}, [](int x, int y) {
        const int edge = std::min({x, y, kWidth - 1 - x, kHeight - 1 - y});
        return edge < 3 ? int{Line} : edge < 10 ? int{ParchmentDark} : Parchment + grain(x / 2, y / 2) / 3;
    });
    // The river runs from the hills in the north east down past the village.
    for (int x = 10; x < kWidth - 10; ++x) {
        const int y = 40 + static_cast<int>(14 * std::sin(x * 0.035)) + x / 12;
        plan.fillRect({x, y, 1, 6 + x / 80}, River);
    }
    for (const PixelRect hill : {PixelRect{240, 150, 40, 22}, {262, 120, 34, 18}, {40, 160, 46, 24}}) {
        plan.fillEllipse(hill, Hill);
        plan.drawLine(hill.x + 4, hill.y + hill.height / 2, hill.x + hill.width / 2, hill.y + 2, Line);
        plan.drawLine(hill.x + hill.width / 2, hill.y + 2, hill.x + hill.width - 4, hill.y + hill.height / 2, Line);
    }
    for (int tree = 0; tree < 40; ++tree)
        plan.fillEllipse({20 + tree * 37 % 270, 150 + tree * 23 % 50, 7, 7}, Wood);
}

/// The world's (x, z) at a pixel: north is to the right, and one pixel is 25 units.
void drawHouseAndSquare(IndexedPicture& plan)
{
    // The square, south of the cottage, with its well.
    plan.fillRect({118, 96, 32, 32}, Cobbles);
    plan.fillEllipse({131, 109, 5, 5}, River);
    // The cottage, and its garden behind it at the middle of the plan.
    plan.fillRect({150, 100, 10, 14}, Roof);
    plan.fillRect({160, 104, 13, 16}, Lawn);
    plan.fillRect({172, 104, 1, 16}, Line);
    plan.fillRect({160, 104, 13, 1}, Line);
    plan.fillRect({160, 119, 13, 1}, Line);
}

/// An arrow pointing north, to the right.
void drawNorthArrow(IndexedPicture& plan)
{
    plan.fillRect({262, 196, 30, 3}, Line);
    for (int step = 0; step < 7; ++step)
        plan.fillRect({290 + step, 191 + step, 1, 13 - 2 * step}, Red);
}

} // namespace

void addGardenPlan(DiscBuilder& disc)
{
    IndexedPicture plan(kWidth, kHeight, makePalette());
    drawLand(plan);
    drawHouseAndSquare(plan);
    drawNorthArrow(plan);
    // The field writes the plan to its own place whatever the file says.
    disc.addFile(kFieldDirectory, kGardenPlanFile, writeTim(plan, 768, 256, kPlanPalette));
}

} // namespace sample
