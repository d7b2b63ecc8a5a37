// The passes that put the scenery and the shadows into a frame record. Each draws with the record's `view`.
#pragma once

#include "kernel/settings/PictureSettings.h"

#include <vector>

namespace corvath {

struct FieldCameraGeometry;
struct FieldFrameRecord;
struct FieldState;
struct MapScenery;
struct SceneryObject;

/// Gives the object the transforms of its actor's slot.
void placeSceneryObject(const FieldState& state, SceneryObject& object, bool noCull);

void drawScenery(const FieldState& state, FieldCulling culling, MapScenery& scenery, FieldFrameRecord& record);

/// The tick has placed the sprites through the game's camera; this moves them to where the record's view sees them.
void followDrawCamera(const FieldCameraGeometry& gameCamera, FieldFrameRecord& record);

/// Places each actor's round shadow by the record's actors, and lists in `drawn` the shadows that the ordering table
/// takes: those of the sprite actors that cast one, in reach of the depth limit.
void drawActorShadows(const FieldState& state, FieldFrameRecord& record, std::vector<u32>& drawn);

} // namespace corvath
