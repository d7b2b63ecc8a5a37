// One object of a model in the console's TMD format: its vertices, normals and primitives, read one object at a
// time for the battle's models and effects, the blend rate of its textured primitives rewritten in place, and the
// colour word of a primitive's vertex as the GPU takes it.
#pragma once

#include "base/Types.h"

#include <array>
#include <vector>

namespace corvath {

/// An object's entry in the object table; the offsets count from the entry's first byte.
struct TmdObjectEntry {
    u32 vertexOffset;
    u32 vertexCount;
    u32 normalOffset;
    u32 normalCount;
    u32 primitiveOffset;
    u32 primitiveCount;
    u32 scale; ///< Not read.
};
static_assert(sizeof(TmdObjectEntry) == 28);

struct TmdPoint {
    s16 x = 0, y = 0, z = 0;
};

struct TmdColour {
    u8 red = 0, green = 0, blue = 0;
};

/// What the caller adds to a primitive's colour when it asks for its word.
struct ColourOffsets {
    u8 semiTransparent = 0;
    u8 rawTexture = 0; ///< The GPU command's raw-texture bit, ORed into the word as it stands.
    s16 red = 0, green = 0, blue = 0;
};

namespace TmdMode {
constexpr u8 Textured = 1 << 2;
constexpr u8 Quad = 1 << 3;
constexpr u8 Gouraud = 1 << 4;
} // namespace TmdMode

/// The packet's flag bit: its colours are in the packet and no light falls on it.
constexpr u8 kTmdUnlit = 1 << 0;

struct TmdPrimitive {
    u8 mode = 0;
    u8 vertexCount = 0;
    u8 textured = 0;
    u8 gouraud = 0;
    u8 normalCount = 0;
    u8 fixedColour = 0; ///< The colours are used as they stand, offsets added.
    std::array<u16, 4> vertexIndices{};
    std::array<u16, 4> normalIndices{};
    std::array<TmdColour, 4> colours{};
    std::array<std::array<u8, 2>, 4> texcoords{};
    u16 palette = 0;
    u16 texturePage = 0;

    /// Vertex j's colour as R | G << 8 | B << 16; vertex 0's top byte is the GPU command.
    u32 colourWord(size_t vertex, const ColourOffsets& offsets) const;
};

struct TmdObject {
    std::vector<TmdPoint> vertices;
    std::vector<TmdPoint> normals;
    std::vector<TmdPrimitive> primitives;
};

/// The object whose 28-byte entry lies at `entry`. False on any fault; the object then holds what was read.
bool readTmdObject(ByteSpan bytes, u32 entry, TmdObject& object);
/// `count` points of 8 bytes at `offset`, replacing the vector's contents.
bool readTmdPoints(ByteSpan bytes, u64 offset, u32 count, std::vector<TmdPoint>& points);
/// The semi-transparency rate of every textured primitive of the object becomes (rate + 3) & 3.
bool setTmdBlendRate(std::span<u8> bytes, u32 entry, s32 rate);

} // namespace corvath
