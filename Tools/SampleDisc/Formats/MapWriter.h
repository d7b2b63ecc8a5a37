// Writes a whole field map from what it is made of: script text, floor, scenery, pictures, figures and messages.
#pragma once

#include "Formats/DiscBuilder.h"
#include "Formats/MessageWriter.h"
#include "Formats/WalkmeshWriter.h"
#include "field/map/FieldArchive.h"
#include "fieldscript/text/AssembledScript.h"
#include "graphics/model/MdlModel.h"
#include "graphics/vram/VramImage.h"

namespace sample {

/// The map's own scripts run their entries 0 to 3 at once, so each actor needs all four.
inline constexpr s32 kEntriesThatMustExist = 4;

/// Assembles a map's scripts, and lets any of entries 0 to 3 that an actor lacks just end. Offset 0 means "no
/// script", so unless the text opens with an entrance table an `End` is put before it.
AssembledScript assembleMapScript(const std::string& text);

/// Adds the camera's layer after the actors' layers: one wide face whose attribute word lets the camera follow
/// the leader anywhere within `reach` of the middle.
Walkmesh withCameraLayer(std::vector<WalkmeshLayer> layers, std::vector<u32> attributeWords, s16 reach);
/// The same over the rectangle from (`west`, `south`) to (`east`, `north`), where the camera stops short of it.
Walkmesh withCameraLayer(std::vector<WalkmeshLayer> layers, std::vector<u32> attributeWords, s16 west, s16 south,
                         s16 east, s16 north);

struct MapArt {
    std::string script;
    /// Actors with scripts come first; the definitions past them are scenery that only stands there.
    std::vector<ActorDefinition> actors;
    Walkmesh walkmesh;
    std::vector<MdlModel> models;
    /// Map sprite 0 must exist: an actor without a sprite of its own shows it.
    std::vector<Bytes> spriteFiles;
    /// Where each sprite file's cells go in VRAM.
    std::array<SpritePlacement, kSpriteSlotCount> spriteSlots{};
    std::vector<Message> messages;
    std::vector<MapZone> zones;
    /// The map's 16 battle setups of 32 bytes, then a weight for each as a random encounter; empty for none.
    Bytes battles;
    MapLightVectors lights{};
    /// The map's textures and palettes, which its texture stream uploads.
    std::vector<VramImage> pictures;
};

/// Refuses a map whose scripts do not assemble or have more actors than definitions.
FieldArchive makeMapArchive(const MapArt& art);

/// Files 2N + 184 and 2N + 185 of the field's directory.
void addMap(DiscBuilder& disc, u32 number, const MapArt& art);

} // namespace sample
