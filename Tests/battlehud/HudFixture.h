// A HUD over a small sheet: one 8 x 8 part for each frame the base displays draw, a party of three on foot, and
// its bridge opened on a fresh kernel and VRAM.
#pragma once

#include "Formats/TimWriter.h"
#include "base/NoticeSet.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battlehud/BattleHudBridge.h"
#include "battlehud/resources/HudResources.h"
#include "graphics/primitives/GpuPrimitiveList.h"
#include "graphics/vram/Vram.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvath::test {

// One 8 x 8 part at texel (u, v). Page and palette are the same for all parts made here, so tests
// tell frames apart by texel position alone.
inline SpritePart sheetPart(u16 u, u16 v)
{
    SpritePart part;
    part.u = u;
    part.v = v;
    part.width = 8;
    part.height = 8;
    part.pageX = 640;
    part.paletteX = 0;
    part.paletteY = 480;
    return part;
}

/// An 8-bit 24 x 24 face with its 256 colours: 1,120 bytes, every pixel `shade`.
inline Bytes faceTim(u8 shade)
{
    VramImage clut{{0, 0, 256, 1}, std::vector<u16>(256, 0x7FFF)};
    // The rectangle counts 16-bit units: 12 of them hold 24 eight-bit pixels, so `shade` goes into
    // both bytes of each.
    VramImage image{{0, 0, 12, 24}, std::vector<u16>(12 * 24, static_cast<u16>(shade | shade << 8))};
    return sample::writeTim(8, clut, image);
}

inline Bytes faceRun(size_t count)
{
    Bytes run;
    for (size_t f = 0; f < count; ++f) {
        // Shades start at 1, so the twelve faces used here all differ and none is zero.
        const Bytes face = faceTim(static_cast<u8>(f + 1));
        run.insert(run.end(), face.begin(), face.end());
    }
    return run;
}

inline HudResources sampleHudResources()
{
    HudResources resources;
    resources.faceTims = faceRun(12);
    // Frame 143 lands at 8 * 15 = 120 across and 8 * 4 = 32 down; the tests' frameOf inverts this.
    for (int frame = 0; frame < 229; ++frame)
        resources.sheet.setFrame(frame,
                                 {sheetPart(static_cast<u16>(8 * (frame % 32)), static_cast<u16>(8 * (frame / 32)))});
    resources.hudTables.panelX = {{{16, 0, 0}, {8, 8, 0}, {0, 0, 0}}};
    for (size_t slot = 0; slot < 3; ++slot)
        for (size_t k = 0; k < 24; ++k)
            resources.hudTables.figureOffsets[slot][k] = static_cast<s16>(96 * slot + 8 * k);
    return resources;
}

class HudTest : public ::testing::Test {
protected:
    HudResources resources = sampleHudResources();
    BattleKernel kernel;
    Vram vram;
    NoticeSet notices;
    // Declared after `resources` and `notices`, which it is given. Later edits to `resources`
    // reach it, so a test may change a table and then open.
    BattleHudBridge bridge{resources, nullptr, HudOptions{}, nullptr, &notices};
    GpuPrimitiveList list;

    void SetUp() override { openWithParty({3, 4, 5}); }

    void openWithParty(std::array<u8, 3> characters)
    {
        // The mode and the party go into the kernel before the bridge opens. A test may call this
        // again to rebuild the HUD after changing the sheet.
        kernel.input.inputMode = static_cast<u8>(HudMode::Full);
        for (u32 s = 0; s < 3; ++s) {
            kernel.places[s].id = characters[s];
            kernel.party.characters[s] = characters[s];
        }
        bridge.open(kernel, vram);
    }

    BattleHud& hud() { return *bridge.hud(); }

    void frame()
    {
        bridge.toggleShown();
        bridge.update(list, 0);
    }
};

} // namespace corvath::test
