// The battle's frame as the 3-D scene draws it: its draw order cut at the fade and the HUD into the layers behind,
// between and in front of them, each layer's records turned into corners, polygons and passes in view space, and a
// full-screen quad for each fade.
#pragma once

#include "Rendering/Battle/PolygonRecords.h"
#include "battleview/frame/BattleDrawOrder.h"
#include "graphics/screen/ScreenQuad.h"

namespace corvath {

struct BattleFrameBlend;
struct FieldSettings;

/// What a battle scene picture draws, in this order.
struct FBattleLayers {
    FScreenDrawListData Back;
    std::vector<ScreenQuad> FlashQuads;
    FScreenDrawListData Middle;
    std::vector<ScreenQuad> ScreenQuads;
    FScreenDrawListData Front;
    /// The walks' working list, kept for its storage.
    std::vector<PolygonRecord> Records;
};

/// What one walk of the order reads, and what it writes into.
struct FBattleWalk {
    const BattleFrameData& Frame;
    const BattleFrameBlend* Blend = nullptr;
    FScreenDrawListData& Data;
    std::vector<PolygonRecord>& Records;
    float H = 1;   ///< The projection distance.
    float OFX = 0; ///< The screen offset.
    float OFY = 0;
    bool SceneryInDepth = false;

    /// From an object's space into the view's: the blend's correction of the object, else none.
    FloatVector Place(u32 object, const FloatVector& point) const;
};

/// The frame's order cut into `layers`; `blend` may be null, and so may `texels`, which leaves every texture with
/// both kinds of texel.
void SplitBattleLayers(const BattleFrameData& frame, const BattleFrameBlend* blend, const FieldSettings& settings,
                       TexelClassCache* texels, FBattleLayers& layers);

/// One span of the order into `data`, from empty.
void BuildBattleDrawList(const BattleFrameData& frame, const BattleFrameBlend* blend, const FieldSettings& settings,
                         std::span<const BattleDrawEntry> span, bool twoPass, TexelClassCache* texels,
                         FScreenDrawListData& data, std::vector<PolygonRecord>& records);

/// A polygon of a model, a shadow, a cloth or a trail, in view space.
struct FScenePolygon {
    std::array<FloatVector, 4> Corners{};
    u8 CornerCount = 3;
    std::array<u16, 4> Texels{}; ///< u in the low byte, v in the high one.
    std::array<u32, 4> Colours{};
    bool Gouraud = false;
    bool Textured = false;
    u16 Page = 0;
    u16 Clut = 0;
    bool Extended = false;
    u8 CommandFlags = 0; ///< Bit 0 raw, bit 1 semi-transparent.
    u8 DrawKind = 0;     ///< 0 a model's, 1 flat on the floor, 2 scenery, 3 a trail's.
};

/// Kind 4: one of the object slots' render records.
void AddBattleModelPart(const FBattleWalk& walk, const ObjectDrawOrderEntry& entry);
void AppendScenePolygon(const FBattleWalk& walk, const FScenePolygon& polygon);

/// Where a screen-space quad's corners lie on the screen: top left, top right, bottom left, bottom right.
using ScreenCorners = std::array<std::array<float, 2>, 4>;

/// A quad at `corners` of the screen, behind everything; `item` brings its texels, texture and colours. `window` is
/// a repeating texture window.
void AppendScreenSpaceQuad(const FBattleWalk& walk, const BackdropPrimitive& item, const ScreenCorners& corners,
                           bool semi, const std::optional<std::array<u16, 4>>& window, BlendMode blend);

} // namespace corvath
