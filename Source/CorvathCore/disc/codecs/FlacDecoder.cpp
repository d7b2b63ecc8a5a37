#include "disc/codecs/FlacDecoder.h"

#include "disc/codecs/BitReaders.h"
#include "disc/codecs/Checksums.h"

#include <algorithm>
#include <utility>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace corvath {

namespace {

constexpr u32 kSampleBits = 16;
constexpr size_t kStereoSampleBytes = 4;
constexpr size_t kMaxOrder = 32;

enum class Stereo : u32 { LeftRight = 1, LeftSide = 8, SideRight = 9, MidSide = 10 };

struct FrameHeader {
    Stereo stereo;
    size_t blockSize;

    /// A difference of two channels needs a bit more.
    u32 bitsOfChannel(size_t channel) const
    {
        const bool isSide = stereo != Stereo::LeftRight && channel == (stereo == Stereo::SideRight ? 0 : 1);
        return kSampleBits + isSide;
    }
};

struct Predictor {
    size_t order = 0;
    /// The latest sample's first.
    std::array<s32, kMaxOrder> coefficients{};
    s32 shift = 0;
};

constexpr Predictor kFixedPredictors[] = {{0}, {1, {1}}, {2, {2, -1}}, {3, {3, -3, 1}}, {4, {4, -6, 4, -1}}};

/// The zeros before the next set bit, which is taken too. An endless run shows as an overrun.
u64 readUnary(BitReaderMsb& in)
{
    u64 zeros = 0;
    for (; in.peek(32) == 0 && !in.overran(); zeros += 32)
        in.skip(32);
    const u32 last = std::countl_zero(in.peek(32));
    in.skip(last + 1);
    return zeros + last;
}

/// The frame's number is coded in the manner of UTF-8.
bool skipFrameNumber(BitReaderMsb& in)
{
    const int length = std::countl_one(static_cast<u8>(in.read(8)));
    bool sound = length != 1 && length != 8;
    for (int i = 1; i < length; ++i)
        sound = in.read(8) >> 6 == 0b10 && sound;
    return sound;
}

size_t readBlockSize(BitReaderMsb& in, u32 code)
{
    switch (code) {
    case 0: return 0;
    case 1: return 192;
    case 6: return in.read(8) + 1;
    case 7: return in.read(16) + 1;
    default: return code < 6 ? 576 << (code - 2) : 256 << (code - 8);
    }
}

std::optional<FrameHeader> readFrameHeader(ByteSpan frame, BitReaderMsb& in)
{
    constexpr u32 kSync = 0xFFF8 >> 1;
    const bool synced = in.read(16) >> 1 == kSync;
    const u32 blockSizeCode = in.read(4);
    const u32 rateCode = in.read(4);
    const auto stereo = static_cast<Stereo>(in.read(4));
    const u32 sampleSizeCode = in.read(3);
    const bool isStereo = stereo == Stereo::LeftRight || (stereo >= Stereo::LeftSide && stereo <= Stereo::MidSide);
    const bool is16Bit = sampleSizeCode == 0 || sampleSizeCode == 4;
    if (!synced || rateCode == 15 || !isStereo || !is16Bit || in.read(1) != 0 || !skipFrameNumber(in))
        return std::nullopt;

    const size_t blockSize = readBlockSize(in, blockSizeCode);
    in.skip(rateCode < 12 ? 0 : rateCode == 12 ? 8 : 16);
    const size_t length = in.bytesUsed();
    const u32 crc = in.read(8);
    if (blockSize == 0 || blockSize > UINT16_MAX || in.overran() || crc != flacCrc8(frame.first(length)))
        return std::nullopt;
    return FrameHeader{stereo, blockSize};
}

void readPlainSamples(BitReaderMsb& in, std::span<s32> samples, u32 bits)
{
    for (s32& sample : samples)
        sample = in.readSigned(bits);
}

s32 unfoldResidual(u64 quotient, u32 low, u32 parameter)
{
    const u32 folded = static_cast<u32>(quotient) << parameter | low;
    return static_cast<s32>(folded >> 1 ^ (0 - (folded & 1)));
}

/// As many residuals as the cache can serve: it stops where the frame has less than a word left, or at a residual
/// longer than the cache holds. Gives how many it read.
[[gnu::always_inline]] inline size_t readRiceResidualsFast(BitReaderMsb& in, std::span<s32> residuals, u32 parameter,
                                                           bool& sound)
{
    const u64 start = in.position();
    WordBitBuffer<std::endian::big> bits(in);
    if (bits.count() == 0)
        return 0;
    const u32 longestQuotient = UINT32_MAX >> parameter;
    size_t done = 0;
    while (done < residuals.size()) {
        // A residual mostly takes a few bits, and the cache holds several.
        if (bits.count() < 32) {
            if (!bits.canRefill())
                break;
            bits.refill();
        }
        // With a lowest bit set, an empty cache counts 63 zeros, more than it holds.
        const u64 cache = bits.buffer();
        const u32 quotient = static_cast<u32>(std::countl_zero(cache | 1));
        const u32 length = quotient + 1 + parameter;
        if (length > bits.count()) {
            if (bits.count() >= bits.kFullCount || !bits.canRefill())
                break;
            bits.refill();
            continue;
        }
        if (quotient > longestQuotient) {
            sound = false;
            break;
        }
        // The stop bit lands just above the remainder, where the quotient, less one, is added over it.
        const u32 folded = static_cast<u32>((cache << quotient >> (63 - parameter)) + (u64{quotient - 1} << parameter));
        bits.take(length);
        residuals[done++] = static_cast<s32>(folded >> 1 ^ (0 - (folded & 1)));
    }
    in.skip(bits.position() - start);
    return done;
}

using ReadRiceResiduals = size_t (*)(BitReaderMsb&, std::span<s32>, u32, bool&);

/// The same where the processor counts leading zeros in one instruction and shifts by any register.
[[gnu::target("bmi2,lzcnt")]] size_t readRiceResidualsWithBitInstructions(BitReaderMsb& in, std::span<s32> residuals,
                                                                          u32 parameter, bool& sound)
{
    return readRiceResidualsFast(in, residuals, parameter, sound);
}

size_t readRiceResidualsPortably(BitReaderMsb& in, std::span<s32> residuals, u32 parameter, bool& sound)
{
    return readRiceResidualsFast(in, residuals, parameter, sound);
}

ReadRiceResiduals fastestRiceReader()
{
#if defined(__x86_64__)
    // Asked of the processor itself, as not every compiler's check knows the leading-zero count by name.
    unsigned leaf[4];
    const bool countsLeadingZeros =
        __get_cpuid(0x80000001, &leaf[0], &leaf[1], &leaf[2], &leaf[3]) && (leaf[2] & bit_LZCNT) != 0;
    if (countsLeadingZeros && __builtin_cpu_supports("bmi2"))
        return &readRiceResidualsWithBitInstructions;
#endif
    return &readRiceResidualsPortably;
}

/// One residual bit by bit, for where the cache cannot serve: a quotient longer than it holds, or the last word of
/// the input.
bool readRiceResidual(BitReaderMsb& in, s32& residual, u32 parameter)
{
    const u64 window = in.window();
    u64 quotient = std::countl_zero(window);
    u32 low;
    if (quotient + 1 + parameter <= BitReaderMsb::kWindowBits) [[likely]] {
        low = static_cast<u32>(window << quotient << 1 >> 32 >> (32 - parameter));
        in.skip(quotient + 1 + parameter);
    } else {
        quotient = readUnary(in);
        low = in.read(parameter);
    }
    if (quotient > UINT32_MAX >> parameter)
        return false;
    residual = unfoldResidual(quotient, low, parameter);
    return true;
}

bool readRiceResiduals(BitReaderMsb& input, std::span<s32> residuals, u32 parameter)
{
    static const ReadRiceResiduals readFast = fastestRiceReader();
    BitReaderMsb in = input;
    bool sound = true;
    while (sound) {
        residuals = residuals.subspan(readFast(in, residuals, parameter, sound));
        if (residuals.empty())
            break;
        sound = sound && readRiceResidual(in, residuals.front(), parameter);
        residuals = residuals.subspan(1);
    }
    input = in;
    return sound;
}

/// Fills the block behind its `order` warm-up samples.
bool decodeFlacResidual(BitReaderMsb& in, std::span<s32> samples, size_t order)
{
    const u32 method = in.read(2);
    const size_t partitions = size_t{1} << in.read(4);
    const size_t partitionSize = samples.size() / partitions;
    if (method > 1 || samples.size() % partitions != 0 || partitionSize < order)
        return false;

    const u32 parameterBits = 4 + method;
    for (size_t i = 0; i < partitions && !in.overran(); ++i) {
        const std::span<s32> residuals = samples.subspan(i * partitionSize, partitionSize).subspan(i == 0 ? order : 0);
        const u32 parameter = in.read(parameterBits);
        if (parameter == (1U << parameterBits) - 1)
            readPlainSamples(in, residuals, in.read(5));
        else if (!readRiceResiduals(in, residuals, parameter))
            return false;
    }
    return !in.overran();
}

/// Any order, the earlier samples read back from the block.
bool addPredictions(std::span<s32> samples, const Predictor& predictor)
{
    for (size_t i = predictor.order; i < samples.size(); ++i) {
        s64 sum = 0;
        for (size_t back = predictor.order; back > 0; --back)
            sum += s64{predictor.coefficients[back - 1]} * samples[i - back];
        const s64 sample = (sum >> predictor.shift) + samples[i];
        if (!std::in_range<s32>(sample))
            return false;
        samples[i] = static_cast<s32>(sample);
    }
    return true;
}

/// One order, so that the latest samples stay in registers and the next sample need not wait for the last one to
/// be stored and read back; the fixed predictors' coefficients are constants.
template <size_t Order, bool Fixed>
bool addPredictionsOfOrder(std::span<s32> samples, const Predictor& predictor)
{
    std::array<s64, Order> coefficients;
    std::array<s64, Order> latest;
    for (size_t k = 0; k < Order; ++k) {
        coefficients[k] = Fixed ? kFixedPredictors[Order].coefficients[k] : predictor.coefficients[k];
        latest[k] = samples[Order - 1 - k];
    }
    const s32 shift = Fixed ? 0 : predictor.shift;
    for (size_t i = Order; i < samples.size(); ++i) {
        s64 sum = 0;
        for (size_t k = 0; k < Order; ++k)
            sum += coefficients[k] * latest[k];
        const s64 sample = (sum >> shift) + samples[i];
        if (!std::in_range<s32>(sample))
            return false;
        for (size_t k = Order - 1; k > 0; --k)
            latest[k] = latest[k - 1];
        latest[0] = sample;
        samples[i] = static_cast<s32>(sample);
    }
    return true;
}

using AddPredictions = bool (*)(std::span<s32>, const Predictor&);

template <bool Fixed, size_t... Orders>
constexpr std::array<AddPredictions, sizeof...(Orders)> kPredictionsOfOrder{&addPredictionsOfOrder<Orders, Fixed>...};

/// By order, from 1; the orders that linear predictors mostly have. A fixed predictor of order 0 predicts nothing.
constexpr auto kFixedPredictions = kPredictionsOfOrder<true, 1, 2, 3, 4>;
constexpr auto kLinearPredictions = kPredictionsOfOrder<false, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12>;

bool addPredictions(std::span<s32> samples, const Predictor& predictor, bool isLinear)
{
    const auto& ofOrder = isLinear ? std::span<const AddPredictions>(kLinearPredictions) : kFixedPredictions;
    if (predictor.order == 0)
        return true;
    if (predictor.order > ofOrder.size())
        return addPredictions(samples, predictor);
    return ofOrder[predictor.order - 1](samples, predictor);
}

bool readLinearCoefficients(BitReaderMsb& in, Predictor& predictor)
{
    const u32 precision = in.read(4) + 1;
    predictor.shift = in.readSigned(5);
    readPlainSamples(in, std::span(predictor.coefficients).first(predictor.order), precision);
    return precision < 16 && predictor.shift >= 0;
}

bool decodeSubframeBody(BitReaderMsb& in, u32 type, std::span<s32> samples, u32 bits)
{
    constexpr u32 kConstant = 0;
    constexpr u32 kVerbatim = 1;
    constexpr u32 kFirstFixed = 8;
    constexpr u32 kFirstLinear = 32;
    if (type == kConstant)
        std::ranges::fill(samples, in.readSigned(bits));
    else if (type == kVerbatim)
        readPlainSamples(in, samples, bits);
    if (type <= kVerbatim)
        return true;

    const bool isLinear = type >= kFirstLinear;
    if (!isLinear && type - kFirstFixed >= std::size(kFixedPredictors))
        return false;
    Predictor predictor = isLinear ? Predictor{type - kFirstLinear + 1} : kFixedPredictors[type - kFirstFixed];
    if (samples.size() < predictor.order)
        return false;
    readPlainSamples(in, samples.first(predictor.order), bits);
    return (!isLinear || readLinearCoefficients(in, predictor)) && decodeFlacResidual(in, samples, predictor.order) &&
           addPredictions(samples, predictor, isLinear);
}

bool decodeSubframe(BitReaderMsb& in, std::span<s32> samples, u32 bits)
{
    const u32 padding = in.read(1);
    const u32 type = in.read(6);
    const u64 wasted = in.read(1) ? readUnary(in) + 1 : 0;
    if (padding != 0 || wasted >= bits || !decodeSubframeBody(in, type, samples, bits - static_cast<u32>(wasted)))
        return false;
    if (wasted > 0) {
        for (s32& sample : samples)
            sample = static_cast<s32>(static_cast<u32>(sample) << wasted);
    }
    return true;
}

std::pair<s64, s64> leftAndRight(Stereo stereo, s64 first, s64 second)
{
    switch (stereo) {
    case Stereo::LeftSide: return {first, first - second};
    case Stereo::SideRight: return {first + second, second};
    case Stereo::MidSide: {
        const s64 mid = first * 2 | (second & 1);
        return {(mid + second) >> 1, (mid - second) >> 1};
    }
    default: return {first, second};
    }
}

/// The bits above a sample's 16, added up over a run: 0 when every sample fits.
u64 outsideSixteenBits(s64 sample)
{
    return static_cast<u64>(sample + 0x8000) >> 16;
}

/// One way of coding the channels and one byte order, so that the loops have no choice in them.
template <Stereo Coding, std::endian Order>
bool writeSamplesAs(const FlacChannels& channels, std::span<u8>& output)
{
    const auto sixteenBits = [](s64 sample) {
        const u16 value = static_cast<u16>(sample);
        return u32{Order == std::endian::big ? __builtin_bswap16(value) : value};
    };
    const size_t count = std::min(channels[0].size(), output.size() / kStereoSampleBytes);
    u64 outside = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto [left, right] = leftAndRight(Coding, channels[0][i], channels[1][i]);
        outside |= outsideSixteenBits(left) | outsideSixteenBits(right);
        const u32 pair = sixteenBits(left) | sixteenBits(right) << 16;
        std::memcpy(&output[i * kStereoSampleBytes], &pair, kStereoSampleBytes);
    }
    for (size_t i = count; i < channels[0].size(); ++i) {
        const auto [left, right] = leftAndRight(Coding, channels[0][i], channels[1][i]);
        outside |= outsideSixteenBits(left) | outsideSixteenBits(right);
    }
    output = output.subspan(count * kStereoSampleBytes);
    return outside == 0;
}

