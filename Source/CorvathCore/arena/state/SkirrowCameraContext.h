// The arena camera's geometry state: a look-at view from the camera towards its target, squeezed into the arena's
// 320 x 218 picture. Everything the arena draws is placed relative to the target, the view's origin.
#pragma once

#include "kernel/geometry/GteContext.h"

namespace corvath {

class SkirrowArena;

/// The view's rotation is the screen scale times the look-at rotation; the camera sits at its position less the
/// target, so that a point drawn relative to the target lands where it is.
GteContext makeSkirrowCameraContext(const SkirrowArena& arena);

} // namespace corvath
