// A digest of all that a map's static scene is built from: the renderer builds its scene again when it changes.
#pragma once

#include "base/Sha1.h"

namespace corvath {

struct MapScenery;

/// Of the objects' models and polygons, the models' shapes, the polygons' textures and the welds; not of what
/// changes from frame to frame.
Sha1Digest sceneryHash(const MapScenery& scenery);

} // namespace corvath
