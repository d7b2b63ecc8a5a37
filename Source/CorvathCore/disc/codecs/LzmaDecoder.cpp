#include "disc/codecs/LzmaDecoder.h"

#include "disc/codecs/DecodeOutput.h"

#include <cstring>

namespace corvath {

namespace {

/// The most bytes that one symbol can take: a match's flags, length, distance slot and distance bits, each bit
/// a byte at most, as the range never falls below 2^24 by more than one byte's shift.
constexpr size_t kMostBytesOfASymbol = 64;

/// Reads a stream that is followed by `kMostBytesOfASymbol` zeros, and is checked once for each symbol: past its
/// end the input reads as zeros, and the symbol that read there fails the stream.
class RangeDecoder {
public:
    explicit RangeDecoder(ByteSpan input) : next_(input.data()), end_(input.data() + input.size()) {}

    bool start()
    {
        const bool leadingZero = nextByte() == 0;
        for (int i = 0; i < 4; ++i)
            code_ = code_ << 8 | nextByte();
        return leadingZero && code_ != range_ && !overran();
    }

    bool overran() const { return next_ > end_; }
    bool usedUp() const { return next_ == end_; }
    bool atRest() const { return code_ == 0; }

    /// With a branch, which the one that follows on the bit's value stands in for: these bits choose what comes.
    u32 bit(LzmaProbability& probability)
    {
        const u32 chance = probability.value;
        const u32 bound = (range_ >> 11) * chance;
        u32 one = 0;
        if (code_ < bound) {
            range_ = bound;
            probability.value = static_cast<u16>(chance + ((2048 - chance) >> 5));
        } else {
            range_ -= bound;
            code_ -= bound;
            probability.value = static_cast<u16>(chance - (chance >> 5));
            one = 1;
        }
        normalize();
        return one;
    }

    /// Eight bits down a tree of 256 nodes, as a literal is coded.
    u32 byteTree(LzmaProbability* nodes) { return walkByteTree(nodes); }

    /// The same with a guide byte, whose bits choose among two more sets of nodes while the bits found agree with
    /// them, and the plain tree's from the first that differs.
    u32 guidedByteTree(LzmaProbability* nodes, u32 guide) { return walkGuidedByteTree(nodes, guide); }

    u32 directBits(u32 count)
    {
        u32 value = 0;
        for (; count > 0; --count) {
            range_ >>= 1;
            const u32 one = code_ >= range_;
            code_ -= range_ & (0 - one);
            value = value << 1 | one;
            normalize();
        }
        return value;
    }

    /// A number below the tree's size, highest bit first.
    template <size_t Size>
    u32 tree(std::array<LzmaProbability, Size>& nodes)
    {
        u32 node = 1;
        while (node < Size)
            node = node << 1 | bit(nodes[node]);
        return node - Size;
    }

    u32 reverseTree(LzmaProbability* nodes, u32 bits)
    {
        u32 value = 0;
        for (u32 i = 0, node = 1; i < bits; ++i) {
            const u32 next = bit(nodes[node]);
            node = node << 1 | next;
            value |= next << i;
        }
        return value;
    }

private:
    // The walks work on a copy in locals, which the compiler keeps in registers. Each step but the last loads both
    // of its node's children before the bit that chooses between them is known, so that no load waits on a bit;
    // the last level's nodes have no children in the tree.
    u32 walkByteTree(LzmaProbability* nodes)
    {
        RangeDecoder in = *this;
        u32 node = 1;
        u32 chance = nodes[1].value;
#pragma GCC unroll 8
        for (int step = 0; step < 8; ++step) {
            const Decided bit = step < 7 ? in.decide(chance, nodes[2 * node].value, nodes[2 * node + 1].value)
                                         : in.decide(chance, 0, 0);
            update(nodes[node].value, chance, bit.zero);
            node = 2 * node + 1 + bit.zero;
            chance = bit.nextChance;
            in.normalize();
        }
        *this = in;
        return node & 0xFF;
    }

