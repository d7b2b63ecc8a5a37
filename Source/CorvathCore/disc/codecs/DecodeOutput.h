// The fixed buffer that a dictionary decoder fills, and that is also its whole dictionary.
#pragma once

#include "base/Types.h"

#include <algorithm>
#include <cstring>

namespace corvath {

/// Each operation that answers false has written nothing.
class DecodeOutput {
public:
    explicit DecodeOutput(std::span<u8> buffer) : buffer_(buffer) {}

    size_t position() const { return position_; }
    size_t room() const { return buffer_.size() - position_; }
    bool full() const { return room() == 0; }
    ByteSpan written() const { return buffer_.first(position_); }

    /// The byte written `distance` bytes ago, which the caller knows to exist.
    u8 back(size_t distance) const { return buffer_[position_ - distance]; }

    bool put(u8 byte)
    {
        if (full())
            return false;
        buffer_[position_++] = byte;
        return true;
    }

    bool put(ByteSpan bytes)
    {
        if (bytes.size() > room())
            return false;
        std::copy(bytes.begin(), bytes.end(), buffer_.begin() + position_);
        position_ += bytes.size();
        return true;
    }

    bool fill(u8 byte, size_t count)
    {
        if (count > room())
            return false;
        std::fill_n(buffer_.begin() + position_, count, byte);
        position_ += count;
        return true;
    }

    /// A distance shorter than the length repeats the last bytes.
    bool copyMatch(size_t distance, size_t length)
    {
        if (distance == 0 || distance > position_ || length > room())
            return false;
        constexpr size_t kStep = 8;
        u8* to = buffer_.data() + position_;
        u8* const end = to + length;
        if (distance >= kStep && length + kStep <= room()) {
            // May write a little past the match, into room that is written again later.
            for (; to < end; to += kStep)
                std::memcpy(to, to - distance, kStep);
        } else if (distance == 1) {
            std::memset(to, to[-1], length);
        } else {
            for (; to < end; ++to)
                *to = *(to - distance);
        }
        position_ += length;
        return true;
    }

private:
    std::span<u8> buffer_;
    size_t position_ = 0;
};

} // namespace corvath
