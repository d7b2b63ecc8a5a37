// MDL, the game's format for scenery and other static or morphing models. Everything is checked while it is read,
// so drawing code indexes vertices, normals and deltas without a test.
#pragma once

#include "base/Result.h"
#include "base/Types.h"
#include "kernel/geometry/Vector.h"

#include <array>

namespace corvath {

struct PolygonKindInfo {
    u8 vertices;
    bool textured;
    bool gouraud;
    bool lit;
    u8 packetSize;

    /// Every textured kind but the environment-mapped one has a page, a palette and coordinates of its own.
    constexpr bool hasTextureWords() const { return textured && packetSize != 4; }
};

/// Kinds 0 to 15 are sums of these.
constexpr u8 kPolygonTextured = 1, kPolygonGouraud = 2, kPolygonUnlit = 4, kPolygonQuad = 8;
constexpr u8 kPolygonEnvironmentMapped = 16;
constexpr u8 kPolygonKindCount = 17;

/// `kind` is below `kPolygonKindCount`.
constexpr PolygonKindInfo polygonKindInfo(u8 kind)
{
    if (kind == kPolygonEnvironmentMapped)
        return {3, true, false, false, 4};
    const bool quad = kind & kPolygonQuad;
    const bool textured = kind & kPolygonTextured;
    return {u8(quad ? 4 : 3), textured, (kind & kPolygonGouraud) != 0, (kind & kPolygonUnlit) == 0,
            u8(!textured ? 4
               : quad    ? 12
                         : 8)};
}

struct MdlTexel {
    u8 u = 0, v = 0;

    friend bool operator==(MdlTexel, MdlTexel) = default;
};

struct MdlPrimitive {
    u8 kind = 0;
    u8 gpuCode = 0;
    u8 red = 0, green = 0, blue = 0;

    /// 1 when the part has named no page, or no palette, before this primitive, which then takes the one in force.
    /// They are bytes, as the game keeps them; the reader writes only 0 or 1.
    u8 usesDefaultPage = 0;
    u8 usesDefaultClut = 0;

    /// A triangle's fourth index is whatever the file had, and is not checked.
    std::array<u16, 4> indices{};
    std::array<MdlTexel, 4> texels{};
    u16 texturePage = 0;
    u16 clut = 0;

    u32 colourWord() const { return red | green << 8 | blue << 16 | u32{gpuCode} << 24; }
};

struct MimeDelta {
    s16 dx = 0, dy = 0, dz = 0;
    u16 index = 0;
};

/// One shape that a part can be morphed towards.
struct MimeKey {
    std::vector<MimeDelta> vertexDeltas;
    std::vector<MimeDelta> normalDeltas;
};

struct MimeData {
    std::vector<MimeKey> keys;

    /// The vertices that go back to their places before each morph.
    std::vector<u16> resetList;
};

struct MdlPart {
    std::vector<ShortVector> vertices;

    /// One for each vertex, or none.
    std::vector<ShortVector> normals;
    std::vector<MdlPrimitive> primitives;
    ShortVector boundsMin{}, boundsMax{};

    /// Not 0 when the part keeps room for relighting data.
    u32 lightDataRoom = 0;
    bool morphsNormals = false;
    std::optional<MimeData> mime;
};

struct MdlModel {
    std::vector<MdlPart> parts;
};

Result<std::vector<MdlModel>> readMdlModelList(ByteSpan bytes);
Result<MdlModel> readMdlModel(ByteSpan bytes);

/// A lone part, whose header begins the bytes.
Result<MdlPart> readMdlPart(ByteSpan bytes);

/// The part whose header is at `headerPosition`; its offsets count from the start of `bytes`.
Result<MdlPart> parseMdlPart(ByteSpan bytes, size_t headerPosition);

Result<std::vector<MimeDelta>> readMimeDeltas(ByteSpan bytes, u32 offset, u32 count, size_t vertexCount);

/// Morphs `vertices`, which are indexed like the part's, by one 4.12 weight for each key. A vertex that is not in
/// the reset list moves again at every call.
void applyMimeDeltas(const MdlPart& part, std::span<const s32> weights, std::span<ShortVector> vertices);

/// The page (low half) and CLUT (high half) that are in force after the part, given those before it.
u32 lastPolygonTextureWords(const MdlPart& part, u32 defaults);

} // namespace corvath
