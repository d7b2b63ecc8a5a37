// Bit readers for the decoders. Past the end they supply zeros, so inner loops need no bounds test: a decoder
// asks `overran` when it has finished a unit.
#pragma once

#include "base/Types.h"

#include <bit>
#include <cstring>

namespace corvath {

/// What the two forward readers share.
class BitCursor {
public:
    explicit BitCursor(ByteSpan bytes) : bytes_(bytes) {}

    void skip(u64 count) { position_ += count; }
    void alignToByte() { position_ = bytesUsed() * 8; }
    bool overran() const { return position_ > bytes_.size() * 8; }

    /// A byte that was begun counts.
    size_t bytesUsed() const { return (position_ + 7) / 8; }

    /// For a caller's own inner loop, which then skips what it took.
    ByteSpan bytes() const { return bytes_; }
    u64 position() const { return position_; }

    /// How many bits of a `window` are sure to be the stream's.
    static constexpr u32 kWindowBits = 57;

protected:
    u64 nextEightBytes() const
    {
        const size_t at = position_ / 8;
        u64 word = 0;
        if (at + 8 <= bytes_.size()) [[likely]]
            std::memcpy(&word, bytes_.data() + at, 8);
        else if (at < bytes_.size())
            std::memcpy(&word, bytes_.data() + at, bytes_.size() - at);
        return word;
    }

    ByteSpan bytes_;
    u64 position_ = 0;
};

/// Takes each byte's most significant bit first. Counts run from 0 to 32.
class BitReaderMsb : public BitCursor {
public:
    using BitCursor::BitCursor;

    /// The coming bits, the next one on top.
    u64 window() const { return __builtin_bswap64(nextEightBytes()) << (position_ % 8); }
    u32 peek(u32 count) const { return static_cast<u32>(window() >> 32 >> (32 - count)); }

    u32 read(u32 count)
    {
        const u32 value = peek(count);
        skip(count);
        return value;
    }

    s32 readSigned(u32 count) { return count == 0 ? 0 : static_cast<s32>(read(count) << (32 - count)) >> (32 - count); }
};

/// Takes each byte's least significant bit first. Counts run from 0 to 32.
class BitReaderLsb : public BitCursor {
public:
    using BitCursor::BitCursor;

    u32 peek(u32 count) const
    {
        return static_cast<u32>(nextEightBytes() >> (position_ % 8) & ((u64{1} << count) - 1));
    }

    u32 read(u32 count)
    {
        const u32 value = peek(count);
        skip(count);
        return value;
    }

    /// Moves to a bit counted from the stream's first.
    void seek(u64 bit) { position_ = bit; }
};

/// A reader's bits through a 64-bit buffer that is refilled with a whole word at a time, for an inner loop. It
/// serves only while a word of input remains to load: a caller asks `canRefill` before each refill and, where
/// it cannot, goes on with the reader at `position`. With the big-endian order the next bit is the buffer's top
/// one, as `BitReaderMsb` takes them; with the little-endian order its lowest, as `BitReaderLsb` does.
template <std::endian Order>
class WordBitBuffer {
public:
    /// The fewest bits that a refill leaves.
    static constexpr u32 kFullCount = 56;

    /// Empty where the reader has no word left to load.
    explicit WordBitBuffer(const BitCursor& in)
        : bytes_(in.bytes().data()), size_(in.bytes().size()), next_(in.position() / 8)
    {
        if (canRefill()) {
            refill();
            take(in.position() % 8);
        }
    }

    bool canRefill() const { return next_ + 8 <= size_; }

    void refill()
    {
        u64 word;
        std::memcpy(&word, bytes_ + next_, 8);
        if constexpr (Order == std::endian::big)
            buffer_ |= __builtin_bswap64(word) >> count_;
        else
            buffer_ |= word << count_;
        next_ += (63 - count_) / 8;
        count_ |= kFullCount;
    }

    u64 buffer() const { return buffer_; }
    u32 count() const { return count_; }

    void take(u32 bits)
    {
        if constexpr (Order == std::endian::big)
            buffer_ <<= bits;
        else
            buffer_ >>= bits;
        count_ -= bits;
    }

    /// The bit that the buffer has reached, counted from the reader's first.
    u64 position() const { return u64{next_} * 8 - count_; }

private:
    const u8* bytes_;
    size_t size_;
    size_t next_;
    u64 buffer_ = 0;
    u32 count_ = 0;
};

/// Reads a stream from its end, where a set bit marks the first one, down to its start.
class ReverseBitReader {
public:
    explicit ReverseBitReader(ByteSpan bytes)
        : forward_(bytes), unread_(bytes.empty() || bytes.back() == 0
                                       ? -1
                                       : static_cast<s64>(bytes.size()) * 8 - std::countl_zero(bytes.back()) - 1)
    {
    }

    /// Also true from the start for a stream without its mark.
    bool overran() const { return unread_ < 0; }
    bool exactlyConsumed() const { return unread_ == 0; }
    void skip(u32 count) { unread_ -= count; }

    u32 peek(u32 count)
    {
        const s64 missing = count - unread_;
        if (missing <= 0) [[likely]] {
            forward_.seek(static_cast<u64>(-missing));
            return forward_.peek(count);
        }
        forward_.seek(0);
        return unread_ <= 0 ? 0 : forward_.peek(static_cast<u32>(unread_)) << missing;
    }

    u32 read(u32 count)
    {
        const u32 value = peek(count);
        skip(count);
        return value;
    }

private:
    BitReaderLsb forward_;
    s64 unread_;
};

} // namespace corvath
