#include "sound/spu/SpuReverb.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvath {

namespace {

/// The 39-tap half-band filter.
constexpr std::array<s16, 39> kHalfBand{-1,   0,    2,   0,     -10,  0,     35,    0,     -103, 0,     266, 0,    -616,
                                        0,    1332, 0,   -2960, 0,    10246, 16384, 10246, 0,    -2960, 0,   1332, 0,
                                        -616, 0,    266, 0,     -103, 0,     35,    0,     -10,  0,     2,   0,    -1};
constexpr size_t kMiddleTap = kHalfBand.size() / 2;

#if defined(__SSE2__)
/// The sums of eight runs, four to a register.
struct EightSums {
    __m128i first, last;
};

/// `SpuReverb::filter` at eight runs one after another, the oldest of the first run's samples at `oldest`, as four
/// sums of the even runs and four of the odd, put in order. Each tap's weight goes with the next one's, and the pair
/// meets the two samples side by side from that tap on: those from the tap itself are the even runs' pairs, those
/// from the one after it the odd runs'. The sums are exact, so their order does not matter.
EightSums filterEightRuns(const s16* oldest)
{
    static constexpr size_t kPairs = (kHalfBand.size() + 1) / 4;
    // Each pair's two weights as one number, the earlier tap's in the low half.
    static constexpr std::array<s32, kPairs> kPairedWeights = [] {
        std::array<s32, kPairs> weights{};
        for (size_t pair = 0; pair < kPairs; ++pair) {
            const auto weight = [](size_t tap) { return u32{static_cast<u16>(kHalfBand[2 * tap])}; };
            weights[pair] = static_cast<s32>(weight(2 * pair) | weight(2 * pair + 1) << 16);
        }
        return weights;
    }();
    __m128i even = _mm_setzero_si128();
    __m128i odd = _mm_setzero_si128();
    for (size_t pair = 0; pair < kPairs; ++pair) {
        const s16* from = oldest + 2 * pair;
        const __m128i weights = _mm_set1_epi32(kPairedWeights[pair]);
        even = _mm_add_epi32(even, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), weights));
        odd = _mm_add_epi32(odd, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 1)), weights));
    }
    return {_mm_unpacklo_epi32(even, odd), _mm_unpackhi_epi32(even, odd)};
}
#endif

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
    Network network{};
    for (u32 index = 0; index < spu::kReverbRegisterCount; ++index)
        network.volumes[index] = volume(index);
    Walk walk{.network = network, .ram = ram.data(), .moved = ram.data(), .writeEnable = writeEnable};
    size_t run = run_;
    // Held in locals, as the stores into the frames could reach the members as far as the compiler knows.
    bool networkRuns = networkRuns_;
    size_t betweenIndex = betweenIndex_;
    while (!frames.empty()) {
        // The network's inputs for a batch of runs depend only on the frames, and the frames between its runs only
        // on outputs from before the batch, so the network can take the whole batch at once.
        Batch batch;
        std::array<std::array<s16, kBatchRuns>, 2> middles;
        size_t used = 0;
        for (; used < frames.size() && batch.runs < kBatchRuns; ++used) {
            StereoFrame& frame = frames[used];
            const size_t at = (run + batch.runs) % kRingLength;
            if (!networkRuns) {
                for (u32 side = 0; side < 2; ++side) {
                    between_[side][betweenIndex] = frame[side];
                    // Between the network's runs every tap but the middle one meets a zero output, and the middle
                    // one's weight is the bit that the up-sampling drops: the output passes through as it stands.
                    frame[side] = outputs_[side][at + kRingLength - 1 - kMiddleTapRuns];
                }
                betweenIndex = betweenIndex + 1 == between_[0].size() ? 0 : betweenIndex + 1;
                networkRuns = true;
                continue;
            }
            // Filtered once the batch is gathered, as the outputs are below.
            for (u32 side = 0; side < 2; ++side) {
                put(inputs_[side], at, frame[side]);
                middles[side][batch.runs] = between_[side][betweenIndex];
            }
            batch.frames[batch.runs++] = &frame;
            networkRuns = false;
        }
        frames = frames.subspan(used);
        const bool wholeBatch = batch.runs == kBatchRuns && run + kBatchRuns <= kRingLength;
        for (u32 side = 0; side < 2 && wholeBatch; ++side)
            filterInputs(inputs_[side], run, middles[side], batch.inputs[side]);
        for (size_t index = 0; index < batch.runs && !wholeBatch; ++index)
            for (u32 side = 0; side < 2; ++side) {
                const s32 sum =
                    filter(inputs_[side], (run + index) % kRingLength) + kHalfBand[kMiddleTap] * middles[side][index];
                batch.inputs[side][index] = saturate<s16>(sum >> 15);
            }

        runNetworks(walk, batch);
        // Every output goes into the rings before any is filtered: a filter's wide loads would otherwise wait for the
        // store of the output just before it. A later output of the batch takes the place of one older than the
        // filter reaches.
        for (size_t index = 0; index < batch.runs; ++index)
            for (u32 side = 0; side < 2; ++side)
                put(outputs_[side], (run + index) % kRingLength, batch.outputs[side][index]);
        if (wholeBatch) {
            std::array<std::array<s16, kBatchRuns>, 2> filtered;
            for (u32 side = 0; side < 2; ++side)
                filterOutputs(outputs_[side], run, filtered[side]);
            for (size_t index = 0; index < batch.runs; ++index)
                *batch.frames[index] = {filtered[0][index], filtered[1][index]};
            run = (run + kBatchRuns) % kRingLength;
            continue;
        }
        for (size_t index = 0; index < batch.runs; ++index) {
            for (u32 side = 0; side < 2; ++side)
                (*batch.frames[index])[side] = saturate<s16>(filter(outputs_[side], run) >> 14);
            run = (run + 1) % kRingLength;
        }
    }
    run_ = run;
    networkRuns_ = networkRuns;
    betweenIndex_ = betweenIndex;
}

