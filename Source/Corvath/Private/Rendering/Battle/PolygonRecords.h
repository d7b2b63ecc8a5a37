// What the battle's draw lists know of each polygon they emit, and the passes that draw it: one record to a
// polygon, in the order emitted, from which the passes are cut once every polygon is in.
#pragma once

#include "Rendering/DrawList/ScreenDrawListData.h"

#include <span>

namespace corvath {

struct PolygonRecord {
    s32 FirstCorner = 0;
    u32 CornerCount = 0;
    bool Semi = false;
    bool Textured = false;
    bool Background = false;  ///< A screen-space quad of the backdrop.
    bool DepthSprite = false; ///< Stands upright at its anchor's depth.
    bool FlatSprite = false;  ///< Lies on the floor.
    bool Scenery = false;     ///< Drawn into the depth with the sprites and models.
    bool Model = false;
    bool NoDepth = false; ///< Chooses its depth mode as `Background` does.
    bool Primitive = false;
    bool Floor = false; ///< Faces along the floor's up.
    corvath::BlendMode BlendMode = BlendMode::Average;
    bool OwnBlendMode = false; ///< Untextured, but blended by a mode of its own.
    corvath::TexelClasses TexelClasses = kAllTexelClasses;
};

/// Back to new records: all zero, with both texel classes.
void ResetPolygonRecords(std::span<PolygonRecord> records);

/// Gives the record's corners to `Order` and returns where they start there. A `mergeable` pass may lengthen the
/// last one.
u32 AppendRecordPass(FScreenDrawListData& data, const PolygonRecord& record, DrawPassKind kind, BlendMode blend,
                     DrawDepthMode depthMode, bool depthFlag, bool mergeable, DrawGroup group);

/// The record drawn in the game's order: opaquely, blended, or in two passes when its texels are of both kinds.
void AddRecordPasses(FScreenDrawListData& data, const PolygonRecord& record, BlendMode blend, DrawDepthMode depthMode,
                     bool depthFlag, DrawGroup group);

/// Which kinds of texel a semi-transparent textured record's window holds; for any other record, its own classes.
TexelClasses TexelClassesOf(const FScreenDrawListData& data, const PolygonRecord& record, TexelClassCache& texels);
/// Which kinds of texel each semi-transparent textured record's window holds, so that each pass draws only its own.
void ClassifyRecordTexels(FScreenDrawListData& data, std::span<PolygonRecord> records, TexelClassCache& texels);

/// The depth of sprites, models and scenery first, then all the colour.
void AddTwoPassRecords(FScreenDrawListData& data, std::span<const PolygonRecord> records);

} // namespace corvath
