// What the world map's scene groups are built from: the Worldmap program's tables placed at their offsets, the
// island's ground, flat-coloured blocks and rings for the models, spray emitters, and a cutscene group's archive and
// files on the island's ground and sound.
#pragma once

#include "Formats/DiscBuilder.h"
#include "Formats/MdlWriter.h"
#include "worldmap/scene/WorldMapEmitters.h"
#include "worldmap/scene/WorldMapScene.h"

#include <string_view>
#include <vector>

namespace sample {

inline constexpr u32 kWorldMapProgramFile = 15;
inline constexpr u32 kWorldDirectory = 36;
inline constexpr s32 kIslandBlocks = 16;
/// A scene group's files follow its number, and the groups lie 11 files apart: each travel era has one of its own from
/// file 43 on, as the disc's text is read by era, and the cutscenes' groups come after the last era's.
inline constexpr s32 kSceneGroupStride = 11;
inline constexpr s32 kEras = 9;
constexpr s32 eraGroup(s32 era)
{
    return 43 + kSceneGroupStride * era;
}
constexpr s32 cutsceneGroup(s32 k)
{
    return eraGroup(kEras + k);
}
/// The groups of the fleet's scene, of the falling star's, of the sea-lights' and of the beacon's blaze.
inline constexpr s32 kFleetGroup = cutsceneGroup(3), kStarfallGroup = cutsceneGroup(4),
                     kSeaLightsGroup = cutsceneGroup(5), kBlazeGroup = cutsceneGroup(6);

/// A table at its offset in the Worldmap program.
template <typename Table>
void placeAt(MemoryImage& program, std::string_view name, u32 offset, const Table& table,
             Overlap overlap = Overlap::Refused)
{
    program.place(name, program.addressOf(offset), table, overlap);
}

/// The ground's height at a point in whole units, as the trees and the placed models stand on it.
s16 groundAt(s32 x, s32 z);

/// The world map draws a model's parts at half the size they are given in; places are whole units.
constexpr s16 drawnAt(s32 units)
{
    return static_cast<s16>(2 * units);
}

/// A box of flat quads standing on its base: the village's roofs and the standing stones.
MdlPart boxPart(s16 half, s16 height, u8 red, u8 green, u8 blue);
CollisionMesh boxFloor(s16 half);
/// A closed block between two corners, each face wound to face out of it.
void addBlock(MdlPart& part, ShortVector lo, ShortVector hi, u8 red, u8 green, u8 blue);
MdlPart blockPart(ShortVector lo, ShortVector hi, u8 red, u8 green, u8 blue);
/// A ring round the part's middle, which the cutscenes widen: a thin band `height` tall, textured with the ring look,
/// as the cutscenes draw their rings.
MdlPart ringPart(s16 radius, s16 height);

/// A particle's size, in 4.12: at 1.0 its shape is drawn 8 units square.
constexpr s16 shapeTimes(s32 times)
{
    return static_cast<s16>(times * 4096);
}

/// A particle's colour word keeps red in its low byte, then green and blue.
constexpr u32 particleColour(u8 red, u8 green, u8 blue)
{
    return u32{red} | u32{green} << 8 | u32{blue} << 16;
}

/// A scene group's emitters as its archive brings them, `kEmittersPerGroup` to each effect group, idle until set.
class EmitterGroups {
public:
    explicit EmitterGroups(size_t groups) : emitters_(groups * kEmittersPerGroup) {}
    /// The group's first emitter, or the one at `member` in it.
    void set(size_t group, const Emitter& emitter, size_t member = 0)
    {
        emitters_.at(group * kEmittersPerGroup + member) = emitter;
    }
    Bytes bytes() const;

private:
    std::vector<Emitter> emitters_;
};

/// One emitter: sparks of the colour word thrown from a ring round its place, rising and fading.
Emitter sprayEmitter(u32 colour, s16 rise, s16 life);
/// The emitter made a burst: thrown for a few ticks each time its scene starts it, at most `most` alive, then done.
Emitter burst(Emitter emitter, u16 ticks, s16 most);

/// A cutscene group's archive: no places, the model's parts, their placements and the emitters, over the island's
/// trees and sea.
Bytes sceneGroupArchive(const MdlModel& model, const std::vector<ModelPlacement>& placements, const Bytes& effects);
/// The group's files in the world map's directory: its archive, and the island's ground, textures, sky and sound;
/// `pictures` are TIMs of its own that its shared page's file adds.
void addSceneGroup(DiscBuilder& disc, s32 group, const Bytes& archive, const std::vector<Bytes>& pictures = {});

} // namespace sample
