// Fixed runs of bytes copied out of one of the Menu's console programs, which keep their layout and rule tables at
// fixed places. A table is named after its first byte in the program file where nobody knows more of it.
#pragma once

#include "base/Types.h"

#include <array>
#include <cstring>

namespace corvath {

/// A run of the program's bytes. Values are little-endian, as the console stores them.
template <size_t Offset, size_t Length>
struct ModuleBlock {
    static constexpr size_t kOffset = Offset;
    static constexpr size_t kLength = Length;
    static constexpr size_t kEnd = Offset + Length;

    std::array<u8, Length> bytes{};

    void copyFrom(ByteSpan program) { std::memcpy(bytes.data(), program.data() + Offset, Length); }

    template <typename T>
    T at(size_t index) const
    {
        T value{};
        if ((index + 1) * sizeof(T) <= Length)
            std::memcpy(&value, bytes.data() + index * sizeof(T), sizeof(T));
        return value;
    }
};

/// A block read as an array of values of one type.
template <typename T, size_t Offset, size_t Count>
struct ModuleArray {
    static constexpr size_t kOffset = Offset;
    static constexpr size_t kLength = Count * sizeof(T);
    static constexpr size_t kEnd = Offset + kLength;

    std::array<T, Count> values{};

    void copyFrom(ByteSpan program) { std::memcpy(values.data(), program.data() + Offset, kLength); }

    const T& operator[](size_t index) const { return values[index]; }
    std::span<const T> span() const { return values; }
};

/// Copies every block of a record; the record lists them in its `blocks` function.
template <typename... Blocks>
void copyModuleBlocks(ByteSpan program, Blocks&... blocks)
{
    (blocks.copyFrom(program), ...);
}

} // namespace corvath
