// A console executable held in memory. The game keeps many tables inside its programs, and they are read from here
// by the address that the console would give them.
#pragma once

#include "base/Result.h"
#include "base/Types.h"

namespace corvath {

struct DiscImage;

constexpr std::string_view kExeMagic = "PS-X EXE";
constexpr size_t kExeHeaderSize = 2048;
constexpr size_t kExeEntryPointOffset = 16; ///< Then the global pointer, the text's address and its size.

struct ExeImage {
    Bytes bytes; ///< The whole file.
    u32 entryPoint = 0;
    u32 globalPointer = 0;
    u32 textAddress = 0;
    u32 textSize = 0; ///< Never more than the file holds.

    bool contains(u32 address, u32 size) const
    {
        return address >= textAddress && size <= textSize && address - textAddress <= textSize - size;
    }

    /// Where an address of the text lies in `bytes`.
    size_t fileOffsetOf(u32 address) const { return kExeHeaderSize + (address - textAddress); }

    /// Empty unless the whole range lies inside the text.
    ByteSpan bytesAt(u32 address, u32 size) const
    {
        return contains(address, size) ? ByteSpan(bytes).subspan(fileOffsetOf(address), size) : ByteSpan();
    }
};

Result<ExeImage> makeExeImage(Bytes bytes);

/// The path that the first usable BOOT line of a SYSTEM.CNF names.
Result<std::string> parseBootExecutableName(std::string_view text);

Result<std::string> readBootExecutableName(const DiscImage& disc);
Result<ExeImage> loadBootExecutable(const DiscImage& disc);

} // namespace corvath
