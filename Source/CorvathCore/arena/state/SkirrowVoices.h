// The arena's four effect voices, each owning two channels of the arena's sound: the one manager through which every
// effect of the arena plays, a positional one following a point and taking its pan and volume from where that
// point lands on the screen. The arena object holds it; arena/sound steps it.
#pragma once

#include "kernel/geometry/Vector.h"

#include <array>

namespace corvath {

class SkirrowSound;

enum class SkirrowVoicePlacement : u8 {
    /// At full volume and centre pan, at once.
    Fixed,
    /// At a copy of a point.
    AtPoint,
    /// At a point that it follows.
    FollowingPoint,
};

struct SkirrowVoice {
    SkirrowVoicePlacement placement = SkirrowVoicePlacement::Fixed;
    bool active = false;
    /// The first of its two channels.
    u8 channel = 0;
    /// What stopping by table matches: a positional effect's low 7 bits with the side in bit 7, or the caller's key.
    u8 key = 0;
    /// Frames since it started, up to 65,535.
    u16 age = 0;
    /// The effect's reference in the arena's effect file.
    u32 sound = 0;
    /// Its two channels in the sound's playing mask.
    u16 channelMask = 0;
    LongVector point{};
    const LongVector* followed = nullptr;
};

inline constexpr s32 kSkirrowVoiceCount = 4;

/// Voice n owns channels 2n and 2n + 1.
struct SkirrowVoices {
    std::array<SkirrowVoice, kSkirrowVoiceCount> voices{{
        {.channel = 0, .channelMask = 0x0300},
        {.channel = 2, .channelMask = 0x0C00},
        {.channel = 4, .channelMask = 0x3000},
        {.channel = 6, .channelMask = 0xC000},
    }};
    SkirrowSound* sound = nullptr;
};

} // namespace corvath
