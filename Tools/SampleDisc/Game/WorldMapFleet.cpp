// The old fleet comes home (scene 12): six ships sail north over the open sea west of the island, leaving wakes; the
// sea spouts under the flagship, a wave throws three of them down in bursts and sets the other two smoking, and the
// flyer comes up from behind and races past them, the camera following it as the picture fades. The group's models,
// its emitters and the camera's two paths in the Worldmap program.
#include "Formats/DiscBuilder.h"
#include "Formats/MdlWriter.h"
#include "Game/Maps.h"
#include "Game/WorldMapKit.h"

#include <cmath>

namespace sample {
namespace {

/// The scene's point in whole units, as its record gives it; the flagship starts there.
constexpr s16 kFleetX = 3328, kFleetZ = 1024;

enum FleetPart : s16 { Flagship, Ship, Mast, Sail, RedSail, Rig, OchreRig, Flyer, FleetParts };

/// A hull, its bow ahead in the part's z as drawn (the world's north), with a castle astern.
MdlPart hullPart(s16 half, s16 length, u8 red, u8 green, u8 blue)
{
    MdlPart part;
    addBlock(part, {s16(-half), -40, s16(-length)}, {half, 24, length}, red, green, blue);
    addBlock(part, {s16(-half / 2), -30, length}, {s16(half / 2), 20, s16(length + half)}, red, green, blue);
    addBlock(part, {s16(-half + 8), -90, s16(-length + 10)}, {s16(half - 8), -40, s16(-length / 3)}, 186, 150, 104);
    return part;
}

/// A mast with its yard and square sail.
MdlPart rigPart(u8 red, u8 green, u8 blue)
{
    MdlPart part;
    addBlock(part, {-8, -340, -8}, {8, 0, 8}, 112, 80, 52);
    addBlock(part, {-100, -300, -10}, {100, -90, 2}, red, green, blue);
    return part;
}

MdlModel fleetModel()
{
    MdlModel model;
    model.parts.resize(FleetParts);
    model.parts[Flagship] = hullPart(70, 240, 128, 72, 40);
    model.parts[Ship] = hullPart(52, 170, 104, 76, 50);
    model.parts[Mast] = blockPart({-10, -420, -10}, {10, 0, 10}, 112, 80, 52);
    model.parts[Sail] = blockPart({-130, -200, -10}, {130, 0, 2}, 238, 232, 214);
    model.parts[RedSail] = blockPart({-130, -200, -10}, {130, 0, 2}, 196, 52, 40);
    model.parts[Rig] = rigPart(232, 226, 204);
    model.parts[OchreRig] = rigPart(214, 168, 72);
    MdlPart& flyer = model.parts[Flyer];
    addBlock(flyer, {-48, -32, -80}, {48, 16, 80}, 150, 110, 70);
    addBlock(flyer, {-40, -110, -96}, {40, -40, 96}, 210, 210, 200);
    return model;
}

/// Each ship's place, by model: the main models of the groups at the starts the scene gives them, their masts and
/// sails hung on them at offsets (z as drawn, ahead of the hull's middle when positive).
std::vector<ModelPlacement> fleetPlacements()
{
    const auto at = [](FleetPart part, s32 x, s32 y, s32 z) {
        return ModelPlacement{part, 0, static_cast<s16>(x), static_cast<s16>(y), static_cast<s16>(z), 0, 0, 0};
    };
    const auto ship = [](FleetPart part, s32 x, s32 z) {
        return ModelPlacement{part, 0, static_cast<s16>(x), 0, static_cast<s16>(-z), 0, 0, 0};
    };
    return {
        at(Mast, 0, -20, 50),              // 0: the flagship's foremast
        at(Mast, 0, -20, -50),             // 1: its mainmast
        at(Sail, 0, -70, 46),              // 2: the foresail
        at(RedSail, 0, -80, -54),          // 3: the mainsail
        ship(Flagship, kFleetX, kFleetZ),  // 4
        ship(Ship, 2816, 512),             // 5
        at(OchreRig, 0, -20, 10),          // 6: on 5
        at(Mast, 0, -20, 10),              // 7: on 9
        at(RedSail, 0, -70, 6),            // 8: on 9
        ship(Ship, 3072, 0),               // 9
        ship(Ship, 3584, 256),             // 10
        at(Rig, 0, -20, 10),               // 11: on 10
        ship(Ship, 3712, 640),             // 12
        ship(Ship, 3968, 896),             // 13
        at(OchreRig, 0, -20, 10),          // 14: on 13
        at(Rig, 0, -20, 10),               // 15: on 12
        at(Flyer, kFleetX, -40, -kFleetZ), // 16: the flyer, which shows once it comes up behind them
    };
}

/// The wakes (19, 21 to 25), the flagship's and the fifth ship's smoke once the wave has struck (31, 30), the spout
/// under the flagship (20), the sea churning under the camera's quake (26, 27) and the two ships' bursts (28, 29).
Bytes fleetEmitters()
{
    constexpr s32 kGroups = 32;
    EmitterGroups emitters(kGroups);
    Emitter wake = sprayEmitter(particleColour(240, 248, 255), -16, 24);
    wake.mostLive = 10;
    wake.throwRadius = 30;
    // Astern, south of the ship's middle.
    wake.throwOffset = {0, 0, 60};
    wake.aimOffset = {0, -16, 120};
    for (const s32 number : {19, 21, 22, 23, 24, 25})
        emitters.set(number, wake);
    Emitter smoke = sprayEmitter(particleColour(96, 88, 80), -260, 60);
    smoke.throwOffset = {0, -60, 0};
    smoke.speed = 2 * 4096;
    smoke.startSize = {shapeTimes(5), shapeTimes(5)};
    smoke.colourStep = 0x00FDFDFD;
    emitters.set(30, smoke);
    emitters.set(31, smoke);
    Emitter spout = burst(sprayEmitter(particleColour(232, 244, 255), -420, 50), 40, 40);
    spout.speed = 8 * 4096;
    spout.throwRadius = 60;
    spout.startSize = {shapeTimes(6), shapeTimes(6)};
    emitters.set(20, spout);
    Emitter churn = sprayEmitter(particleColour(255, 255, 255), -200, 40);
    churn.throwRadius = 400;
    churn.aimRadius = 480;
    churn.speed = 5 * 4096;
    churn.startSize = {shapeTimes(5), shapeTimes(5)};
    emitters.set(26, churn);
    emitters.set(27, sprayEmitter(particleColour(128, 184, 224), -60, 30));
    // The wrecks burn on as the wave's glare fades.
    emitters.set(28, burst(sprayEmitter(particleColour(255, 176, 64), -200, 40), 150, 40));
    emitters.set(29, burst(sprayEmitter(particleColour(255, 112, 48), -240, 40), 150, 40));
    return emitters.bytes();
}

/// A point of a camera path: x and z from the camera's focus, z as the world's, and a height of its own.
std::array<s16, 4> pathPoint(double x, double y, double z)
{
    return {static_cast<s16>(std::lround(x)), static_cast<s16>(std::lround(y)), static_cast<s16>(std::lround(z)), 0};
}

/// Path A: round the fleet from astern of it on the west, past its eastern side while the wave strikes, to ahead of
/// it, looking back at the flagship and the sea behind it where the flyer comes up. Path B: from astern of the flyer
/// round to its east side, climbing. Its eighth point is the first of the entrance effects, which follow it in the
/// program and which the camera never reaches.
void placeFleetPaths(MemoryImage& program)
{
    std::vector<std::array<s16, 4>> pathA;
    for (s32 k = 0; k < 14; ++k) {
        const double angle = (-30.0 + 16.0 * k) * 3.14159265358979 / 180;
        const double radius = 900.0 + 10.0 * k;
        pathA.push_back(pathPoint(64 + radius * std::sin(angle), -200.0 - 14.0 * k, -450 + radius * std::cos(angle)));
    }
    placeAt(program, "the fleet camera's first path", 0x2AA08, pathA);
    std::vector<std::array<s16, 4>> pathB;
    for (s32 k = 0; k < 7; ++k) {
        const double angle = 18.0 * k * 3.14159265358979 / 180;
        pathB.push_back(pathPoint(520 * std::sin(angle), -110.0 - 30.0 * k, 520 * std::cos(angle)));
    }
    placeAt(program, "the fleet camera's second path", 0x2AA78, pathB);
}

} // namespace

void addFleet(DiscBuilder& disc)
{
    placeFleetPaths(disc.program(kWorldMapProgramFile));
    addSceneGroup(disc, kFleetGroup, sceneGroupArchive(fleetModel(), fleetPlacements(), fleetEmitters()));
}

} // namespace sample
