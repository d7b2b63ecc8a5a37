// The records of an MDL file, laid out as they are stored. Offsets count from the start of the model, or of the
// part when it stands alone.
#pragma once

#include "kernel/geometry/Vector.h"

#include <array>

namespace corvath {

struct MdlModelHeader {
    static constexpr u8 kRelocated = 0x01;

    s32 partCount;
    u8 flags;
    std::array<u8, 11> unused;
};

struct MdlPartHeader {
    static constexpr u8 kMorphsNormals = 0x10, kRelocated = 0x20;

    u8 flags;
    u8 unused1;
    u16 vertexCount;
    u16 unused4;
    u16 groupCount;
    u32 vertices;
    u32 normals; ///< The same as `vertices` for a part without normals.
    u32 groups;
    u32 packets;
    u32 unused24;
    u32 mime; ///< 0 for none.
    ShortVector boundsMin, boundsMax;
    u32 lightDataRoom;
    u32 unused52;
};

/// Followed by four vertex indices for each primitive.
struct MdlGroupHeader {
    u8 kind;
    u8 unused;
    s16 count;
};

/// May stand before a textured primitive's packet, and holds for the rest of the part.
struct MdlStateWord {
    static constexpr u8 kTexturePage = 0xC4, kClut = 0xC8;

    u16 value;
    u8 unused;
    u8 tag;
};

/// The MIMe block is a count of these, the entries, and one more that holds the reset list's count and offset.
struct MimeKeyEntry {
    u32 count;
    u32 offset;
    u32 normalOffset;
};

static_assert(sizeof(MdlModelHeader) == 16 && sizeof(MdlPartHeader) == 56 && sizeof(ShortVector) == 8);

} // namespace corvath
