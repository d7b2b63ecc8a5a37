// The world map: the Worldmap program's tables at the offsets the program keeps them at, and the one world area of
// the sample game in directory 36, an island with the village of the square, the meadow beyond it, and a wild stretch
// in its north where encounters start the field rats' battle. Every scene of the program's table that travels leads
// to this area. Two places on the island's south shore lead to the maps whose spots start the cutscenes: the old
// stones light up (scene 16) and the sunken ship Halvenor rises from the sea (scene 18), both on a scene group of
// their own.
// The old beacon on the south-west hill blazes (scene 13) once its keeper kindles it, seen from the sea on a group of
// its own.
// From the lookout on the east shore a glass shows Gull Rock far out at sea (scenes 8 and 11), and the flyer comes down
// by its lander (scene 10) and flies the party on (scene 9), all on the group of the scenes 8 to 11; from the far
// shore it wheels over the bay (scene 14), on a group of its own with the same models.
#include "Formats/DiscBuilder.h"
#include "Formats/IndexedPicture.h"
#include "Formats/LzssPacker.h"
#include "Formats/MdlWriter.h"
#include "Formats/MessageWriter.h"
#include "Formats/TimWriter.h"
#include "Formats/WorldMapWriter.h"
#include "Game/BattleScenes.h"
#include "Game/Figures.h"
#include "Game/LampYard.h"
#include "Game/Maps.h"
#include "Game/Sounds.h"
#include "Game/WorldMapKit.h"
#include "Game/WorldMapPictures.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/WorldMapEmitters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace sample {

