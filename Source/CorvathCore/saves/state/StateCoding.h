// The two directions of a state file, behind one set of calls, so that a record is listed once and both read and
// written from that list. Every value is little-endian at its own width, with nothing between values; a flag is
// one byte, read as 1 whenever it is not zero.
#pragma once

#include "base/Arithmetic.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Flags.h"
#include "graphics/colour/Rgb.h"
#include "kernel/geometry/Matrix.h"

#include <array>
#include <type_traits>

namespace corvath {

/// Appends a record's values.
class StateWriter {
public:
    explicit StateWriter(ByteWriter& out) : out_(out) {}

    template <typename T>
    void value(const T& value)
    {
        if constexpr (std::is_same_v<T, bool>)
            out_.write<u8>(value ? 1 : 0);
        else if constexpr (std::is_enum_v<T>)
            out_.write<std::underlying_type_t<T>>(static_cast<std::underlying_type_t<T>>(value));
        else
            out_.write<T>(value);
    }

    template <typename Flag>
    void value(const Flags<Flag>& flags)
    {
        value(flags.bits());
    }

    template <typename T, size_t N>
    void value(const std::array<T, N>& values)
    {
        for (const T& each : values)
            value(each);
    }

    void value(const LongVector& v) { value(std::array{v.x, v.y, v.z}); }
    void value(const ShortVector& v) { value(std::array{v.x, v.y, v.z}); }
    void value(const Rgb& colour) { value(std::array{colour.r, colour.g, colour.b}); }
    void value(const Matrix& matrix)
    {
        value(matrix.m);
        value(matrix.t);
    }

    /// A place that the format has and this system keeps nothing in: zeros.
    void unkept(size_t length) { out_.fill(length); }

    size_t size() const { return out_.size(); }
    ByteWriter& bytes() { return out_; }

private:
    ByteWriter& out_;
};

/// Reads values back, in the order they were written. Reading past the end sets `failed`, and gives zeros from
/// there on.
class StateReader {
public:
    explicit StateReader(ByteSpan bytes) : in_(bytes) {}

    bool failed() const { return in_.overran() || failed_; }
    void fail() { failed_ = true; }
    size_t remaining() const { return in_.remaining(); }
    size_t position() const { return in_.position(); }
    ByteReader& bytes() { return in_; }

    template <typename T>
    void value(T& value)
    {
        if constexpr (std::is_same_v<T, bool>)
            value = in_.read<u8>() != 0;
        else if constexpr (std::is_enum_v<T>)
            value = static_cast<T>(in_.read<std::underlying_type_t<T>>());
        else
            value = in_.read<T>();
    }

    template <typename Flag>
    void value(Flags<Flag>& flags)
    {
        typename Flags<Flag>::Word bits{};
        value(bits);
        flags = Flags<Flag>::fromBits(bits);
    }

    template <typename T, size_t N>
    void value(std::array<T, N>& values)
    {
        for (T& each : values)
            value(each);
    }

    void value(LongVector& v) { valuesOf(v.x, v.y, v.z); }
    void value(ShortVector& v) { valuesOf(v.x, v.y, v.z); }
    void value(Rgb& colour) { valuesOf(colour.r, colour.g, colour.b); }
    void value(Matrix& matrix)
    {
        value(matrix.m);
        value(matrix.t);
    }

    /// A place that the format has and this system keeps nothing in: passed over.
    void unkept(size_t length) { in_.skip(length); }

    /// A count of records of `recordSize` bytes each that follow. One that the bytes left cannot hold fails the
    /// read and reads as 0, before anything is sized by it: a forged count would otherwise ask for hundreds of times
    /// the file's size in memory.
    u32 count(size_t recordSize = 1)
    {
        const u32 count = in_.read<u32>();
        if (count > remaining() / recordSize) {
            fail();
            return 0;
        }
        return count;
    }

private:
    template <typename... T>
    void valuesOf(T&... values)
    {
        (value(values), ...);
    }

    ByteReader in_;
    bool failed_ = false;
};

/// `code(coder, record.a, record.b)`: writes or reads the values in order.
template <typename Coder, typename... Values>
void code(Coder& coder, Values&... values)
{
    (coder.value(values), ...);
}

/// Codes a word that the format packs from several members of `record`. `fields` (record, field) calls
/// field (member, first bit, width) for each of them, so that both directions read the one list.
template <typename Word, typename Coder, typename Record, typename Fields>
void codeBitFields(Coder& coder, Record& record, Fields fields)
{
    if constexpr (std::is_same_v<Coder, StateWriter>) {
        u32 word = 0;
        fields(record, [&word](const auto& member, int first, int width) {
            word = withBitField(word, first, width, static_cast<u32>(member));
        });
        coder.value(static_cast<Word>(word));
    } else {
        Word word{};
        coder.value(word);
        fields(record, [word](auto& member, int first, int width) {
            member = static_cast<std::remove_cvref_t<decltype(member)>>(bitField(word, first, width));
        });
    }
}

} // namespace corvath
