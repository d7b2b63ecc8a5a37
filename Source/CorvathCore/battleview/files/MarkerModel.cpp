/*
 * Decodes the marker's TMD data straight from the executable's memory image. readMarkerModel loads
 * the header, then the vertices, then walks the packets, passing each to readTriangle, which needs
 * the vertex count to check its corners. A range outside the executable or an unexpected kind of
 * primitive fails the whole read, so a returned model has no triangle with a vertex index out of
 * range.
 */
#include "battleview/files/MarkerModel.h"

#include "base/ByteReader.h"
#include "battleview/files/TmdObject.h"
#include "disc/files/ExeImage.h"

namespace corvath {

namespace {

/// The 40 bytes at the model's address: the TMD header and its one object entry.
struct MarkerModelHeader {
    u32 id;
    u32 flags;
    u32 objectCount;
    TmdObjectEntry object;
};
// The header is loaded from the bytes as it stands, so the struct must match them: 12 bytes of
// file header and 28 of object entry.
static_assert(sizeof(MarkerModelHeader) == 40);

/// TMD offsets count from the object table, behind the 12-byte file header.
constexpr u32 kObjectTable = kMarkerModelAddress + 12;
constexpr u32 kVertexSize = 8;
// The four bytes are the output length, the data length in words, the flag and the mode.
constexpr u32 kPacketHeader = 4;
// One colour word, three 16-bit vertex indices and two bytes of padding.
constexpr u32 kFlatData = 12;
// Three colour words, then the indices and padding as in a flat packet: 12 + 6 + 2.
constexpr u32 kGouraudData = 20;

Failure primitivesPastExecutable()
{
    return failure("the marker model's primitives lie past the executable");
}

Result<MarkerTriangle> readTriangle(const ExeImage& executable, u32 address, u8 mode, u32 vertexCount)
{
    const bool gouraud = (mode & TmdMode::Gouraud) != 0;
    const ByteSpan data = executable.bytesAt(address + kPacketHeader, gouraud ? kGouraudData : kFlatData);
    if (data.empty())
        return primitivesPastExecutable();
    MarkerTriangle triangle;
    triangle.mode = mode;
    for (size_t corner = 0; corner < 3; ++corner) {
        // Gouraud corners step through the colour words at 0, 4 and 8; a flat packet reads the
        // word at 0 for all three.
        const size_t colour = gouraud ? 4 * corner : 0;
        triangle.colours[corner] = {data[colour], data[colour + 1], data[colour + 2]};
        // Indices follow the colours: corner 2 is read at byte 16 of gouraud data and at byte 8 of
        // flat data.
        const u16 index = loadAt<u16>(data, (gouraud ? 12 : 4) + 2 * corner);
        if (index >= vertexCount)
            return failure("a marker model's triangle names a vertex past its vertices");
        triangle.vertices[corner] = index;
    }
    return triangle;
}

} // namespace

Result<MarkerModel> readMarkerModel(const ExeImage& executable)
{
    const ByteSpan headerBytes = executable.bytesAt(kMarkerModelAddress, sizeof(MarkerModelHeader));
    if (headerBytes.empty())
        return failure("the executable holds no marker model");
    const auto header = loadAt<MarkerModelHeader>(headerBytes, 0);

    MarkerModel model;
    const u64 vertexBytes = u64{header.object.vertexCount} * kVertexSize;
    const u32 vertexAddress = kObjectTable + header.object.vertexOffset;
    // The size is checked in 64 bits before it is narrowed: 0x20000000 vertices would otherwise
    // shrink to 0 bytes and pass. The range is asked about directly because a model without
    // vertices also gives an empty span.
    if (vertexBytes > 0xFFFFFFFFu || !executable.contains(vertexAddress, u32(vertexBytes)))
        return failure("the marker model's vertices lie past the executable");
    const ByteSpan vertices = executable.bytesAt(vertexAddress, u32(vertexBytes));
    // Each vertex takes 8 bytes, of which the last two are padding and are left out.
    for (u32 index = 0; index < header.object.vertexCount; ++index)
        model.vertices.push_back({loadAt<s16>(vertices, kVertexSize * index),
                                  loadAt<s16>(vertices, kVertexSize * index + 2),
                                  loadAt<s16>(vertices, kVertexSize * index + 4)});

    u32 address = kObjectTable + header.object.primitiveOffset;
    for (u32 index = 0; index < header.object.primitiveCount; ++index) {
        const ByteSpan packet = executable.bytesAt(address, kPacketHeader);
        if (packet.empty())
            return primitivesPastExecutable();
        const u8 flag = packet[2], mode = packet[3];
        // Textured, four-cornered and lit packets arrange their data differently, and
        // readTriangle's fixed offsets would misread them.
        if ((mode & (TmdMode::Textured | TmdMode::Quad)) != 0 || (flag & kTmdUnlit) == 0)
            return failure("the marker model holds a primitive other than an unlit triangle");
        CORVATH_TRY(triangle, readTriangle(executable, address, mode, header.object.vertexCount));
        model.triangles.push_back(triangle);
        // The packet's own length sets the step: 3 data words lead on by 4 + 12 = 16 bytes, 5
        // words by 24.
        address += kPacketHeader + packet[1] * 4u;
    }
    return model;
}

} // namespace corvath
