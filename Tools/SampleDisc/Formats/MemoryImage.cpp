/*
 * Fills a memory image table by table and wraps it as a console executable. `placeBytes` turns an
 * address into an offset, refuses what lies outside or collides with an earlier claim, and grows
 * the image as needed. `writeExecutable` then puts the header before the finished image.
 */
#include "Formats/MemoryImage.h"

#include "base/Arithmetic.h"
#include "base/ByteWriter.h"
#include "disc/files/ExeImage.h"
#include "disc/image/CdSector.h"

#include <algorithm>

namespace sample {

namespace {

constexpr u64 kEndOfMemory = 0x80200000;

} // namespace

void MemoryImage::padTo(size_t size)
{
    bytes_.resize(std::max(bytes_.size(), size));
}

void MemoryImage::placeBytes(std::string_view name, u32 address, ByteSpan table, Overlap overlap)
{
    if (address < baseAddress_ || address + table.size() > kEndOfMemory)
        refuse(name, " at 0x", hexUpper(address), " lies outside its program");
    const size_t start = address - baseAddress_;
    const size_t end = start + table.size();
    if (overlap == Overlap::Refused) {
        for (const Claim& claim : claims_) {
            // Ends are exclusive, so tables that merely touch do not overlap.
            if (start < claim.end && claim.start < end)
                refuse(name, " overlaps ", claim.name, " at 0x", hexUpper(addressOf(std::max(start, claim.start))));
        }
        // A declared overlap is neither checked nor recorded, so tables placed later may cover it
        // without being refused.
        claims_.push_back({std::string(name), start, end});
    }
    padTo(end);
    std::ranges::copy(table, bytes_.begin() + start);
}

Bytes writeExecutable(const MemoryImage& text)
{
    ByteWriter out;
    out.text(kExeMagic);
    out.padTo(kExeEntryPointOffset);
    out.write<u32>(text.addressOf(0));
    out.write<u32>(0); // The global pointer: there is no code to use one.
    // The image is loaded at its base address, which is also the entry point above.
    out.write<u32>(text.addressOf(0));
    // The size counts the padding that `alignTo` adds below.
    out.write<u32>(roundUp(text.bytes().size(), kSectorDataSize));
    out.padTo(kExeHeaderSize);
    out.bytes(text.bytes());
    out.alignTo(kSectorDataSize);
    return out.take();
}

} // namespace sample
