// The objects' drawing: each frame the stage model and every object in use become the draw packets of the frame
// (part transforms, kept polygons, shadows, cloth and trails, and the order that names them with their depths),
// under the stage's light and two point lights that follow bones. Nothing is rasterised here.
#pragma once

#include "battleview/drawing/ObjectPackets.h"

#include <span>

namespace corvath {

class BattleMachine;
class BattleObjects;
struct ModelBone;
struct ObjectSlot;
struct StageRecord;
struct TrailEmitter;

/// Binds the objects to the battle's stage before any object exists: lights, pools and the drawing bytes.
void attachStage(BattleObjects& objects, const StageRecord& stage);

/// Empties the lists (keeping their storage), keeps the view and, unless a fault is latched, draws the stage model
/// when asked and its slot is in use.
void beginObjectPackets(BattleObjects& objects, const Matrix& view, bool drawStage);

/// Places the point lights on the bones they follow and copies them into the packets.
void placePointLights(BattleObjects& objects);

/// One slot of 0 to 30; `extraFrames` is how many frames beyond one this frame stands for, by which its palette
/// animations step. Its trails are extended after it is drawn.
void drawObject(BattleMachine& machine, u32 slot, const Matrix& view, s32 extraFrames);

/// Records where a trail's two points are this frame, and stretches its segment to them or begins a new one;
/// false when its bone is missing.
bool extendTrail(BattleObjects& objects, ObjectSlot& slot, TrailEmitter& emitter, const Matrix& objectMatrix);

/// Draws and ages the trail segments by the frame's object steps.
void drawTrails(BattleObjects& objects, const Matrix& view, s32 steps);

/// The taker receives this frame's packets with the drawn models' images; the objects keep its old record.
void takeObjectPackets(BattleObjects& objects, ObjectPackets& taker);

/// The part built for bone `bone`, searched from `cursor` on in a list in bone order; faults when there is none.
const BuiltModelPart* findBuiltPart(BattleObjects& objects, std::span<const BuiltModelPart> parts, u32 object, s32 bone,
                                    size_t& cursor);

/// Bone record `number` of the slot's bones; faults when there is none.
const ModelBone* boneForDrawing(BattleObjects& objects, const ObjectSlot& slot, s32 number);

/// The sound volume of an object whose shadow lies at `depth`: 107 near, down to 16 far.
constexpr u8 volumeAtDepth(u32 depth)
{
    return static_cast<u8>(107 - std::min<u32>(depth, 728) / 8);
}

} // namespace corvath
