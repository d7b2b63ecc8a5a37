#include "disc/codecs/LzmaDecoder.h"

#include "disc/codecs/DecodeOutput.h"

#include <bit>
#include <cstring>

namespace corvath {

namespace {

/// The most bytes that one symbol can take: a match's flags, length, distance slot and distance bits, each bit
/// a byte at most, as the range never falls below 2^24 by more than one byte's shift.
constexpr size_t kMostBytesOfASymbol = 64;

/// What a bit's probability becomes after a 0 and after a 1: it moves a 32nd of the way towards 2048 or 0, rounded
/// as a shift rounds.
struct Updated {
    u16 afterZero;
    u16 afterOne;
};

constexpr std::array<Updated, 2049> makeUpdated()
{
    std::array<Updated, 2049> table{};
    for (u32 chance = 0; chance <= 2048; ++chance)
        table[chance] = {static_cast<u16>(chance + ((2048 - chance) >> 5)), static_cast<u16>(chance - (chance >> 5))};
    return table;
}

constexpr std::array<Updated, 2049> kUpdated = makeUpdated();

/// A literal that follows a match has a guide byte, the one that the match would have gone on with. While the bits
/// found agree with the guide's, each is coded with nodes that follow the plain tree's 256: those for a guide bit of
/// 0, then those for a 1; from the first that differs, with the plain tree's. The node at each step while they agree
/// is known from the guide alone, and so are its children: one where the next bit agrees too, the other in the
/// plain tree.
struct GuidedSteps {
    struct Children {
        u16 ifOne;
        u16 ifZero;
    };
    /// The last step's node has no children.
    std::array<Children, 8> children;
};

/// The node for the step while the bits found agree with the guide.
constexpr u32 guidedNode(u32 guide, u32 step)
{
    const u32 guideBit = guide >> (7 - step) & 1;
    const u32 symbol = (0x100 | guide) >> (8 - step);
    return (0x100 << guideBit) + symbol;
}

constexpr std::array<GuidedSteps, 256> makeGuidedSteps()
{
    std::array<GuidedSteps, 256> table{};
    for (u32 guide = 0; guide < 256; ++guide) {
        for (u32 step = 0; step < 7; ++step) {
            const u32 symbol = (0x100 | guide) >> (8 - step);
            const bool guideIsOne = guide >> (7 - step) & 1;
            const u32 agreeing = guidedNode(guide, step + 1);
            table[guide].children[step] = {static_cast<u16>(guideIsOne ? agreeing : 2 * symbol + 1),
                                           static_cast<u16>(guideIsOne ? 2 * symbol : agreeing)};
        }
    }
    return table;
}

constexpr std::array<GuidedSteps, 256> kGuidedSteps = makeGuidedSteps();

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
            probability.value = kUpdated[chance].afterZero;
        } else {
            range_ -= bound;
            code_ -= bound;
            probability.value = kUpdated[chance].afterOne;
            one = 1;
        }
        normalize();
        return one;
    }

    /// Eight bits down a tree of 256 nodes, as a literal is coded.
    u32 byteTree(LzmaProbability* nodes) { return walkTree<8>(nodes); }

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

    /// The same, for a tree whose bits are hard to foresee: a distance's slot. On x86-64 it is walked as a literal
    /// is, choosing with conditional moves; elsewhere the masks that stand in for them take longer than the branches
    /// that the bits mispredict.
    template <size_t Size>
    u32 unforeseeableTree(std::array<LzmaProbability, Size>& nodes)
    {
#if defined(__x86_64__)
        return walkTree<std::countr_zero(Size)>(nodes.data());
#else
        return tree(nodes);
#endif
    }

    /// A number of `bits` bits, lowest bit first: a distance's low bits, which are as hard to foresee as a literal's.
    /// On x86-64 they are walked as a literal is; elsewhere, as with a distance's slot, the branches are quicker.
    u32 reverseTree(LzmaProbability* nodes, u32 bits)
    {
#if defined(__x86_64__)
        return walkReverseTree(nodes, bits);
#else
        u32 value = 0;
        for (u32 i = 0, node = 1; i < bits; ++i) {
            const u32 next = bit(nodes[node]);
            node = node << 1 | next;
            value |= next << i;
        }
        return value;
#endif
    }