namespace {

// Every era travels the same island, each from a scene group of its own (`eraGroup`); the first era's is archive 44,
// bank 47, songs 48, 50 and 51, effects 49, terrain 52.

constexpr u16 kWorldBankId = 18;
constexpr u16 kWorldEffectsId = 2;
/// The cutscenes' scene group: the island's ground and sound with an archive of its own.
constexpr s32 kCutsceneGroup = cutsceneGroup(0);
constexpr u16 kLightingScene = 16, kShipScene = 18;
/// The group of scenes 8 to 11: the island's ground, sky and sound, with Gull Rock and the flyer in its archive.
constexpr s32 kLookoutGroup = cutsceneGroup(1);
/// The group of scene 14: the flyer wheeling over the bay, with the models of the group of scenes 8 to 11.
constexpr s32 kBayGroup = cutsceneGroup(2);
/// A scene's entry in the scene table.
constexpr size_t sceneEntry(u16 scene)
{
    return scene + 2u;
}

// Ground kinds of the island's cells.
constexpr u16 kSea = 0, kGrass = 1, kForest = 2, kSand = 3, kWild = 4;
constexpr s32 kWildRegion = 1;

// Where the places stand, in whole units; the island's middle is at (16384, 16384). The island is small enough that
// the party walks from any place to the next in a few seconds, and from the lookout to the strand, the longest way
// between two places, in about fifteen.
constexpr s16 kVillageX = 16154, kVillageZ = 16514;
constexpr s16 kMeadowX = 17234, kMeadowZ = 16274;
// The old stones and the strand on the south shore, away from the roads between the other places.
constexpr s16 kStonesX = 15314, kStonesZ = 18194;
constexpr s16 kWreckX = 16154, kWreckZ = 19214;
/// The wreck lies at the strand's inland edge, where a party coming down to the shore meets it, and where the party
/// comes back up onto the island it stands near enough to the party to stay clear of the small map whichever way the
/// camera turns.
constexpr s16 kHullZ = kWreckZ - 60;
constexpr s16 kStrandEntranceZ = kHullZ - 140;
/// The strand reaches 240 along the shore either side of the wreck, and from the wreck out past the water's edge.
constexpr s16 kStrandReach = 240, kStrandDepth = 300;
/// The shore maps' way in from the island.
constexpr u16 kFromTheIsland = 1;
constexpr s16 kBeaconX = 15434, kBeaconZ = 17294;
/// The lookout on the east shore, beyond the meadow and off the roads.
constexpr s16 kLookoutX = 18794, kLookoutZ = 16634;
constexpr s32 kIslandMiddle = 16384;
/// How far a place reaches from its mark westward, eastward and northward: a little less than its dot's 384 either
/// way; southward it stops short of where the party comes out; the old stones' stops north of their way out instead.
constexpr s16 kPlaceReach = 250, kPlaceSouthReach = 100, kStonesNorthReach = 200;
/// Every place that the party walks into, as the minimap marks it: the first letter of the name it shows, beside its
/// dot where the other dots leave room.
constexpr std::array<MinimapMark, 6> kPlaceMarks{{{kVillageX, kVillageZ, 'H', {-5, -6}},
                                                  {kMeadowX, kMeadowZ, 'M', {3, -6}},
                                                  {kStonesX, kStonesZ, 'O', {-5, 0}},
                                                  {kWreckX, kWreckZ, 'S', {3, -2}},
                                                  {kBeaconX, kBeaconZ, 'B', {-5, -2}},
                                                  {kLookoutX, kLookoutZ, 'L', {3, -2}}}};
/// The party has no vehicle yet: the boat lies far out at sea, where the game's words put the vehicle.
constexpr s16 kDockX = 0, kDockZ = 0;

// The later eras' scene objects follow the island's sixteen models: the roofed cart that travels the waypoints
// with a stone at each corner, the flying boat whose rotors, cabin, mast and wings hang from its hull, the two
// turning stones by the beacon, the windmill's sails by the village, the lone stone and the tall column that the
// party walks round, the stone row over the north moor, the story's roof that the world map shows at one point of
// the story only (model 69), and the great rock at the row's end (model 75).
constexpr s16 kCartCorners = 16, kCart = 20, kBoatParts = 21, kBoatHull = 33, kTurningStones = 34, kSails = 36,
              kLoneStone = 38, kColumn = 39, kStoryRoof = 69, kGreatRock = 75;
/// The island's eras from this one on start the scene objects.
constexpr s32 kFirstObjectsEra = 3;
/// The island's parts, by mesh.
constexpr s16 kRoofMesh = 0, kStoneMesh = 1, kCabinMesh = 3, kSailMesh = 4, kWreckMesh = 5, kMastMesh = 6;
/// The ground is described on a plan five thirds the island's size about its middle: a unit of the plan is three
/// fifths of a unit on the island.
constexpr double kIslandRadius = 5200.0, kPlanPerUnit = 5.0 / 3.0;
constexpr double planOf(s32 coordinate)
{
    return kIslandMiddle + (coordinate - kIslandMiddle) * kPlanPerUnit;
}

/// A value in the first of each 16-byte record, and another 8 bytes on.
std::vector<s32> pairRecords(std::initializer_list<std::pair<s32, s32>> pairs)
{
    std::vector<s32> words;
    for (const auto& [first, second] : pairs)
        words.insert(words.end(), {first, 0, second, 0});
    return words;
}

/// One u16 every 4 bytes.
std::vector<u16> spacedWords(std::initializer_list<s16> values)
{
    std::vector<u16> words;
    for (const s16 value : values)
        words.insert(words.end(), {static_cast<u16>(value), 0});
    return words;
}

void placeTravelTables(MemoryImage& program)
{
    // Eras by the story value: the eighth threshold passed is the last era. The sample's story begins past the first,
    // in an era with no scene objects, where the party may ride the guardian, and stays in those eras to its cleared
    // game (340); the later eras' island has the landmarks and structures that their scene objects move.
    placeAt(program, "the era thresholds", 0x2BA76, std::array<u16, 9>{0, 200, 400, 500, 600, 700, 800, 900, 0xFFFF});
    // One stage; the list runs on into the scene table, whose unused entry 0 ends it.
    placeAt(program, "the encounter stages", 0x2BA8A, std::array<u16, 1>{300});
    std::array<WorldMapSceneEntry, 21> scenes{};
    scenes[0] = {-1, 0, 0, 0};
    for (s32 era = 0; era < kEras; ++era)
        scenes[static_cast<size_t>(era) + 1] = {static_cast<s16>(eraGroup(era)), kIslandBlocks, kIslandBlocks, 2};
    for (const u16 cutscene : {kLightingScene, kShipScene})
        scenes[sceneEntry(cutscene)] = {kCutsceneGroup, kIslandBlocks, kIslandBlocks, 2};
    scenes[sceneEntry(kBlazeScene)] = {kBlazeGroup, kIslandBlocks, kIslandBlocks, 2};
    for (const u16 cutscene : {kSpyglassScene, kFlightScene, kLandingScene, kGlassScene})
        scenes[sceneEntry(cutscene)] = {kLookoutGroup, kIslandBlocks, kIslandBlocks, 2};
    scenes[sceneEntry(kBayScene)] = {kBayGroup, kIslandBlocks, kIslandBlocks, 2};
    scenes[sceneEntry(kFleetScene)] = {kFleetGroup, kIslandBlocks, kIslandBlocks, 2};
    scenes[sceneEntry(kStarfallScene)] = {kStarfallGroup, kIslandBlocks, kIslandBlocks, 2};
    scenes[sceneEntry(kLightsScene)] = {kSeaLightsGroup, kIslandBlocks, kIslandBlocks, 2};
    placeAt(program, "the scene table", 0x2BA8C, scenes);

    std::array<std::array<u16, 8>, 8> passable{};
    for (size_t row = 0; row < 8; ++row)
        for (const u16 kind : {kGrass, kForest, kSand, kWild})
            passable[row][kind] = 1;
    for (const size_t aboard : {4, 5, 7})
        passable[aboard][kSea] = 1;
    placeAt(program, "the passability table", 0x2BFD8, passable);

    // Slope line 0 splits a cell down its middle in x; line 1 across it in z.
    placeAt(program, "the ground slopes' directions", 0x2B874, pairRecords({{4096, 0}, {0, 4096}}));
    placeAt(program, "the ground slopes' points", 0x2B974, pairRecords({{32768, 0}, {0, 32768}}));
    placeAt(program, "the slide directions", 0x2B774, pairRecords({{4096, 0}, {0, 4096}}));
    // The first triangle of a cell lies below its anti-diagonal, or below its diagonal when the vertex says so.
    placeAt(program, "the cell split", 0x2B754, pairRecords({{1, -1}, {1, 1}}));
    placeAt(program, "the region remap", 0x2A8B0,
            std::array<s16, 16>{0, kWildRegion, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    placeAt(program, "the touch rules", 0x2B690, std::array<u16, 6>{1, 0, 1, 1, 0, 1});
    // One record for each set-up value (palette x and y, cell x and y), holding it for gears 0, 1 and 2. Each gear
    // composes its frames into a cell area of its own, up to 32 units by 64 rows, in the extra rows clear of the
    // gear models' banks: two gears of different looks that shared one would each show the other's frames.
    placeAt(program, "the gear sprites' set-up", 0x2B69C,
            std::array<u16, 16>{192, 208, 224, 0, 704, 704, 704, 0, 192, 0, 32, 0, 512, 576, 576, 0});
    placeAt(program, "the camera distances", 0x2B724,
            std::array<s32, 4>{1400 << 12, 1800 << 12, 2600 << 12, 3200 << 12});
    placeAt(program, "the first camera pitches", 0x2B734, std::array<s16, 4>{-360, -400, -480, -560});
    placeAt(program, "the second camera pitches", 0x2B73C, std::array<s16, 4>{-300, -340, -400, -480});
    placeAt(program, "the first camera clearances", 0x2B744, std::array<s16, 4>{96, 128, 160, 192});
    placeAt(program, "the second camera clearances", 0x2B74C, std::array<s16, 4>{64, 96, 128, 160});
    const std::array<TriggerRecord, 3> vehiclePlaces{{
        {15914, 16874, 120, 120, static_cast<u16>(kSquareMap | 0x400), 1, 0, TriggerRecord::kDock},
        {17474, 15554, 120, 120, static_cast<u16>(kMeadowMap | 0x400), 1, 1, TriggerRecord::kDock},
        {16154, 16154, 64, 64, static_cast<u16>(kSquareMap), 0, 0, 0},
    }};
    placeAt(program, "the vehicle places", 0x2BBD4, vehiclePlaces);
    placeAt(program, "the drift objects' base points", 0x2B440,
            pairRecords({{12000, 12000}, {20000, 12500}, {14000, 20500}, {21000, 19800}, {16400, 9800}}));
    placeAt(program, "the vehicle's gear", 0x81AC, std::array<u8, 1>{9});
    placeAt(program, "the ground journey", 0x2B6BC,
            spacedWords({15914, 16874, 16394, 16634, 16874, 16154, 17474, 15554}));
    placeAt(program, "the sea journey", 0x2B6E4,
            spacedWords(
                {15914, 16874, 14954, 17834, 14234, 16394, 14594, 14714, 16154, 13994, 17714, 14474, 17474, 15554}));
}

/// The old stones light up: the light and the pillars brighten, and as the pillars come to their full light the picture
/// shimmers in short swells, the light blinks, it shimmers again and the scene fades out. From the start the camera
/// closes in on the stones, from 2,432 units to 1,584, and turns.
///
/// A swell grows the waver's range by one a tick for five ticks and shrinks it back for five, so that two rows never
/// lie more than six pixels apart: the pillars stand eight or more wide on the picture, and shimmer whole. The waver's
/// wider ranges, up to 64, would scatter each pillar's rows into flakes over the grass.
void placeLightingDirector(MemoryImage& program)
{
    enum LightingCue : u16 { Grow = 4, Shrink = 5, LightUp = 16, Blink = 17, FadeOut = 63, End = 64 };
    // A director's entry lasts two ticks more than its duration.
    constexpr u16 kSwellDuration = 3;
    std::vector<u16> steps{LightUp}, durations{50};
    const auto swells = [&](int count) {
        for (int swell = 0; swell < count; ++swell) {
            steps.insert(steps.end(), {Grow, Shrink});
            durations.insert(durations.end(), {kSwellDuration, kSwellDuration});
        }
    };
    swells(6);
    steps.push_back(Blink), durations.push_back(60);
    swells(4);
    steps.insert(steps.end(), {FadeOut, End});
    durations.insert(durations.end(), {40, 0});
    placeAt(program, "the closing director's steps", 0x2ABD0, steps);
    placeAt(program, "the closing director's durations", 0x2AC1C, durations);
}

/// Halvenor rises: the ship shows and climbs through its four steps of spray and light while the camera takes its
/// set-ups, then the picture fades out and the script ends.
void placeShipScript(MemoryImage& program)
{
    enum : u16 { End = 0, Wait = 1, Signal = 2, SetFade = 11 };
    constexpr u16 kCamera = 2, kShip = 3;
    placeAt(program, "the second cutscene script", 0x2B170,
            std::array<u16, 54>{Wait, 20,  Signal, kShip, 1,  0, Signal,  kCamera, 2, 0, //
                                Wait, 150, Signal, kShip, 2,  0, Signal,  kCamera, 3, 0, //
                                Wait, 150, Signal, kShip, 3,  0, Signal,  kCamera, 4, 0, //
                                Wait, 150, Signal, kShip, 4,  0, Signal,  kCamera, 6, 0, //
                                Wait, 150, Signal, 0,     13, 0, SetFade, 2,       4, 0, //
                                Wait, 40,  End,    0});
}

/// The blaze's director, the first of the tables: a value for each step, and the ticks it lasts. Its camera's start
/// leaves a cue pending, so it opens on the burst rather than on the camera.
void placeBlazeDirector(MemoryImage& program)
{
    enum BlazeCue : u16 { Burst = 2, Shake = 3, Rings = 5, Quake = 6, FadeOut = 7, End = 64 };
    placeAt(program, "the blaze director's steps", 0x2ABA8,
            std::array<u16, 6>{Burst, Shake, Rings, Quake, FadeOut, End});
    placeAt(program, "the blaze director's ticks", 0x2ABBC, std::array<u16, 6>{30, 40, 60, 60, 40, 0});
}

/// The flight to the far shore: the camera swings from behind the flyer round its side to ahead of it, high above,
/// in offsets from the flyer in whole units, z running opposite to the world's. Twelve points, the last ending it.
void placeFlightPath(MemoryImage& program)
{
    constexpr s32 kPoints = 12;
    std::vector<u16> words;
    for (s32 k = 0; k < kPoints; ++k) {
        const double angle = k * 3.14159265358979 / 12;
        const auto x = static_cast<s16>(std::lround(360 * std::sin(angle)));
        const auto z = static_cast<s16>(std::lround(-360 * std::cos(angle)));
        // A height of its own, not an offset: above the drifting clouds, looking down through them at the flyer.
        const auto y = static_cast<s16>(-900 - 4 * k);
        words.insert(words.end(), {u16(x), u16(y), u16(z), u16(k + 1 == kPoints ? 0xFFFF : 0)});
    }
    placeAt(program, "the cutscene camera path", 0x2A900, words);
}

/// Scene 14's point over the bay, in whole units, as its record gives it.
constexpr s16 kBayX = 23533, kBayZ = 25256;

/// The flyer's course over the bay, whole units with z as the world's: a loop round the point that comes down low
/// enough for its wake to spray the water, and climbs away. Twelve points, as many as the program reads.
std::array<std::array<s16, 3>, 12> bayFlyerCourse()
{
    constexpr std::array<s16, 12> heights{-420, -320, -220, -140, -100, -90, -90, -100, -160, -260, -380, -500};
    std::array<std::array<s16, 3>, 12> course{};
    for (size_t k = 0; k < course.size(); ++k) {
        const double angle = static_cast<double>(k) * 3.14159265358979 / 6;
        course[k] = {static_cast<s16>(kBayX + std::lround(420 * std::sin(angle))), heights[k],
                     static_cast<s16>(kBayZ - std::lround(420 * std::cos(angle)))};
    }
    return course;
}

void placeBayFlyerPath(MemoryImage& program)
{
    std::vector<s16> words;
    for (const auto& [x, y, z] : bayFlyerCourse())
        words.insert(words.end(), {x, y, z, 0});
    placeAt(program, "the cutscene flyer path", 0x2A9A0, words);
}

void placeSceneObjectTables(MemoryImage& program)
{
    // Every era names the later eras' objects, which only the later eras' island holds and only their tasks move.
    std::array<u16, 18> spinning{}, turning{};
    for (size_t era = 0; era < 9; ++era) {
        spinning[2 * era] = kSails, spinning[2 * era + 1] = kSails + 1;
        turning[2 * era] = kTurningStones, turning[2 * era + 1] = kTurningStones + 1;
    }
    placeAt(program, "the spinning pairs", 0x2BB34, spinning);
    placeAt(program, "the turning pairs", 0x2BB5C, turning);
    const std::array<std::pair<u32, s16>, 4> rows{
        {{0x2BB84, kCart}, {0x2BB98, kBoatParts}, {0x2BBAC, kLoneStone}, {0x2BBC0, kColumn}}};
    for (const auto& [at, model] : rows) {
        std::array<u16, 9> values{};
        values.fill(static_cast<u16>(model));
        placeAt(program, "a scene-object row", at, values);
    }
    placeAt(program, "the landmark waypoints' x", 0x2B490,
            std::array<u16, 8>{15554, 16154, 17054, 17654, 17654, 17054, 16154, 15554});
    placeAt(program, "the landmark waypoints' z", 0x2B4A0,
            std::array<u16, 8>{15554, 15074, 15074, 15674, 16994, 17594, 17594, 16994});
    // The boat's parts hang from its hull, the twelfth after its first part.
    std::vector<u16> links;
    for (u16 part = 0; part < kBoatHull - kBoatParts; ++part)
        links.insert(links.end(), {u16(kBoatHull - kBoatParts), part});
    links.insert(links.end(), {0xFFFF, 0});
    placeAt(program, "the model link pairs", 0x2B4B0, links);
    placeAt(program, "the models shown with model 69", 0x2B4EC, std::array<u16, 1>{0xFFFF});
    placeFlightPath(program);
    placeBayFlyerPath(program);
    placeBlazeDirector(program);
    placeLightingDirector(program);
    placeShipScript(program);
}

/// Eight bytes: x, y, z and a pad.
std::vector<s16> vectors(std::initializer_list<std::array<s16, 3>> points)
{
    std::vector<s16> words;
    for (const auto& p : points)
        words.insert(words.end(), {p[0], p[1], p[2], 0});
    return words;
}

/// A drifting puff is three layers, 8 units apart, each a square of its 64 texels; near by the program draws each
/// as a grid of 96-unit cells from its first corner, 384 units across, so the far and middle shapes are as large and
/// run as it does: u along x and v against z. The puff's middle is the object's place.
constexpr s16 kDriftSide = 384, kDriftLayerStep = 8;

/// The corners of a square of the layer, in the order of its texels' corners.
std::vector<s16> driftSquare(s32 layer, s16 x, s16 z, s16 side)
{
    const s16 y = static_cast<s16>(-kDriftLayerStep * layer);
    return vectors({{x, y, z}, {s16(x + side), y, z}, {x, y, s16(z - side)}, {s16(x + side), y, s16(z - side)}});
}

std::vector<s16> driftLayers()
{
    std::vector<s16> words;
    for (s32 layer = 0; layer < 3; ++layer) {
        const std::vector<s16> quad = driftSquare(layer, -kDriftSide / 2, kDriftSide / 2, kDriftSide);
        words.insert(words.end(), quad.begin(), quad.end());
    }
    return words;
}

/// Each layer's four quarters, in the order of their texels: the upper left, the upper right, then the lower two.
std::vector<s16> driftLayerQuarters()
{
    constexpr s16 kHalf = kDriftSide / 2;
    std::vector<s16> words;
    for (s32 layer = 0; layer < 3; ++layer)
        for (s32 quarter = 0; quarter < 4; ++quarter) {
            const std::vector<s16> quad = driftSquare(layer, static_cast<s16>(-kHalf + kHalf * (quarter & 1)),
                                                      static_cast<s16>(kHalf - kHalf * (quarter >> 1)), kHalf);
            words.insert(words.end(), quad.begin(), quad.end());
        }
    return words;
}

constexpr s16 kSkyDistance = 4000;
constexpr s16 kCloudBandPeriod = 8192;

/// Upright quads across the view, from top to bottom y, at `distance`, `halfWidth` to each side.
std::vector<s16> skyBands(std::initializer_list<std::array<s16, 2>> bands, s16 distance, s16 halfWidth)
{
    std::vector<s16> words;
    const s16 left = static_cast<s16>(-halfWidth);
    for (const auto& [top, bottom] : bands) {
        const std::vector<s16> quad = vectors({{left, top, distance},
                                               {halfWidth, top, distance},
                                               {left, bottom, distance},
                                               {halfWidth, bottom, distance}});
        words.insert(words.end(), quad.begin(), quad.end());
    }
    return words;
}

template <typename T>
std::vector<T> repeated(const std::vector<T>& part, size_t times)
{
    std::vector<T> all;
    for (size_t i = 0; i < times; ++i)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

void placeDrawingTables(MemoryImage& program)
{
    // The view volume's corners, a little wider than the screen, from which the program makes its planes: left,
    // top, right and bottom. Top left, bottom right, bottom left, top right, top right, bottom left.
    placeAt(program, "the view planes' edges", 0x2C05C,
            std::array<s32, 24>{-200, -140, 256, 0, 200, 140,  256, 0, -200, 140, 256, 0,
                                200,  -140, 256, 0, 200, -140, 256, 0, -200, 140, 256, 0});
    // No quadrant is ruled out beforehand: the view volume's planes decide.
    placeAt(program, "the culling masks", 0x2BCB8, std::array<u64, 100>{});
    // The sky stands as a wall beyond the ground's far edge, ahead of the camera whichever way it turns.
    placeAt(program, "the sky's gradient quads", 0x2A790,
            skyBands({{-700, 2400}, {-1600, -700}, {-3000, -1600}, {-14000, -3000}}, kSkyDistance, 6000));
    // The wide drawing lays each cloud band again 8,192 to either side, so a band is exactly that wide: wider, its
    // copies would overlap and add their light twice.
    placeAt(program, "the cloud bands", 0x2A810,
            skyBands({{-1500, -1000}, {-1100, -500}}, kSkyDistance - 100, kCloudBandPeriod / 2));
    placeAt(program, "the drift shapes", 0x2B260, driftLayers());
    placeAt(program, "the drift shape pairs", 0x2B2C0, driftLayerQuarters());
    // A particle faces the screen: its corners are in the view's x and y, 8 units square before its size.
    placeAt(program, "the particle shapes", 0x2B550,
            repeated(vectors({{-4, -4, 0}, {4, -4, 0}, {-4, 4, 0}, {4, 4, 0}}), 10));
    // Every shape shows the shared page's puff: its page word, then its top-left and bottom-right texels.
    const auto texel = [](u8 u, u8 v) { return static_cast<s16>(u | v << 8); };
    const auto [u, v] = kParticleTexels;
    const u8 last = kParticleSide - 1;
    placeAt(program, "the particle shape records", 0x2B500,
            repeated(std::vector<s16>{kSharedPageWord, texel(u, v), texel(u8(u + last), u8(v + last)), 0}, 10));
    // The party on the minimap: four triangles, the last drawn first, turned about the screen's upright by the
    // camera's heading, which narrows a flat shape to nothing at a quarter turn: so each part is drawn twice, once
    // across and once along the heading. A speck where the party stands, smaller than a place's dot, which shows
    // round it, and a wedge just north of it, so that it covers no dot that the party stands on, and small enough to
    // leave the dots of the places near it.
    placeAt(program, "the minimap shape", 0x2A850,
            vectors({{0, -7, 0},
                     {2, -3, 0},
                     {-2, -3, 0},
                     {0, -7, 0},
                     {0, -3, 2},
                     {0, -3, -2},
                     {0, -1, 0},
                     {1, 1, 0},
                     {-1, 1, 0},
                     {0, -1, 0},
                     {0, 1, 1},
                     {0, 1, -1}}));
    placeAt(program, "the first fog colour", 0x2C058, std::array<u8, 3>{96, 128, 160});
    placeAt(program, "the second fog colour", 0x9EC, std::array<u8, 3>{40, 56, 96});
    placeAt(program, "the model light matrix", 0x2A670, std::array<s16, 9>{0, 2896, -2896, 0, 0, 0, 0, 0, 0});
    placeAt(program, "the model light colours", 0x2A650, std::array<s16, 9>{3200, 0, 0, 3000, 0, 0, 2800, 0, 0});
    // The last six draw modes are the drift texels' first six words, where the program keeps them.
    placeAt(program, "the model draw modes", 0x2B23C, std::array<s16, 16>{0, 1, 2, 0, 0, 0, 0, 0, 0, 0});
    placeAt(program, "the drift texels", 0x2B250,
            std::array<u16, 8>{0x0000, 0x0040, 0x0080, 0x00C0, 0x4000, 0x4040, 0x4080, 0x40C0}, Overlap::Declared);

    // The sea's two frames and the shore's three, each looping.
    const u32 frames = 0x2C100;
    const std::array<s16, 6> waves{0, 12, 1, 12, 0, -1};
    const std::array<s16, 8> shore{0, 8, 1, 8, 2, 8, 0, -1};
    placeAt(program, "the sea's frames", frames, waves);
    placeAt(program, "the shore's frames", frames + 16, shore);
    const auto def = [&](s16 x, s16 y, u32 frameList) {
        return std::array<u32, 4>{u32(u16(x)) | u32(y) << 16, 16 | 16u << 16, 0, program.addressOf(frameList)};
    };
    placeAt(program, "the first texture animations", 0x2A6F8, std::array{def(640, 0, frames), def(656, 0, frames)});
    placeAt(program, "the second texture animations", 0x2A760,
            std::array{def(672, 0, frames + 16), def(688, 0, frames + 16), def(704, 0, frames)});
}

// The island's ground: its height falls from the middle to the sea, with a gentle swell.
s32 islandHeight(s32 x, s32 z)
{
    const double px = planOf(x), pz = planOf(z);
    const double d = std::hypot(px - kIslandMiddle, pz - kIslandMiddle);
    const double swell = 1.5 * std::sin(px / 700.0) * std::cos(pz / 900.0);
    return std::clamp(static_cast<s32>(std::lround((kIslandRadius - d) / 500.0 + swell)), -4, 9);
}

u16 kindAt(s32 x, s32 z)
{
    const s32 height = islandHeight(x, z);
    if (height <= 0)
        return kSea;
    if (height == 1)
        return kSand;
    if (planOf(z) < kIslandMiddle - 2600)
        return kWild;
    return ((s32(planOf(x)) / 640 + s32(planOf(z)) / 512) % 5 == 0) ? kForest : kGrass;
}

TerrainBlock islandBlock(s32 bx, s32 bz)
{
    TerrainBlock block;
    for (s32 q = 0; q < 4; ++q)
        for (s32 row = 0; row < 9; ++row)
            for (s32 column = 0; column < 9; ++column) {
                const s32 x = bx * 2048 + (q & 1) * 1024 + column * 128;
                const s32 z = bz * 2048 + (q >> 1) * 1024 + row * 128;
                const u32 height = static_cast<u8>(static_cast<s8>(islandHeight(x, z)));
                const u32 region = kindAt(x, z) == kWild ? kWildRegion : 0;
                const u32 diagonal = (row + column) % 2;
                const u16 kind = kindAt(x + 64, z + 64);
                const u32 tile = kGroundTileOfKind[kind], page = kGroundPageOfKind[kind];
                block.vertices[q][row * 9 + column] = height | page << 8 | diagonal << 15 | tile << 16 | region << 26;
            }
    for (s32 cz = 0; cz < 16; ++cz)
        for (s32 cx = 0; cx < 16; ++cx) {
            const u16 kind = kindAt(bx * 2048 + cx * 128 + 64, bz * 2048 + cz * 128 + 64);
            block.cells[cz * 16 + cx] = static_cast<u16>(kind << 4 | kind << 7);
        }
    return block;
}

TerrainBlocks islandTerrain()
{
    TerrainBlocks terrain{{}, kIslandBlocks, kIslandBlocks};
    for (s32 bz = 0; bz < kIslandBlocks; ++bz)
        for (s32 bx = 0; bx < kIslandBlocks; ++bx)
            terrain.blocks.push_back(islandBlock(bx, bz));
    return terrain;
}

} // namespace

MdlPart boxPart(s16 half, s16 height, u8 red, u8 green, u8 blue)
{
    MdlPart part;
    for (const s16 y : {s16(0), s16(-height)})
        for (const s16 z : {s16(-half), half})
            for (const s16 x : {s16(-half), half})
                part.vertices.push_back({x, y, z});
    // Wound as `addBlock` winds a block's faces, less its bottom.
    const std::array<std::array<u16, 4>, 5> faces{
        {{5, 4, 7, 6}, {1, 0, 5, 4}, {2, 3, 6, 7}, {0, 2, 4, 6}, {3, 1, 7, 5}}};
    for (const auto& face : faces)
        part.primitives.push_back({12, 0x28, red, green, blue, 0, 0, face, {}, 0, 0});
    part.boundsMin = {s16(-half), s16(-height), s16(-half)};
    part.boundsMax = {half, 0, half};
    return part;
}

CollisionMesh boxFloor(s16 half)
{
    return {{{{0, 1, 2}, {0, 0, 0}, 0}, {{1, 3, 2}, {0, 0, 0}, 0}},
            {{s16(-half), 0, s16(-half)}, {half, 0, s16(-half)}, {s16(-half), 0, half}, {half, 0, half}}};
}

s16 groundAt(s32 x, s32 z)
{
    return static_cast<s16>(8 * islandHeight(x, z));
}

namespace {

/// The forest's trees, a few to a forest cell, in the lists of their blocks.
std::array<std::vector<BillboardEntry>, kBillboardLists> islandTrees()
{
    std::array<std::vector<BillboardEntry>, kBillboardLists> lists;
    for (s32 z = 0; z < kIslandBlocks * 2048; z += 128)
        for (s32 x = 0; x < kIslandBlocks * 2048; x += 128) {
            if (kindAt(x + 64, z + 64) != kForest || (x / 128 + z / 128) % 2 != 0)
                continue;
            const s16 tx = static_cast<s16>(x + 40 + (z / 128 % 3) * 16), tz = static_cast<s16>(z + 64);
            const s16 ty = groundAt(tx, tz);
            BillboardEntry tree;
            for (size_t i = 0; i < 3; ++i) {
                const u16 word = static_cast<u16>(std::array<s16, 3>{tx, ty, tz}[i]);
                tree.bytes[2 * i] = static_cast<u8>(word);
                tree.bytes[2 * i + 1] = static_cast<u8>(word >> 8);
            }
            lists[static_cast<size_t>((z >> 11) * kIslandBlocks + (x >> 11))].push_back(tree);
        }
    return lists;
}

/// A texture animation set that animates nothing.
Bytes noAnimations()
{
    return Bytes(4, 0);
}

/// The meadow's mark: a run of its wooden fence across the way in, posts and two rails, and in its middle the stile,
/// two taller posts with a plank to step on between them. In whole units, along x, standing on its base.
MdlPart meadowFencePart()
{
    constexpr u8 kPost[3] = {112, 72, 40}, kRail[3] = {176, 128, 76}, kPlank[3] = {200, 164, 110};
    const auto block = [](MdlPart& part, s32 x0, s32 y0, s32 z0, s32 x1, s32 y1, s32 z1, const u8(&rgb)[3]) {
        addBlock(part, {drawnAt(x0), drawnAt(-y1), drawnAt(z0)}, {drawnAt(x1), drawnAt(-y0), drawnAt(z1)}, rgb[0],
                 rgb[1], rgb[2]);
    };
    MdlPart part;
    for (const s32 x : {-64, -36, 36, 64})
        block(part, x - 3, 0, -3, x + 3, 26, 3, kPost);
    for (const s32 side : {-1, 1})
        for (const s32 y : {9, 19})
            block(part, side > 0 ? 8 : -64, y, -2, side > 0 ? 64 : -8, y + 3, 2, kRail);
    for (const s32 x : {-9, 9})
        block(part, x - 3, 0, -3, x + 3, 40, 3, kPost);
    block(part, -6, 8, -8, 6, 11, 8, kPlank);
    return part;
}

ModelPlacement standing(s16 mesh, s32 x, s32 z, s16 angleY = 0)
{
    return {mesh, 0, s16(x), groundAt(x, z), s16(-z), 0, angleY, 0};
}

std::vector<ModelPlacement> laterErasObjects()
{
    std::vector<ModelPlacement> objects;
    // The cart's corners stand about its roof, which its task carries along the waypoints.
    for (const auto& [dx, dz] : {std::pair{-40, -40}, {40, -40}, {-40, 40}, {40, 40}})
        objects.push_back({kStoneMesh, 0, s16(dx), 0, s16(dz), 0, 0, 0});
    objects.push_back(standing(kRoofMesh, 15554, 15554));
    // The boat's four rotors, its cabin and mast, and six wings, about the hull that its task flies.
    for (const auto& [dx, dz] : {std::pair{-60, -30}, {60, -30}, {-60, 30}, {60, 30}})
        objects.push_back({kSailMesh, 0, s16(dx), -40, s16(dz), 0, 0, 0});
    objects.push_back({kCabinMesh, 0, 0, -32, 0, 0, 0, 0});
    objects.push_back({kMastMesh, 0, 0, -32, 20, 0, 0, 0});
    for (const s16 dz : {-40, 0, 40})
        for (const s16 dx : {-96, 96})
            objects.push_back({kSailMesh, 0, dx, -16, dz, 0, 1024, 0});
    objects.push_back({kWreckMesh, 0, 0, -640, s16(-18432), 0, 0, 0});
    objects.push_back(standing(kStoneMesh, kBeaconX - 160, kBeaconZ + 200));
    objects.push_back(standing(kStoneMesh, kBeaconX + 160, kBeaconZ + 200));
    for (const s16 angle : {0, 1024})
        objects.push_back({kSailMesh, 0, s16(kVillageX - 200), s16(groundAt(kVillageX - 200, kVillageZ) - 80),
                           s16(-kVillageZ), 0, 0, angle});
    objects.push_back(standing(kStoneMesh, 16994, 14714));
    objects.push_back(standing(kMastMesh, 17834, 16274));
    // The row runs west to east across the moor, north of the meadow; the story's roof stands in it.
    for (s32 k = 0; objects.size() < size_t(kGreatRock - kCartCorners); ++k) {
        const s32 x = 15194 + 60 * k, z = 14474 + (k % 2) * 36;
        objects.push_back(standing(objects.size() == size_t(kStoryRoof - kCartCorners) ? kRoofMesh : kStoneMesh, x, z));
    }
    objects.push_back(standing(kWreckMesh, 17954, 14534, 700));
    return objects;
}

Bytes islandArchive(const std::vector<ModelPlacement>& laterObjects)
{
    // On foot the party may walk into every place. Each reaches about as far as its dot covers on the small map round
    // its mark, short of where the party comes back out of it: 120 south of the mark, and 240 north of the old stones.
    // In the guardian it rides into none: the square parks the guardian only where Wren leaves it on the square
    // itself, so a rider carried into any map would still count as in his gear there and beyond, with his gear
    // standing nowhere.
    const auto around = [](s16 x, s16 z, s32 map, u16 entry, u16 message) {
        return TriggerRecord{s16(x - kPlaceReach),
                             s16(z - kPlaceReach),
                             s16(2 * kPlaceReach),
                             s16(kPlaceReach + kPlaceSouthReach),
                             static_cast<u16>(map),
                             entry,
                             message,
                             0};
    };
    const std::vector<TriggerRecord> places{
        around(kVillageX, kVillageZ, kSquareMap, 1, 0),
        around(kMeadowX, kMeadowZ, kMeadowMap, 1, 1),
        {kIslandMiddle - 240, kIslandMiddle - 2040, 480, 120, 0, 0, 2, TriggerRecord::kFourLineMessage},
        {s16(kStonesX - kPlaceReach), s16(kStonesZ - kStonesNorthReach), s16(2 * kPlaceReach),
         s16(kStonesNorthReach + kPlaceReach), static_cast<u16>(kStonesMap), kFromTheIsland, 3, 0},
        {kWreckX - kStrandReach, kHullZ - 60, 2 * kStrandReach, kStrandDepth, static_cast<u16>(kStrandMap),
         kFromTheIsland, 4, 0},
        around(kBeaconX, kBeaconZ, kBeaconMap, 0, 5),
        around(kLookoutX, kLookoutZ, kLookoutMap, 0, 6),
        // West of the wreck the sand reaches further inland, beside where the strand gives the island back.
        {kWreckX - kStrandReach, kHullZ - 90, kStrandReach - 60, 60, static_cast<u16>(kStrandMap), kFromTheIsland, 4,
         0},
    };
    std::vector<TriggerRecord> ridden;
    std::ranges::copy_if(places, std::back_inserter(ridden),
                         [](const TriggerRecord& record) { return record.kind == TriggerRecord::kFourLineMessage; });
    const std::array<std::vector<TriggerRecord>, 4> triggers{{places, std::move(ridden), {}, {}}};
    const std::vector<WorldMapEntrance> entrances{{kVillageX, 1, s16(kVillageZ + 120)},
                                                  {kMeadowX, 2, s16(kMeadowZ + 120)},
                                                  {kBeaconX, kIslandBeaconEntrance, s16(kBeaconZ + 120)},
                                                  {kLookoutX, kIslandLookoutEntrance, s16(kLookoutZ + 120)},
                                                  {kWreckX, kIslandStrandEntrance, kStrandEntranceZ},
                                                  {kStonesX, kIslandStonesEntrance, s16(kStonesZ - 240)}};
    WorldMapArchive archive;
    archive.sections.resize(26);
    archive.section(WorldMapSection::Places) = writeWorldMapPlaces(entrances, triggers);
    // Parts: a roof, a standing stone, then the boat: its hull, its cabin and its two sails, which the world map keeps
    // as its first four models (the vehicle, what rides on it, and the two rotors); then the wreck's hull and mast, and
    // the meadow's fence.
    constexpr s16 kMeadowFence = 7;
    archive.section(WorldMapSection::Model) =
        writeMdlModel({{boxPart(48, 40, 168, 72, 48), boxPart(24, 64, 120, 120, 128), boxPart(20, 8, 112, 80, 48),
                        boxPart(8, 16, 200, 184, 150), boxPart(3, 28, 232, 228, 216), boxPart(80, 32, 92, 64, 44),
                        boxPart(6, 150, 150, 128, 96), meadowFencePart()}});
    archive.section(WorldMapSection::Collision) =
        writeWorldMapCollision({boxFloor(48), boxFloor(24), boxFloor(20), boxFloor(8), boxFloor(3), boxFloor(80),
                                boxFloor(6), boxFloor(drawnAt(64))});
    const s16 dockZ = s16(-kDockZ);
    std::vector<ModelPlacement> placements{
        {2, 0, kDockX, 0, dockZ, 0, 0, 0},
        {3, 0, kDockX, -8, dockZ, 0, 0, 0},
        {4, 0, s16(kDockX - 8), -8, dockZ, 0, 0, 0},
        {4, 0, s16(kDockX + 8), -8, dockZ, 0, 0, 0},
        // The fifth model is the one the world map hides as it starts.
        {1, 0, kDockX, 0, dockZ, 0, 0, 0},
        {0, 0, kVillageX, groundAt(kVillageX, kVillageZ), s16(-kVillageZ), 0, 0, 0},
        {0, 0, s16(kVillageX + 90), groundAt(kVillageX + 90, kVillageZ - 40), s16(-kVillageZ + 40), 0, 256, 0},
        {kMeadowFence, 0, kMeadowX, groundAt(kMeadowX, kMeadowZ), s16(-kMeadowZ), 0, 0, 0},
        // Each other place has its own mark: a ring of the old stones, the wreck's hull and mast on the strand, the
        // beacon's tall stone under its roof, and the lookout's hut.
        {1, 0, s16(kStonesX - 50), groundAt(kStonesX - 50, kStonesZ), s16(-kStonesZ), 0, 0, 0},
        {1, 0, s16(kStonesX + 50), groundAt(kStonesX + 50, kStonesZ), s16(-kStonesZ), 0, 0, 0},
        {1, 0, kStonesX, groundAt(kStonesX, kStonesZ - 50), s16(-kStonesZ + 50), 0, 0, 0},
        {5, 0, kWreckX, groundAt(kWreckX, kHullZ), s16(-kHullZ), 0, 300, 0},
        {6, 0, s16(kWreckX + 20), s16(groundAt(kWreckX, kHullZ) - 32), s16(-kHullZ), 0, 0, 0},
        {1, 0, kBeaconX, groundAt(kBeaconX, kBeaconZ), s16(-kBeaconZ), 0, 0, 0},
        {0, 0, kBeaconX, s16(groundAt(kBeaconX, kBeaconZ) - 64), s16(-kBeaconZ), 0, 0, 0},
        {0, 0, kLookoutX, groundAt(kLookoutX, kLookoutZ), s16(-kLookoutZ), 0, 0, 0},
    };
    placements.insert(placements.end(), laterObjects.begin(), laterObjects.end());
    archive.section(WorldMapSection::Placements) = writeWorldMapPlacements(placements);
    archive.section(WorldMapSection::Billboards) = writeWorldMapBillboards(islandTrees());
    archive.section(WorldMapSection::FirstAnimations) = noAnimations();
    archive.section(WorldMapSection::SecondAnimations) = makeSeaAnimation();
    // The names are written beside the party, from where it stands: two spaces keep each clear of its figure.
    archive.section(WorldMapSection::Messages) = writeMessageTable({
        {"  Harrowdale", 16, 1},
        {"  The Meadow", 16, 1},
        {"North, the grass\ngrows tall.\nSomething stirs\nin it.", 32, 4},
        {"  The Old Stones", 16, 1},
        {"  The Strand", 16, 1},
        {"  The Beacon", 16, 1},
        {"  The Lookout", 16, 1},
    });
    EncounterRegion wild;
    wild.battleSetups.fill(fieldRatsBattle());
    for (auto& row : wild.weights)
        row.fill(1);
    for (u32 region = 0; region < 16; ++region)
        archive.sections[10 + region] = writeEncounterRegion(region == kWildRegion ? wild : EncounterRegion{});
    return writeWorldMapArchive(archive);
}

/// The old stones and the wreck: the two pillars and the light of scene 16 first, then the reef's four rocks and
/// Halvenor's hull and mast, which scene 18 raises.
std::vector<ModelPlacement> cutscenePlacements()
{
    constexpr s16 kPillarsX = 16384, kPillarsZ = 16384;
    constexpr s16 kWreckSeaX = 6144, kWreckSeaZ = 6656;
    const s16 ground = groundAt(kPillarsX, kPillarsZ);
    std::vector<ModelPlacement> placements{
        {0, 0, s16(kPillarsX - 70), ground, s16(-kPillarsZ), 0, 0, 0},
        {0, 0, s16(kPillarsX + 70), ground, s16(-kPillarsZ), 0, 0, 0},
        {1, 0, kPillarsX, s16(ground - 100), s16(-kPillarsZ), 0, 0, 0},
    };
    for (const auto& [dx, dz] : std::array<std::array<s16, 2>, 4>{{{-60, -50}, {70, 40}, {-80, 60}, {60, -70}}})
        placements.push_back({2, 0, s16(kWreckSeaX + dx), 0, s16(-(kWreckSeaZ + dz)), 0, 0, 0});
    placements.push_back({3, 0, kWreckSeaX, 128, s16(-kWreckSeaZ), 0, 0, 0});
    placements.push_back({4, 0, kWreckSeaX, 128, s16(-kWreckSeaZ), 0, 0, 0});
    return placements;
}

} // namespace

Emitter sprayEmitter(u32 colour, s16 rise, s16 life)
{
    Emitter emitter;
    emitter.mostLive = 20;
    emitter.life = life;
    emitter.shape = 1;
    emitter.interval = 1;
    emitter.aimOffset = {0, rise, 0};
    emitter.speed = 3 * 4096;
    emitter.throwRadius = 40;
    emitter.aimRadius = 60;
    emitter.startSize = {shapeTimes(3), shapeTimes(3)};
    emitter.startColour = colour | u32{0x21} << 24;
    emitter.colourStep = 0x00FAFAFA;
    return emitter;
}

Bytes EmitterGroups::bytes() const
{
    Bytes bytes(emitters_.size() * sizeof(Emitter));
    std::memcpy(bytes.data(), emitters_.data(), bytes.size());
    return bytes;
}

Emitter burst(Emitter emitter, u16 ticks, s16 most)
{
    emitter.runWord = u32{ticks} << 16;
    emitter.startColour |= u32{0x10} << 24;
    emitter.mostLive = most;
    emitter.interval = 0;
    return emitter;
}

namespace {

/// The ship's groups: spray as it breaks the surface (3, 5, 6, 7, 10), foam (8, 9), glints (11, 12), and its light
/// above (13) and on the water below (14). The other groups are empty.
Bytes cutsceneEmitters()
{
    constexpr s32 kGroups = 15;
    EmitterGroups emitters(kGroups);
    for (const s32 spray : {3, 5, 6, 7, 10})
        emitters.set(spray, sprayEmitter(particleColour(240, 224, 192), -120, 40));
    for (const s32 foam : {8, 9})
        emitters.set(foam, sprayEmitter(particleColour(255, 255, 255), -40, 30));
    for (const s32 glint : {11, 12})
        emitters.set(glint, sprayEmitter(particleColour(96, 208, 255), -200, 50));
    emitters.set(13, sprayEmitter(particleColour(255, 224, 128), -300, 60));
    emitters.set(14, sprayEmitter(particleColour(128, 192, 255), -20, 40));
    return emitters.bytes();
}

// The old stones' looks: scene 16 draws its pillars on page 102 and its light on page 38 (4-bit texels at VRAM x 384
// of row 0, adding a quarter and the whole of their light) through the polygons' own palette, and brightens them
// from black.
constexpr u16 kPillarPage = 102, kStonesLightPage = 38, kStonesClut = 32704;
constexpr s32 kStonesPageX = 384, kStonesPageY = 0, kStonesClutX = 0, kStonesClutY = 511;
/// The pillar's stone is 32 texels wide and 64 tall; the light's glow beside it, 32 square.
constexpr u8 kPillarTexelsWide = 32, kPillarTexelsHigh = 64, kGlowLeft = 32, kGlowSide = 32;

/// A little noise that is the same every build.
u32 hashOfTexel(s32 u, s32 v)
{
    const u32 h = static_cast<u32>(u) * 73856093u ^ static_cast<u32>(v) * 19349663u;
    return (h ^ h >> 13) * 0x5BD1E995u >> 24;
}

/// Stone in shades that stand opaque, with a column of runes in shades that add to what lies behind them; and the
/// light's glow, all of it adding, brightest at its middle. The scene lights the pillars with red, green and blue
/// rising four, two and one steps a tick, so the stone's own shades hold blue, green and red as four, two and one:
/// lit, it is the grey of the stones on their patch at every step, while the grey runes glow warm.
IndexedPicture stonesPicture()
{
    std::vector<Colour15> colours(16, kTransparentColour);
    for (const auto& [index, rgb] :
         std::array<std::pair<size_t, u32>, 4>{{{1, 0x2850A0}, {2, 0x3060C0}, {3, 0x3870E0}, {4, 0x4080F8}}})
        colours[index] = colourOf(rgb);
    for (size_t shade = 5; shade < 16; ++shade) {
        const u32 level = static_cast<u32>(std::min<size_t>(248, 96 + 16 * (shade - 5)));
        colours[shade] = static_cast<Colour15>(colourOf(level << 16 | level << 8 | level) | 0x8000);
    }
    IndexedPicture picture(kGlowLeft + kGlowSide, kPillarTexelsHigh, colours);
    picture.paint({0, 0, kPillarTexelsWide, kPillarTexelsHigh}, [](int u, int v) {
        const bool rune = u >= 12 && u < 20 && v % 10 > 1 && v % 10 < 8 && (u + v) % 3 != 0;
        return rune ? 15 : 1 + static_cast<int>(hashOfTexel(u, v) % 4);
    });
    picture.paint({kGlowLeft, 0, kGlowSide, kGlowSide}, [](int u, int v) {
        const double half = (kGlowSide - 1) / 2.0;
        const double reach = std::hypot(u - half, v - half) / half;
        return reach >= 1 ? 0 : 5 + static_cast<int>((1 - reach) * 10.99);
    });
    return picture;
}

/// A standing box, as `boxPart`, whose four sides and top show a rectangle of the stones' page, its top edge up.
MdlPart stonesBoxPart(s16 half, s16 height, u8 left, u8 width, u8 tall, u16 page)
{
    MdlPart part = boxPart(half, height, 128, 128, 128);
    const u8 u0 = left, u1 = static_cast<u8>(left + width - 1), v0 = 0, v1 = static_cast<u8>(tall - 1);
    for (MdlPrimitive& face : part.primitives) {
        const auto corner = [&](size_t i) { return part.vertices[face.indices[i]]; };
        const bool top = corner(0).y == corner(1).y && corner(0).y == corner(2).y;
        const bool acrossX = corner(0).z == corner(1).z;
        // A corner's texel follows where the corner stands, however its face is wound: the texture's left edge lies
        // at the smaller x, or at the smaller z on the faces that run along z, and the top's upper edge at the
        // smaller z.
        for (size_t i = 0; i < 4; ++i) {
            const ShortVector at = corner(i);
            const bool right = (top || acrossX ? at.x : at.z) > 0;
            const bool low = top ? at.z > 0 : at.y == 0;
            face.texels[i] = {right ? u1 : u0, low ? v1 : v0};
        }
        face.kind = kPolygonTextured | kPolygonUnlit | kPolygonQuad;
        face.gpuCode = 0x2E;
        face.texturePage = page;
        face.clut = kStonesClut;
    }
    return part;
}

Bytes cutsceneArchive()
{
    WorldMapArchive archive;
    archive.sections.resize(26);
    archive.section(WorldMapSection::Places) = writeWorldMapPlaces({}, {});
    // The scene stands its pillars seven times as tall as they are made: 80 tall and 120 wide as drawn, they stand 280
    // units tall and 60 wide, with 80 between them.
    constexpr s16 kPillarHalfWidth = 60;
    // Parts: a pillar, the light, a rock, the hull and the mast. The ship rises a quarter of a unit a tick from 160
    // units under the sea: its mast stands out of the water from the first, and its hull breaks the surface as the
    // scene ends.
    const auto drawn = [](s32 x, s32 y, s32 z) { return ShortVector{drawnAt(x), drawnAt(y), drawnAt(z)}; };
    archive.section(WorldMapSection::Model) =
        writeMdlModel({{stonesBoxPart(kPillarHalfWidth, 80, 0, kPillarTexelsWide, kPillarTexelsHigh, kPillarPage),
                        stonesBoxPart(40, 40, kGlowLeft, kGlowSide, kGlowSide, kStonesLightPage),
                        boxPart(40, 70, 96, 92, 100), blockPart(drawn(-60, -80, -200), drawn(60, 0, 200), 120, 84, 52),
                        blockPart(drawn(-8, -320, -8), drawn(8, 0, 8), 224, 214, 190)}});
    archive.section(WorldMapSection::Collision) =
        writeWorldMapCollision({boxFloor(kPillarHalfWidth), boxFloor(40), boxFloor(18), boxFloor(44), boxFloor(4)});
    archive.section(WorldMapSection::Placements) = writeWorldMapPlacements(cutscenePlacements());
    archive.section(WorldMapSection::Effects) = cutsceneEmitters();
    archive.section(WorldMapSection::Billboards) = writeWorldMapBillboards(islandTrees());
    archive.section(WorldMapSection::FirstAnimations) = noAnimations();
    archive.section(WorldMapSection::SecondAnimations) = makeSeaAnimation();
    archive.section(WorldMapSection::Messages) = writeMessageTable({});
    for (u32 region = 0; region < 16; ++region)
        archive.sections[10 + region] = writeEncounterRegion(EncounterRegion{});
    return writeWorldMapArchive(archive);
}

// The group of scenes 8 to 11. Scenes 8 and 11 look at Gull Rock from the sea: a rock, a mill on it whose sails the
// spinner turns (model 12), and the surf (emitter group 14). Scenes 9 and 10 move the flyer, models 0 to 13, whose
// parts hang on model 0; scene 10 also widens its rings (models 14 and 15) and sets down the lander (model 16).

/// Gull Rock in whole units, north-east of the island, far out at sea ahead of the glass's first view from the
/// cutscene point (30466, 10176); how far the rock stands out of the sea, and the mill's tower above it.
constexpr s16 kGullRockX = 28900, kGullRockZ = 11740;
constexpr s16 kRockHeight = 60, kMillHeight = 400;
/// The flyer waits where scenes 9 and 10 start it; the ring they do not place lies out of every view.
constexpr s16 kFlyerX = 8192, kFlyerZ = 8192;
constexpr s16 kLanderX = 8192, kLanderZ = 5376;
constexpr s16 kAsideX = 0, kAsideZ = 16384;
/// The first of the two models that the spinner turns; the second is scene 10's first ring.
constexpr size_t kSpunSails = 12;

} // namespace

void addBlock(MdlPart& part, ShortVector lo, ShortVector hi, u8 red, u8 green, u8 blue)
{
    const u16 first = static_cast<u16>(part.vertices.size());
    for (const s16 y : {hi.y, lo.y})
        for (const s16 z : {lo.z, hi.z})
            for (const s16 x : {lo.x, hi.x})
                part.vertices.push_back({x, y, z});
    // Seen from outside, each face's first three corners turn clockwise on the screen, as the drawing that leaves out
    // the faces turned away from the camera takes a face to be turned to it.
    const std::array<std::array<u16, 4>, 6> faces{
        {{5, 4, 7, 6}, {2, 0, 3, 1}, {1, 0, 5, 4}, {2, 3, 6, 7}, {0, 2, 4, 6}, {3, 1, 7, 5}}};
    for (auto face : faces) {
        for (u16& index : face)
            index = static_cast<u16>(index + first);
        part.primitives.push_back({12, 0x28, red, green, blue, 0, 0, face, {}, 0, 0});
    }
    part.boundsMin = {std::min(part.boundsMin.x, lo.x), std::min(part.boundsMin.y, lo.y),
                      std::min(part.boundsMin.z, lo.z)};
    part.boundsMax = {std::max(part.boundsMax.x, hi.x), std::max(part.boundsMax.y, hi.y),
                      std::max(part.boundsMax.z, hi.z)};
}

MdlPart blockPart(ShortVector lo, ShortVector hi, u8 red, u8 green, u8 blue)
{
    MdlPart part;
    addBlock(part, lo, hi, red, green, blue);
    return part;
}

namespace {

/// The mill's four sails, crossed in the part's x and y about its middle, which the spinner turns.
MdlPart sailsPart(s16 reach)
{
    MdlPart part;
    addBlock(part, {s16(-reach), -28, -6}, {reach, 28, 6}, 236, 226, 200);
    addBlock(part, {-28, s16(-reach), -6}, {28, reach, 6}, 236, 226, 200);
    addBlock(part, {-36, -36, -16}, {36, 36, 16}, 96, 64, 40);
    return part;
}

} // namespace

MdlPart ringPart(s16 radius, s16 height)
{
    // Sixteen pieces of a thin band, each with its top and bottom, its outer and its inner side: a piece is a block
    // bent round the ring, its x running out from the middle and its z along the ring, so its faces are wound as a
    // block's are. The band's length runs along the texels' u and its width across their v.
    constexpr s32 kPieces = 16;
    const s16 inner = static_cast<s16>(radius - radius / 5);
    const u8 u0 = 0, u1 = kRingTexelsWide - 1, v0 = 0, v1 = kRingTexelsHigh - 1;
    const std::array<std::pair<std::array<u16, 4>, std::array<MdlTexel, 4>>, 4> faces{{
        {{5, 4, 7, 6}, {{{u0, v1}, {u0, v0}, {u1, v1}, {u1, v0}}}},
        {{2, 0, 3, 1}, {{{u1, v0}, {u0, v0}, {u1, v1}, {u0, v1}}}},
        {{0, 2, 4, 6}, {{{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}}}},
        {{3, 1, 7, 5}, {{{u1, v1}, {u0, v1}, {u1, v0}, {u0, v0}}}},
    }};
    MdlPart part;
    for (s32 k = 0; k < kPieces; ++k) {
        const u16 first = static_cast<u16>(part.vertices.size());
        for (const s16 y : {s16(0), s16(-height)})
            for (const s32 end : {k, k + 1})
                for (const s16 reach : {inner, radius}) {
                    const double angle = end * 2 * 3.14159265358979 / kPieces;
                    part.vertices.push_back({static_cast<s16>(std::lround(reach * std::cos(angle))), y,
                                             static_cast<s16>(std::lround(reach * std::sin(angle)))});
                }
        for (const auto& [corners, texels] : faces) {
            std::array<u16, 4> indices = corners;
            for (u16& index : indices)
                index = static_cast<u16>(index + first);
            part.primitives.push_back({kPolygonTextured | kPolygonUnlit | kPolygonQuad, 0x2E, 128, 128, 128, 0, 0,
                                       indices, texels, kRingLookPage, kRingLookClut});
        }
    }
    part.boundsMin = {s16(-radius), s16(-height), s16(-radius)};
    part.boundsMax = {radius, 0, radius};
    return part;
}

namespace {

/// The group's parts, by the placements' part numbers.
enum LookoutPart : s16 { Hull, Propeller, Rotor, Ring, Lander, Rock, Ledge, Tower, Cap, Sails, LookoutParts };

/// The flyer's parts, their offsets and its lander are made this many times their sketch's size: the hull is 96
/// units across and 160 long, which still reads when the camera stands 2,400 units back.
constexpr s16 kFlyerScale = 2;

constexpr s16 flyerSized(s16 units)
{
    return static_cast<s16>(kFlyerScale * units);
}

MdlPart flyerBlock(ShortVector lo, ShortVector hi, u8 red, u8 green, u8 blue)
{
    return blockPart({flyerSized(lo.x), flyerSized(lo.y), flyerSized(lo.z)},
                     {flyerSized(hi.x), flyerSized(hi.y), flyerSized(hi.z)}, red, green, blue);
}

MdlModel lookoutModel()
{
    MdlModel model;
    model.parts.resize(LookoutParts);
    model.parts[Hull] = flyerBlock({-48, -32, -80}, {48, 16, 80}, 150, 110, 70);
    model.parts[Propeller] = flyerBlock({-44, -6, -4}, {44, 6, 4}, 210, 210, 200);
    model.parts[Rotor] = flyerBlock({-60, -4, -6}, {60, 4, 6}, 190, 190, 180);
    // The rings widen from round the flyer's middle. Their band stands tall enough to be seen from beside it, where
    // scene 10's camera looks along the sea.
    model.parts[Ring] = ringPart(flyerSized(96), 48);
    model.parts[Lander] = flyerBlock({-60, -40, -40}, {60, 0, 40}, 120, 130, 150);
    model.parts[Rock] = blockPart({drawnAt(-300), drawnAt(-kRockHeight), drawnAt(-260)},
                                  {drawnAt(300), drawnAt(30), drawnAt(260)}, 110, 104, 100);
    model.parts[Ledge] =
        blockPart({drawnAt(-160), drawnAt(-30), drawnAt(-140)}, {drawnAt(160), drawnAt(30), drawnAt(140)}, 92, 88, 86);
    model.parts[Tower] =
        blockPart({drawnAt(-55), drawnAt(-kMillHeight), drawnAt(-55)}, {drawnAt(55), 0, drawnAt(55)}, 226, 220, 206);
    model.parts[Cap] =
        blockPart({drawnAt(-68), drawnAt(-40), drawnAt(-68)}, {drawnAt(68), 0, drawnAt(68)}, 168, 64, 44);
    model.parts[Sails] = sailsPart(drawnAt(220));
    return model;
}

/// The flyer's parts hang on model 0 at these offsets from it: three propellers ahead (1 to 3), two rotors on top
/// (4, which the world map hides, and 5), and a pair of rotors over each corner (6 to 13), of which the lookout's
/// group takes 12 for the mill's sails.
std::vector<ModelPlacement> flyerPlacements()
{
    std::vector<ModelPlacement> placements{{Hull, 0, kFlyerX, -512, s16(-kFlyerZ), 0, 0, 0}};
    const auto hung = [](LookoutPart part, s16 x, s16 y, s16 z) {
        return ModelPlacement{part, 0, flyerSized(x), flyerSized(y), flyerSized(z), 0, 0, 0};
    };
    for (const s16 x : {-16, 0, 16})
        placements.push_back(hung(Propeller, x, -4, 44));
    for (const s16 z : {10, -10})
        placements.push_back(hung(Rotor, 0, -20, z));
    for (const auto& [x, z] : std::array<std::array<s16, 2>, 4>{{{-32, 30}, {32, 30}, {-32, -30}, {32, -30}}})
        for (const s16 y : {-12, -18})
            placements.push_back(hung(Rotor, x, y, z));
    return placements;
}

std::vector<ModelPlacement> lookoutPlacements()
{
    std::vector<ModelPlacement> placements = flyerPlacements();
    // The sails face the glass, south-east of the mill, and stand a little before the tower near its top. Hung on
    // the flyer in scenes 9 and 10, they lie as far from it as the rock does, out of view.
    constexpr s16 kFacingTheGlass = 512;
    const s16 sea = groundAt(kGullRockX, kGullRockZ);
    const s16 foot = s16(sea - kRockHeight), top = s16(foot - kMillHeight);
    placements[kSpunSails] = {Sails,           0, s16(kGullRockX + 57), s16(top + 70), s16(-(kGullRockZ - 57)), 0,
                              kFacingTheGlass, 0};
    for (s32 ring = 0; ring < 2; ++ring)
        placements.push_back({Ring, 0, kAsideX, 0, s16(-kAsideZ), 0, 0, 0});
    placements.push_back({Lander, 0, kLanderX, 0, s16(-kLanderZ), 0, 0, 0});
    placements.push_back({Rock, 0, kGullRockX, sea, s16(-kGullRockZ), 0, 300, 0});
    placements.push_back({Ledge, 0, s16(kGullRockX - 380), sea, s16(-(kGullRockZ + 160)), 0, 700, 0});
    placements.push_back({Tower, 0, kGullRockX, foot, s16(-kGullRockZ), 0, kFacingTheGlass, 0});
    placements.push_back({Cap, 0, kGullRockX, top, s16(-kGullRockZ), 0, kFacingTheGlass, 0});
    return placements;
}

/// Surf breaking round Gull Rock (14, which scenes 8 and 11 start where the emitter's own offset puts it), the
/// flyer's wash (8) and scene 10's dust, trail, landing and bursts (9 to 12).
Bytes lookoutEmitters()
{
    constexpr s32 kGroups = 15;
    EmitterGroups emitters(kGroups);
    Emitter surf = sprayEmitter(particleColour(255, 255, 255), -90, 40);
    const s16 sea = groundAt(kGullRockX, kGullRockZ);
    surf.throwOffset = {kGullRockX, s16(sea - 10), kGullRockZ};
    surf.aimOffset = {kGullRockX, s16(sea - 120), kGullRockZ};
    // Round the rock's edge, and out from it.
    surf.throwRadius = 420;
    surf.aimRadius = 560;
    surf.startSize = {shapeTimes(6), shapeTimes(6)};
    surf.mostLive = 40;
    surf.colourStep = 0x00FCFCFC;
    emitters.set(14, surf);
    emitters.set(8, sprayEmitter(particleColour(208, 232, 255), -60, 30));
    emitters.set(9, sprayEmitter(particleColour(200, 184, 144), -40, 30));
    emitters.set(10, sprayEmitter(particleColour(255, 240, 192), -160, 40));
    emitters.set(11, sprayEmitter(particleColour(224, 224, 224), 20, 30));
    emitters.set(12, sprayEmitter(particleColour(255, 192, 128), -120, 40));
    return emitters.bytes();
}

} // namespace

Bytes sceneGroupArchive(const MdlModel& model, const std::vector<ModelPlacement>& placements, const Bytes& effects)
{
    WorldMapArchive archive;
    archive.sections.resize(26);
    archive.section(WorldMapSection::Places) = writeWorldMapPlaces({}, {});
    archive.section(WorldMapSection::Model) = writeMdlModel(model);
    std::vector<CollisionMesh> floors;
    for (const MdlPart& part : model.parts)
        floors.push_back(boxFloor(std::max<s16>(part.boundsMax.x, 1)));
    archive.section(WorldMapSection::Collision) = writeWorldMapCollision(floors);
    archive.section(WorldMapSection::Placements) = writeWorldMapPlacements(placements);
    archive.section(WorldMapSection::Effects) = effects;
    archive.section(WorldMapSection::Billboards) = writeWorldMapBillboards(islandTrees());
    archive.section(WorldMapSection::FirstAnimations) = noAnimations();
    archive.section(WorldMapSection::SecondAnimations) = makeSeaAnimation();
    archive.section(WorldMapSection::Messages) = writeMessageTable({});
    for (u32 region = 0; region < 16; ++region)
        archive.sections[10 + region] = writeEncounterRegion(EncounterRegion{});
    return writeWorldMapArchive(archive);
}

namespace {

Bytes lookoutArchive(const std::vector<ModelPlacement>& placements, const Bytes& effects)
{
    return sceneGroupArchive(lookoutModel(), placements, effects);
}

// The group of scene 14. The flyer (models 0 to 3) wheels over the bay along its course, two pairs of rings widen on
// the water (4 to 7) and three islets stand round the point (8 to 11).

std::vector<ModelPlacement> bayPlacements()
{
    std::vector<ModelPlacement> placements = flyerPlacements();
    placements.resize(4);
    const auto [x, y, z] = bayFlyerCourse()[0];
    placements[0] = {Hull, 0, x, y, s16(-z), 0, 0, 0};
    for (s32 ring = 0; ring < 4; ++ring)
        placements.push_back({Ring, 0, kAsideX, 0, s16(-kAsideZ), 0, 0, 0});
    for (const auto& [part, dx, dz, turn] : std::array<std::array<s16, 4>, 4>{
             {{Rock, -900, -600, 200}, {Ledge, 700, -900, 900}, {Ledge, 1000, 500, 300}, {Rock, -700, 900, 1400}}})
        placements.push_back(
            {part, 0, s16(kBayX + dx), groundAt(kBayX + dx, kBayZ + dz), s16(-(kBayZ + dz)), 0, turn, 0});
    return placements;
}

/// Thrown round the bay's point, where the scene starts the group with no place of its own.
Emitter atTheBay(Emitter emitter, s16 rise, u16 radius)
{
    emitter.throwOffset = {kBayX, -10, kBayZ};
    emitter.aimOffset = {kBayX, s16(-10 + rise), kBayZ};
    emitter.throwRadius = radius;
    emitter.aimRadius = static_cast<u16>(radius + 120);
    return emitter;
}

/// The spray that runs over the water (9), the bursts (15, 16) and the mist (17) at the point, and the flyer's wake
/// (18).
Bytes bayEmitters()
{
    constexpr s32 kGroups = 19;
    EmitterGroups emitters(kGroups);
    emitters.set(9, sprayEmitter(particleColour(232, 244, 255), -80, 30));
    emitters.set(15, atTheBay(sprayEmitter(particleColour(255, 255, 255), -160, 40), -200, 160));
    emitters.set(16, atTheBay(sprayEmitter(particleColour(255, 208, 128), -240, 50), -300, 80));
    Emitter mist = atTheBay(sprayEmitter(particleColour(160, 200, 255), -40, 60), -60, 300);
    mist.startSize = {shapeTimes(6), shapeTimes(6)};
    emitters.set(17, mist);
    emitters.set(18, sprayEmitter(particleColour(255, 255, 255), 40, 24));
    return emitters.bytes();
}

void addGroupSound(DiscBuilder& disc, s32 group)
{
    const std::vector<BankInstrument> instruments = makeInstruments();
    disc.addFile(kWorldDirectory, group + 4, writeInstrumentBank(kWorldBankId, instruments));
    // The island's own songs, and for its encounters the song that the field's encounters play.
    const std::array<std::pair<SongNumber, s32>, 3> songs{
        {{SongNumber::Road, 5}, {SongNumber::Morning, 7}, {SongNumber::Battle, 8}}};
    for (const auto& [number, file] : songs) {
        Song song = makeSong(static_cast<u8>(number));
        song.bankId = kWorldBankId;
        disc.addFile(kWorldDirectory, group + file, writeSong(song));
    }
    disc.addFile(kWorldDirectory, group + 6, writeEffectFile(kWorldEffectsId, kWorldBankId, makeEffects()));
}

/// The friends walk the island as they walk the maps, and Wren's guardian (gear record 0) strides beside her, or kneels
/// where she left it. A cleared game seats the second friend in the lamplighter's gear record, whose own frame of
/// struts strides beside him, and kneels where he left it.
void addWorldMapSprites(DiscBuilder& disc)
{
    constexpr u32 kFirstCharacterSprite = 2;
    constexpr u32 kFirstGearSprite = 19;
    for (const FriendLook& friendLook : kFriendLooks)
        disc.addFile(kWorldDirectory, kFirstCharacterSprite + friendLook.character, makeFigureSprite(friendLook.look));
    disc.addFile(kWorldDirectory, kFirstGearSprite, makeWorldMapGuardianSprite());
    disc.addFile(kWorldDirectory, kFirstGearSprite + kLampPilotGear, makeWorldMapFrameGearSprite());
}

} // namespace

void addSceneGroup(DiscBuilder& disc, s32 group, const Bytes& archive, const std::vector<Bytes>& pictures)
{
    disc.addFile(kWorldDirectory, group + 1, packLzss(archive));
    disc.addFile(kWorldDirectory, group + 9, writeTerrainFile(islandTerrain()));
    disc.addFile(kWorldDirectory, group + 2, makeGroundTextures());
    disc.addFile(kWorldDirectory, group + 3, makeSkyTextures(&kindAt, kPlaceMarks, pictures));
    addGroupSound(disc, group);
}

namespace {

/// The pictures a cutscene group adds to its shared page's file: the stones' and the rings' looks.
std::vector<Bytes> groupPictures(s32 group)
{
    if (group == kCutsceneGroup)
        return {writeTim(stonesPicture(), kStonesPageX, kStonesPageY, {kStonesClutX, kStonesClutY})};
    if (group == kLookoutGroup || group == kBayGroup)
        return {makeRingTexels()};
    return {};
}

} // namespace

void addWorldMap(DiscBuilder& disc)
{
    MemoryImage& program = disc.program(kWorldMapProgramFile);
    placeTravelTables(program);
    placeSceneObjectTables(program);
    placeDrawingTables(program);
    const Bytes island = islandArchive({}), laterIsland = islandArchive(laterErasObjects());
    for (s32 era = 0; era < kEras; ++era)
        addSceneGroup(disc, eraGroup(era), era < kFirstObjectsEra ? island : laterIsland, {});
    // The cutscenes' group shares the island's ground, sky and sound.
    for (const auto& [group, archive] : {std::pair{kCutsceneGroup, cutsceneArchive()},
                                         {kLookoutGroup, lookoutArchive(lookoutPlacements(), lookoutEmitters())},
                                         {kBayGroup, lookoutArchive(bayPlacements(), bayEmitters())}})
        addSceneGroup(disc, group, archive, groupPictures(group));
    addWorldMapSprites(disc);
}

} // namespace sample
