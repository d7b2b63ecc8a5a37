/*
 * Steps the flames while the field is running: heat enters the two bottom rows first, then the
 * cells are averaged upward, and the picture is taken from the result. The cells carry over
 * between ticks, so the flames build up gradually. A reset empties the field and turns it on,
 * while a stop leaves the old cells in place.
 */
#include "arena/state/SkirrowFlameField.h"

#include "arena/state/SkirrowArena.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr s32 kColumns = SkirrowFlames::kColumns;
constexpr s32 kFedRow = SkirrowFlames::kRows - 2;
constexpr u16 kFlameHeat = 384;
constexpr s32 kCoolFrom = 20;
constexpr s32 kCooling = 3;
constexpr s16 kFullFade = 255;

/// Outside the field's columns a cell is cold.
s32 cellAt(const SkirrowFlames& flames, s32 x, s32 y)
{
    if (x < 0 || x >= kColumns)
        return 0;
    return static_cast<s16>(flames.cells[static_cast<size_t>(y * kColumns + x)]);
}

/// Each column's feed keeps the last heat until a draw sets it hot or cold.
void feed(SkirrowFlames& flames, u32& seed)
{
    u16 heat = 0;
    for (s32 x = 0; x < kColumns; ++x) {
        seed = seed * 1103515245u + 12345u;
        const u32 r = seed >> 16 & 3;
        // A draw of 2 or 3 repeats the column to the left, so heat comes in runs; column 0 then
        // starts cold.
        if (r == 0)
            heat = kFlameHeat;
        else if (r == 1)
            heat = 0;
        flames.cells[static_cast<size_t>(kFedRow * kColumns + x)] = heat;
        flames.cells[static_cast<size_t>((kFedRow + 1) * kColumns + x)] = heat;
    }
}

void rise(SkirrowFlames& flames)
{
    // A separate buffer lets each cell average the old values; its rows 0 and 1 stay zero.
    std::array<u16, kColumns * SkirrowFlames::kPictureRows> next{};
    for (s32 y = SkirrowFlames::kPictureRows - 1; y >= 2; --y)
        for (s32 x = 0; x < kColumns; ++x) {
            const s32 sum = cellAt(flames, x, y) + cellAt(flames, x - 1, y + 1) + cellAt(flames, x + 1, y + 1) +
                            cellAt(flames, x - 1, y + 2) + cellAt(flames, x + 1, y + 2);
            // Five cells of 384 give 1920 / 5 - 3 = 381, and a sum of 20 gives 1, so cooling alone
            // never goes below zero.
            const s32 value = sum / 5 - (sum >= kCoolFrom ? kCooling : 0);
            next[static_cast<size_t>(y * kColumns + x)] = static_cast<u16>(std::clamp(value, 0, 65535));
        }
    std::copy(next.begin(), next.end(), flames.cells.begin());
}

} // namespace

void tickSkirrowFlames(SkirrowFlames& flames, u32& seed)
{
    if (!flames.running)
        return;
    feed(flames, seed);
    rise(flames);
    // Heat above 255 wraps here: 381 becomes 125.
    for (size_t cell = 0; cell < flames.picture.size(); ++cell)
        flames.picture[cell] = static_cast<u8>(flames.cells[cell]);
}

void SkirrowArena::stopFlames()
{
    flames.fadeLevel = 0;
    flames.animating = false;
    flames.running = false;
}

void SkirrowArena::resetFlames()
{
    flames.fadeLevel = kFullFade;
    flames.animating = false;
    flames.running = true;
    flames.cells.fill(0);
    flames.picture.fill(0);
}

} // namespace corvath
