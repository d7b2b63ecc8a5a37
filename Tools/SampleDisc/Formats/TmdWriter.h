// Writes models in the console's TMD format: an object of vertices, normals and primitive packets, laid out from
// the primitive's own description (texture words first, then colours, then the indices), and the file's header.
#pragma once

#include "base/Types.h"

#include <array>
#include <vector>

namespace sample {

using namespace corvath;

struct TmdVertex {
    s16 x = 0, y = 0, z = 0;
};

struct TmdRgb {
    u8 red = 0, green = 0, blue = 0;
};

struct TmdPrimitiveArt {
    bool lit = false; ///< Normals in the packet; an unlit one carries its colours.
    bool gouraud = false;
    bool quad = false;
    bool textured = false;
    /// Bits the shape does not decide: semi-transparency, the others.
    u8 otherModeBits = 0;
    /// One, or one a vertex for an unlit Gouraud primitive.
    std::vector<TmdRgb> colours;
    std::vector<u16> normals;
    std::vector<u16> vertices;
    std::array<std::array<u8, 2>, 4> texcoords{};
    u16 palette = 0, texturePage = 0;
    /// Words the packet's length claims beyond what it holds: 0 for a well-made packet.
    s32 lengthSurplus = 0;
};

struct TmdObjectArt {
    std::vector<TmdVertex> vertices;
    std::vector<TmdVertex> normals;
    std::vector<TmdPrimitiveArt> primitives;
};

/// One packet: its four header bytes, then its data padded to whole words.
Bytes writeTmdPacket(const TmdPrimitiveArt& primitive);
/// The 28-byte object entry and its tables behind it, offsets counting from the entry.
Bytes writeTmdObject(const TmdObjectArt& object);
/// A file of one object: the 12-byte header, then the object.
Bytes writeTmdFile(const TmdObjectArt& object);

} // namespace sample
