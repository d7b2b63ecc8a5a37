#include "sound/spu/SpuReverb.h"

#include <cstring>

namespace corvath {

namespace {

/// The 39-tap half-band filter.
constexpr std::array<s16, 39> kHalfBand{-1,   0,    2,   0,     -10,  0,     35,    0,     -103, 0,     266, 0,    -616,
                                        0,    1332, 0,   -2960, 0,    10246, 16384, 10246, 0,    -2960, 0,   1332, 0,
                                        -616, 0,    266, 0,     -103, 0,     35,    0,     -10,  0,     2,   0,    -1};
constexpr size_t kMiddleTap = kHalfBand.size() / 2;

s32 load(const u8* ram, u32 address)
{
    s16 sample;
    std::memcpy(&sample, ram + address, sizeof sample);
    return sample;
}

void store(u8* ram, u32 address, s16 sample)
{
    std::memcpy(ram + address, &sample, sizeof sample);
}

} // namespace

void SpuReverb::processReverb(std::span<StereoFrame> frames, SoundRam& ram, bool writeEnable)
{
    // The addresses of the taps are worked out where a run of frames starts and where one of them wraps; between,
    // every tap moves on by one sample each time the network runs.
    // The network's stores into sound RAM could reach anything in memory as far as the compiler knows, so what it
    // reads of the registers, the taps and the place in the rings is held in a copy of its own, which no store can
    // reach.
    u32 runsBeforeWrap = 0;
    u8* moved = ram.data();
    Network network{};
    for (u32 index = 0; index < spu::kReverbRegisterCount; ++index)
        network.volumes[index] = volume(index);
    size_t run = run_;
    for (StereoFrame& frame : frames) {
        if (!networkRuns_) {
            for (u32 side = 0; side < 2; ++side) {
                between_[side][betweenIndex_] = frame[side];
                // Between the network's runs every tap but the middle one meets a zero output, and the middle one's
                // weight is the bit that the up-sampling drops: the output passes through as it stands.
                frame[side] = outputs_[side][run + kRingLength - 1 - kMiddleTapRuns];
            }
            betweenIndex_ = (betweenIndex_ + 1) % between_[0].size();
            networkRuns_ = true;
            continue;
        }
        if (runsBeforeWrap == 0) {
            runsBeforeWrap = addressTaps();
            network.addresses = addresses_;
            moved = ram.data();
        }
        for (u32 side = 0; side < 2; ++side) {
            put(inputs_[side], run, frame[side]);
            const s32 sum = filter(inputs_[side], run) + kHalfBand[kMiddleTap] * between_[side][betweenIndex_];
            const s16 output = runNetwork(network, side, saturate<s16>(sum >> 15), moved, writeEnable);
            put(outputs_[side], run, output);
            frame[side] = saturate<s16>(filter(outputs_[side], run) >> 14);
        }
        moved += 2;
        --runsBeforeWrap;
        current_ = std::max(start_, (current_ + 2) % kSoundRamSize);
        run = (run + 1) % kRingLength;
        networkRuns_ = false;
    }
    run_ = run;
}

/// The taps of every other sample, oldest first, over the newest `kOddTaps` entries of `ring`, the newest at `run`. The
/// newest entry, just stored, is taken apart from the others: a wide load that covers a narrow store waits for the
/// store to retire. The others are three whole vectors whose first five weights are zero.
inline s32 SpuReverb::filter(const Ring& ring, size_t run)
{
    static constexpr size_t kWide = 24;
    static constexpr std::array<s16, kWide> kOlder = [] {
        std::array<s16, kWide> taps{};
        for (size_t tap = 0; tap + 1 < kOddTaps; ++tap)
            taps[kWide - kOddTaps + 1 + tap] = kHalfBand[2 * tap];
        return taps;
    }();
    const s16* window = &ring[run + kRingLength - kWide];
    s32 sum = kHalfBand.back() * ring[run + kRingLength];
    for (size_t tap = 0; tap < kWide; ++tap)
        sum += kOlder[tap] * window[tap];
    return sum;
}

u32 SpuReverb::placeOf(s32 units) const
{
    const s32 size = static_cast<s32>(kSoundRamSize - start_);
    return static_cast<u32>((units * s32{kSoundRamUnit} % size + size) % size);
}

void SpuReverb::placeRegisters()
{
    using namespace spu;
    const u32 size = kSoundRamSize - start_;
    const auto before = [&](u32 place) { return (place + size - 2) % size; };
    for (u32 side = 0; side < 2; ++side) {
        const auto at = [&](u32 pair) { return placeOf(registers_[pair + side]); };
        Taps& places = places_[side];
        places[kSameSide] = at(kSameSidePair);
        places[kSameSideBefore] = before(places[kSameSide]);
        places[kSameSideSource] = at(kSameSideSourcePair);
        places[kOtherSide] = at(kOtherSidePair);
        places[kOtherSideBefore] = before(places[kOtherSide]);
        places[kOtherSideSource] = placeOf(registers_[kOtherSideSourcePair + 1 - side]);
        places[kComb1] = at(kComb1Pair);
        places[kComb2] = at(kComb2Pair);
        places[kComb3] = at(kComb3Pair);
        places[kComb4] = at(kComb4Pair);
        places[kAllPass1] = at(kAllPass1Pair);
        places[kAllPass1Delayed] = placeOf(registers_[kAllPass1Pair + side] - registers_[kAllPass1Offset]);
        places[kAllPass2] = at(kAllPass2Pair);
        places[kAllPass2Delayed] = placeOf(registers_[kAllPass2Pair + side] - registers_[kAllPass2Offset]);
    }
}

u32 SpuReverb::addressTaps()
{
    const u32 size = kSoundRamSize - start_;
    const u32 offset = current_ - start_;
    u32 runs = ~u32{0};
    for (u32 side = 0; side < 2; ++side) {
        for (u32 tap = 0; tap < kTapCount; ++tap) {
            u32 place = places_[side][tap] + offset;
            if (place >= size)
                place -= size;
            addresses_[side][tap] = start_ + place;
            // Every place is even, as is the size.
            runs = std::min(runs, (size - place) / 2);
        }
    }
    return runs;
}

inline s16 SpuReverb::runNetwork(const Network& network, u32 side, s16 in, u8* ram, bool writeEnable)
{
    using namespace spu;
    const Taps& at = network.addresses[side];
    const auto volume = [&](u32 index) { return network.volumes[index]; };
    if (writeEnable) {
        const s32 scaled = saturate<s16>(in * volume(kInputVolumePair + side) >> 15);
        reflect(network, ram, at[kSameSide], at[kSameSideBefore], at[kSameSideSource], scaled);
        reflect(network, ram, at[kOtherSide], at[kOtherSideBefore], at[kOtherSideSource], scaled);
    }

    // Four full-scale products do not fit 32 bits.
    const auto comb = [&](u32 gain, Tap tap) { return s64{volume(gain) * load(ram, at[tap])}; };
    s16 out = saturate<s16>((comb(kComb1Volume, kComb1) + comb(kComb2Volume, kComb2) + comb(kComb3Volume, kComb3) +
                             comb(kComb4Volume, kComb4)) >>
                            15);
    out = allPass(ram, at[kAllPass1], at[kAllPass1Delayed], volume(kAllPass1Volume), out, writeEnable);
    return allPass(ram, at[kAllPass2], at[kAllPass2Delayed], volume(kAllPass2Volume), out, writeEnable);
}

inline void SpuReverb::reflect(const Network& network, u8* ram, u32 target, u32 before, u32 source, s32 in)
{
    const s32 previous = load(ram, before);
    const s32 arriving = saturate<s16>(in + (network.volumes[spu::kWallVolume] * load(ram, source) >> 15));
    const s32 change = saturate<s16>(arriving - previous) * network.volumes[spu::kReflectionVolume] >> 15;
    store(ram, target, saturate<s16>(previous + change));
}

inline s16 SpuReverb::allPass(u8* ram, u32 target, u32 delayed, s32 gain, s16 in, bool writeEnable)
{
    const s32 behind = load(ram, delayed);
    const s16 fed = saturate<s16>(in - (behind * gain >> 15));
    if (writeEnable)
        store(ram, target, fed);
    return saturate<s16>(behind + (fed * gain >> 15));
}

} // namespace corvath