/// Runs the network for each of the batch's inputs, all at once where the taps lie apart.
void SpuReverb::runNetworks(Walk& walk, Batch& batch)
{
    for (size_t index = 0; index < batch.runs;) {
        if (walk.runsBeforeWrap == 0) {
            walk.runsBeforeWrap = addressTaps();
            walk.network.addresses = addresses_;
            walk.moved = walk.ram;
        }
        size_t runs = 1;
        if (index == 0 && batch.runs == kBatchRuns && walk.runsBeforeWrap >= kBatchRuns &&
            (tapsApart_ || !walk.writeEnable)) {
            if (walk.writeEnable)
                reflectLanes(walk.network, batch.inputs, walk.moved);
            for (u32 side = 0; side < 2; ++side)
                runNetworkLanes(walk.network, side, batch.outputs[side], walk.moved, walk.writeEnable);
            runs = kBatchRuns;
        } else {
            for (u32 side = 0; side < 2; ++side)
                batch.outputs[side][index] =
                    runNetwork(walk.network, side, batch.inputs[side][index], walk.moved, walk.writeEnable);
        }
        for (size_t step = 0; step < runs; ++step)
            current_ = std::max(start_, (current_ + 2) % kSoundRamSize);
        walk.moved += 2 * runs;
        walk.runsBeforeWrap -= static_cast<u32>(runs);
        index += runs;
    }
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

/// As the batch's inputs are filtered one at a time, where none of the batch's runs passes the ring's end.
void SpuReverb::filterInputs(const Ring& ring, size_t run, const std::array<s16, kBatchRuns>& middles,
                             std::array<s16, kBatchRuns>& into)
{
#if defined(__SSE2__)
    const EightSums sums = filterEightRuns(&ring[run + kRingLength + 1 - kOddTaps]);
    // The middle weight is 2^14, so its product is the sample shifted.
    static_assert(kHalfBand[kMiddleTap] == 1 << 14);
    const __m128i middle = _mm_loadu_si128(reinterpret_cast<const __m128i*>(middles.data()));
    const auto whole = [](__m128i sum, __m128i doubled) {
        return _mm_srai_epi32(_mm_add_epi32(sum, _mm_slli_epi32(_mm_srai_epi32(doubled, 16), 14)), 15);
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(into.data()),
                     _mm_packs_epi32(whole(sums.first, _mm_unpacklo_epi16(middle, middle)),
                                     whole(sums.last, _mm_unpackhi_epi16(middle, middle))));
#else
    for (size_t index = 0; index < kBatchRuns; ++index)
        into[index] = saturate<s16>((filter(ring, run + index) + kHalfBand[kMiddleTap] * middles[index]) >> 15);
#endif
}

/// As the batch's outputs are filtered one at a time, where none of the batch's runs passes the ring's end.
void SpuReverb::filterOutputs(const Ring& ring, size_t run, std::array<s16, kBatchRuns>& into)
{
#if defined(__SSE2__)
    const EightSums sums = filterEightRuns(&ring[run + kRingLength + 1 - kOddTaps]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(into.data()),
                     _mm_packs_epi32(_mm_srai_epi32(sums.first, 14), _mm_srai_epi32(sums.last, 14)));
#else
    for (size_t index = 0; index < kBatchRuns; ++index)
        into[index] = saturate<s16>(filter(ring, run + index) >> 14);
#endif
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
    tapsApart_ = tapsApart(places_, size);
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

/// Whether a batch of runs can take each tap's loads and stores for all its runs at once: no store reaches what
/// another tap reads or stores within the batch, but for the sample before each reflection, which is the one that
/// reflection stored the run before. Taps that far apart around the work area are as far apart wherever the current
/// address is.
bool SpuReverb::tapsApart(const std::array<Taps, 2>& places, u32 size)
{
#if defined(__SSE2__)
    constexpr u32 kSpan = 2 * kBatchRuns;
    constexpr std::array kStores{kSameSide, kOtherSide, kAllPass1, kAllPass2};
    const auto chained = [](Tap store, Tap tap) {
        return (store == kSameSide && tap == kSameSideBefore) || (store == kOtherSide && tap == kOtherSideBefore);
    };
    for (u32 storeSide = 0; storeSide < 2; ++storeSide) {
        for (const Tap store : kStores) {
            const u32 stored = places[storeSide][store];
            for (u32 side = 0; side < 2; ++side) {
                for (u32 tap = 0; tap < kTapCount; ++tap) {
                    if (side == storeSide && (tap == store || chained(store, Tap(tap))))
                        continue;
                    const u32 apart = (stored + size - places[side][tap]) % size;
                    if (std::min(apart, size - apart) < kSpan)
                        return false;
                }
            }
        }
    }
    return true;
#else
    (void)places, (void)size;
    return false;
#endif
}

#if defined(__SSE2__)
namespace {

/// Eight runs of a tap: 16-bit samples, and the 32-bit values worked out from them, four to a register.
using Lanes16 = __m128i;
struct Lanes32 {
    __m128i low, high;
};

Lanes16 loadLanes(const void* at)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(at));
}

Lanes32 widen(Lanes16 lanes)
{
    return {_mm_srai_epi32(_mm_unpacklo_epi16(lanes, lanes), 16), _mm_srai_epi32(_mm_unpackhi_epi16(lanes, lanes), 16)};
}

/// The full products of two 16-bit lanes.
Lanes32 product(Lanes16 a, Lanes16 b)
{
    const __m128i low = _mm_mullo_epi16(a, b);
    const __m128i high = _mm_mulhi_epi16(a, b);
    return {_mm_unpacklo_epi16(low, high), _mm_unpackhi_epi16(low, high)};
}

Lanes32 shifted(Lanes32 lanes)
{
    return {_mm_srai_epi32(lanes.low, 15), _mm_srai_epi32(lanes.high, 15)};
}

Lanes32 operator+(Lanes32 a, Lanes32 b)
{
    return {_mm_add_epi32(a.low, b.low), _mm_add_epi32(a.high, b.high)};
}

Lanes32 operator-(Lanes32 a, Lanes32 b)
{
    return {_mm_sub_epi32(a.low, b.low), _mm_sub_epi32(a.high, b.high)};
}

Lanes16 saturated(Lanes32 lanes)
{
    return _mm_packs_epi32(lanes.low, lanes.high);
}

/// `gain * sample >> 15`, each lane's as `allPass` and `reflect` work it out.
Lanes32 scaled(s32 gain, Lanes16 samples)
{
    return shifted(product(_mm_set1_epi16(static_cast<s16>(gain)), samples));
}

} // namespace
#endif

