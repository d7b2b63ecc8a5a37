/*
 * Lays the player's zoom, tilt and turn over the game's camera. Each `update` decides whether to
 * yield to a scene, takes the input that `addInput` has gathered, eases the weight and the shown
 * turn, smooths the camera's path and builds `view_`. The weight scales what differs from the
 * game, so that at 0 the game's own geometry passes through unchanged. `currentView` and
 * `turnAngle` can be asked between updates: they count in input that is still waiting, without
 * using it up.
 */
#include "fielddraw/FieldViewCamera.h"

#include "field/camera/CameraGeometry.h"
#include "field/camera/CameraTurn.h"
#include "field/state/FieldState.h"
#include "kernel/geometry/Trigonometry.h"
#include "kernel/settings/PictureSettings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvath {

namespace {

using Pose = FieldViewCamera::Pose;
using TurnLimits = FieldViewCamera::TurnLimits;

constexpr float kLeastZoom = 0.5f, kMostZoom = 2;
constexpr float kLeastTilt = -10, kMostTilt = 20;
constexpr double kSteepestPitch = 85;
// Per normal frame: the weight takes 16 of them to go from 0 to 1, and a half turn at `kTurnStep`
// takes 32.
constexpr float kWeightStep = 0.0625f;
constexpr float kTurnStep = 5.625f;
/// A scene must last longer than this before the view yields to it.
constexpr s32 kBriefSceneFrames = 30;
/// A move of more than this is a cut, which is not smoothed.
constexpr s64 kCutDistance = 1 << 24;
constexpr double kDepthPerUnit = 0.1875;
constexpr double kRadiansPerDegree = std::numbers::pi / 180;
// Camera positions carry 16 bits of fraction, so this many steps make one whole unit.
constexpr double kUnit = 65536;

// Gives an angle above -180 and up to 180: 270 becomes -90, and -180 becomes 180, so that half a
// turn has one form only.
float wrapDegrees(float angle)
{
    const float wrapped = std::remainder(angle, 360.0f);
    return wrapped <= -180 ? wrapped + 360 : wrapped;
}

// The limits are symmetric and a far point stops at them, where a plain cast of a value too large
// would be undefined.
s32 roundToWord(double value)
{
    constexpr double kLargest = 2147483647;
    return static_cast<s32>(std::clamp(std::round(value), -kLargest, kLargest));
}

bool isBlocked(u8 mask, s32 direction)
{
    return (mask & facingBit(direction)) != 0;
}

/// How many directions, one step further each, lie open before the first blocked one: at most 7.
s32 freeSteps(u8 mask, s32 start, s32 step)
{
    s32 steps = 0;
    while (steps < kOctants - 1 && !isBlocked(mask, start + (steps + 1) * step))
        ++steps;
    return steps;
}

/// More than half a turn open is as good as all of it.
float turnLimitToward(u8 mask, s32 facing, s32 step)
{
    // Three open steps give 135 degrees; four give 180, which is already half a turn, so more add
    // nothing. The sign follows `step`, which keeps the lower limit at or below 0 and the upper at
    // or above it, as `std::clamp` needs.
    const s32 steps = freeSteps(mask, facing, step);
    return static_cast<float>(step * (steps > 4 ? 180 : 45 * steps));
}

TurnLimits turnLimitsOf(const FieldCamera& camera)
{
    // A direction is closed if either mask has it. Facing 0 with direction 2 blocked leaves one
    // open step forward, so a limit of 45 degrees that way. Only an empty mask lets the turn wrap
    // round; with any direction blocked it is clamped, even if both sides reach 180.
    const u8 mask = camera.sectorsForced | camera.sectorsBlocked;
    const s32 facing = camera.heading >> kOctantShift;
    if (camera.flags.has(CameraFlag::NoTurning) || isBlocked(mask, facing))
        return {};
    if (mask == 0)
        return {-180, 180, true};
    return {turnLimitToward(mask, facing, -1), turnLimitToward(mask, facing, 1), false};
}

bool isMovedByScript(const FieldCamera& camera)
{
    // A tween counts only while its flag is set, it has two frames or more and its step moves
    // something. A turn that the player made with a button is no script's doing.
    const auto runs = [&](CameraFlag flag, const CameraTween& tween) {
        return camera.flags.has(flag) && tween.frames >= 2 && tween.step != 0;
    };
    return runs(CameraFlag::ZoomTween, camera.distanceScaleTween) || runs(CameraFlag::TiltTween, camera.tiltTween) ||
           runs(CameraFlag::DistanceTween, camera.distanceTween) || camera.shake.shakeOn ||
           (camera.turnFrames != 0 && !camera.turnByButton);
}

// Taken in doubles, since the difference of two words can overflow a word.
double difference(s32 a, s32 b)
{
    return static_cast<double>(a) - b;
}

double eyeDistance(const LongVector& eye, const LongVector& target)
{
    return std::hypot(difference(eye.x, target.x), difference(eye.y, target.y), difference(eye.z, target.z)) / kUnit;
}

// Moves the eye about a target that stays put: the tilt keeps the distance, then the zoom scales
// it.
LongVector orbit(const LongVector& eye, const LongVector& target, double zoom, double tilt)
{
    double x = difference(eye.x, target.x), y = difference(eye.y, target.y), z = difference(eye.z, target.z);
    // An eye straight above or below the target has no level direction to tilt along, and dividing
    // by `level` would fail; it is only zoomed.
    if (const double level = std::hypot(x, z); level > 1) {
        const double radius = std::hypot(y, level);
        const double pitch = std::atan2(-y, level) / kRadiansPerDegree;
        // The tilt may raise the pitch to 85 degrees at most, but a camera that is steeper already
        // is not pulled down to that. With a tilt of 20, a pitch of 70 becomes 85 and one of 88
        // stays; with -10, 88 becomes 78.
        const double tilted = std::min(std::max(pitch, kSteepestPitch), pitch + tilt) * kRadiansPerDegree;
        x *= std::cos(tilted) * radius / level;
        z *= std::cos(tilted) * radius / level;
        y = -std::sin(tilted) * radius;
    }
    return {roundToWord(target.x + x * zoom), roundToWord(target.y + y * zoom), roundToWord(target.z + z * zoom)};
}

// Turns about the upright axis through `focus`, so the height stays. At 90 degrees a point on the
// x side goes to the negative z side.
LongVector turnAbout(const LongVector& point, const LongVector& focus, double turn)
{
    const double cosine = std::cos(turn * kRadiansPerDegree), sine = std::sin(turn * kRadiansPerDegree);
    const double x = difference(point.x, focus.x), z = difference(point.z, focus.z);
    return {roundToWord(focus.x + x * cosine + z * sine), point.y, roundToWord(focus.z + z * cosine - x * sine)};
}

Pose rotatedView(const Pose& pose, const FreeViewAmounts& amounts)
{
    // The eye and target turn together first, which keeps their distance and pitch; the zoom and
    // tilt then start from the game's own values.
    const LongVector target = turnAbout(pose.target, pose.focus, amounts.turn);
    return {orbit(turnAbout(pose.eye, pose.focus, amounts.turn), target, amounts.zoom, amounts.tilt), target,
            pose.focus};
}

bool isCut(const LongVector& a, const LongVector& b)
{
    // Any one axis is enough. The limit is 256 whole units, and the sum is done in 64 bits so that
    // far points cannot overflow.
    for (size_t axis = 0; axis < 3; ++axis)
        if (std::abs(s64{a[axis]} - b[axis]) > kCutDistance)
            return true;
    return false;
}

s32 trail(s32 from, s32 to)
{
    // Goes a third of the way each time: from 0 towards 90 it passes 30, 50 and 63. A third of 2
    // rounds to 0 and would never arrive, so the last steps are taken at once.
    const s64 distance = s64{to} - from;
    return std::abs(distance) <= 2 ? to : static_cast<s32>(from + distance / 3);
}

} // namespace