    /// `agreeing` is 0x100 while the bits found are the guide's, and 0 from the first that differs; the guide's bit
    /// for the step is its bit 8. The nodes of both children are found before the bit, and the one taken by the
    /// same conditional moves as the bit, so that none of this waits on the bit.
    u32 walkGuidedByteTree(LzmaProbability* nodes, u32 guide)
    {
        RangeDecoder in = *this;
        u32 symbol = 1;
        u32 agreeing = 0x100;
        guide <<= 1;
        u32 at = agreeing + (guide & agreeing) + symbol;
        u32 chance = nodes[at].value;
#pragma GCC unroll 8
        for (int step = 0; step < 8; ++step) {
            const u32 nextGuide = guide << 1;
            const u32 agreeingIfOne = agreeing & guide;
            const u32 agreeingIfZero = agreeing ^ agreeingIfOne;
            u32 ifZero = 2 * symbol + agreeingIfZero + (agreeingIfZero & nextGuide);
            u32 ifOne = 2 * symbol + 1 + agreeingIfOne + (agreeingIfOne & nextGuide);
            const u32 node = at;
            const Decided bit = step < 7 ? in.decideAndFollow(chance, nodes, ifZero, ifOne) : in.decide(chance, 0, 0);
            update(nodes[node].value, chance, bit.zero);
            symbol = 2 * symbol + 1 + bit.zero;
            chance = bit.nextChance;
            at = ifOne;
            agreeing = (agreeingIfZero & bit.zero) | (agreeingIfOne & ~bit.zero);
            guide = nextGuide;
            in.normalize();
        }
        *this = in;
        return symbol & 0xFF;
    }

    /// `zero` is all ones for a 0 and 0 for a 1; `nextChance` is the chance given for that bit.
    struct Decided {
        u32 zero;
        u32 nextChance;
    };

    /// Decodes a bit with the chance given, and picks the chance of the bit after it. The bit is as hard to
    /// foresee as the encoder could make it, so range, code and the next chance are all chosen by conditional
    /// moves on the one comparison, which keeps the chain from one bit to the next short. Left to itself the
    /// compiler makes branches of them.
    Decided decide(u32 chance, u32 ifZero, u32 ifOne)
    {
        const u32 bound = (range_ >> 11) * chance;
        u32 range = range_ - bound;
        u32 code = code_ - bound;
        u32 zero = 0;
#if defined(__x86_64__)
        asm("cmp %[bound], %[oldCode]\n\t"
            "cmovb %[bound], %[range]\n\t"
            "cmovb %[oldCode], %[code]\n\t"
            "cmovb %[ifZero], %[next]\n\t"
            "sbb %[zero], %[zero]"
            : [range] "+&r"(range), [code] "+&r"(code), [next] "+&r"(ifOne), [zero] "+&r"(zero)
            : [bound] "r"(bound), [oldCode] "r"(code_), [ifZero] "r"(ifZero)
            : "cc");
#else
        const bool isZero = code_ < bound;
        range = isZero ? bound : range;
        code = isZero ? code_ : code;
        ifOne = isZero ? ifZero : ifOne;
        zero = 0 - static_cast<u32>(isZero);
#endif
        range_ = range;
        code_ = code;
        return {zero, ifOne};
    }

