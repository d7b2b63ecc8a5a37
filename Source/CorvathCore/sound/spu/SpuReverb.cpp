#include "sound/spu/SpuReverb.h"

#include <cstring>

namespace corvath {

namespace {

/// The 39-tap half-band filter, behind a zero that rounds its length up to whole vectors.
constexpr std::array<s16, 40> kHalfBand{0, -1,   0, 2,     0, -10,   0,     35,    0, -103,  0, 266,  0, -616,
                                        0, 1332, 0, -2960, 0, 10246, 16384, 10246, 0, -2960, 0, 1332, 0, -616,
                                        0, 266,  0, -103,  0, 35,    0,     -10,   0, 2,     0, -1};

s32 load(const SoundRam& ram, u32 address)
{
    s16 sample;
    std::memcpy(&sample, &ram[address], sizeof sample);
    return sample;
}

void store(SoundRam& ram, u32 address, s16 sample)
{
    std::memcpy(&ram[address], &sample, sizeof sample);
}

} // namespace

StereoFrame SpuReverb::processReverb(StereoFrame in, SoundRam& ram, bool writeEnable)
{
    static_assert(kHalfBand[kHalfBand.size() - 1 - kMiddleTapAge] == 1 << 14);
    const bool networkRuns = index_ % 2 == 1;
    StereoFrame out;
    for (u32 side = 0; side < 2; ++side) {
        put(inputs_[side], in[side]);
        const s16 output =
            networkRuns ? runNetwork(side, saturate<s16>(filter(inputs_[side], in[side]) >> 15), ram, writeEnable) : 0;
        put(outputs_[side], output);
        // Every other output is zero, which costs one bit. Between the network's runs the zeros meet every tap but
        // the middle one, whose weight is that bit: the output passes through as it stands.
        out[side] = networkRuns ? saturate<s16>(filter(outputs_[side], output) >> 14) : middleOf(outputs_[side]);
    }
    if (networkRuns)
        current_ = std::max(start_, (current_ + 2) % kSoundRamSize);
    index_ = (index_ + 1) % kRingLength;
    return out;
}

/// The newest sample, just stored, is taken apart from the others: a wide load that covers a narrow store waits for
/// the store to retire. The taps before it are four whole vectors, then the last seven behind a zero, as a vector
/// that starts one sample early.
inline s32 SpuReverb::filter(const Ring& ring, s16 newest) const
{
    static constexpr size_t kWide = 32;
    static constexpr std::array<s16, 8> kTail = [] {
        std::array<s16, 8> taps{};
        for (size_t tap = 1; tap < taps.size(); ++tap)
            taps[tap] = kHalfBand[kWide + tap - 1];
        return taps;
    }();
    const s16* window = &ring[index_ + kRingLength + 1 - kHalfBand.size()];
    s32 sum = kHalfBand.back() * newest;
    for (size_t tap = 0; tap < kWide; ++tap)
        sum += kHalfBand[tap] * window[tap];
    for (size_t tap = 0; tap < kTail.size(); ++tap)
        sum += kTail[tap] * window[kWide - 1 + tap];
    return sum;
}

void SpuReverb::placeRegisters()
{
    const s32 size = static_cast<s32>(kSoundRamSize - start_);
    const auto place = [&](s32 units) { return (units * s32{kSoundRamUnit} % size + size) % size; };
    for (u32 index = 0; index < places_.size(); ++index)
        places_[index] = place(registers_[index]);
    for (u32 side = 0; side < 2; ++side) {
        using namespace spu;
        allPassPlaces_[0][side] = place(registers_[kAllPass1Pair + side] - registers_[kAllPass1Offset]);
        allPassPlaces_[1][side] = place(registers_[kAllPass2Pair + side] - registers_[kAllPass2Offset]);
    }
}

inline u32 SpuReverb::addressOf(s32 place, s32 bytes) const
{
    const s32 size = static_cast<s32>(kSoundRamSize - start_);
    s32 offset = place + static_cast<s32>(current_ - start_) + bytes;
    if (offset >= size)
        offset -= size;
    else if (offset < 0)
        offset += size;
    return start_ + static_cast<u32>(offset);
}

s16 SpuReverb::runNetwork(u32 side, s16 in, SoundRam& ram, bool writeEnable) const
{
    using namespace spu;
    if (writeEnable) {
        const s32 scaled = saturate<s16>(in * volume(kInputVolumePair + side) >> 15);
        reflect(kSameSidePair + side, kSameSideSourcePair + side, scaled, ram);
        reflect(kOtherSidePair + side, kOtherSideSourcePair + (1 - side), scaled, ram);
    }

    // Four full-scale products do not fit 32 bits.
    const auto comb = [&](u32 gain, u32 pair) { return s64{volume(gain) * load(ram, addressOfRegister(pair + side))}; };
    s16 out = saturate<s16>((comb(kComb1Volume, kComb1Pair) + comb(kComb2Volume, kComb2Pair) +
                             comb(kComb3Volume, kComb3Pair) + comb(kComb4Volume, kComb4Pair)) >>
                            15);
    out = allPass(kAllPass1Pair + side, allPassPlaces_[0][side], volume(kAllPass1Volume), out, ram, writeEnable);
    return allPass(kAllPass2Pair + side, allPassPlaces_[1][side], volume(kAllPass2Volume), out, ram, writeEnable);
}

inline void SpuReverb::reflect(u32 target, u32 source, s32 in, SoundRam& ram) const
{
    const s32 previous = load(ram, addressOfRegister(target, -2));
    const s32 arriving = saturate<s16>(in + (volume(spu::kWallVolume) * load(ram, addressOfRegister(source)) >> 15));
    const s32 change = saturate<s16>(arriving - previous) * volume(spu::kReflectionVolume) >> 15;
    store(ram, addressOfRegister(target), saturate<s16>(previous + change));
}

inline s16 SpuReverb::allPass(u32 target, s32 delayedPlace, s32 gain, s16 in, SoundRam& ram, bool writeEnable) const
{
    const s32 delayed = load(ram, addressOf(delayedPlace));
    const s16 fed = saturate<s16>(in - (delayed * gain >> 15));
    if (writeEnable)
        store(ram, addressOfRegister(target), fed);
    return saturate<s16>(delayed + (fed * gain >> 15));
}

} // namespace corvath
