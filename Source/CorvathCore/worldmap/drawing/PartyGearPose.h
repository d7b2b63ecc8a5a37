// Which of the party's gears a world map task sprite stands for, and what the gear scene is told of that gear: its
// model, its place and heading, how tall it stands and how fast it goes over the ground.
#pragma once

#include "gears/scene/GearScene.h"

namespace corvath {

struct SpriteObject;
struct WorldMapState;
struct WorldMapTask;

/// The party slot whose gear the sprite shows, the third slot tried first: the sprite was made from that slot's gear
/// sprite file, which is loaded while the slot shows a gear record.
std::optional<s32> partyGearShownBy(const WorldMapState& state, const SpriteObject& sprite);

/// `transform` is the sprite's anchor in the view; `last` is where the task stood when this gear was last drawn
/// for it, or none. The floor height is the sprite's ground, as the field's gears take it. The gear scene's run flag
/// is whether the sprite plays the walking animation: the world map's sprites carry no other flag of a gear that
/// walks, and a gear that stands, ridden or parked, must not walk on the spot.
WorldMapGear worldMapGearPose(const WorldMapState& state, const WorldMapTask& task, const SpriteObject& sprite,
                              s32 model, const Matrix& transform, const std::array<s32, 4>* last);

} // namespace corvath