private:
    // `Bits` bits down a tree of 2^Bits nodes, highest bit first. The walks work on a copy in locals, which the
    // compiler keeps in registers. Each step but the last loads both of its node's children before the bit that
    // chooses between them is known, so that no load waits on a bit; the last level's nodes have no children in the
    // tree.
    template <u32 Bits>
    u32 walkTree(LzmaProbability* nodes)
    {
        RangeDecoder in = *this;
        u32 node = 1;
        u32 chance = nodes[1].value;
#pragma GCC unroll 8
        for (u32 step = 0; step < Bits; ++step) {
            const Decided bit = step + 1 < Bits ? in.decide(chance, nodes[2 * node].value, nodes[2 * node + 1].value)
                                                : in.decide(chance, 0, 0);
            update(nodes[node].value, chance, bit.zero);
            node = 2 * node + 1 + bit.zero;
            chance = bit.nextChance;
            in.normalize();
        }
        *this = in;
        return node & ((1 << Bits) - 1);
    }

    u32 walkReverseTree(LzmaProbability* nodes, u32 bits)
    {
        RangeDecoder in = *this;
        u32 value = 0;
        u32 node = 1;
        u32 chance = nodes[1].value;
        for (u32 i = 0; i < bits; ++i) {
            const bool last = i + 1 == bits;
            const Decided bit =
                in.decide(chance, last ? 0 : nodes[2 * node].value, last ? 0 : nodes[2 * node + 1].value);
            update(nodes[node].value, chance, bit.zero);
            node = 2 * node + 1 + bit.zero;
            value |= (1 + bit.zero) << i;
            chance = bit.nextChance;
            in.normalize();
        }
        *this = in;
        return value;
    }

    /// A node below 256 shows that the bits found no longer agree with the guide, and its children are the plain
    /// tree's. Both children are loaded before the bit is known, and the one taken is chosen by the bit without a
    /// branch. The steps have two forms, as no one form is fast everywhere. On x86-64 they are written out by hand:
    /// the compiler's own keeps fewer of their values in registers and takes about a third more instructions for
    /// each bit. Elsewhere they are C++ that chooses with the bit's mask: written with conditions, which the compiler
    /// makes branches of on bits as hard to foresee as the encoder could make them, the steps took half as long again.
    u32 walkGuidedByteTree(LzmaProbability* nodes, u32 guide)
    {
        const GuidedSteps& steps = kGuidedSteps[guide];
        // Both first nodes are loaded before the guide is known, and one chosen with a mask.
        const u32 guideIsOne = 0 - (guide >> 7);
        u32 node = guidedNode(0, 0) + (0x100 & guideIsOne);
        u32 chance = (nodes[guidedNode(0xFF, 0)].value & guideIsOne) | (nodes[guidedNode(0, 0)].value & ~guideIsOne);
#if defined(__x86_64__)
        static_assert(sizeof(LzmaProbability) == 2 && sizeof(GuidedSteps::Children) == 4 && sizeof(Updated) == 4);
        u64 range = range_;
        u64 code = code_;
        u64 at = node;
        u64 atChance = chance;
        u64 other = 0;
        u64 otherChance = 0;
        u64 sibling = 0;
        u64 siblingChance = 0;
        u64 bound = 0;
        u64 spare = 0;
        const u8* next = next_;
        // A step takes its node and chance from one pair of registers and leaves its child's in the other pair.
        // Whether the range must take in another byte is as hard to foresee as the bits themselves, so that too is
        // chosen with conditional moves: the next byte is read either way, which the input's zeros behind it allow,
        // and taken only if needed.
// clang-format off
#define CORVATH_GUIDED_BIT(X)        \
    "mov %k[range], %k[bound]\n\t"   \
    "shr $11, %k[bound]\n\t"         \
    "imul %k[" X "], %k[bound]\n\t"  \
    "mov %k[code], %k[spare]\n\t"    \
    "sub %k[bound], %k[spare]\n\t"   \
    "sub %k[bound], %k[range]\n\t"   \
    "cmp %k[bound], %k[code]\n\t"    \
    "cmovb %k[bound], %k[range]\n\t" \
    "cmovae %k[spare], %k[code]\n\t"
#define CORVATH_GUIDED_UPDATE(I, X)                     \
    "movzwl (%[updated], %q[" X "], 4), %k[bound]\n\t"  \
    "movzwl 2(%[updated], %q[" X "], 4), %k[spare]\n\t" \
    "cmovae %k[spare], %k[bound]\n\t"                   \
    "mov %w[bound], (%[nodes], %q[" I "], 2)\n\t"
#define CORVATH_GUIDED_NORMALIZE      \
    "mov %k[code], %k[bound]\n\t"     \
    "shl $8, %k[bound]\n\t"           \
    "movzbl (%[next]), %k[spare]\n\t" \
    "or %k[spare], %k[bound]\n\t"     \
    "mov %k[range], %k[spare]\n\t"    \
    "shl $8, %k[spare]\n\t"           \
    "cmp $0x1000000, %k[range]\n\t"   \
    "cmovb %k[spare], %k[range]\n\t"  \
    "cmovb %k[bound], %k[code]\n\t"   \
    "adc $0, %[next]\n\t"
#define CORVATH_GUIDED_STEP(k, I, X, A, XA)                    \
    "lea 1(%q[" I "], %q[" I "]), %k[" A "]\n\t"               \
    "lea (%q[" I "], %q[" I "]), %k[sibling]\n\t"              \
    "cmp $0xFF, %k[" I "]\n\t"                                 \
    "cmova 4*" #k "(%[steps]), %w[" A "]\n\t"                  \
    "cmova 4*" #k "+2(%[steps]), %w[sibling]\n\t"              \
    "movzwl (%[nodes], %q[" A "], 2), %k[" XA "]\n\t"          \
    "movzwl (%[nodes], %q[sibling], 2), %k[siblingChance]\n\t" \
    CORVATH_GUIDED_BIT(X)                                      \
    "cmovb %k[siblingChance], %k[" XA "]\n\t"                  \
    "cmovb %k[sibling], %k[" A "]\n\t"                         \
    CORVATH_GUIDED_UPDATE(I, X)                                \
    CORVATH_GUIDED_NORMALIZE
        // clang-format on
        asm(CORVATH_GUIDED_STEP(0, "at", "atChance", "other", "otherChance")
                CORVATH_GUIDED_STEP(1, "other", "otherChance", "at", "atChance")
                    CORVATH_GUIDED_STEP(2, "at", "atChance", "other", "otherChance")
                        CORVATH_GUIDED_STEP(3, "other", "otherChance", "at", "atChance")
                            CORVATH_GUIDED_STEP(4, "at", "atChance", "other", "otherChance")
                                CORVATH_GUIDED_STEP(5, "other", "otherChance", "at", "atChance")
                                    CORVATH_GUIDED_STEP(6, "at", "atChance", "other", "otherChance")
            // The last step has no children: the byte is its node's symbol and the bit.
            "movzbl %b[other], %k[sibling]\n\t"
            "add %k[sibling], %k[sibling]\n\t" CORVATH_GUIDED_BIT("otherChance")
                CORVATH_GUIDED_UPDATE("other", "otherChance") "sbb $-1, %k[sibling]\n\t" CORVATH_GUIDED_NORMALIZE
            : [range] "+&r"(range), [code] "+&r"(code), [next] "+&r"(next), [at] "+&r"(at), [atChance] "+&r"(atChance),
              [other] "+&r"(other), [otherChance] "+&r"(otherChance), [sibling] "+&r"(sibling),
              [siblingChance] "+&r"(siblingChance), [bound] "+&r"(bound), [spare] "+&r"(spare)
            : [nodes] "r"(nodes), [steps] "r"(steps.children.data()), [updated] "r"(kUpdated.data())
            : "cc", "memory");
#undef CORVATH_GUIDED_STEP
#undef CORVATH_GUIDED_NORMALIZE
#undef CORVATH_GUIDED_UPDATE
#undef CORVATH_GUIDED_BIT
        range_ = static_cast<u32>(range);
        code_ = static_cast<u32>(code);
        next_ = next;
        return sibling & 0xFF;
#else
#pragma GCC unroll 7
        for (u32 step = 0; step < 7; ++step) {
            const u32 zero = maskedBit(nodes[node].value, chance);
            const bool agreeing = node > 0xFF;
            const GuidedSteps::Children children = steps.children[step];
            const u32 ifZero = agreeing ? children.ifZero : 2 * node;
            const u32 ifOne = agreeing ? children.ifOne : 2 * node + 1;
            const u32 chanceIfZero = nodes[ifZero].value;
            const u32 chanceIfOne = nodes[ifOne].value;
            node = (ifZero & zero) | (ifOne & ~zero);
            chance = (chanceIfZero & zero) | (chanceIfOne & ~zero);
        }
        // The last step's node has no children: the byte is its symbol and the bit.
        return (2 * node + 1 + maskedBit(nodes[node].value, chance)) & 0xFF;
#endif
    }

    /// `zero` is all ones for a 0 and 0 for a 1; `nextChance` is the chance given for that bit.
    struct Decided {
        u32 zero;
        u32 nextChance;
    };

    /// Decodes a bit with the chance given, and picks the chance of the bit after it. The bit is as hard to
    /// foresee as the encoder could make it, so range, code and the next chance are all chosen by conditional
    /// moves or masks on the one comparison, which keeps the chain from one bit to the next short. Left to itself the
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
        zero = 0 - static_cast<u32>(code_ < bound);
        range = (bound & zero) | (range & ~zero);
        code = (code_ & zero) | (code & ~zero);
        ifOne = (ifZero & zero) | (ifOne & ~zero);
