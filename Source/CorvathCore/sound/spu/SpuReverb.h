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

    /// Replaces each frame's reverb sums, in order, with the reverb's output for that frame. Without `writeEnable`
    /// the work area is only read, so a tail in it keeps sounding.
    void processReverb(std::span<StereoFrame> frames, SoundRam& ram, bool writeEnable);

private:
    /// The half-band filter's taps other than its middle one meet every other sample only: those the network runs
    /// on. The rings keep just those samples, this many of them.
    static constexpr size_t kRingLength = 32;
    static constexpr size_t kOddTaps = 20;
    /// How many network runs before the newest the middle tap lies, in the ring of the samples between runs.
    static constexpr size_t kMiddleTapRuns = 9;

    /// Every entry is stored twice, so that any window of the ring is contiguous.
    using Ring = std::array<s16, 2 * kRingLength>;

    /// The places in the work area that one side's network reads and writes, in the order of `Tap`.
    enum Tap : u32 {
        kSameSideBefore,
        kSameSide,
        kSameSideSource,
        kOtherSideBefore,
        kOtherSide,
        kOtherSideSource,
        kComb1,
        kComb2,
        kComb3,
        kComb4,
        kAllPass1Delayed,
        kAllPass1,
        kAllPass2Delayed,
        kAllPass2,
        kTapCount,
    };
    using Taps = std::array<u32, kTapCount>;

    static void put(Ring& ring, size_t run, s16 sample) { ring[run] = ring[run + kRingLength] = sample; }
    static s32 filter(const Ring& ring, size_t run);

    s32 volume(u32 index) const { return wrap16(registers_[index]); }
    void placeRegisters();
    u32 placeOf(s32 units) const;
    /// Makes `addresses_` those of the current address, and gives how many network runs they stay in the work area
    /// without wrapping.
    u32 addressTaps();
    /// What the network reads of the registers, as signed volumes, and the taps' addresses.
    struct Network {
        std::array<s32, spu::kReverbRegisterCount> volumes;
        std::array<Taps, 2> addresses;
    };

    /// The runs that the network takes at once, where its taps lie apart.
    static constexpr size_t kBatchRuns = 8;
    /// The runs of the network that a stretch of frames asks for: their inputs, their outputs and their frames.
    struct Batch {
        std::array<std::array<s16, kBatchRuns>, 2> inputs;
        std::array<std::array<s16, kBatchRuns>, 2> outputs;
        std::array<StereoFrame*, kBatchRuns> frames;
        size_t runs = 0;
    };
    /// Where the network stands in a call of `processReverb`.
    struct Walk {
        Network network;
        u8* ram = nullptr;
        /// `ram`, moved on by the runs since the taps were addressed.
        u8* moved = nullptr;
        bool writeEnable = false;
        u32 runsBeforeWrap = 0;
    };

    static void filterInputs(const Ring& ring, size_t run, const std::array<s16, kBatchRuns>& middles,
                             std::array<s16, kBatchRuns>& into);
    static void filterOutputs(const Ring& ring, size_t run, std::array<s16, kBatchRuns>& into);
    void runNetworks(Walk& walk, Batch& batch);
    static bool tapsApart(const std::array<Taps, 2>& places, u32 size);
    static void reflectLanes(const Network& network, const std::array<std::array<s16, kBatchRuns>, 2>& in, u8* ram);
    static void runNetworkLanes(const Network& network, u32 side, std::array<s16, kBatchRuns>& out, u8* ram,
                                bool writeEnable);
    static s16 runNetwork(const Network& network, u32 side, s16 in, u8* ram, bool writeEnable);
    static void reflect(const Network& network, u8* ram, u32 target, u32 before, u32 source, s32 in);
    static s16 allPass(u8* ram, u32 target, u32 delayed, s32 gain, s16 in, bool writeEnable);

    std::array<u16, spu::kReverbRegisterCount> registers_{};
    /// Each tap's distance in bytes into the work area from the current address, for each side. The registers
    /// change far less often than the network runs.
    std::array<Taps, 2> places_{};
    /// Whether `tapsApart` holds for `places_`.
    bool tapsApart_ = false;
    /// Each tap's address in sound RAM, for each side, until the next wrap.
    std::array<Taps, 2> addresses_{};
    u32 start_ = 0;
    u32 current_ = 0;
    /// The samples that the network runs on, and its outputs.
    std::array<Ring, 2> inputs_{};
    std::array<Ring, 2> outputs_{};
    /// The inputs between the network's runs, which only the middle tap reaches.
    std::array<std::array<s16, kMiddleTapRuns + 1>, 2> between_{};
    size_t run_ = 0;
    size_t betweenIndex_ = 0;
    /// Whether the next frame runs the network.
    bool networkRuns_ = false;
};

} // namespace corvath
