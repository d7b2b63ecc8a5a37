// The falling star (scene 15): a star with a tail of sparks comes down out of the north-east over the island's west,
// hoops of light round it, and dives into the western sea, where the water bursts and rings spread. The scene is
// entered by one of three entrances, each with its own record in the Worldmap program: from the cove the star is
// watched coming in from every side, stopping, and diving (entrance 0); from the reef, coming from the north over
// the island and going down beyond the point (1), or skimming in low over the water (2). The group's models, its
// emitters, and the three records with their directors and the hoops' sizes.
#include "Formats/DiscBuilder.h"
#include "Formats/IndexedPicture.h"
#include "Formats/MdlWriter.h"
#include "Formats/TimWriter.h"
#include "Game/Maps.h"
#include "Game/WorldMapKit.h"
#include "Game/WorldMapPictures.h"

#include <algorithm>
#include <cmath>

namespace sample {
namespace {

/// The star's course runs along a line through the point where it stops, (8094, 22936), a tick of its flight
/// (66.8125 units west and 109.1875 south) at a time; each entrance's point lies this many ticks back up it.
constexpr double kStepX = 66.8125, kStepZ = -109.1875;
constexpr s32 kPointTicks = 20;

struct Entrance {
    double stopX, stopZ; ///< where the camera's glide ends, on the line the star flies
    s16 height;          ///< the star's height along its course, whole units
    std::array<u16, 3> effects;
    std::vector<u16> steps, durations;
};

/// The events of the scene's director, as its routines number them.
enum Cue : u16 {
    FirstSide = 2,
    SecondSide = 3,
    Stops = 4,
    Glides = 5,
    Flash = 6,
    Dives = 7,
    FollowsDown = 8,
    Glare = 9,
    Ripples = 10,
    FromTheNorth = 16,
    NorthGlide = 17,
    NorthView = 18,
    Skims = 24,
    SkimGlide = 25,
    RecordsEffects = 61,
    Splash = 62,
    FadesOut = 63,
    Ends = 64,
};

/// The star dives from its stop to the water at (5272, 19186), coming down 17.21875 units a tick for 37 ticks: it
/// flies at 765 units up to meet the water there.
const std::array<Entrance, 3> kEntrances{{
    {8094,
     22936,
     -765,
     {13, 14, 15},
     {RecordsEffects, FirstSide, SecondSide, Stops, Glides, Flash, Dives, FollowsDown, Splash, Ripples, Glare, FadesOut,
      Ends},
     {100, 50, 60, 40, 30, 10, 0, 45, 10, 60, 30, 40, 0}},
    {8094,
     22936,
     -300,
     {16, 17, 18},
     {FromTheNorth, NorthGlide, NorthView, RecordsEffects, FadesOut, Ends},
     {60, 70, 40, 30, 40, 0}},
    {8530, 23203, -60, {19, 20, 21}, {Skims, SkimGlide, RecordsEffects, FadesOut, Ends}, {10, 100, 20, 40, 0}},
}};
/// Each entrance leaves the party on the reef by its own way in.
constexpr std::array<u16, 3> kLeaveEntrances = kReefEntrances;
/// The five hoops' sizes, 4.12.
constexpr std::array<u16, 5> kHoopSizes{6144, 8192, 10240, 12288, 14336};

std::array<s16, 2> entrancePoint(const Entrance& entrance)
{
    return {static_cast<s16>(std::lround(entrance.stopX + kPointTicks * kStepX)),
            static_cast<s16>(std::lround(entrance.stopZ + kPointTicks * kStepZ))};
}

void placeEntrances(MemoryImage& program)
{
    constexpr std::array<std::array<u32, 2>, 3> directors{{{0x2AAE4, 0x2AB00}, {0x2AB1C, 0x2AB30}, {0x2AB44, 0x2AB58}}};
    std::vector<u16> effects;
    std::vector<s16> points, goals;
    for (size_t k = 0; k < kEntrances.size(); ++k) {
        const Entrance& entrance = kEntrances[k];
        effects.insert(effects.end(), entrance.effects.begin(), entrance.effects.end());
        const auto [x, z] = entrancePoint(entrance);
        points.insert(points.end(), {x, entrance.height, z, 0});
        // On its first flight the star comes to rest at the point, and its hoops fall away from it.
        goals.insert(goals.end(), {x, 0, z, 0});
        placeAt(program, "a falling star director's steps", directors[k][0], entrance.steps);
        placeAt(program, "a falling star director's ticks", directors[k][1], entrance.durations);
    }
    placeAt(program, "the falling star's entrance effects", 0x2AAB0, effects);
    placeAt(program, "the falling star's entrance points", 0x2AAC4, points);
    placeAt(program, "the falling star's leave entrances", 0x2AADC, kLeaveEntrances);
    placeAt(program, "the falling star's goals", 0x2AB84, goals);
    placeAt(program, "the falling star's hoop sizes", 0x2AB9C, kHoopSizes);
}

enum StarfallPart : s16 { Stack, Star, Tail, Nose, Hoop, Ripple, StarfallParts };

/// The star's look (its body, tail and hoops on page 124, its nose on page 60, which add a quarter and the whole of
/// their light): 4-bit texels at VRAM (768, 256), 32 square, read through the palette at (0, 511), which the scene
/// tints blue.
constexpr u16 kStarPage = 124, kNosePage = 60, kStarClut = 32704;
constexpr s32 kStarPageX = 768, kStarPageY = 256, kStarClutX = 0, kStarClutY = 511;
constexpr u8 kStarTexels = 32;

/// A glow: a white core that stands opaque, in shades that add to what lies behind it, fading to nothing at the edge.
IndexedPicture starPicture()
{
    constexpr size_t kGlows = 7;
    std::vector<Colour15> colours(16, kTransparentColour);
    for (size_t shade = 1; shade <= kGlows; ++shade) {
        const u32 level = static_cast<u32>(32 * shade + 24);
        colours[shade] = static_cast<Colour15>(colourOf(level << 16 | level << 8 | level) | 0x8000);
    }
    for (const auto& [index, rgb] :
         std::array<std::pair<size_t, u32>, 3>{{{8, 0xC8C8C8}, {9, 0xE4E4E4}, {10, 0xF8F8F8}}})
        colours[index] = colourOf(rgb);
    IndexedPicture picture(kStarTexels, kStarTexels, colours);
    picture.paint({0, 0, kStarTexels, kStarTexels}, [](int u, int v) {
        const double half = (kStarTexels - 1) / 2.0;
        const double reach = std::hypot(u - half, v - half) / half;
        if (reach < 0.3)
            return 10 - static_cast<int>(reach * 10);
        return std::clamp(static_cast<int>(std::lround((1.0 - reach) * kGlows / 0.7)), 0, static_cast<int>(kGlows));
    });
    return picture;
}

/// A closed block between two corners, wound as `addBlock`'s, each face showing the star's whole picture.
void addStarBlock(MdlPart& part, ShortVector lo, ShortVector hi, u16 page)
{
    const size_t first = part.primitives.size();
    addBlock(part, lo, hi, 128, 128, 128);
    constexpr u8 kLast = kStarTexels - 1;
    for (size_t k = first; k < part.primitives.size(); ++k) {
        MdlPrimitive& face = part.primitives[k];
        face.kind = kPolygonTextured | kPolygonUnlit | kPolygonQuad;
        face.gpuCode = 0x2E;
        face.texels = {{{kLast, 0}, {0, 0}, {kLast, kLast}, {0, kLast}}};
        face.texturePage = page;
        face.clut = kStarClut;
    }
}

MdlPart starBlock(ShortVector lo, ShortVector hi, u16 page)
{
    MdlPart part;
    addStarBlock(part, lo, hi, page);
    return part;
}

/// A hoop standing across the part's z, round its middle, which the star flies through.
MdlPart hoopPart(s16 radius)
{
    MdlPart part;
    for (s32 k = 0; k < 10; ++k) {
        const double angle = k * 3.14159265358979 / 5;
        const s16 x = static_cast<s16>(std::lround(radius * std::cos(angle)));
        const s16 y = static_cast<s16>(std::lround(radius * std::sin(angle)));
        addStarBlock(part, {s16(x - 14), s16(y - 14), -6}, {s16(x + 14), s16(y + 14), 6}, kStarPage);
    }
    return part;
}

MdlModel starfallModel()
{
    MdlModel model;
    model.parts.resize(StarfallParts);
    MdlPart& stack = model.parts[Stack];
    addBlock(stack, {-140, -180, -120}, {140, 40, 120}, 104, 100, 96);
    addBlock(stack, {-80, -300, -70}, {80, -180, 90}, 92, 88, 86);
    // The star's body is two crossed blades along its flight, which the scene spins.
    MdlPart& star = model.parts[Star];
    addStarBlock(star, {-200, -40, -120}, {200, 40, 120}, kStarPage);
    addStarBlock(star, {-40, -200, -120}, {40, 200, 120}, kStarPage);
    model.parts[Tail] = starBlock({-50, -50, 0}, {50, 50, 320}, kStarPage);
    model.parts[Nose] = starBlock({-60, -60, -120}, {60, 60, 0}, kNosePage);
    model.parts[Hoop] = hoopPart(120);
    model.parts[Ripple] = ringPart(96, 12);
    return model;
}

/// The sea stack beside the water where the star goes down, the star with its tail and nose hung on it (z as drawn:
/// the star flies towards its nose), the five hoops and the ripples' pair.
std::vector<ModelPlacement> starfallPlacements()
{
    const auto [x, z] = entrancePoint(kEntrances[0]);
    const s16 y = kEntrances[0].height;
    std::vector<ModelPlacement> placements{
        {Stack, 0, 5560, groundAt(5560, 19060), -19060, 0, 300, 0},
        {Star, 0, x, y, s16(-z), 0, 0, 0},
        {Tail, 0, 0, 0, 60, 0, 0, 0},
        {Nose, 0, 0, 0, -60, 0, 0, 0},
    };
    for (s32 hoop = 0; hoop < 5; ++hoop)
        placements.push_back({Hoop, 0, x, y, s16(-z), 0, 0, 0});
    for (s32 ripple = 0; ripple < 2; ++ripple)
        placements.push_back({Ripple, 0, 5272, -128, -19186, 0, 0, 0});
    return placements;
}

/// The star's flare where it stops (32, 33), its tail of sparks (34), the glitter its hoops leave up its course (35,
/// 36) and the sea bursting where it dives (37 to 39).
Bytes starfallEmitters()
{
    constexpr s32 kGroups = 40;
    EmitterGroups emitters(kGroups);
    emitters.set(32, burst(sprayEmitter(particleColour(255, 224, 128), -160, 40), 12, 40));
    emitters.set(33, burst(sprayEmitter(particleColour(255, 255, 255), -240, 30), 12, 30));
    Emitter tail = sprayEmitter(particleColour(255, 192, 96), -6, 30);
    tail.throwRadius = 20;
    tail.aimRadius = 20;
    tail.speed = 4096;
    tail.interval = 0;
    tail.mostLive = 30;
    tail.startSize = {shapeTimes(4), shapeTimes(4)};
    tail.colourStep = 0x00F8F8F8;
    emitters.set(34, tail);
    Emitter glitter = sprayEmitter(particleColour(160, 200, 255), 20, 30);
    glitter.throwRadius = 80;
    glitter.mostLive = 12;
    emitters.set(35, glitter);
    emitters.set(36, sprayEmitter(particleColour(255, 255, 255), -20, 24));
    Emitter spout = burst(sprayEmitter(particleColour(240, 248, 255), -520, 50), 30, 60);
    spout.speed = 9 * 4096;
    spout.startSize = {shapeTimes(6), shapeTimes(6)};
    emitters.set(37, spout);
    Emitter foam = burst(sprayEmitter(particleColour(255, 255, 255), -30, 50), 40, 40);
    foam.throwRadius = 200;
    foam.aimRadius = 340;
    foam.startSize = {shapeTimes(5), shapeTimes(5)};
    emitters.set(38, foam);
    emitters.set(39, burst(sprayEmitter(particleColour(128, 208, 255), -300, 40), 20, 30));
    return emitters.bytes();
}

} // namespace

void addStarfall(DiscBuilder& disc)
{
    placeEntrances(disc.program(kWorldMapProgramFile));
    addSceneGroup(disc, kStarfallGroup, sceneGroupArchive(starfallModel(), starfallPlacements(), starfallEmitters()),
                  {writeTim(starPicture(), kStarPageX, kStarPageY, {kStarClutX, kStarClutY}), makeRingTexels()});
}

} // namespace sample
