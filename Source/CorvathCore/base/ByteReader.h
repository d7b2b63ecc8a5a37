// The one way to read bytes that come from outside. A read past the end gives zeros and is remembered, so a
// parser reads a whole record and asks `overran` once.
#pragma once

#include "base/Types.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace corvath {

static_assert(std::endian::native == std::endian::little, "the game's data is copied in the host's byte order");

/// Whether `length` bytes at `offset` lie inside `bytes`, whatever the two values are.
constexpr bool spanHolds(ByteSpan bytes, u64 offset, u64 length)
{
    return offset <= bytes.size() && length <= bytes.size() - offset;
}

/// The little-endian `T` at `offset`, or zero where it does not lie inside `bytes`.
template <typename T>
T loadAt(ByteSpan bytes, u64 offset)
{
    static_assert(std::is_trivially_copyable_v<T>);
    T value{};
    if (spanHolds(bytes, offset, sizeof(T)))
        std::memcpy(static_cast<void*>(&value), bytes.data() + offset, sizeof(T));
    return value;
}

/// A checked cursor over bytes that it does not own.
class ByteReader {
public:
    explicit ByteReader(ByteSpan bytes, u64 position = 0) : bytes_(bytes) { seek(position); }

    /// Whether any read, skip or seek has left the bytes. It stays set, and every later read gives nothing.
    bool overran() const { return overran_; }
    size_t position() const { return position_; }
    size_t size() const { return bytes_.size(); }
    size_t remaining() const { return bytes_.size() - position_; }
    bool atEnd() const { return remaining() == 0; }

    void seek(u64 position)
    {
        overran_ = overran_ || position > bytes_.size();
        position_ = overran_ ? bytes_.size() : position;
    }

    void skip(u64 length) { bytes(length); }

    /// The next `length` bytes, not copied.
    ByteSpan bytes(u64 length)
    {
        if (length > remaining()) {
            overrun();
            return {};
        }
        position_ += length;
        return bytes_.subspan(position_ - length, length);
    }

    /// Everything not yet read. The cursor stays.
    ByteSpan rest() const { return bytes_.subspan(position_); }

    /// A little-endian integer, an enumerator, or a plain record laid out as in the file.
    template <typename T>
    T read()
    {
        return loadAt<T>(bytes(sizeof(T)), 0);
    }

    /// As `read`, from `position`; the cursor ends behind the value.
    template <typename T>
    T readAt(u64 position)
    {
        seek(position);
        return read<T>();
    }

    /// A big-endian number of `width` bytes, at most eight.
    u64 readBigEndian(size_t width)
    {
        u64 value = 0;
        for (const u8 byte : bytes(width))
            value = value << 8 | byte;
        return value;
    }

    /// `count` values. A count that the bytes cannot back allocates nothing.
    template <typename T>
    std::vector<T> array(u64 count)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (count > remaining() / sizeof(T)) {
            overrun();
            return {};
        }
        std::vector<T> values(count);
        if (count > 0)
            std::memcpy(static_cast<void*>(values.data()), bytes(count * sizeof(T)).data(), count * sizeof(T));
        return values;
    }

private:
    void overrun()
    {
        overran_ = true;
        position_ = bytes_.size();
    }

    ByteSpan bytes_;
    size_t position_ = 0;
    bool overran_ = false;
};

} // namespace corvath
