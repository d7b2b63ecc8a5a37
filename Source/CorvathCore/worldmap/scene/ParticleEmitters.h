// The scene's particle emitters at work: read from the archive's effect section, started at a place (or moved
// there), stopped, and stepped every scene frame, when they throw particles into the pool and the pool moves, fades
// and grows them.
#pragma once

#include "base/Result.h"
#include "kernel/geometry/Vector.h"
#include "worldmap/scene/WorldMapEmitters.h"

#include <optional>

namespace corvath {

struct ArctangentTable;

/// The emitter's flag byte, the last byte of its start colour.
namespace emitter_flags {
inline constexpr u8 kRunning = 0x80;
inline constexpr u8 kFlatAim = 0x40;
inline constexpr u8 kFlatThrow = 0x20;
inline constexpr u8 kLimited = 0x10;
inline constexpr u8 kWholeAimRadius = 0x08;
inline constexpr u8 kWholeThrowRadius = 0x04;
inline constexpr u8 kDrawingBits = 0x07;
} // namespace emitter_flags

inline constexpr s32 kNoEmitterGroup = -1;

/// x, y, z and a fourth word.
struct EmitterPlace {
    std::array<s16, 4> at{};
};

Result<WorldMapEmitters> loadWorldMapEmitters(ByteSpan bytes);

/// Starts the group's eight emitters at the place, or moves them there when they run already. Group -1, and a group
/// the scene's effects do not reach, do nothing.
void startEmitterGroup(WorldMapEmitters& emitters, s32 group, const std::optional<EmitterPlace>& place,
                       const std::optional<ShortVector>& rotation);
void stopEmitterGroup(WorldMapEmitters& emitters, s32 group);
void stopAllEmitters(WorldMapEmitters& emitters);
/// The group's particles are freed at the next update.
void clearGroupParticles(WorldMapEmitters& emitters, s32 group);
void updateEmitters(WorldMapEmitters& emitters, u32& seed, const ArctangentTable& table);

constexpr u8 emitterFlags(const Emitter& emitter)
{
    return static_cast<u8>(emitter.startColour >> 24);
}

/// The whole-unit place of a position in 20.12.
EmitterPlace emitterPlaceOf(s32 x, s32 y, s32 z);

} // namespace corvath
