/*
 * Serialises TMD models, built from small parts into larger ones: a packet for each primitive, an
 * object entry with its tables, and a file header in front. Byte vectors are filled front to back
 * without patching, so the object's offsets are computed beforehand and must match the order and
 * sizes of what is appended. A primitive's flags decide both the contents of its packet and the
 * mode byte that announces them.
 */
#include "Formats/TmdWriter.h"

#include "Formats/BuildError.h"

namespace sample {

namespace {

constexpr u32 kTmdId = 0x41;
constexpr u8 kFlagUnlit = 1;
constexpr u8 kModeTextured = 1 << 2, kModeQuad = 1 << 3, kModeGouraud = 1 << 4;
/// Every polygon's code: the top three bits of the mode byte.
constexpr u8 kPolygonCode = 0x20;

// Low byte first, whatever the host's byte order; put32 builds on it.
void put16(Bytes& out, u16 value)
{
    out.push_back(static_cast<u8>(value));
    out.push_back(static_cast<u8>(value >> 8));
}

void put32(Bytes& out, u32 value)
{
    put16(out, static_cast<u16>(value));
    put16(out, static_cast<u16>(value >> 16));
}

// The zero fourth word makes a point 8 bytes, the size that writeTmdObject counts on for its
// offsets.
void putPoints(Bytes& out, const std::vector<TmdVertex>& points)
{
    for (const TmdVertex& point : points) {
        put16(out, static_cast<u16>(point.x));
        put16(out, static_cast<u16>(point.y));
        put16(out, static_cast<u16>(point.z));
        put16(out, 0);
    }
}

/// Each vertex's texture word: u, v, then the palette word, the texture page or nothing.
void putTexture(Bytes& data, const TmdPrimitiveArt& primitive, size_t corners)
{
    for (size_t corner = 0; corner < corners; ++corner) {
        data.push_back(primitive.texcoords[corner][0]);
        data.push_back(primitive.texcoords[corner][1]);
        put16(data, corner == 0 ? primitive.palette : corner == 1 ? primitive.texturePage : 0);
    }
}

void putIndices(Bytes& data, const TmdPrimitiveArt& primitive)
{
    // Unlit packets hold vertex numbers alone. Lit Gouraud ones pair each normal with its vertex,
    // normal first; lit flat ones have one normal ahead of all vertices. Too few normals make at()
    // throw.
    if (!primitive.lit) {
        for (u16 vertex : primitive.vertices)
            put16(data, vertex);
        return;
    }
    if (primitive.gouraud) {
        for (size_t corner = 0; corner < primitive.vertices.size(); ++corner) {
            put16(data, primitive.normals.at(corner));
            put16(data, primitive.vertices[corner]);
        }
        return;
    }
    put16(data, primitive.normals.at(0));
    for (u16 vertex : primitive.vertices)
        put16(data, vertex);
}

} // namespace

Bytes writeTmdPacket(const TmdPrimitiveArt& primitive)
{
    const size_t corners = primitive.quad ? 4 : 3;
    if (primitive.vertices.size() != corners)
        refuse("a TMD primitive names ", primitive.vertices.size(), " vertices for ", corners, " corners");
    Bytes data;
    if (primitive.textured)
        putTexture(data, primitive, corners);
    // Only a primitive both lit and textured goes without colours. All the colours given are
    // written, so their number must suit the shape.
    if (!primitive.lit || !primitive.textured)
        for (const TmdRgb& colour : primitive.colours) {
            data.insert(data.end(), {colour.red, colour.green, colour.blue, 0});
        }
    putIndices(data, primitive);
    // Rounds up to whole words, as the header gives the length in words. An unlit flat triangle
    // has 4 bytes of colour and 6 of indices, padded from 10 to 12.
    data.resize((data.size() + 3) / 4 * 4, 0);

    // An unlit textured flat quad without other bits gives 0x20 + 4 + 8 = 0x2C.
    const u8 mode = static_cast<u8>(kPolygonCode | primitive.otherModeBits | (primitive.textured ? kModeTextured : 0) |
                                    (primitive.quad ? kModeQuad : 0) | (primitive.gouraud ? kModeGouraud : 0));
    // The surplus changes only the length claimed in the header, never the data that follows.
    const s32 words = static_cast<s32>(data.size() / 4) + primitive.lengthSurplus;
    if (words < 0 || words > 255)
        refuse("a TMD packet's length must fit its byte");
    Bytes packet{0, static_cast<u8>(words), static_cast<u8>(primitive.lit ? 0 : kFlagUnlit), mode};
    packet.insert(packet.end(), data.begin(), data.end());
    return packet;
}

Bytes writeTmdObject(const TmdObjectArt& object)
{
    constexpr u32 kEntrySize = 28;
    // Offsets count from the entry's first byte. Three vertices and one normal put the normals at
    // 28 + 24 = 52 and the primitives at 60.
    const u32 vertexOffset = kEntrySize;
    const u32 normalOffset = vertexOffset + 8 * static_cast<u32>(object.vertices.size());
    const u32 primitiveOffset = normalOffset + 8 * static_cast<u32>(object.normals.size());
    Bytes out;
    put32(out, vertexOffset);
    put32(out, static_cast<u32>(object.vertices.size()));
    put32(out, normalOffset);
    put32(out, static_cast<u32>(object.normals.size()));
    put32(out, primitiveOffset);
    put32(out, static_cast<u32>(object.primitives.size()));
    put32(out, 0);
    putPoints(out, object.vertices);
    putPoints(out, object.normals);
    for (const TmdPrimitiveArt& primitive : object.primitives) {
        const Bytes packet = writeTmdPacket(primitive);
        out.insert(out.end(), packet.begin(), packet.end());
    }
    return out;
}

Bytes writeTmdFile(const TmdObjectArt& object)
{
    Bytes out;
    put32(out, kTmdId);
    put32(out, 0);
    // One object. Its offsets count from its own entry, so the header in front leaves them valid.
    put32(out, 1);
    const Bytes body = writeTmdObject(object);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace sample
