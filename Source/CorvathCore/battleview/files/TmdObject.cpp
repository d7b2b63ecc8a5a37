/*
 * Reads one object of a TMD model into points and primitives, rewrites the blend rate in its raw
 * packets and builds the colour words for drawing. readTmdObject reads both point lists, then
 * walks the packets: flag and mode choose a row of kLayouts, the row must fit the packet's length,
 * and readPacket copies the fields while holding each index against the point lists.
 * setTmdBlendRate makes the same walk over the file's bytes without that table, so an object read
 * earlier does not see its change.
 */
#include "battleview/files/TmdObject.h"

#include "base/ByteReader.h"

#include <algorithm>
#include <optional>

namespace corvath {

namespace {

// Byte 1 counts the 32-bit words behind these four bytes, byte 2 is the flag and byte 3 the mode;
// byte 0 is not read.
constexpr size_t kPacketHeader = 4;
// Three s16 and two bytes that are not read.
constexpr size_t kPointSize = 8;

/// Where one layout keeps its fields in the packet; a count of 0 means none.
struct PacketLayout {
    bool lit;
    bool gouraud;
    bool quad;
    bool textured;
    u8 colourCount;
    u8 colourAt;
    u8 normalCount;
    u8 normalAt;
    // The bytes from one index to the next. In the lit gouraud row normals and vertices alternate,
    // so both step by 4: normals at 16, 20 and 24, vertices at 18, 22 and 26.
    u8 normalStride;
    u8 vertexAt;
    u8 vertexStride;
};

// clang-format off
constexpr std::array<PacketLayout, 13> kLayouts{{
    // lit    gouraud quad   textured colours    normals       vertices
    {false, false, false, false,  1, 4,   0, 0, 0,   8, 2},
    {false, false, true,  false,  1, 4,   0, 0, 0,   8, 2},
    {false, false, false, true,   1, 16,  0, 0, 0,   20, 2},
    {false, false, true,  true,   1, 20,  0, 0, 0,   24, 2},
    {false, true,  false, false,  3, 4,   0, 0, 0,   16, 2},
    {false, true,  false, true,   3, 16,  0, 0, 0,   28, 2},
    {false, true,  true,  false,  4, 4,   0, 0, 0,   20, 2},
    {false, true,  true,  true,   4, 20,  0, 0, 0,   36, 2},
    {true,  false, false, false,  1, 4,   1, 8, 2,   10, 2},
    {true,  false, true,  false,  1, 4,   1, 8, 2,   10, 2},
    {true,  false, false, true,   0, 0,   1, 16, 2,  18, 2},
    {true,  false, true,  true,   0, 0,   0, 0, 0,   22, 2},
    {true,  true,  false, true,   0, 0,   3, 16, 4,  18, 4},
}};
// clang-format on

std::optional<PacketLayout> layoutOf(u8 flag, u8 mode)
{
    const bool lit = (flag & kTmdUnlit) == 0;
    const bool gouraud = (mode & TmdMode::Gouraud) != 0;
    const bool quad = (mode & TmdMode::Quad) != 0;
    const bool textured = (mode & TmdMode::Textured) != 0;
    // The rows leave out three of the 16 combinations: lit gouraud triangles without a texture,
    // and lit gouraud quads with or without one. A packet of such a kind gets no layout and makes
    // readTmdObject fail.
    for (const PacketLayout& layout : kLayouts)
        if (layout.lit == lit && layout.gouraud == gouraud && layout.quad == quad && layout.textured == textured)
            return layout;
    return std::nullopt;
}

/// The bytes of the packet that the layout reads, header included.
size_t layoutExtent(const PacketLayout& layout)
{
    // The extent is the end of the furthest field. For a lit gouraud textured triangle the
    // vertices end at 18 + 4 * 2 + 2 = 28, past the normals at 26 and the texture fields at 14, so
    // the packet needs 28 bytes.
    const size_t vertices = layout.quad ? 4 : 3;
    size_t extent = layout.vertexAt + layout.vertexStride * (vertices - 1) + 2;
    if (layout.colourCount > 0)
        extent = std::max<size_t>(extent, layout.colourAt + 4u * layout.colourCount);
    if (layout.normalCount > 0)
        extent = std::max<size_t>(extent, layout.normalAt + layout.normalStride * (layout.normalCount - 1u) + 2);
    if (layout.textured)
        extent = std::max<size_t>({extent, kPacketHeader + 4 * (vertices - 1) + 2, size_t{12}});
    return extent;
}

size_t packetLength(ByteSpan packet)
{
    // A length byte of 6 gives 28. The result is at least 4 even for a length byte of 0, so a walk
    // over the packets always moves on.
    return packet[1] * size_t{4} + kPacketHeader;
}

bool readPacket(ByteSpan packet, const PacketLayout& layout, const TmdObject& object, TmdPrimitive& primitive)
{
    primitive.mode = packet[3];
    primitive.vertexCount = layout.quad ? 4 : 3;
    primitive.textured = layout.textured ? 1 : 0;
    primitive.gouraud = layout.gouraud ? 1 : 0;
    primitive.normalCount = layout.normalCount;
    // Only lit untextured primitives get 0 here; lit textured ones carry no colour and count as
    // fixed, with the grey below.
    primitive.fixedColour = !layout.lit ? 1 : primitive.textured;
    for (size_t vertex = 0; vertex < 4; ++vertex) {
        if (layout.colourCount == 0) {
            // At 128 the GPU's blending of colour and texture leaves the texture's brightness as
            // it is.
            primitive.colours[vertex] = {128, 128, 128};
            continue;
        }
        // A layout with fewer than four colours repeats its last: a single colour fills all four
        // slots, and with three the fourth slot copies the third.
        const size_t at = layout.colourAt + 4 * std::min<size_t>(vertex, layout.colourCount - 1u);
        primitive.colours[vertex] = {packet[at], packet[at + 1], packet[at + 2]};
    }
    for (size_t vertex = 0; vertex < primitive.vertexCount; ++vertex) {
        const u16 index = loadAt<u16>(packet, layout.vertexAt + layout.vertexStride * vertex);
        if (index >= object.vertices.size())
            return false;
        primitive.vertexIndices[vertex] = index;
    }
    for (size_t normal = 0; normal < layout.normalCount; ++normal) {
        const u16 index = loadAt<u16>(packet, layout.normalAt + layout.normalStride * normal);
        if (index >= object.normals.size())
            return false;
        primitive.normalIndices[normal] = index;
    }
    if (layout.textured) {
        // Each word from byte 4 on starts with one vertex's coordinates; the upper halves of the
        // first two words hold the palette and the texture page.
        for (size_t vertex = 0; vertex < primitive.vertexCount; ++vertex)
            primitive.texcoords[vertex] = {packet[4 + 4 * vertex], packet[5 + 4 * vertex]};
        primitive.palette = loadAt<u16>(packet, 6);
        primitive.texturePage = loadAt<u16>(packet, 10);
    }
    return true;
}

} // namespace

bool readTmdPoints(ByteSpan bytes, u64 offset, u32 count, std::vector<TmdPoint>& points)
{
    // An impossible count is refused before the resize, so it cannot ask for a huge allocation. On
    // false the vector keeps its earlier contents.
    if (count > bytes.size() / kPointSize || !spanHolds(bytes, offset, kPointSize * count))
        return false;
    points.resize(count);
    for (u32 index = 0; index < count; ++index) {
        const u64 at = offset + kPointSize * index;
        points[index] = {loadAt<s16>(bytes, at), loadAt<s16>(bytes, at + 2), loadAt<s16>(bytes, at + 4)};
    }
    return true;
}

bool readTmdObject(ByteSpan bytes, u32 entry, TmdObject& object)
{
    // Cleared before the first test, so that a reused object does not keep old primitives when the
    // read fails.
    object.primitives.clear();
    if (!spanHolds(bytes, entry, sizeof(TmdObjectEntry)))
        return false;
    const auto header = loadAt<TmdObjectEntry>(bytes, entry);
    // Both lists must be filled before the packets are read, since readPacket tests indices
    // against their sizes. The 64-bit sums keep a large offset from wrapping.
    if (!readTmdPoints(bytes, u64{entry} + header.vertexOffset, header.vertexCount, object.vertices) ||
        !readTmdPoints(bytes, u64{entry} + header.normalOffset, header.normalCount, object.normals))
        return false;
    // Each packet takes at least 4 bytes, so a greater count cannot be true; this also bounds the
    // reserve below.
    if (header.primitiveCount > bytes.size() / 4)
        return false;
    object.primitives.reserve(header.primitiveCount);
    u64 at = u64{entry} + header.primitiveOffset;
    for (u32 index = 0; index < header.primitiveCount; ++index) {
        if (!spanHolds(bytes, at, kPacketHeader))
            return false;
        const size_t length = packetLength(bytes.subspan(at, kPacketHeader));
        if (!spanHolds(bytes, at, length))
            return false;
        const ByteSpan packet = bytes.subspan(at, length);
        const std::optional<PacketLayout> layout = layoutOf(packet[2], packet[3]);
        // A packet shorter than its own layout would have its fields read from the next one.
        if (!layout || layoutExtent(*layout) > length)
            return false;
        TmdPrimitive primitive;
        if (!readPacket(packet, *layout, object, primitive))
            return false;
        object.primitives.push_back(primitive);
        at += length;
    }
    return true;
}

bool setTmdBlendRate(std::span<u8> bytes, u32 entry, s32 rate)
{
    if (!spanHolds(bytes, entry, sizeof(TmdObjectEntry)))
        return false;
    const auto header = loadAt<TmdObjectEntry>(bytes, entry);
    constexpr u8 kRateBits = 0x60;
    // One step down, modulo 4, moved to bits 5 and 6: rate 1 gives 0x00, 2 gives 0x20, 3 gives
    // 0x40 and 0 wraps to 0x60.
    const u8 rateBits = static_cast<u8>(((rate + 3) & 3) << 5);
    u64 at = u64{entry} + header.primitiveOffset;
    for (u32 index = 0; index < header.primitiveCount; ++index) {
        // Twelve bytes are asked of each packet, textured or not, which keeps byte 10 within
        // reach. A failure part way leaves the packets before it already changed.
        if (!spanHolds(bytes, at, 12))
            return false;
        u8* packet = bytes.data() + at;
        // Byte 10 is the low byte of the texture page, where the GPU takes the blend rate from
        // bits 5 and 6; the other bits must survive.
        if ((packet[3] & TmdMode::Textured) != 0)
            packet[10] = static_cast<u8>((packet[10] & ~kRateBits) | rateBits);
        at += packet[1] * u64{4} + kPacketHeader;
    }
    return true;
}

u32 TmdPrimitive::colourWord(size_t vertex, const ColourOffsets& offsets) const
{
    const TmdColour& colour = colours[vertex & 3];
    std::array<s32, 3> channels{colour.red, colour.green, colour.blue};
    // A lit untextured primitive ignores the red, green and blue offsets. For the rest the clamp
    // keeps a channel within its byte: 250 + 20 gives 255 and does not spill into the next colour.
    if (fixedColour != 0) {
        const std::array<s32, 3> added{offsets.red, offsets.green, offsets.blue};
        for (size_t channel = 0; channel < 3; ++channel)
            channels[channel] = std::clamp(channels[channel] + added[channel], 0, 255);
    }
    u32 word = u32(channels[0]) | u32(channels[1]) << 8 | u32(channels[2]) << 16;
    if (vertex == 0) {
        // The mode's own raw-texture bit gives way to the caller's, while its semi-transparency
        // bit can be set here but not cleared. Mode 0x25 with semiTransparent 1 and rawTexture 0
        // becomes 0x26.
        const u32 command = (mode & ~1u) | offsets.rawTexture | (offsets.semiTransparent != 0 ? 2u : 0u);
        word |= (command & 0xFF) << 24;
    }
    return word;
}

} // namespace corvath
