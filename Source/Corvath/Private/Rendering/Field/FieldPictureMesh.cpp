/*
 * Turns the shattered screen or the screen wave into projected triangles, and blends two effect
 * frames of them into vertices and shades. Advance swaps the last frame into Previous and has one
 * of the two build functions refill Current; Emit then sorts what is drawn and blends the frames
 * at any moment, as often as needed. Triangles are matched between frames by their index alone, so
 * a builder must keep each one at the same index, drawn or not.
 */
#include "Rendering/Field/FieldPictureMesh.h"

#include "battleview/effects/ScreenShatter.h"
#include "graphics/screen/PictureSize.h"

#include <algorithm>

namespace corvath {
namespace {

/// The console's projection of the effects: a distance of 512 about the picture's centre.
constexpr float kEffectDistance = 512;
/// Nearer than this a shatter piece is not drawn.
constexpr s32 kNearestPiece = 64;

struct FProjected {
    platform::Vec2 At;
    float Depth = 0;
};

// The matrix holds its rotation in fixed point, with 4096 for one, and its translation in whole
// units. A corner at x 100 and depth 1024 gets the scale 512 / 1024 and lands 50 pixels right of
// the centre.
FProjected ProjectCorner(const Matrix& matrix, const ShatterCorner& corner)
{
    const auto row = [&](size_t r) {
        return static_cast<float>(matrix.t[r]) +
               static_cast<float>(s32{matrix.m[r][0]} * corner[0] + s32{matrix.m[r][1]} * corner[1] +
                                  s32{matrix.m[r][2]} * corner[2]) /
                   4096.0f;
    };
    const float z = row(2);
    // The divisor is held at 1 or more, so that a corner at or behind the eye gives no division by
    // zero or mirrored point. The depth is returned unclamped, so that ProjectTriangle can still
    // tell such a corner.
    const float scale = kEffectDistance / std::max(z, 1.0f);
    return {{row(0) * scale + kPictureCentreX, row(1) * scale + kPictureCentreY}, z};
}

/// The triangle at `matrix`, or undrawn when a corner is nearer than depth 1.
FFieldPictureTriangle ProjectTriangle(const Matrix& matrix, const std::array<ShatterCorner, 3>& corners,
                                      const std::array<TextureCorner, 3>& texels, s32 sortKey)
{
    FFieldPictureTriangle triangle;
    bool inFront = true;
    for (size_t i = 0; i < 3; ++i) {
        const FProjected projected = ProjectCorner(matrix, corners[i]);
        triangle.Corners[i] = projected.At;
        triangle.Texels[i] = {static_cast<float>(texels[i][0]), static_cast<float>(texels[i][1])};
        inFront = inFront && projected.Depth >= 1.0f;
    }
    triangle.SortKey = inFront ? sortKey : -1;
    return triangle;
}

// Columns outside 0 to kShatterColumns - 1 are the side pieces, which live in extraPieces. The
// caller must have checked that those exist.
const ShatterPiece& PieceAt(const ScreenShatter& shatter, int set, int row, int column)
{
    if (column >= 0 && column < kShatterColumns)
        return shatter.pieces.pieces[static_cast<size_t>(set * kShatterPiecesPerSet + row * kShatterColumns + column)];
    return shatter.extraPieces[extraPieceIndex(set, row, column)];
}

} // namespace

void ResetFieldPictureTriangles(std::span<FFieldPictureTriangle> triangles)
{
    std::ranges::fill(triangles, FFieldPictureTriangle{});
}

void FFieldPictureMesh::BuildFromStartMesh(const ScreenShatter& shatter)
{
    // After the swap in Advance this still holds the triangles of an older frame.
    Current.clear();
    const bool hasExtra = shatter.extraPieces.size() >= static_cast<size_t>(kShatterExtraPieces);
    const size_t colourSet = static_cast<size_t>(shatter.buffer & 1);
    for (int set = 0; set < kShatterSets; ++set) {
        for (int row = 0; row < kShatterRows; ++row) {
            for (int column = -kShatterSideColumns; column < kShatterColumns + kShatterSideColumns; ++column) {
                if (!hasExtra && (column < 0 || column >= kShatterColumns)) {
                    // An undrawn triangle takes the place of the missing side piece, so that the
                    // indices and the size stay the same whether or not side pieces exist, and
                    // Emit can still pair the two frames.
                    Current.emplace_back();
                    continue;
                }
                const ShatterPiece& piece = PieceAt(shatter, set, row, column);
                const s32 key = piece.z >= kNearestPiece ? shatterPieceDepth(piece, set) : -1;
                FFieldPictureTriangle& triangle = Current.emplace_back(
                    ProjectTriangle(shatterPieceTransform(piece), kShatterCorners[static_cast<size_t>(set)],
                                    shatterPieceUvs(set, row, column), key));
                // A colour of 128 is full shade, 1.0. Only the first channel is read, so the
                // shading is grey.
                triangle.Shades.fill(piece.colour[colourSet][0] / 128.0f);
            }
        }
    }
    CurrentBrightness = shatter.overallColour[colourSet][0] / 255.0f;
}

void FFieldPictureMesh::BuildFromScreenWave(const BattleScreenWave& wave, u8 parity)
{
    const bool flat = wave.kind == WaveKind::Fade || wave.kind == WaveKind::Darken;
    buildWaveQuads(wave, parity, flat ? -8 : -15, flat ? 18 : 35, WaveTriangles);
    Current.clear();
    for (const WaveQuad& quad : WaveTriangles) {
        const ProjectedWaveQuad projected = projectWaveQuad(wave, quad);
        FFieldPictureTriangle& triangle =
            Current.emplace_back(ProjectTriangle(quad.transform, quad.corners, quad.uvs, projected.depth));
        // This adds to the test in ProjectTriangle: a quad may be hidden even when all of its
        // corners are in front. It stays in the list to hold its index.
        if (!projected.visible)
            triangle.SortKey = -1;
        for (size_t i = 0; i < 3; ++i)
            triangle.Shades[i] = quad.shade[i] / 128.0f;
    }
    CurrentBrightness = 0;
}

void FFieldPictureMesh::Emit(FFieldPictureGeometry& geometry, float t)
{
    if (bChanged) {
        DrawOrder.clear();
        // Indices go in from last to first, and the stable sort keeps that order among equal keys.
        // Keys 5, 9, 5 give the order 1, 2, 0: the farthest first, then the later of the two
        // equals.
        for (s32 i = static_cast<s32>(Current.size()) - 1; i >= 0; --i) {
            if (Current[static_cast<size_t>(i)].SortKey != -1)
                DrawOrder.push_back(i);
        }
        std::ranges::stable_sort(DrawOrder, std::greater{},
                                 [&](s32 i) { return Current[static_cast<size_t>(i)].SortKey; });
    }
    // After a skipped frame, or when the count of triangles differs, there is nothing to pair
    // with; the weight of 1 then shows Current exactly, whatever t is.
    const bool blends = bConsecutive && Previous.size() == Current.size();
    const float a = blends ? std::clamp(t, 0.0f, 1.0f) : 1.0f;
    const float brightness = PreviousBrightness + (CurrentBrightness - PreviousBrightness) * a;
    geometry.BackColor = {brightness, brightness, brightness, 1};

    geometry.Vertices.clear();
    geometry.Shades.clear();
    geometry.Vertices.reserve(3 * DrawOrder.size());
    geometry.Shades.reserve(3 * DrawOrder.size());
    for (const s32 index : DrawOrder) {
        if (static_cast<size_t>(index) >= Current.size())
            continue;
        const FFieldPictureTriangle& now = Current[static_cast<size_t>(index)];
        // A triangle that was not drawn in the last frame has no usable place to come from, so it
        // appears at once where it is now.
        const FFieldPictureTriangle& then =
            blends && Previous[static_cast<size_t>(index)].SortKey != -1 ? Previous[static_cast<size_t>(index)] : now;
        for (size_t c = 0; c < 3; ++c) {
            const platform::Vec2 from = then.Corners[c], to = now.Corners[c];
            // Corners move in a straight line on the picture: from 100 to 120 at t 0.25 gives 105.
            // Texels are taken from the current frame and not blended.
            geometry.Vertices.push_back(
                {from.x + (to.x - from.x) * a, from.y + (to.y - from.y) * a, now.Texels[c].x, now.Texels[c].y});
            geometry.Shades.push_back(then.Shades[c] + (now.Shades[c] - then.Shades[c]) * a);
        }
    }
}

} // namespace corvath