/// The reflections of both sides' networks for each of `kBatchRuns` runs, where `tapsApart` holds: what reaches each
/// reflection is worked out for all the runs at once, and then the four chains from one run's sample to the next go
/// side by side, a run at a time.
void SpuReverb::reflectLanes(const Network& network, const std::array<std::array<s16, kBatchRuns>, 2>& in, u8* ram)
{
#if defined(__SSE2__)
    using namespace spu;
    struct Chain {
        std::array<s16, kBatchRuns> arriving;
        u32 target;
        s32 previous;
    };
    std::array<Chain, 4> chains;
    for (u32 side = 0; side < 2; ++side) {
        const Taps& at = network.addresses[side];
        const Lanes16 input = saturated(scaled(network.volumes[kInputVolumePair + side], loadLanes(&in[side][0])));
        const auto start = [&](Chain& chain, Tap target, Tap before, Tap source) {
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(chain.arriving.data()),
                saturated(widen(input) + scaled(network.volumes[kWallVolume], loadLanes(ram + at[source]))));
            chain.target = at[target];
            chain.previous = load(ram, at[before]);
        };
        start(chains[2 * side], kSameSide, kSameSideBefore, kSameSideSource);
        start(chains[2 * side + 1], kOtherSide, kOtherSideBefore, kOtherSideSource);
    }
    const s32 reflection = network.volumes[kReflectionVolume];
    for (size_t run = 0; run < kBatchRuns; ++run) {
        for (Chain& chain : chains) {
            const s32 change = saturate<s16>(chain.arriving[run] - chain.previous) * reflection >> 15;
            chain.previous = saturate<s16>(chain.previous + change);
            store(ram, chain.target + 2 * static_cast<u32>(run), static_cast<s16>(chain.previous));
        }
    }
