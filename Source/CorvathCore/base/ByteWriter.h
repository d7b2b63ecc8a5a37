// Builds little-endian files in memory.
#pragma once

#include "base/Types.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

namespace corvath {

/// Stores a little-endian `T` at `offset`. The writer chooses its offsets, so one outside `bytes` is a fault of
/// the program and ends it.
template <typename T>
void storeAt(std::span<u8> bytes, size_t offset, const std::type_identity_t<T>& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if (offset > bytes.size() || sizeof(T) > bytes.size() - offset)
        std::abort();
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

/// Appends to bytes of its own. Every width is spelled out at the call: `out.write<u16>(count)`.
class ByteWriter {
public:
    size_t size() const { return bytes_.size(); }
    const Bytes& data() const { return bytes_; }
    Bytes take() { return std::exchange(bytes_, {}); }

    template <typename T>
    void write(const std::type_identity_t<T>& value)
    {
        writeAt<T>(size(), value);
    }

    /// Fills in a value that was not known at its turn, growing the bytes with zeros where needed.
    template <typename T>
    void writeAt(size_t offset, const std::type_identity_t<T>& value)
    {
        padTo(offset + sizeof(T));
        storeAt<T>(bytes_, offset, value);
    }

    void writeBigEndian(u64 value, size_t width)
    {
        while (width-- > 0)
            bytes_.push_back(static_cast<u8>(value >> (8 * width)));
    }

    template <typename T>
    void array(std::span<const std::type_identity_t<T>> values)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes({reinterpret_cast<const u8*>(values.data()), values.size_bytes()});
    }

    void bytes(ByteSpan added) { bytes_.insert(bytes_.end(), added.begin(), added.end()); }
    void text(std::string_view added) { bytes_.insert(bytes_.end(), added.begin(), added.end()); }
    void fill(size_t count, u8 byte = 0) { bytes_.resize(size() + count, byte); }

    /// Grows to at least `length` bytes.
    void padTo(size_t length, u8 byte = 0) { fill(length > size() ? length - size() : 0, byte); }
    void alignTo(size_t multiple, u8 byte = 0) { fill((multiple - size() % multiple) % multiple, byte); }

private:
    Bytes bytes_;
};

} // namespace corvath
