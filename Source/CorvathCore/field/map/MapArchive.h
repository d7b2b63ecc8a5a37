// A field map's loaded data, built from its archive and its texture stream. It exists only whole.
#pragma once

#include "field/map/FieldArchive.h"
#include "field/map/Walkmesh.h"
#include "graphics/model/MdlModel.h"
#include "graphics/vram/VramImage.h"
#include "text/overrides/OverriddenTable.h"

namespace corvath {

class Vram;

/// The battle block is the map's 16 setups, and then a weight for each as a random encounter.
inline constexpr size_t kBattleSetupsSize = 512;
inline constexpr size_t kBattleBlockSize = kBattleSetupsSize + 16;

/// An actor that places a model, which the map is known to have.
struct ActorModelPlacement {
    u16 actor = 0;
    /// The page (low half) and CLUT (high half) that the models before it leave in force.
    u32 textureWords = 0;
    ShortVector centre{};
    /// Twice the model's largest extent, plus 1.
    u16 sizeWord = 0;
};

struct MapArchive {
    /// The archive's own images, and those of the texture stream.
    void uploadFirstImages(Vram& vram) const;
    /// `markClutBand` then sets the two low bits of each channel of every visible colour in the map's palettes.
    void uploadLaterImages(Vram& vram, bool markClutBand) const;
    void uploadImages(Vram& vram, bool markClutBand) const;

    std::array<SpritePlacement, kSpriteSlotCount> spriteSlots{};
    MapLightVectors lightVectors{};
    std::vector<ActorDefinition> actorDefinitions;
    std::vector<MdlModel> models;
    std::vector<ActorModelPlacement> modelPlacements;
    Walkmesh walkmesh;
    std::vector<MapZone> records8; ///< The zones.

    std::vector<VramImage> images;
    size_t archiveImageCount = 0;

    Bytes spriteSection;
    Bytes scriptBytes;
    Bytes battleBlock;
    Bytes messageBytes;
    OverriddenTable textOverride;
    Bytes discMessages; ///< Kept only when the player's overrides changed `messageBytes`.
};

Result<MapArchive> loadMapArchive(ByteSpan archiveFile, ByteSpan textureStream);

/// With the player's text overrides applied, as `applyMapTextOverrides` lays them.
Result<MapArchive> readFieldMap(const DiscImage& disc, const DiscFileIndex& index, u32 map);
/// The disc's own messages of the map, without the player's overrides: mods take and compare the disc's text.
Result<Bytes> readFieldMapMessages(const DiscImage& disc, const DiscFileIndex& index, u32 map);
void applyMapTextOverrides(const DiscImage& disc, u32 map, Bytes& messages, OverriddenTable& textOverride);

} // namespace corvath
