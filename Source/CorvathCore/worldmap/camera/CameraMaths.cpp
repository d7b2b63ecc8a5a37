/*
 * Converts between the world map camera's settings and its view matrix. An orbit puts the eye
 * round a target whose x and z are 0, so only the height is absolute; the view then follows from
 * eye, target and up, or from three angles. The player's view pose is laid over an orbit read back
 * from the camera. Angles are 4096 to a turn.
 */
#include "kernel/geometry/Trigonometry.h"
#include "worldmap/camera/WorldMapCamera.h"

#include <algorithm>
#include <cmath>

namespace corvath {

namespace {

ShortVector angles3(s32 x, s32 y, s32 z)
{
    return {wrap16(x), wrap16(y), wrap16(z)};
}

/// Rz(-roll) x (Rx(-pitch) x Ry(-yaw)).
Matrix viewRotation(s32 pitch, s32 yaw, s32 roll)
{
    return multiplyMatrix(makeRotationZ(-roll), multiplyMatrix(makeRotationX(-pitch), makeRotationY(-yaw)));
}

Matrix withEyeAtOrigin(Matrix rotation, const ShortVector& eye)
{
    rotation.t = applyMatrix(rotation, ShortVector{} - eye);
    return rotation;
}

MatrixRow rowOf(const LongVector& v)
{
    return {wrap16(v.x), wrap16(v.y), wrap16(v.z)};
}

/// Half away from zero, as the game's conversion of the tilt rounds.
double roundHalfAway(double value)
{
    // The addend is the double just below 0.5. With 0.5 itself, an input of 0.49999999999999994
    // would sum to 1.0 and round up; an exact 0.5 still becomes 1.
    return std::trunc(value + (value < 0 ? -0.49999999999999994 : 0.49999999999999994));
}

constexpr double kLowestTiltedPitch = -967.1111111111112; // 85 degrees below the horizon

} // namespace

void aimWorldMapCamera(WorldMapCamera& camera)
{
    // Eye and target must differ, and `up` must not lie along the line between them, or a cross
    // product is zero. Looking along +z with `up` at {0, -4096, 0} gives the identity: the second
    // row points against `up`.
    const LongVector forward = normalizeVector(toLongVector(camera.target - camera.eye));
    const LongVector right = normalizeVector(crossProductFixed(forward, camera.up));
    const LongVector upright = normalizeVector(crossProductFixed(forward, right));
    Matrix rotation;
    rotation.m = {rowOf(right), rowOf(upright), rowOf(forward)};
    camera.view = withEyeAtOrigin(rotation, camera.eye);
}

Matrix cameraMatrixFromAngles(const ShortVector& eye, const CameraAngles& angles)
{
    return withEyeAtOrigin(viewRotation(angles.pitch, angles.yaw, angles.roll), eye);
}

void poseWorldMapCamera(WorldMapCamera& camera)
{
    camera.view = cameraMatrixFromAngles(camera.eye, {camera.pitch, camera.yaw, camera.roll});
    camera.viewBackward = camera.view.m[2][2] < 0 ? -1 : 0;
}

ShortVector orbitEyeOffset(s32 height, s32 distance, s32 pitch, s32 yaw)
{
    const Matrix turn = makeRotationMatrixYxz(angles3(pitch, yaw, 0));
    // The distance is 20.12, so 0x460000 puts the eye 1120 units behind the target before the
    // turn.
    const LongVector v = applyMatrixLong(turn, {0, 0, -(distance >> 12)});
    return {wrap16(v.x), wrap16(height + v.y), wrap16(v.z)};
}

void orbitWorldMapCamera(WorldMapCamera& camera, s32 distance, const CameraAngles& angles)
{
    const s32 height = camera.focusHeight >> 12;
    camera.target = {0, wrap16(height), 0};
    camera.eye = orbitEyeOffset(height, distance, angles.pitch, angles.yaw);
    camera.up = applyMatrix(makeRotationMatrixYxz(angles3(0, angles.yaw, angles.roll)), {0, -4096, 0});
}

void anglesOfMatrix(const Matrix& matrix, const ArctangentTable& table, CameraAngles& angles)
{
    // Looking straight up or down leaves no yaw to read, so the caller's angles stay. Otherwise
    // each angle is read and then multiplied out, yaw first and pitch next, which undoes
    // `viewRotation` from the right until only the roll is left.
    if (matrix.m[2][0] == 0 && matrix.m[2][2] == 0)
        return;
    const s32 yaw = ratan2(matrix.m[2][0], matrix.m[2][2], table) & kAngleMask;
    angles.yaw = wrap16(yaw);
    const Matrix a = multiplyMatrix(matrix, makeRotationY(yaw));
    const s32 pitch = ratan2(a.m[1][2], a.m[1][1], table);
    angles.pitch = wrap16(pitch);
    const Matrix b = multiplyMatrix(a, makeRotationX(pitch));
    angles.roll = wrap16(-ratan2(b.m[1][0], b.m[1][1], table));
}

LongVector quadraticSplinePoint(s32 t, const ShortVector& p0, const ShortVector& p1, const ShortVector& p2)
{
    const u32 u = static_cast<u32>(4096 - t);
    const u32 ut = static_cast<u32>(t);
    // The weights add up to 65536, so the point comes out in 16.16. At t = 0 they are 32768, 32768
    // and 0, midway between p0 and p1; at 2048 they are 8192, 49152 and 8192.
    const s32 w0 = static_cast<s32>(u * u >> 9);
    const s32 w2 = static_cast<s32>(ut * ut >> 9);
    const s32 w1 = (static_cast<s32>(u * ut) >> 8) + 32768;
    LongVector point;
    for (size_t axis = 0; axis < 3; ++axis)
        point[axis] = w0 * p0[axis] + w1 * p1[axis] + w2 * p2[axis];
    return point;
}

std::optional<CameraOrbit> orbitOfCamera(const WorldMapCamera& camera, bool inCutscene)
{
    if (inCutscene || camera.aimMode != 0)
        return std::nullopt;
    const CameraOrbit orbit{static_cast<u16>(camera.target.y), camera.distance, camera.pitch, camera.yaw, camera.roll};
    // Rebuilding with the default pose proves that the angles describe the camera; one placed by
    // other means fails the comparison and yields no orbit.
    const ViewedCamera viewed = applyViewPose(orbit, ViewPose{});
    if (!(viewed.eye == camera.eye) || viewed.view != camera.view)
        return std::nullopt;
    return orbit;
}

ViewedCamera applyViewPose(const CameraOrbit& orbit, const ViewPose& pose)
{
    const s32 turn = static_cast<s32>(std::lround(pose.turn * kAngleUnitsPerDegree));
    const s32 yaw = wrap16(orbit.yaw + turn);
    const double tilt = roundHalfAway(pose.tilt * kAngleUnitsPerDegree);
    double pitch = orbit.pitch - tilt;
    // Stops a positive tilt at the limit without lifting an orbit already past it: a pitch of -900
    // with a tilt of 228 ends at -967, while -1000 stays at -1000.
    if (tilt > 0)
        pitch = std::max(pitch, std::min<double>(orbit.pitch, kLowestTiltedPitch));
    const s32 roundedPitch = static_cast<s32>(std::lround(pitch));
    const s32 units = orbit.distance >> 12;
    const s32 distance = static_cast<s32>(std::lround(pose.zoom * units));

    ViewedCamera viewed;
    const LongVector v = applyMatrixLong(makeRotationMatrixYxz(angles3(roundedPitch, yaw, 0)), {0, 0, -distance});
    viewed.eye = {wrap16(v.x), wrap16(orbit.targetHeight + v.y), wrap16(v.z)};
    viewed.view = withEyeAtOrigin(viewRotation(roundedPitch, yaw, orbit.roll), viewed.eye);
    viewed.pitch = wrap16(roundedPitch);
    viewed.yaw = wrap16(yaw);
    viewed.addedDistance = distance - units;
    // Below 4096 the whole units are 0 and cannot be divided by.
    viewed.zoomRatio = orbit.distance < 4096 ? 1.0f : static_cast<float>(distance) / static_cast<float>(units);
    viewed.tiltApplied = static_cast<float>((orbit.pitch - roundedPitch) / kAngleUnitsPerDegree);
    viewed.turnApplied = static_cast<float>(turn / kAngleUnitsPerDegree);
    return viewed;
}

ViewPose ViewPose::applyInput(const WorldMapViewInput& input) const
{
    if (input.reset)
        return {};
    ViewPose next;
    next.zoom = std::clamp(zoom * std::exp2(-input.zoom), 0.5f, 2.0f);
    next.tilt = std::clamp(tilt + input.tilt, -10.0f, 20.0f);
    // Keeps the turn above -180 and up to 180: 170 plus 20 becomes -170.
    next.turn = std::remainder(turn + input.turn, 360.0f);
    if (next.turn <= -180.0f)
        next.turn += 360.0f;
    return next;
}

s32 ViewPose::turnAngle() const
{
    return static_cast<s32>(std::lround(turn * 11.377777777777778));
}

} // namespace corvath
