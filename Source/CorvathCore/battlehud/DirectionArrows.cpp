// The four red arrows round the screen's centre that point to where another target can be chosen; their tips
// pulse between dark and bright while they are shown.
#include "battlehud/BattleHud.h"

namespace corvath {

namespace {

struct ArrowShape {
    std::array<std::pair<s16, s16>, 3> points; ///< The tip first.
};

constexpr std::array<ArrowShape, 4> kArrowShapes{{
    {{{{192, 112}, {176, 120}, {176, 104}}}},
    {{{{160, 144}, {152, 128}, {168, 128}}}},
    {{{{128, 112}, {144, 104}, {144, 120}}}},
    {{{{160, 80}, {152, 96}, {168, 96}}}},
}};

constexpr u8 kGouraudTriangle = gpu::kPolygon | gpu::kGouraud;
constexpr s32 kDarkest = 64, kBrightest = 252, kPulseStep = 4;

} // namespace

// Fills both halves of each pair alike, the tip at red 255 and the base at 64, and starts the
// pulse at 255, falling. The flags are cleared as well, so stepArrows draws nothing until
// setArrowFlags picks arrows, and a mask set before this call is lost.
void BattleHud::buildArrows()
{
    for (size_t k = 0; k < kArrowShapes.size(); ++k) {
        for (GpuPrimitive& arrow : arrows.pairs[k].halves) {
            arrow = GpuPrimitive{};
            arrow.command = kGouraudTriangle;
            for (size_t v = 0; v < 3; ++v) {
                arrow.vertices[v].x = kArrowShapes[k].points[v].first;
                arrow.vertices[v].y = kArrowShapes[k].points[v].second;
                arrow.vertices[v].colour = {static_cast<u8>(v == 0 ? 255 : 64), 0, 0};
            }
        }
    }
    arrows.level = 255;
    arrows.falling = 1;
    arrows.parity = parity;
    arrows.flags.fill(0);
    arrows.arrowsShown = 1;
}

// Bit k answers to shape k, so a mask of 5 picks the arrows whose tips lie at x 192 and 128.
void BattleHud::setArrowFlags(u8 mask)
{
    for (size_t k = 0; k < arrows.flags.size(); ++k)
        arrows.flags[k] = (mask >> k) & 1;
}

void BattleHud::stepArrows()
{
    if (arrows.arrowsShown != 1)
        return;
    const s32 before = arrows.level;
    if (arrows.falling != 0) {
        arrows.level -= kPulseStep;
        // The test uses the level from before the step. Falling from the first 255, the level
        // reaches 67 and is then held at 64 instead of 63. Falling from 252 it goes 68, 64, and
        // stays at 64 one more frame before it turns.
        if (before <= kDarkest + 3) {
            arrows.level = kDarkest;
            arrows.falling = 0;
        }
    } else {
        arrows.level += kPulseStep;
        if (before >= kBrightest) {
            arrows.level = kBrightest;
            arrows.falling = 1;
        }
    }
    for (size_t k = 0; k < arrows.pairs.size(); ++k) {
        if (arrows.flags[k] != 1)
            continue;
        // The half was fixed when the arrows were built, and it alone is recoloured.
        GpuPrimitive& arrow = arrows.pairs[k][arrows.parity];
        arrow.vertices[0].colour = {static_cast<u8>(arrows.level), 0, 0};
        emitPrimitive(arrow, 0);
    }
}

} // namespace corvath
