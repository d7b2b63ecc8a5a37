/*
 * Builds view matrices for a camera that circles a point at x and z 0, from the game's angles plus
 * the player's offsets. The work is done in doubles and narrowed at the end.
 */
#include "graphics/scene/OrbitView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvath {
namespace {

constexpr double kTurn = 4096;
constexpr double kSteepestPitch = -85 * kTurn / 360;

struct Angle {
    explicit Angle(double units) : sin(std::sin(radians(units))), cos(std::cos(radians(units))) {}
    static double radians(double units) { return units * 2 * std::numbers::pi / kTurn; }

    double sin;
    double cos;
};

/// The player cannot tilt the view past the steepest pitch, though the game may.
Angle pitchOf(const OrbitCamera& orbit, const ViewAngles& angles)
{
    const double tilt = angles.pitchOffset * kTurn / 360;
    const double pitch = orbit.pitch - tilt;
    // From a pitch of -900, a tilt of 10 degrees would reach about -1014 and stops at about -967.
    // If the game's own pitch is already steeper, the tilt changes nothing.
    return Angle(tilt > 0 ? std::max(pitch, std::min<double>(kSteepestPitch, orbit.pitch)) : pitch);
}

Angle yawOf(const OrbitCamera& orbit, const ViewAngles& angles)
{
    return Angle(orbit.yaw + angles.yawOffset * kTurn / 360);
}

FloatVector narrowed(double x, double y, double z)
{
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

} // namespace

FloatMatrix orbitView(const OrbitCamera& orbit, const ViewAngles& angles)
{
    const auto [sp, cp] = pitchOf(orbit, angles);
    const auto [sy, cy] = yawOf(orbit, angles);
    const auto [sr, cr] = Angle(-orbit.roll);
    const double rows[3][3] = {
        {cy * cr - sr * sy * sp, -sr * cp, -sy * cr - sr * cy * sp},
        {cr * sy * sp + cy * sr, cr * cp, cr * cy * sp - sy * sr},
        {sy * cp, -sp, cy * cp},
    };
    const double distance = double{angles.distanceScale} * (orbit.distance >> 12);
    // The circled point less `distance` times the view's third row, so that point lies straight
    // ahead.
    const double eye[3] = {-distance * sy * cp, orbit.height + distance * sp, -distance * cy * cp};

    FloatMatrix view;
    for (size_t i = 0; i < 3; ++i) {
        view.m[i] = narrowed(rows[i][0], rows[i][1], rows[i][2]);
        // Minus the rotated eye, which puts the eye at the view's origin.
        view.t[i] = static_cast<float>(-(rows[i][0] * eye[0] + rows[i][1] * eye[1] + rows[i][2] * eye[2]));
    }
    return view;
}

FloatMatrix orbitViewLevel(const OrbitCamera& orbit, const ViewAngles& angles)
{
    const Angle yaw = yawOf(orbit, angles);
    FloatMatrix view = orbitView(orbit, angles);
    // Undoes the yaw on each row. The translation does not depend on the yaw and stays as it is.
    for (FloatVector& row : view.m)
        row = narrowed(row.x * yaw.cos - row.z * yaw.sin, row.y, row.x * yaw.sin + row.z * yaw.cos);
    return view;
}

} // namespace corvath
