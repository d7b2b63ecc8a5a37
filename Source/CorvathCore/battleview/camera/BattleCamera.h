// The camera of the battle's objects world: a current eye and target eased toward goals every frame, shots that
// frame a set of battle slots, and the frame's view built by a look-at with the screen shake's offsets. The
// objects' sequences move the same record through the model camera.
#pragma once

#include "battleview/camera/SlotSnapshot.h"
#include "kernel/geometry/Matrix.h"

namespace corvath {

struct ArctangentTable;
struct GteContext;

/// Told when the camera's mode changes.
class BattleCameraListener {
public:
    virtual ~BattleCameraListener() = default;
    virtual void cameraModeChanged(s32 mode) = 0;
};

/// The battle camera's modes. A slot code may set any other number, which the camera then only keeps.
namespace BattleCameraMode {
constexpr s32 Still = 0;
constexpr s32 Framing = 1;
constexpr s32 Guided = 2;
constexpr s32 Frozen = 4;
} // namespace BattleCameraMode

/// The points that the battle camera looks from and at, which the model camera's tracks also move, and its hold.
struct CameraRecord {
    ShortVector eye{};
    ShortVector target{};
    bool held = false; ///< Shots and mode changes that honour the hold are ignored; the model camera starts none.
};

class BattleCamera : public CameraRecord {
public:
    /// The move mode in which the current points ease toward the goals; any other leaves them.
    static constexpr s32 kEasing = 1;
    static constexpr s32 kHeld = 5;

    ShortVector goalEye{};
    ShortVector goalTarget{};
    s32 mode = BattleCameraMode::Still;
    s32 moveMode = kEasing;
    s32 ease = 512; ///< 4.12.
    s32 shotSlots = -1;
    s32 returnMode = BattleCameraMode::Framing; ///< What the camera goes back to when its last guide dies.
    s16 pitch = 0;
    bool ignoreTops = false;
    s32 distance = 0;
    u16 shotValue = 0;
    s16 eyeDistance = 0;
    s16 pitchAngle = 0, yawAngle = 0;
    LongVector guideEye{}, guideTarget{}; ///< 16.16.
    Matrix view{};
    BattleCameraListener* listener = nullptr;

    void reset();
    void setMode(s32 newMode);
    /// A shot of the slots in `mask`, unless held; answers the framing distance's low 16 bits.
    u16 aim(s32 mask, const SlotSnapshot& slots, const GteContext& geometry);
    /// Frames the slots in `mask` by setting the goals, held or not.
    void aimAt(s32 mask, const SlotSnapshot& slots, const GteContext& geometry);
    /// Unless held: the current points stay where they are, for the model camera's tracks to move.
    void freeze();
    /// Unless held: back to framing the shot's slots, and the listener is told.
    void resume();
    /// Once a frame, and once for each extra pass: goals follow the mode, the current points ease toward them.
    void step(const SlotSnapshot& slots, const GteContext& geometry, const ArctangentTable& arctangents);
    /// The frame's view from the current points, moved by the shake's offsets.
    void updateView(const ShortVector& shake);

private:
    void tell(s32 newMode);
};

/// Rows along the sideways, up and forward directions; the translation takes `eye` to the origin.
Matrix lookAtMatrix(const ShortVector& eye, const ShortVector& target, const LongVector& up);

} // namespace corvath
