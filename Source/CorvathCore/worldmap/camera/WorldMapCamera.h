// The world map's one camera, which circles a focus point on the ground, and the fixed-point helpers that every
// camera user shares: the view matrix from angles or from an eye and a target, angles back out of a matrix, the
// path curve that cutscenes move along, the orbit, and the player's zoom, tilt and turn laid over an orbit.
#pragma once

#include "kernel/geometry/Matrix.h"

#include <array>
#include <optional>

namespace corvath {

struct ArctangentTable;

struct WorldMapCamera {
    // The focus, copied as one 16-byte vector by the drawing and the follow task.
    s32 focusX = 0;      ///< 20.12
    s32 focusHeight = 0; ///< 20.12, the target's height above the ground plane
    s32 focusZ = 0;      ///< 20.12
    s32 focusFourth = 0;
    s16 pitch = 0; ///< negative looks down
    s16 yaw = 0;   ///< also the facing stored in the game state's place words
    s16 roll = 0;
    s16 viewTurn = 0; ///< the player's view turn, added to `yaw` for headings and sprite facings
    ShortVector eye;  ///< x and z relative to the focus, y absolute
    ShortVector target;
    LongVector up;         ///< 4.12
    s32 distance = 0;      ///< 20.12, from target to eye
    s32 screenCentreY = 0; ///< 140 on foot, in gears and aboard vehicle types 1 and 2; 120 in travel modes 6 and 7
    s32 aimMode = 0;       ///< nonzero: aimed from `eye` at `target`; zero: posed from the angles
    s32 projectionDistance = 0;
    Matrix view;
    s16 viewBackward = 0; ///< -1 when the view's [2][2] is negative (set by the pose only)
};

/// Pitch, yaw and roll.
struct CameraAngles {
    s16 pitch = 0;
    s16 yaw = 0;
    s16 roll = 0;
};

/// The camera in orbit form.
struct CameraOrbit {
    u16 targetHeight = 0; ///< whole units
    s32 distance = 0;     ///< 20.12
    s16 pitch = 0;
    s16 yaw = 0;
    s16 roll = 0;
};

/// The view control of one or more engine frames, gathered between core frames.
struct WorldMapViewInput {
    float turn = 0.0f; ///< degrees, as is the tilt
    float tilt = 0.0f;
    float zoom = 0.0f; ///< a power of two: the zoom is divided by 2 raised to it
    u8 reset = 0;
    float unused = 0.0f; ///< the engine layer's fifth value, which the world map does not read
};

/// The player's view of the world map: 1.0 is no zoom; tilt and turn in degrees.
struct ViewPose {
    float zoom = 1.0f;
    float tilt = 0.0f;
    float turn = 0.0f;

    /// Reset, or the changes laid on: zoom 0.5 to 2, tilt -10 to 20, turn within a half turn either way.
    ViewPose applyInput(const WorldMapViewInput& input) const;
    /// The turn in 4096ths of a full turn.
    s32 turnAngle() const;
};

/// An orbit with a view pose laid over it.
struct ViewedCamera {
    Matrix view;
    ShortVector eye;
    s16 pitch = 0;
    s16 yaw = 0;
    s32 addedDistance = 0; ///< whole units
    float zoomRatio = 1.0f;
    float tiltApplied = 0.0f; ///< degrees
    float turnApplied = 0.0f; ///< degrees
};

inline constexpr double kAngleUnitsPerDegree = 4096.0 / 360.0;

/// The view from `eye` towards `target`, with `up` as the up direction.
void aimWorldMapCamera(WorldMapCamera& camera);
/// The view from `eye` and the angles; sets `viewBackward`.
void poseWorldMapCamera(WorldMapCamera& camera);
Matrix cameraMatrixFromAngles(const ShortVector& eye, const CameraAngles& angles);

/// Places `target`, `eye` and `up` for an orbit round the focus column; the angle and distance fields stay.
void orbitWorldMapCamera(WorldMapCamera& camera, s32 distance, const CameraAngles& angles);
ShortVector orbitEyeOffset(s32 height, s32 distance, s32 pitch, s32 yaw);

/// Leaves `angles` as they were when the matrix looks straight up or down.
void anglesOfMatrix(const Matrix& matrix, const ArctangentTable& table, CameraAngles& angles);

/// The point at `t` (0 to 4095) of a uniform quadratic B-spline segment, times 65,536.
LongVector quadraticSplinePoint(s32 t, const ShortVector& p0, const ShortVector& p1, const ShortVector& p2);

/// The camera as an orbit, only while the view is exactly the orbit's (no cutscene, not aimed).
std::optional<CameraOrbit> orbitOfCamera(const WorldMapCamera& camera, bool inCutscene);
ViewedCamera applyViewPose(const CameraOrbit& orbit, const ViewPose& pose);

} // namespace corvath
