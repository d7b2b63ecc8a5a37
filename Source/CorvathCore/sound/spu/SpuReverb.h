// The sound unit's reverb: a network of reflections, combs and all-pass stages that runs at half the output rate in
// a work area at the top of sound RAM.
#pragma once

#include "sound/spu/SpuVoice.h"

namespace corvath {

/// Left, then right.
using StereoFrame = std::array<s16, 2>;

class SpuReverb {
public:
    void setRegister(u32 index, u16 value)
    {
        registers_[index] = value;
        placeRegisters();
    }
    void setStart(u16 start)
    {
        start_ = current_ = start * kSoundRamUnit;
        placeRegisters();
    }

    /// One output frame. Without `writeEnable` the work area is only read, so a tail in it keeps sounding.
    StereoFrame processReverb(StereoFrame in, SoundRam& ram, bool writeEnable);

private:
    static constexpr size_t kRingLength = 64;
    /// How many samples before the newest the half-band filter's middle tap lies.
    static constexpr size_t kMiddleTapAge = 19;

    /// Every entry is stored twice, so that any window of the ring is contiguous.
    using Ring = std::array<s16, 2 * kRingLength>;

    void put(Ring& ring, s16 sample) const { ring[index_] = ring[index_ + kRingLength] = sample; }
    s32 filter(const Ring& ring, s16 newest) const;
    /// The sample under the half-band filter's middle tap.
    s16 middleOf(const Ring& ring) const { return ring[index_ + kRingLength - kMiddleTapAge]; }

    s32 volume(u32 index) const { return wrap16(registers_[index]); }
    void placeRegisters();
    /// `place` is a distance from the current address within the work area, as `placeRegisters` keeps them.
    u32 addressOf(s32 place, s32 bytes = 0) const;
    u32 addressOfRegister(u32 index, s32 bytes = 0) const { return addressOf(places_[index], bytes); }
    s16 runNetwork(u32 side, s16 in, SoundRam& ram, bool writeEnable) const;
    void reflect(u32 target, u32 source, s32 in, SoundRam& ram) const;
    s16 allPass(u32 target, s32 delayedPlace, s32 gain, s16 in, SoundRam& ram, bool writeEnable) const;

    std::array<u16, spu::kReverbRegisterCount> registers_{};
    /// Each register's address, and each all-pass stage's delayed read, as a distance in bytes into the work area.
    /// The registers change far less often than the network runs.
    std::array<s32, spu::kReverbRegisterCount> places_{};
    std::array<std::array<s32, 2>, 2> allPassPlaces_{};
    u32 start_ = 0;
    u32 current_ = 0;
    std::array<Ring, 2> inputs_{};
    std::array<Ring, 2> outputs_{};
    size_t index_ = 0;
};

} // namespace corvath