float TurnLimits::confine(float turn) const
{
    return freeTurn ? wrapDegrees(turn) : std::clamp(turn, turnMin, turnMax);
}

float TurnLimits::approach(float from, float to, float most) const
{
    // Goes the short way round: from 170 to -170 is 20 degrees forward through 180, not 340 back.
    if (freeTurn)
        return wrapDegrees(from + std::clamp(wrapDegrees(to - from), -most, most));
    return std::clamp(to, from - most, from + most);
}

// Adds up until the next `update` takes it, so several calls in between lose nothing.
void FieldViewCamera::addInput(const FieldViewInput& input)
{
    turnInput_ += input.turn;
    tiltInput_ += input.tilt;
    zoomInput_ += input.zoom;
    resetRequest_ = resetRequest_ || input.reset;
}

FreeViewAmounts FieldViewCamera::amountsAfterInput() const
{
    float turn = settings_->turn;
    // Without input the setting is kept even where the limits forbid it, so it comes back once
    // they open. With input it starts from what the limits allow: a setting of 120 under a limit
    // of 45, turned by -5, becomes 40.
    if (turnInput_ != 0)
        turn = turnLimits_.confine(turnLimits_.confine(wrapDegrees(turn)) + turnInput_);
    // The zoom input works in powers of two: 1 halves the eye's distance and -1 doubles it, within
    // the limits.
    return {std::clamp(settings_->zoom * std::exp2(-zoomInput_), kLeastZoom, kMostZoom),
            std::clamp(settings_->tilt + tiltInput_, kLeastTilt, kMostTilt), turn};
}

