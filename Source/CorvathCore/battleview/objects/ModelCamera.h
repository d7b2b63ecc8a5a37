// The camera that the objects' sequences move: tracks on the objects' channel pool that carry the camera's target
// and eye toward fixed points or toward objects, and steer the eye's orbit about the target. They run once for each
// object step, and their results go into the battle camera's eye and target.
#pragma once

#include "kernel/geometry/Vector.h"

#include <array>
#include <optional>

namespace corvath {

class BattleMachine;

/// The nine tracks: seven that drive a parameter of the orbit, then the target's and the eye's.
enum class CameraTrack : u8 {
    EyeYaw,
    TargetOffsetAngle,
    EyePitch,
    EyeDistance,
    TargetOffsetDistance,
    TargetHeight,
    EyeHeight,
    Target,
    Eye,
};

struct ModelCameraTracks {
    static constexpr u32 kTrackCount = 9;
    static constexpr u32 kParameterCount = 7;
    static constexpr s16 kNoFloor = 32000;

    /// The channel of each track; -1 while it is idle.
    std::array<s32, kTrackCount> channels{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    /// By `CameraTrack`: the seven values that the first tracks drive.
    std::array<s16, kParameterCount> parameters{};
    /// The floor under the point the eye looks at, and the frame value it was found for.
    s16 floorHint = 0;
    s16 floorHeight = kNoFloor;
    u16 floorFrame = 0;

    s16& parameter(CameraTrack track) { return parameters[static_cast<size_t>(track)]; }

    /// Forgets the tracks without giving their channels back, for a pool that is reset with them.
    void letGo() { channels.fill(-1); }
};

/// Bit 0: the track chases a share of what is left each step, rather than moving evenly. Bits 1 to 3 all clear:
/// its goal follows objects.
enum class CameraTrackMode : u8 { Chase = 0x01, FixedGoal = 0x0E };

/// Where a track starts, and its goal: a point, or the followed slot, a height over it and a second slot (below 0
/// for none) whose place is averaged in.
struct CameraTrackKey {
    ShortVector start;
    ShortVector end;
};

/// Nothing while the camera is held; a track past the nine faults.
void startCameraTrack(BattleMachine& machine, u32 track, u8 mode, u8 tag, const CameraTrackKey& key, s16 duration);
void releaseCameraTracks(BattleMachine& machine);
/// Runs the tracks `steps` times; `frameValue` keys the floor that the eye is kept above.
void stepModelCamera(BattleMachine& machine, s32 steps, u16 frameValue);
/// The root of the object in the slot, or the rules' place of it; none, with a fault, past the slots.
std::optional<ShortVector> cameraSlotPlace(BattleMachine& machine, s32 slot);

} // namespace corvath
