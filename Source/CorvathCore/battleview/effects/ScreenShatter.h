// The battle-start transition in which the previous picture breaks into triangles that spin toward the viewer,
// and the pieces themselves, which a battle effect also uses to break the battle's own picture. Coordinates are
// centred on the screen in 1/32 pixel; z grows away from the viewer.
#pragma once

#include "kernel/geometry/Matrix.h"

#include <array>
#include <vector>

namespace corvath {

struct ArctangentTable;

using PieceColour = std::array<u8, 3>;

struct ShatterPiece {
    std::array<s16, 3> angles{}; ///< 12-bit angle units about x, y, z.
    std::array<s16, 3> spin{};   ///< Added to the angles every frame.
    s32 x = 0, y = 0;            ///< The piece's reference point.
    s32 z = 0;
    s32 delay = 0;                       ///< Frames before the piece moves.
    s32 vx = 0, vy = 0, vz = 0;          ///< 16.16; the integer part is added each frame.
    s32 gravity = 0;                     ///< Added to vy every frame.
    std::array<PieceColour, 2> colour{}; ///< One for each draw buffer.
};

/// Set 0 is the upper-left triangle of each 16-pixel tile, set 1 the lower-right one.
constexpr int kShatterSets = 2;
constexpr int kShatterRows = 14;
constexpr int kShatterColumns = 20;
constexpr int kShatterPiecesPerSet = kShatterRows * kShatterColumns;
/// Pieces beyond a 320-pixel picture: this many columns left and as many right of the screen, for both sets.
constexpr int kShatterSideColumns = 15;
constexpr int kShatterExtraPerRow = 2 * kShatterSideColumns;
constexpr int kShatterExtraPieces = kShatterSets * kShatterRows * kShatterExtraPerRow;
/// Frames the transition lasts.
constexpr s32 kShatterCountdown = 86;

/// A triangle's corners about its reference point, in 1/32 pixel.
using ShatterCorner = std::array<s16, 3>;
/// The three corners of each set's triangle.
using ShatterCorners = std::array<std::array<ShatterCorner, 3>, kShatterSets>;
extern const ShatterCorners kShatterCorners;

struct ShatterPieces {
    std::array<ShatterPiece, kShatterSets * kShatterPiecesPerSet> pieces{}; ///< Set 0's rows first, then set 1's.
    s32 stepCounter = 0;
};

/// Seven draws of the console's generator per piece, so the seed advances 3,920 draws.
void buildShatterPieces(ShatterPieces& pieces, u32& seed, const ArctangentTable& arctangents);
void stepShatterPieces(ShatterPieces& pieces, s32 buffer);

struct ScreenShatter {
    ShatterPieces pieces;
    std::vector<ShatterPiece> extraPieces; ///< 840 once started: 30 to a row, set 0 first.
    s32 countdown = 0;
    s32 phase = 0;
    s32 buffer = 0;
    std::array<PieceColour, 2> overallColour{};

    void start(u32& seed, const ArctangentTable& arctangents);
    /// 1, 2, 3 and 4 on the first four steps, then 0.
    s32 step();
    /// The session ends the transition here.
    bool finished() const { return countdown == 0 && phase == 5; }
};

/// Where the extra piece of a column lies in the extra list; columns -15 to -1 and 20 to 34.
constexpr size_t extraPieceIndex(int set, int row, int column)
{
    const int inRow = column < 0 ? column + kShatterSideColumns : column - (kShatterColumns - kShatterSideColumns);
    return static_cast<size_t>(set * kShatterRows * kShatterExtraPerRow + row * kShatterExtraPerRow + inRow);
}

// For the renderer.
Matrix shatterPieceTransform(const ShatterPiece& piece);
/// 0 to 255, from the depth of the set's third corner.
s32 shatterPieceDepth(const ShatterPiece& piece, int set);
using TextureCorner = std::array<s32, 2>;
/// The triangle's texture corners in the captured picture, for 16-pixel tiles.
std::array<TextureCorner, 3> shatterPieceUvs(int set, int row, int column);
/// The same for tiles of `size` pixels at (u, v).
std::array<TextureCorner, 3> tileTriangleUvs(int set, s32 u, s32 v, s32 size);

} // namespace corvath