/// Gives how far the player has turned.
float FieldViewCamera::takeInput()
{
    float turnInputTotal = 0;
    // A reset is obeyed even while the view yields, and the other input of that frame is dropped.
    if (resetRequest_) {
        settings_->zoom = CameraSettings{}.zoom;
        settings_->turn = 0;
    } else if (!yielding_) {
        const FreeViewAmounts amounts = amountsAfterInput();
        settings_->zoom = amounts.zoom;
        settings_->tilt = amounts.tilt;
        settings_->turn = amounts.turn;
        turnInputTotal = std::abs(turnInput_);
    }
    // Cleared in every case, so input made while yielding does not burst out afterwards.
    turnInput_ = tiltInput_ = zoomInput_ = 0;
    resetRequest_ = false;
    return turnInputTotal;
}

void FieldViewCamera::smoothWeightAndTurn(bool snap, bool normalFrame, float turnInputTotal)
{
    const float goal = yielding_ ? 0.0f : 1.0f;
    const float turn = turnLimits_.confine(settings_->turn);
    if (snap) {
        weight_ = goal;
        shownTurn_ = turn;
        return;
    }
    // The weight waits for normal frames, but the turn may always go as far as the player has just
    // turned, so it keeps up with the hand. Only the rest, such as a limit that has closed in, is
    // eased.
    if (normalFrame)
        weight_ = std::clamp(goal, weight_ - kWeightStep, weight_ + kWeightStep);
    shownTurn_ = turnLimits_.approach(shownTurn_, turn, turnInputTotal + (normalFrame ? kTurnStep : 0));
}

/// The game's camera moves in steps that the free view would magnify; this follows its goal smoothly instead.
Pose FieldViewCamera::followSteadily(const FieldCamera& camera, bool snap, bool normalFrame)
{
    if (snap || !settings_->steadyFollow) {
        followX_ = camera.target.x;
        followZ_ = camera.target.z;
    } else if (normalFrame) {
        followX_ = trail(followX_, camera.targetGoal.x);
        followZ_ = trail(followZ_, camera.targetGoal.z);
    }
    // The same offset goes to the eye and the target, so the view slides without turning; the
    // height is left to the game. It fades with the weight and is zero when following is off.
    const LongVector offset{roundToWord(difference(followX_, camera.target.x) * strength()), 0,
                            roundToWord(difference(followZ_, camera.target.z) * strength())};
    // An offset that rounds to nothing lets `buildView` keep the game's own geometry.
    followActive_ = offset != LongVector{};
    return {camera.eye + offset, camera.target + offset, {}};
}

Pose FieldViewCamera::blendWithHistory(const Pose& pose, bool snap, bool normalFrame)
{
    // After a jump the old poses would drag the view across the gap, so the whole history becomes
    // the new one.
    if (snap || isCut(pose.eye, history_[0].eye) || isCut(pose.target, history_[0].target)) {
        history_.fill(pose);
    } else if (normalFrame) {
        std::shift_right(history_.begin(), history_.end(), 1);
        history_[0] = pose;
    }

    Pose blended = pose;
    for (LongVector Pose::*point : {&Pose::eye, &Pose::target}) {
        for (size_t axis = 0; axis < 3; ++axis) {
            s64 sum = 0;
            for (const Pose& earlier : history_)
                sum += (earlier.*point)[axis];
            s32& value = (blended.*point)[axis];
            // At full strength the pose stays as it came; at 0 it becomes the mean of the history,
            // and in between it is mixed.
            value += roundToWord(difference(static_cast<s32>(sum / std::ssize(history_)), value) * (1 - strength()));
        }
    }
    return blended;
}

float FieldViewCamera::strength() const
{
    // Starts and ends gently: a weight of 0.25 gives about 0.16, 0.5 gives 0.5.
    return (3 - 2 * weight_) * weight_ * weight_;
}

FreeViewAmounts FieldViewCamera::weighted(const FreeViewAmounts& amounts) const
{
    // The zoom is a factor, so it fades by a power towards 1, while the angles fade towards 0.
    return {std::pow(amounts.zoom, strength()), amounts.tilt * strength(), amounts.turn * strength()};
}