template <std::endian Order>
bool writeSamplesIn(const FlacChannels& channels, Stereo stereo, std::span<u8>& output)
{
    switch (stereo) {
    case Stereo::LeftSide: return writeSamplesAs<Stereo::LeftSide, Order>(channels, output);
    case Stereo::SideRight: return writeSamplesAs<Stereo::SideRight, Order>(channels, output);
    case Stereo::MidSide: return writeSamplesAs<Stereo::MidSide, Order>(channels, output);
    default: return writeSamplesAs<Stereo::LeftRight, Order>(channels, output);
    }
}

/// Writes what fits and takes it off the front of `output`; the samples that are dropped are still checked.
bool writeSamples(const FlacChannels& channels, Stereo stereo, std::span<u8>& output, std::endian order)
{
    return order == std::endian::big ? writeSamplesIn<std::endian::big>(channels, stereo, output)
                                     : writeSamplesIn<std::endian::little>(channels, stereo, output);
}

} // namespace

std::optional<size_t> decodeFlacHunk(FlacChannels& channels, ByteSpan input, std::span<u8> output, std::endian order)
{
    size_t used = 0;
    while (output.size() >= kStereoSampleBytes) {
        const ByteSpan frame = input.subspan(used);
        BitReaderMsb in(frame);
        const std::optional<FrameHeader> header = readFrameHeader(frame, in);
        if (!header)
            return std::nullopt;
        for (size_t channel = 0; channel < channels.size(); ++channel) {
            channels[channel].resize(header->blockSize);
            if (!decodeSubframe(in, channels[channel], header->bitsOfChannel(channel)))
                return std::nullopt;
        }

        in.alignToByte();
        const size_t length = in.bytesUsed();
        const u32 crc = in.read(16);
        if (in.overran() || crc != flacCrc16(frame.first(length)) ||
            !writeSamples(channels, header->stereo, output, order))
            return std::nullopt;
        used += in.bytesUsed();
    }
    return used;
}

} // namespace corvath
