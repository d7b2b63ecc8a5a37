// Tells the blending between frames when a scene has taken the camera, so that it does not blend across the cut.
#pragma once

#include "base/Types.h"

namespace corvath {

struct FieldState;

struct CameraCutLatch {
    bool cut = false;
    s32 frames = 0; ///< Since the player got control back, up to 8.
    bool lastNotScripted = false;
};

void updateCameraCut(CameraCutLatch& latch, const FieldState& state);

} // namespace corvath