const FieldView& FieldViewCamera::update(const FieldState& state, bool normalFrame, bool mapLoaded)
{
    const FieldCamera& camera = state.camera;
    const bool inScene = state.control.exitArea != 0;
    const bool scripted = camera.mode == CameraMode::Scripted;
    // Only normal frames count, so a scene makes the view yield by its length from its 31st such
    // frame.
    if (normalFrame)
        sceneFrames_ = inScene ? sceneFrames_ + 1 : 0;
    yielding_ = scripted || (inScene && isMovedByScript(camera)) ||
                (settings_->yieldsToScenes && sceneFrames_ > kBriefSceneFrames);
    // The input turns within the limits of the frame before; the turn shown keeps to this frame's.
    const float turnInputTotal = takeInput();
    turnLimits_ = turnLimitsOf(camera);
    settling_ = state.input.inputBlocked != 0;
    const bool snap = settling_ || mapLoaded || !initialized_;
    smoothWeightAndTurn(snap, normalFrame, turnInputTotal);

    latest_ = blendWithHistory(followSteadily(camera, snap, normalFrame), snap, normalFrame);
    // Added after the smoothing, so the shake keeps its full force and never enters the history.
    latest_.eye += camera.shake.offsets;
    latest_.target += camera.shake.offsets;
    const FieldActor* followed = scripted ? nullptr : state.findActor(camera.cameraActor);
    latest_.focus = followed ? actorFocusPoint(*followed) : latest_.target;
    if (snap || normalFrame) {
        // `previous_` trails `current_` by one normal frame; a snap sets both alike, so nothing of
        // the old place is drawn.
        previous_ = snap ? latest_ : current_;
        current_ = latest_;
    }
    lastCamera_ = camera;
    lastCamera_.eye = latest_.eye;
    lastCamera_.target = latest_.target;
    initialized_ = true;

    buildView(weighted({settings_->zoom, settings_->tilt, shownTurn_}));
    return view_;
}

/// The game draws with the camera of the tick before.
Pose FieldViewCamera::laggingPose(const FreeViewAmounts& amounts) const
{
    return rotatedView(settling_ ? latest_ : previous_, amounts);
}

void FieldViewCamera::buildView(const FreeViewAmounts& amounts)
{
    const bool gameViewShown = amounts == FreeViewAmounts{} && !followActive_;
    FieldCamera camera = lastCamera_;
    // An exact comparison, so that an untouched view keeps the game's geometry to the bit.
    // Otherwise the eye and target are the latest, while the geometry is made from the lagging
    // pose.
    if (!gameViewShown) {
        const Pose moved = rotatedView(latest_, amounts), lagging = laggingPose(amounts);
        camera.eye = moved.eye;
        camera.target = moved.target;
        camera.view = makeCameraGeometry(camera, makeLookAtTransform(lagging.eye, lagging.target));
    }
    view_ = FieldView::of(camera);
    view_.amounts = amounts;
    view_.gameViewShown = gameViewShown;
    view_.transform = viewTransform(amounts);
    // Positive when the eye has moved away: from 800 units to 1600 gives 150. Set after
    // `FieldView::of`, which replaces the whole view.
    view_.depthBias = roundToWord(kDepthPerUnit *
                                  (eyeDistance(camera.eye, camera.target) - eyeDistance(latest_.eye, latest_.target)));
}

FreeViewAmounts FieldViewCamera::currentView() const
{
    const bool anyInput = turnInput_ != 0 || tiltInput_ != 0 || zoomInput_ != 0;
    if (!initialized_ || yielding_ || resetRequest_ || !anyInput)
        return view_.amounts;
    // Foretells what the next `update` would make of the waiting turn, leaving out the easing that
    // belongs to normal frames.
    FreeViewAmounts amounts = amountsAfterInput();
    amounts.turn = turnLimits_.approach(shownTurn_, turnLimits_.confine(amounts.turn), std::abs(turnInput_));
    return weighted(amounts);
}

FloatTransform FieldViewCamera::viewTransform(const FreeViewAmounts& amounts) const
{
    const Pose pose = laggingPose(amounts);
    return makeFloatViewTransform(lastCamera_, pose.eye, pose.target);
}

s16 FieldViewCamera::turnAngle() const
{
    // The game's angle runs against the view's degrees, hence the sign, and is wrapped to 16 bits.
    return wrap16(-std::lround(currentView().turn * kFullTurn / 360));
}

} // namespace corvath
