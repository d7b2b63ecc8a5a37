#include "disc/codecs/LzmaDecoder.h"

#include "disc/codecs/DecodeOutput.h"

namespace corvath {

namespace {

class RangeDecoder {
public:
    explicit RangeDecoder(ByteSpan input) : input_(input) {}

    bool start()
    {
        const bool leadingZero = nextByte() == 0;
        for (int i = 0; i < 4; ++i)
            code_ = code_ << 8 | nextByte();
        return leadingZero && code_ != range_ && !overran();
    }

    bool overran() const { return position_ > input_.size(); }
    bool usedUp() const { return position_ == input_.size(); }
    bool atRest() const { return code_ == 0; }

    /// Without a branch on the bit, which is as hard to foresee as the encoder could make it.
    u32 bit(LzmaProbability& probability)
    {
        const u32 chance = probability.value;
        const u32 bound = (range_ >> 11) * chance;
        const u32 one = code_ >= bound;
        const u32 ifOne = 0 - one;
        code_ -= bound & ifOne;
        range_ = bound + ((range_ - 2 * bound) & ifOne);
        probability.value = static_cast<u16>(chance + ((2048 - chance) >> 5 & ~ifOne) - (chance >> 5 & ifOne));
        normalize();
        return one;
    }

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
    u8 nextByte() { return position_++ < input_.size() ? input_[position_ - 1] : 0; }

    void normalize()
    {
        if (range_ < 1 << 24) {
            range_ <<= 8;
            code_ = code_ << 8 | nextByte();
        }
    }

    ByteSpan input_;
    size_t position_ = 0;
    u32 range_ = 0xFFFFFFFF;
    u32 code_ = 0;
};

/// One stream's decoding. Distances are held less one, as the stream has them.
class LzmaRun {
public:
    LzmaRun(LzmaDecoder& decoder, ByteSpan input, std::span<u8> output)
        : decoder_(decoder), model_(decoder.model), in_(input), out_(output)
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
        const size_t positionState = out_.position() & ((1 << decoder_.pb) - 1);
        if (!in_.bit(model_.isMatch[state_][positionState]))
            return decodeLiteral();
        return in_.bit(model_.isRep[state_]) ? decodeRepeat(positionState) : decodeMatch(positionState);
    }

    bool decodeLiteral()
    {
        const u32 previous = out_.position() > 0 ? out_.back(1) : 0;
        const size_t context =
            ((out_.position() & ((1 << decoder_.lp) - 1)) << decoder_.lc) + (previous >> (8 - decoder_.lc));
        LzmaProbability* const nodes = &decoder_.literals[context * LzmaDecoder::kProbabilitiesPerLiteralContext];

        u32 node = 1;
        if (!afterLiteral()) {
            // The byte that the last match would have gone on with guides the bits until one differs.
            u32 guide = out_.back(size_t{distances_[0]} + 1);
            for (bool alike = true; alike && node < 0x100; guide <<= 1) {
                const u32 expected = guide >> 7 & 1;
                const u32 found = in_.bit(nodes[((1 + expected) << 8) + node]);
                node = node << 1 | found;
                alike = found == expected;
            }
        }
        while (node < 0x100)
            node = node << 1 | in_.bit(nodes[node]);
        state_ = state_ < 4 ? 0 : state_ < 10 ? state_ - 3 : state_ - 6;
        return out_.put(static_cast<u8>(node));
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
            return copyFromLatestDistance(1);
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
    std::ranges::fill(decoder.literals, LzmaProbability{});
    return LzmaRun(decoder, input, output).decode();
}

} // namespace corvath
