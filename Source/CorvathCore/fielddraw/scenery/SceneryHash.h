// A digest of all that a map's static scene is built from, so that a map entered again, or one that has the same
// scenery as the map before, keeps the scene that the renderer already has.
#pragma once

#include "base/Sha1.h"

namespace corvath {

struct MapScenery;

/// Of the objects' models and polygons, the models' shapes, the polygons' textures and the welds; not of what
/// changes from frame to frame.
Sha1Digest sceneryHash(const MapScenery& scenery);

} // namespace corvath