#endif
        range_ = range;
        code_ = code;
        return {zero, ifOne};
    }

    /// Decodes a bit with its probability's chance and updates the probability; all ones for a 0 and 0 for a 1.
    u32 maskedBit(u16& probability, u32 chance)
    {
        const u32 bound = (range_ >> 11) * chance;
        const u32 zero = 0 - static_cast<u32>(code_ < bound);
        range_ = (bound & zero) | ((range_ - bound) & ~zero);
        code_ -= bound & ~zero;
        update(probability, chance, zero);
        normalize();
        return zero;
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
    bool copyFromLatestDistance(u32 length)
    {
        if (!out_.copyMatch(size_t{distances_[0]} + 1, length))
            return false;
        previous_ = out_.back(1);
        return true;
    }

    bool put(u32 byte)
    {
        previous_ = byte;
        return out_.put(static_cast<u8>(byte));
    }

    bool decodeSymbol()
    {
        const size_t positionState = out_.position() & ((1 << properties_.pb) - 1);
        if (!in_.bit(model_.isMatch[state_][positionState]))
            return decodeLiteral();
        return in_.bit(model_.isRep[state_]) ? decodeRepeat(positionState) : decodeMatch(positionState);
    }

    bool decodeLiteral()
    {
        const size_t context =
            ((out_.position() & ((1 << properties_.lp) - 1)) << properties_.lc) + (previous_ >> (8 - properties_.lc));
        LzmaProbability* const nodes = &decoder_.literals[context * LzmaDecoder::kProbabilitiesPerLiteralContext];

        // After a match, the byte that it would have gone on with guides the bits until one differs.
        // The walk takes a copy, so that only the copy is kept in memory for it, not the decoder of every bit.
        RangeDecoder walker = in_;
        const u32 byte = afterLiteral() ? walker.byteTree(nodes)
                                        : walker.guidedByteTree(nodes, out_.back(size_t{distances_[0]} + 1));
        in_ = walker;
        // A table rather than the comparisons, which the compiler makes branches of.
        static constexpr std::array<u8, 12> kAfterLiteral{0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 4, 5};
        state_ = kAfterLiteral[state_];
        return put(byte);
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
            return distances_[0] < out_.position() && put(out_.back(size_t{distances_[0]} + 1));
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
        const u32 slot = in_.unforeseeableTree(model_.distanceSlots[std::min(length, 3U)]);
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
    /// The last byte written, or 0 before the first, held here rather than read back from the output: the next
    /// literal's nodes wait on it.
    u32 previous_ = 0;
};

} // namespace

// Flattened, so that the range decoder stays in registers.
[[gnu::flatten]] bool decodeLzmaHunk(LzmaDecoder& decoder, ByteSpan input, std::span<u8> output)
{
    // Copied whole from a fresh one, which is quicker than setting each of its tables.
    static constexpr LzmaModel kFreshModel{};
    std::memcpy(&decoder.model, &kFreshModel, sizeof kFreshModel);
    // A context at a time, a count that the compiler knows, so that it fills them with wide stores.
    for (size_t at = 0; at < decoder.literals.size(); at += LzmaDecoder::kProbabilitiesPerLiteralContext)
        std::fill_n(&decoder.literals[at], LzmaDecoder::kProbabilitiesPerLiteralContext, LzmaProbability{});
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
