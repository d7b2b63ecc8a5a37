// The walkmesh's last layer says how far the camera may follow its actor.
#pragma once

#include "field/state/FieldActor.h"

namespace corvath {

struct CameraRegion;

/// Where the camera must stop on its way to (x, z); nothing when it can follow all the way.
std::optional<GroundPoint> findCameraStop(const Walkmesh& walkmesh, const CameraRegion& region, s16 x, s16 z);

} // namespace corvath
