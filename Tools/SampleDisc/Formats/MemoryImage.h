// A program's place in the console's memory, filled table by table. What no table covers is zeros.
#pragma once

#include "Formats/BuildError.h"

#include <iterator>

namespace sample {

constexpr u32 kExecutableAddress = 0x80010000;

/// Where the Field, the Battle and the other packed programs are loaded.
constexpr u32 kProgramAddress = 0x8006FAF0;

/// Some of the game's readers take tables that run into each other. It is enough for one of the two to declare it;
/// the one placed later keeps the shared bytes.
enum class Overlap { Refused, Declared };

class MemoryImage {
public:
    explicit MemoryImage(u32 baseAddress) : baseAddress_(baseAddress) {}

    /// `table` is any array, vector or span of bytes, integers or plain records. `name` is for the refusal.
    template <typename Table>
    void place(std::string_view name, u32 address, const Table& table, Overlap overlap = Overlap::Refused)
    {
        static_assert(std::is_trivially_copyable_v<std::remove_reference_t<decltype(*std::data(table))>>);
        const auto* first = reinterpret_cast<const u8*>(std::data(table));
        placeBytes(name, address, {first, std::size(table) * sizeof(*std::data(table))}, overlap);
    }

    /// Grows the image to at least `size` bytes, for a reader that checks its length.
    void padTo(size_t size);

    /// For a table that is known by its offset in the image.
    u32 addressOf(size_t offset) const { return baseAddress_ + static_cast<u32>(offset); }

    const Bytes& bytes() const { return bytes_; }

private:
    struct Claim {
        std::string name;
        size_t start;
        size_t end;
    };

    void placeBytes(std::string_view name, u32 address, ByteSpan table, Overlap overlap);

    u32 baseAddress_;
    Bytes bytes_;
    std::vector<Claim> claims_;
};

/// A console executable whose text is the image, padded to whole sectors.
Bytes writeExecutable(const MemoryImage& text);

} // namespace sample
