// The file that holds a field map: a header, its actors' definitions and nine packed sections.
// Map N is files 2N + 184 (this archive) and 2N + 185 (its texture stream) of directory 4.
#pragma once

#include "base/Result.h"
#include "field/map/MapZone.h"
#include "field/state/ActorSlot.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;

inline constexpr u32 kFieldMapCount = 730;
inline constexpr size_t kSpriteSlotCount = 32;
inline constexpr size_t kMapSectionCount = 9;

constexpr s32 fieldArchiveFile(u32 map)
{
    return static_cast<s32>(2 * map + 184);
}

constexpr s32 fieldTextureFile(u32 map)
{
    return fieldArchiveFile(map) + 1;
}

enum class MapSection : u8 { Tims, Walkmesh, Models, Sprites, SpriteImages, Scripts, Battles, Messages, Zones };

/// Laid out as in the file.
struct ActorDefinition {
    SlotFlags flags;
    MapPoint angles;
    MapPoint position;
    u16 model = 0;
};
static_assert(sizeof(ActorDefinition) == 16);

/// Where a sprite slot's images lie in VRAM.
struct SpritePlacement {
    s16 x = 0, y = 0;
    bool inUse = false; ///< The sprite image section holds its images.
};

/// The front of the file, as it lies there.
struct FieldArchiveHeader {
    struct SpriteSlot {
        s16 x, y;
        u16 unread;
        u16 free;
    };

    std::array<SpriteSlot, kSpriteSlotCount> spriteSlots;
    std::array<u32, 3> unread;
    std::array<u32, kMapSectionCount> sectionSizes;
    std::array<u32, kMapSectionCount> sectionOffsets;
    /// Three lights' directions and colours in turn, and then the ambient colour.
    std::array<ShortVector, 7> lightBlock;
    u16 actorCount;
    u16 pad;
};
static_assert(sizeof(FieldArchiveHeader) == 400);

/// The entries of the header's light block that a map keeps.
inline constexpr std::array<size_t, 5> kKeptLightVectors{0, 1, 2, 3, 6};
using MapLightVectors = std::array<ShortVector, kKeptLightVectors.size()>;

struct FieldArchive {
    Bytes& section(MapSection which) { return sections[static_cast<size_t>(which)]; }
    const Bytes& section(MapSection which) const { return sections[static_cast<size_t>(which)]; }

    std::array<SpritePlacement, kSpriteSlotCount> spriteSlots{};
    MapLightVectors lightVectors{};
    std::vector<ActorDefinition> actorDefinitions;
    std::array<Bytes, kMapSectionCount> sections;
};

Result<FieldArchive> parseFieldArchive(ByteSpan bytes);

Outcome checkFieldMapNumber(u32 map);

/// A file of the field's directory, in whole sectors. A placeholder is refused.
Result<Bytes> readFieldFile(const DiscImage& disc, const DiscFileIndex& index, s32 file);

/// False for a number past the maps, and for a map that this disc only holds a placeholder for.
bool isRealFieldMap(const DiscImage& disc, const DiscFileIndex& index, u32 map);

Result<FieldArchive> readFieldMapArchive(const DiscImage& disc, const DiscFileIndex& index, u32 map);

} // namespace corvath
