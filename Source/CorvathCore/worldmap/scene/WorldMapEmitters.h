// The scene's particle emitters, eight to an effect group, over one pool of 256 particles. The scene archive brings
// the emitters as a plain array of 84-byte records.
#pragma once

#include "base/Types.h"

#include <array>
#include <vector>

namespace corvath {

struct Emitter {
    u32 runWord = 0; ///< low half a delay in ticks, high half the ticks to run while limited
    u32 counter = 0;
    s16 mostLive = 0;
    s16 live = 0;
    s16 life = 0;
    s16 shape = 0; ///< 0 to 9; 0 throws nothing
    s16 interval = 0;
    s16 intervalLeft = 0;
    std::array<s16, 4> place{};
    std::array<s16, 3> rotation{};
    s16 unread34 = 0;
    std::array<s16, 3> throwOffset{};
    s16 unread42 = 0;
    std::array<s16, 3> aimOffset{};
    s16 unread50 = 0;
    s32 speed = 0; ///< 4.12 units a tick
    std::array<s16, 4> acceleration{};
    u16 throwRadius = 0;
    u16 aimRadius = 0;
    std::array<s16, 2> startSize{};
    std::array<s16, 2> sizeStep{};
    u32 startColour = 0; ///< red, green, blue and the flag byte
    u32 colourStep = 0;
};

static_assert(sizeof(Emitter) == 84);

struct Particle {
    s16 emitter = 0;
    u16 angle = 0;
    s16 life = 0;
    s16 shape = 0; ///< 0 marks a free slot
    std::array<s32, 3> position{};
    std::array<s32, 3> velocity{};
    std::array<s32, 3> acceleration{};
    std::array<s16, 2> size{};
    std::array<s16, 2> sizeStep{};
    u32 colour = 0;
    u32 colourStep = 0;
    u16 drawingWord = 0;
};

static_assert(sizeof(Particle) == 64);

inline constexpr s32 kParticleCount = 256;
inline constexpr s32 kEmittersPerGroup = 8;

struct WorldMapEmitters {
    std::vector<Emitter> emitters;
    std::array<Particle, kParticleCount> particles{};
};

} // namespace corvath
