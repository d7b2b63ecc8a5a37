// The instruments of a gear's cockpit: 109 pieces laid out by a table in the Field program.
#pragma once

#include "base/Result.h"
#include "disc/identity/DiscRelease.h"
#include "graphics/primitives/GpuPrimitive.h"

namespace corvath {

inline constexpr size_t kCockpitPieceCount = 109;
/// In the Field program of the USA release.
inline constexpr size_t kCockpitPiecesOffset = 0x3F420;
inline constexpr size_t kCockpitImagesOffset = 0x3F078;

/// Both records are laid out as in the program.
struct CockpitLayout {
    struct Piece {
        s16 x = 0, y = 0;
        u16 image = 0;
        u16 flags = 0;
    };

    struct Image {
        s16 u = 0, v = 0, width = 0, height = 0;
    };

    std::array<Piece, kCockpitPieceCount> pieces{};
    std::vector<Image> images;
};

struct CockpitValues {
    bool on = false;
    u8 phase = 0;
    s32 heading = 0;
    s32 pitch = 0;
    s32 ticks = 0;
};

struct CockpitPiece {
    bool visible = false;
    std::array<GpuVertex, 4> corners{}; ///< Top left, top right, bottom left, bottom right; without colour.
    u8 blendStage = 0;                  ///< The blend mode plus 1, or 0 for none yet.
};

Result<CockpitLayout> readCockpitLayout(ByteSpan program, DiscRelease release);

std::array<CockpitPiece, kCockpitPieceCount> buildCockpitPieces(const CockpitLayout& layout,
                                                                const CockpitValues& values);

} // namespace corvath