    /// As `decide`, given the two children's nodes: leaves the chosen one in `ifOne`.
    Decided decideAndFollow(u32 chance, const LzmaProbability* nodes, u32 ifZero, u32& ifOne)
    {
        const u32 bound = (range_ >> 11) * chance;
        u32 range = range_ - bound;
        u32 code = code_ - bound;
        u32 zero = 0;
        u32 next = nodes[ifOne].value;
        const u32 nextIfZero = nodes[ifZero].value;
#if defined(__x86_64__)
        asm("cmp %[bound], %[oldCode]\n\t"
            "cmovb %[bound], %[range]\n\t"
            "cmovb %[oldCode], %[code]\n\t"
            "cmovb %[nextIfZero], %[next]\n\t"
            "cmovb %[ifZero], %[ifOne]\n\t"
            "sbb %[zero], %[zero]"
            : [range] "+&r"(range), [code] "+&r"(code), [next] "+&r"(next), [ifOne] "+&r"(ifOne), [zero] "+&r"(zero)
            : [bound] "r"(bound), [oldCode] "r"(code_), [nextIfZero] "r"(nextIfZero), [ifZero] "r"(ifZero)
            : "cc");
#else
        const bool isZero = code_ < bound;
        range = isZero ? bound : range;
        code = isZero ? code_ : code;
        next = isZero ? nextIfZero : next;
        ifOne = isZero ? ifZero : ifOne;
        zero = 0 - static_cast<u32>(isZero);
#endif
        range_ = range;
        code_ = code;
        return {zero, next};
    }

    /// The probability moves a 32nd of the way towards 0 or 2048, rounded as a shift rounds.
    static void update(u16& probability, u32 chance, u32 zero)
    {
        constexpr u32 kTowardsOne = 2048 - 31;
        probability = static_cast<u16>(chance - (static_cast<s32>(chance - (zero & kTowardsOne)) >> 5));
    }

    u8 nextByte()
    {
        return *next_++;
    }

    void normalize()
    {
        if (range_ < 1 << 24) {
            range_ <<= 8;
            code_ = code_ << 8 | nextByte();
        }
    }

    const u8* next_;
    const u8* end_;
    u32 range_ = 0xFFFFFFFF;
    u32 code_ = 0;
};

/// The properties as the decoder was made with them.
struct GivenProperties {
    u32 lc;
    u32 lp;
    u32 pb;
};

/// The properties that the CHD codecs fix, known to the compiler, which then folds the shifts that they choose.
struct ChdProperties {
    static constexpr u32 lc = 3;
    static constexpr u32 lp = 0;
    static constexpr u32 pb = 2;
};

/// One stream's decoding. Distances are held less one, as the stream has them.
template <typename Properties>
class LzmaRun {
public:
    LzmaRun(LzmaDecoder& decoder, Properties properties, ByteSpan input, std::span<u8> output)
        : decoder_(decoder), properties_(properties), model_(decoder.model), in_(input), out_(output)
    {
    }

    bool decode()
    {
        if (!in_.start())
            return false;
        while (!(out_.full() && in_.atRest())) {
            if (in_.overran() || !decodeSymbol())
                return false;
        }
        return in_.usedUp();
    }

private:
    /// States below this follow a literal.
    static constexpr u32 kFirstMatchState = 7;
    static constexpr u32 kShortestMatch = 2;
    static constexpr u32 kEndMarker = 0xFFFFFFFF;

    bool afterLiteral() const { return state_ < kFirstMatchState; }
    bool copyFromLatestDistance(u32 length) { return out_.copyMatch(size_t{distances_[0]} + 1, length); }

    bool decodeSymbol()
    {
        const size_t positionState = out_.position() & ((1 << properties_.pb) - 1);
        if (!in_.bit(model_.isMatch[state_][positionState]))
            return decodeLiteral();
        return in_.bit(model_.isRep[state_]) ? decodeRepeat(positionState) : decodeMatch(positionState);
    }

    bool decodeLiteral()
    {
        const u32 previous = out_.position() > 0 ? out_.back(1) : 0;
        const size_t context =
            ((out_.position() & ((1 << properties_.lp) - 1)) << properties_.lc) + (previous >> (8 - properties_.lc));
        LzmaProbability* const nodes = &decoder_.literals[context * LzmaDecoder::kProbabilitiesPerLiteralContext];

        // After a match, the byte that it would have gone on with guides the bits until one differs.
        // The walk takes a copy, so that only the copy is kept in memory for it, not the decoder of every bit.
        RangeDecoder walker = in_;
        const u32 byte = afterLiteral() ? walker.byteTree(nodes)
                                        : walker.guidedByteTree(nodes, out_.back(size_t{distances_[0]} + 1));
        in_ = walker;
        state_ = state_ < 4 ? 0 : state_ < 10 ? state_ - 3 : state_ - 6;
        return out_.put(static_cast<u8>(byte));
    }

