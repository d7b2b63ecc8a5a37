// What the walks of the battle's draw order share: placing a record's corners, the texel windows of its polygon, and
// writing its corners, polygon, colours and record into the draw list.
#pragma once

#include "Rendering/Battle/BattleDrawList.h"

namespace corvath {

inline constexpr u32 kSemiBit = 1u << 25;
inline constexpr u32 kRawBit = 1u << 24;

BlendMode BlendOfPage(u32 pageWord);

/// The 4.12 rotation times the point, plus the translation.
FloatVector ThroughMatrix(const Matrix& matrix, s16 x, s16 y, s16 z);
FloatVector ThroughMatrix(const Matrix& matrix, const BattleDrawVertex& vertex);
FloatVector ThroughMatrix(const Matrix& matrix, const ShortVector& vertex);

/// Exactly unit: as it is; too short to tell: zero; else of unit length.
FloatVector Normalised(const FloatVector& v);

/// For coordinates on the texels' outer edges, as a sprite's are: the greatest is one past the last texel.
TexelBounds EnclosedWindow(std::span<const FFieldCorner> corners);
/// For coordinates that name the first and the last texel.
TexelBounds NamedWindow(std::span<const FFieldCorner> corners);

/// One colour for all four corners.
FFieldColors Flat(u32 colour);

/// Appends a triangle's three corners or a quad's six, and its polygon and colours; returns its record.
class FPolygonWriter {
public:
    explicit FPolygonWriter(const FBattleWalk& walk) : Walk(walk) {}

    std::array<FFieldCorner, 4> Corners{};
    u8 CornerCount = 4;

    PolygonRecord& Append(const FFieldPolygon& polygon, const FFieldColors& colours);
    std::span<const FFieldCorner> Used() const { return std::span(Corners).first(CornerCount); }

private:
    const FBattleWalk& Walk;
};

// The kinds of the order with records of their own.
void AddQuad(const FBattleWalk& walk, const BattleDrawQuad& quad);
void AddTriangle(const FBattleWalk& walk, const BattleDrawTriangle& triangle);
void AddPoint(const FBattleWalk& walk, const BattleDrawPoint& point);
void AddLine(const FBattleWalk& walk, const BattleDrawLine& line);
/// A trail segment is a rectangle on the screen between its previous edge, at the top, and its new one.
void AddRectangle(const FBattleWalk& walk, const BattleDrawTrailSegment& segment);
void AddModelPrimitive(const FBattleWalk& walk, const BattleDrawModelPrimitive& primitive);
/// The stage's screen items, then the bands and pictures of its two backdrops.
void AddBackdrop(const FBattleWalk& walk);

} // namespace corvath
