// The beacon's blaze (scene 13), as the keeper bids the party watch it from the sea side: the beacon's hill seen
// across the water, its hearth bursting into flame, the quake, and two rings of light that widen from the fire. The
// scene looks at a point of its own, far out to sea north of the island, so its group stands the hill there, in the
// island's sea: the hill and its hearth, the ring pair (models 0 and 1, which the scene widens), the flames on the
// hearth and the emitters that the scene bursts at the point (40 to 42).
#include "Formats/DiscBuilder.h"
#include "Game/Maps.h"
#include "Game/WorldMapKit.h"
#include "Game/WorldMapPictures.h"

namespace sample {
namespace {

/// The scene's point, in whole units: the ring pair widens there, 128 units up, and the bursts start there.
constexpr s16 kBlazeX = 16640, kBlazeZ = 5056;
constexpr s16 kFireHeight = -128;

enum BlazePart : s16 { Ring, Hill, Hearth, Flame, BlazeParts };

MdlModel blazeModel()
{
    MdlModel model;
    model.parts.resize(BlazeParts);
    // Rings 100 units round at first, which the scene widens threefold before they fade.
    model.parts[Ring] = ringPart(drawnAt(100), 24);
    // A bare green hill on a foot of rock, from the sea up to the hearth's floor 80 units above it.
    MdlPart& hill = model.parts[Hill];
    addBlock(hill, {drawnAt(-255), drawnAt(-24), drawnAt(-225)}, {drawnAt(255), 0, drawnAt(225)}, 92, 84, 76);
    addBlock(hill, {drawnAt(-195), drawnAt(-56), drawnAt(-170)}, {drawnAt(195), drawnAt(-24), drawnAt(170)}, 72, 120,
             56);
    addBlock(hill, {drawnAt(-120), drawnAt(-80), drawnAt(-105)}, {drawnAt(120), drawnAt(-56), drawnAt(105)}, 84, 132,
             60);
    // The stone drum of the hearth, with its lip.
    MdlPart& hearth = model.parts[Hearth];
    addBlock(hearth, {drawnAt(-36), drawnAt(-16), drawnAt(-36)}, {drawnAt(36), 0, drawnAt(36)}, 150, 146, 140);
    addBlock(hearth, {drawnAt(-44), drawnAt(-22), drawnAt(-44)}, {drawnAt(44), drawnAt(-16), drawnAt(44)}, 170, 166,
             158);
    // The fire on the hearth: a tongue of yellow in a ring of orange.
    MdlPart& flame = model.parts[Flame];
    addBlock(flame, {drawnAt(-32), drawnAt(-40), drawnAt(-32)}, {drawnAt(32), 0, drawnAt(32)}, 255, 120, 32);
    addBlock(flame, {drawnAt(-16), drawnAt(-96), drawnAt(-16)}, {drawnAt(16), drawnAt(-40), drawnAt(16)}, 255, 220, 96);
    return model;
}

std::vector<ModelPlacement> blazePlacements()
{
    const s16 sea = groundAt(kBlazeX, kBlazeZ);
    const s16 floor = static_cast<s16>(sea - 80);
    const ModelPlacement flame{Flame, 0, kBlazeX, s16(floor - 22), s16(-kBlazeZ), 0, 0, 0};
    // The world map hides the fifth model as it starts, so a second flame stands in its place.
    return {
        {Ring, 0, kBlazeX, kFireHeight, s16(-kBlazeZ), 0, 0, 0},
        {Ring, 0, kBlazeX, kFireHeight, s16(-kBlazeZ), 0, 0, 0},
        {Hill, 0, kBlazeX, sea, s16(-kBlazeZ), 0, 300, 0},
        {Hearth, 0, kBlazeX, floor, s16(-kBlazeZ), 0, 0, 0},
        flame,
        flame,
    };
}

/// The hearth's flames (40), the sparks thrown high above it (41) and its smoke (42).
Bytes blazeEmitters()
{
    constexpr s32 kGroups = 43;
    EmitterGroups emitters(kGroups);
    Emitter flames = burst(sprayEmitter(particleColour(255, 160, 48), -200, 40), 30, 50);
    flames.throwRadius = 30;
    flames.startSize = {shapeTimes(6), shapeTimes(6)};
    emitters.set(40, flames);
    Emitter sparks = burst(sprayEmitter(particleColour(255, 240, 160), -420, 36), 20, 40);
    sparks.speed = 8 * 4096;
    emitters.set(41, sparks);
    Emitter smoke = burst(sprayEmitter(particleColour(120, 112, 104), -160, 60), 30, 30);
    smoke.throwRadius = 60;
    smoke.aimRadius = 160;
    smoke.startSize = {shapeTimes(8), shapeTimes(8)};
    emitters.set(42, smoke);
    return emitters.bytes();
}

} // namespace

void addBlaze(DiscBuilder& disc)
{
    addSceneGroup(disc, kBlazeGroup, sceneGroupArchive(blazeModel(), blazePlacements(), blazeEmitters()),
                  {makeRingTexels()});
}

} // namespace sample