#else
    (void)network, (void)in, (void)ram;
#endif
}

/// As `runNetwork` for each of `kBatchRuns` runs in turn, where `tapsApart` holds, after `reflectLanes`.
void SpuReverb::runNetworkLanes(const Network& network, u32 side, std::array<s16, kBatchRuns>& out, u8* ram,
                                bool writeEnable)
{
#if defined(__SSE2__)
    using namespace spu;
    const Taps& at = network.addresses[side];
    const auto volume = [&](u32 index) { return network.volumes[index]; };
    const auto tap = [&](Tap which) { return loadLanes(ram + at[which]); };

    // Each product is split at bit 15, so that the four sum in 32 bits to what their 64-bit sum shifted down is.
    const __m128i lowBits = _mm_set1_epi32(0x7FFF);
    Lanes32 whole{_mm_setzero_si128(), _mm_setzero_si128()};
    Lanes32 parts = whole;
    for (const auto& [gain, which] : {std::pair{kComb1Volume, kComb1}, std::pair{kComb2Volume, kComb2},
                                      std::pair{kComb3Volume, kComb3}, std::pair{kComb4Volume, kComb4}}) {
        const Lanes32 full = product(_mm_set1_epi16(static_cast<s16>(volume(gain))), tap(which));
        whole = whole + shifted(full);
        parts = parts + Lanes32{_mm_and_si128(full.low, lowBits), _mm_and_si128(full.high, lowBits)};
    }
    Lanes16 result = saturated(whole + shifted(parts));

    const auto allPass = [&](Tap target, Tap delayed, s32 gain) {
        const Lanes16 behind = tap(delayed);
        const Lanes16 fed = saturated(widen(result) - scaled(gain, behind));
        if (writeEnable)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(ram + at[target]), fed);
        result = saturated(widen(behind) + scaled(gain, fed));
    };
    allPass(kAllPass1, kAllPass1Delayed, volume(kAllPass1Volume));
    allPass(kAllPass2, kAllPass2Delayed, volume(kAllPass2Volume));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data()), result);
#else
    (void)network, (void)side, (void)out, (void)ram, (void)writeEnable;
#endif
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
