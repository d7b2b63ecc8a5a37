// The passes that put the scenery and the shadows into a frame record. Each draws with the record's `view`.
#pragma once

#include "kernel/settings/PictureSettings.h"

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

/// Lays a shadow quad on the ground under each sprite actor that casts one, with a transform of its own.
void drawActorShadows(const FieldState& state, FieldFrameRecord& record);

} // namespace corvath
