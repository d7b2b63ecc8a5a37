// What the saves screens draw, made once with the main Menu: each block's primitives on the two cards, the details
// band with the save under the cursor, and the texts of the saves page's questions and notices.
#pragma once

#include "graphics/primitives/GpuPrimitive.h"
#include "graphics/vram/VramImage.h"
#include "menu/saves/SaveGrid.h"

#include <array>
#include <vector>

namespace corvath {

/// The Menu's texts that the saves screens show; each is the first of three lines.
namespace saves_text {
constexpr u8 kNothingToChoose = 98;
constexpr u8 kDeleteThis = 86;
constexpr u8 kDeleteReally = 89;
constexpr u8 kCopyFromLeft = 187;
constexpr u8 kCopyFromRight = 71;
constexpr u8 kNoRoomToWrite = 172;
constexpr u8 kLoadThis = 101;
constexpr u8 kWriteOnEmpty = 95;
constexpr u8 kWriteOver = 56;
constexpr u8 kSavePromptAsk = 125;
constexpr u8 kSavePromptSkip = 128;
} // namespace saves_text

/// The cue of a done delete, copy, write or load.
constexpr u16 kSavesDoneCue = 52;

/// One block of a card: its icon, its highlight with the draw mode that blends it, and two strips that frame it.
struct SaveBlockPrimitives {
    GpuPrimitive icon{};
    GpuPrimitive highlight{};
    GpuPrimitive highlightMode{};
    std::array<GpuPrimitive, 2> frame{};
};

/// One party member's column of the details band.
struct SaveDetailsColumn {
    /// The numbers A to E in the order the table places them.
    static constexpr size_t kNumberCount = 5;

    std::vector<GpuPrimitive> portrait;
    std::vector<GpuPrimitive> decorations;
    GpuPrimitive nameQuad{};
    std::array<std::vector<GpuPrimitive>, kNumberCount> numbers;
};

/// The band across the screen that shows the save under the block cursor.
struct SaveDetailsPanel {
    static constexpr size_t kTitleQuadCount = 16;

    bool detailsShown = false;
    std::array<u8, 3> detailMemberShown{};
    std::array<SaveDetailsColumn, 3> columns;
    std::vector<GpuPrimitive> playTime;
    std::vector<GpuPrimitive> slot;
    std::array<GpuPrimitive, kTitleQuadCount> detailTitleQuads{};
    GpuPrimitive detailBand{};
    /// 256 x 32 pixels of 4 bits: the title strip of the save's card header.
    VramImage titleImage;
    VramImage nameImage;
};

} // namespace corvath
