// The draw emitters of the battle's sprite tasks: sprite objects as parts, points or models, and the target
// markers' spinning model. Each writes its records and order entries into the frame being built and reports the
// stop code of what it could not draw.
#pragma once

#include "battleview/frame/BattleFrameData.h"
#include "graphics/sprite/SpriteTransforms.h"
#include "kernel/geometry/GteContext.h"

#include <span>
#include <unordered_map>

namespace corvath {

class BattleMachine;
class BattleSlots;
struct ArctangentTable;
struct TrailDrawRecord;
class SlotMarker;
struct MarkerModel;
enum class StopCode : u8;

/// What one frame's emitters draw with and into.
struct SpriteEmitTarget {
    GteContext camera; ///< The battle's geometry state with the camera's view as its transform.
    BattleFrameData& frame;
    std::vector<BattleDrawEntry>& order;
    /// Draws the sprite performers' models; without it they are only marked as drawn.
    BattleMachine* machine = nullptr;
};

/// Parts whose key falls outside this range are not drawn.
inline constexpr s32 kNearestSpriteDepth = 1;
inline constexpr s32 kFarthestSpriteDepth = 4095;

class SpriteDrawEmitter {
public:
    /// A sprite task's object. Returns the stop code of what could not be drawn, else `StopCode::None`.
    StopCode emitSprite(const SpriteEmitTarget& target, const BattleSlots& slots, SpriteObject& object);

    /// A target marker's model over its slot.
    StopCode emitMarker(const SpriteEmitTarget& target, const MarkerModel* model, const SlotMarker& marker);

    /// The sixteen segments of a battle slot effect's trail, curved through its five points by the Battle program's
    /// weights (160 of them, the first being the program's entry 321). `renderState` is the machine's first
    /// render-state byte.
    void emitTrail(const SpriteEmitTarget& target, const TrailDrawRecord& trail, std::span<const u16, 160> weights,
                   const ArctangentTable& arctangents, u8 renderState);

    /// The depth key that each object was last drawn at, which its children may take.
    s32 keptDepth(const SpriteObject& object) const;

    void reset() { keptDepths_.clear(); }

private:
    s32 anchorDepth(const SpriteEmitTarget& target, const SpriteObject& object);
    void emitParts(const SpriteEmitTarget& target, SpriteObject& object, s32 depth);
    void emitPartQuads(const SpriteEmitTarget& target, const BattleDrawObject& header);
    StopCode emitByDrawMode(const SpriteEmitTarget& target, SpriteObject& object, bool holdsModel);
    void emitPoint(const SpriteEmitTarget& target, const SpriteObject& object, s32 depth);
    StopCode emitLine(const SpriteEmitTarget& target, const SpriteObject& object, u8 displayMode);
    StopCode drawModel(const SpriteEmitTarget& target, SpriteObject& object, bool screenAligned);

    std::vector<SpritePartQuad> scratch_;
    std::vector<BattleDrawQuad> quads_;
    std::unordered_map<const SpriteObject*, s32> keptDepths_;
};

/// A sprite part's quad as the frame keeps it.
BattleDrawQuad frameQuadOf(const SpritePartQuad& part);

} // namespace corvath
