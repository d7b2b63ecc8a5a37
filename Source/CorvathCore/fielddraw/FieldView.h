// The view that a frame of the field is drawn with: the game's own camera, or the player's free view around it.
#pragma once

#include "field/state/FieldCamera.h"
#include "kernel/geometry/FloatMatrix.h"

#include <optional>

namespace corvath {

/// How the free view differs from the game's. Angles are in degrees.
struct FreeViewAmounts {
    float zoom = 1; ///< A factor of the eye's distance.
    float tilt = 0;
    float turn = 0;

    bool operator==(const FreeViewAmounts&) const = default;
};

struct FieldView {
    /// The game's camera as it stands.
    static FieldView of(const FieldCamera& camera)
    {
        FieldView view;
        view.geometry = camera.view;
        view.eye = camera.eye >> 16;
        view.target = camera.target >> 16;
        return view;
    }

    FieldCameraGeometry geometry;
    FreeViewAmounts amounts;
    LongVector eye{}, target{}; ///< In whole units.
    s32 depthBias = 0;          ///< Moves the depth limit out as far as the eye has moved.
    bool gameViewShown = true;
    std::optional<FloatTransform> transform; ///< `geometry.camera` without the console's rounding.
};

} // namespace corvath
