// The field's camera: where it is, where it is heading, and the moves that scripts have started.
// Points are 16.16, with y growing downward.
#pragma once

#include "base/Flags.h"
#include "kernel/geometry/Matrix.h"
#include "kernel/geometry/Trigonometry.h"

#include <array>

namespace corvath {

enum class CameraMode : u16 { Follow, Scripted, Returning };

enum class CameraFlag : u32 {
    ZoomTween = 1 << 0, ///< `distanceScaleTween` runs.
    TiltTween = 1 << 3,
    DistanceTween = 1 << 4,
    Bit13 = 1 << 13,         ///< CameraScreenDistance clears it; nothing sets it.
    NoGroundClamp = 1 << 14, ///< The eye is not lifted to the camera layer's floor.
    NoTurning = 1 << 15,     ///< The player may not turn it. No higher bit is ever set.
};

enum class CameraPathFlag : u16 { Target = 1 << 0, Eye = 1 << 1 };

/// Indices of `pathPoints`.
enum CameraPoint : u8 { kTargetPathStart, kTargetPathEnd, kEyePathStart, kEyePathEnd, kCameraPointCount };

/// A sector mask with which the camera does not turn at all.
inline constexpr u8 kNoCameraTurning = 255;

struct CameraTween {
    s16 frames = 0;
    s32 value = 0; ///< 16.16, as is the step.
    s32 step = 0;
};

struct CameraPath {
    s16 frames = 0;
    LongVector position{};
    LongVector step{};
};

struct CameraShake {
    bool shakeOn = false;
    bool shakeEnd = false; ///< It stops once its frames are spent.
    s16 shakeFrames = 0;
    LongVector amplitudes{};
    LongVector steps{};
    LongVector offsets{}; ///< Of this tick.
};

/// The rectangle that the followed point is kept in: x0 to x0 + width, z0 + depth to z0.
struct CameraRegion {
    s16 x0 = 0, z0 = 0, width = 0, depth = 0;
};

/// The transforms that a frame is drawn with.
struct FieldCameraGeometry {
    Matrix camera{};        ///< The camera matrix, `unscaled` times three: for sprites and attached scenery.
    Matrix scenery{};       ///< `camera` with the world's rotation: for all other scenery.
    Matrix extraRotation{}; ///< Of the extra angles. Times `tiltOnly`, it turns models of matrix mode 1.
    Matrix tiltOnly{};      ///< The look-at transform without its heading, times three.
    Matrix unscaled{};      ///< `extraRotation` composed with the look-at transform.
    u16 distance = 0;       ///< The projection distance.
};

struct FieldCamera {
    /// The three angles that place the eye; only the heading ever changes.
    ShortVector orientation() const { return {0, heading, 0}; }
    /// The eighth of a turn that the camera looks from, as scripts count it: the other way round from the yaw.
    u16 octant() const { return static_cast<u16>(nearestOctant(~cameraYaw)); }

    CameraMode mode = CameraMode::Follow;
    Flags<CameraFlag> flags;
    u8 cameraActor = 0;

    LongVector eye{}, target{};
    LongVector eyeGoal{}, targetGoal{};
    s32 eyeSpeed = 8; ///< The divisors of the easing.
    s32 targetSpeed = 8;
    s32 snapFrames = 2; ///< While not 0 the camera jumps to its goals.
    s32 followFrames = 0;
    s32 returnFrames = 0;

    s16 tilt = 30; ///< Degrees.
    s32 distance = 512;
    s16 distanceScale = 4096;
    CameraTween distanceScaleTween, tiltTween, distanceTween;

    s16 heading = 2048;
    s32 headingTotal = 2048 << 16;
    s32 headingTarget = 2048;
    s32 headingStep = 64 << 16;
    s16 turnFrames = 0;
    bool turnByButton = false;
    u8 sectorsForced = 0; ///< Sector k has bit k ^ 4.
    u8 sectorsBlocked = 0;

    CameraRegion region;
    bool keepTargetHeight = false;
    bool targetHeightSet = false;

    // What scripts drive it with.
    s16 scriptHeading = 0;
    s16 scriptTilt = 0;
    s32 scriptDistance = 0;
    s16 orbitScale = 4096;
    std::array<LongVector, kCameraPointCount> pathPoints{};
    Flags<CameraPathFlag> pathFlags;
    CameraPath targetPath, eyePath;
    CameraShake shake;
    ShortVector extraAngles{}; ///< Turn the view.
    ShortVector viewAngles{};  ///< Turn the scenery.

    // Worked out each tick.
    s16 viewYaw = 0;   ///< The heading of eye and target, less 1024.
    s16 cameraYaw = 0; ///< The same of their goals.
    s32 cameraPitch = 0;
    Matrix lookAt = kIdentityMatrix;
    Matrix worldRotation = kIdentityMatrix; ///< Of `viewAngles`.
    FieldCameraGeometry view;
};

} // namespace corvath
