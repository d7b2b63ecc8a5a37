// The camera of the battle's objects world: a current eye and target eased toward goals every frame, shots that
// frame a set of battle slots, and the frame's view built by a look-at with the screen shake's offsets. The
// objects' sequences move the same record through the model camera.
#pragma once

#include "kernel/geometry/Matrix.h"

namespace corvath {

/// Told when the camera's mode changes.
class BattleCameraListener {
public:
    virtual ~BattleCameraListener() = default;
    virtual void cameraModeChanged(s32 mode) = 0;
};

class BattleCamera {
public:
    ShortVector eye{};
    ShortVector target{};
    ShortVector goalEye{};
    ShortVector goalTarget{};
    s32 mode = 0; ///< 0 still, 1 framing slots, 2 following the guides, 4 frozen.
    s32 moveMode = 1;
    s32 ease = 512; ///< 4.12.
    s32 shotSlots = -1;
    s16 pitch = 0;
    bool ignoreTops = false;
    bool held = false; ///< Shots and mode changes that honour the hold are ignored; the model camera starts none.
    s32 distance = 0;
    u16 shotValue = 0;
    s16 eyeDistance = 0;
    s16 pitchAngle = 0, yawAngle = 0;
    LongVector guideEye{}, guideTarget{}; ///< 16.16.
    Matrix view{};
    BattleCameraListener* listener = nullptr;

    void reset();
};

} // namespace corvath