    bool decodeMatch(size_t positionState)
    {
        const u32 length = decodeLength(model_.matchLengths, positionState);
        distances_ = {decodeDistance(length), distances_[0], distances_[1], distances_[2]};
        state_ = afterLiteral() ? 7 : 10;
        if (distances_[0] == kEndMarker)
            return out_.full() && in_.atRest();
        return copyFromLatestDistance(kShortestMatch + length);
    }

    bool decodeRepeat(size_t positionState)
    {
        if (in_.bit(model_.isRep0[state_])) {
            const size_t chosen = in_.bit(model_.isRep1[state_]) ? 2 + in_.bit(model_.isRep2[state_]) : 1;
            for (size_t i = chosen; i > 0; --i)
                std::swap(distances_[i], distances_[i - 1]);
        } else if (!in_.bit(model_.isRep0Long[state_][positionState])) {
            state_ = afterLiteral() ? 9 : 11;
            return distances_[0] < out_.position() && out_.put(out_.back(size_t{distances_[0]} + 1));
        }
        state_ = afterLiteral() ? 8 : 11;
        return copyFromLatestDistance(kShortestMatch + decodeLength(model_.repeatLengths, positionState));
    }

    u32 decodeLength(LzmaModel::Lengths& lengths, size_t positionState)
    {
        if (!in_.bit(lengths.choice))
            return in_.tree(lengths.low[positionState]);
        if (!in_.bit(lengths.choice2))
            return 8 + in_.tree(lengths.mid[positionState]);
        return 16 + in_.tree(lengths.high);
    }

    u32 decodeDistance(u32 length)
    {
        constexpr u32 kFirstSlotWithBits = 4;
        constexpr u32 kFirstSlotWithDirectBits = 14;
        constexpr u32 kAlignBits = 4;
        const u32 slot = in_.tree(model_.distanceSlots[std::min(length, 3U)]);
        if (slot < kFirstSlotWithBits)
            return slot;
        const u32 bits = slot / 2 - 1;
        const u32 base = (2 | (slot & 1)) << bits;
        if (slot < kFirstSlotWithDirectBits)
            return base + in_.reverseTree(&model_.specialPositions[base - slot], bits);
        const u32 upper = in_.directBits(bits - kAlignBits) << kAlignBits;
        return base + upper + in_.reverseTree(model_.align.data(), kAlignBits);
    }

    LzmaDecoder& decoder_;
    const Properties properties_;
    LzmaModel& model_;
    RangeDecoder in_;
    DecodeOutput out_;
    u32 state_ = 0;
    /// The latest first.
    std::array<u32, 4> distances_{};
};

} // namespace

// Flattened, so that the range decoder stays in registers.
[[gnu::flatten]] bool decodeLzmaHunk(LzmaDecoder& decoder, ByteSpan input, std::span<u8> output)
{
    decoder.model = {};
    for (LzmaProbability& literal : decoder.literals)
        literal.value = LzmaProbability{}.value;
    decoder.paddedInput.resize(input.size() + kMostBytesOfASymbol);
    u8* const padded = decoder.paddedInput.data();
    if (!input.empty())
        std::memcpy(padded, input.data(), input.size());
    std::memset(padded + input.size(), 0, kMostBytesOfASymbol);
    input = ByteSpan(padded, input.size());
    if (decoder.lc == ChdProperties::lc && decoder.lp == ChdProperties::lp && decoder.pb == ChdProperties::pb)
        return LzmaRun(decoder, ChdProperties{}, input, output).decode();
    return LzmaRun(decoder, GivenProperties{decoder.lc, decoder.lp, decoder.pb}, input, output).decode();
}

} // namespace corvath
