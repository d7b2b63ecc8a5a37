// The numbers that steer the world map, read once out of the game's Worldmap program (file 15 of directory 1): the
// scene of each story era, where encounters thin out, the camera's distances, the terrain's slopes and passability,
// the scene objects' settings and the cutscenes' paths, directors and scripts. The Parts that use a table say what it
// means in play.
#pragma once

#include "base/Result.h"
#include "worldmap/cutscenes/CutsceneTables.h"

#include <array>

namespace corvath {

struct DiscFileIndex;
struct DiscImage;
enum class DiscRelease : u8;

inline constexpr s32 kProgramWorldMapFile = 15;
inline constexpr s32 kWorldMapScenes = 21;
inline constexpr s32 kEraThresholds = 8;
inline constexpr s32 kWorldMapEras = 9;
inline constexpr s32 kLastWorldMapSceneNumber = 18;
inline constexpr s32 kFirstCutsceneSceneNumber = 8;

/// Where the tables lie in the decompressed program; both USA discs have the same layout.
struct WorldMapProgramLayout {
    u32 eraThresholds, encounterStages, sceneTable, passability;
    u32 groundSlopesFirst, groundSlopesSecond, slideDirections, cellSplit;
    u32 regionRemap, touchRules, gearSpriteSetup, cameraDistances;
    u32 cameraPitchesFirst, cameraClearancesFirst, cameraPitchesSecond, cameraClearancesSecond;
    u32 vehiclePlaces, driftBasePoints, vehicleGear, travelTableA, travelTableB;
    u32 spinningPairs, turningPairs;
    std::array<u32, 4> sceneObjectRows;
    u32 waypointsX, waypointsZ, modelLinkPairs, model69List;
    u32 firstCutsceneScript, ribbonStops, secondCutsceneScript;
};

inline constexpr WorldMapProgramLayout kUsaWorldMapProgram{
    .eraThresholds = 0x2BA76,
    .encounterStages = 0x2BA8A,
    .sceneTable = 0x2BA8C,
    .passability = 0x2BFD8,
    .groundSlopesFirst = 0x2B874,
    .groundSlopesSecond = 0x2B974,
    .slideDirections = 0x2B774,
    .cellSplit = 0x2B754,
    .regionRemap = 0x2A8B0,
    .touchRules = 0x2B690,
    .gearSpriteSetup = 0x2B69C,
    .cameraDistances = 0x2B724,
    .cameraPitchesFirst = 0x2B734,
    .cameraClearancesFirst = 0x2B744,
    .cameraPitchesSecond = 0x2B73C,
    .cameraClearancesSecond = 0x2B74C,
    .vehiclePlaces = 0x2BBD4,
    .driftBasePoints = 0x2B440,
    .vehicleGear = 0x81AC,
    .travelTableA = 0x2B6BC,
    .travelTableB = 0x2B6E4,
    .spinningPairs = 0x2BB34,
    .turningPairs = 0x2BB5C,
    .sceneObjectRows = {0x2BB84, 0x2BB98, 0x2BBAC, 0x2BBC0},
    .waypointsX = 0x2B490,
    .waypointsZ = 0x2B4A0,
    .modelLinkPairs = 0x2B4B0,
    .model69List = 0x2B4EC,
    .firstCutsceneScript = 0x2AC68,
    .ribbonStops = 0x2AFCC,
    .secondCutsceneScript = 0x2B170,
};

/// The program must hold the passability table, the last of its tables.
inline constexpr u32 kWorldMapProgramTablesEnd = 0x2BFD8 + 128;
/// Lists of u16 end at this value, or after 16 values.
inline constexpr u16 kEndOfWordList = 0xFFFF;
inline constexpr s32 kWordListMost = 16;
inline constexpr s32 kCutsceneScriptMostWords = 1024;

struct WorldMapSceneEntry {
    s16 baseFile = 0;     ///< the scene's first file in directory 36
    s16 terrainWidth = 0; ///< in blocks
    s16 terrainHeight = 0;
    s16 loopCode = 0; ///< the exit code the scene's loop starts with
};

static_assert(sizeof(WorldMapSceneEntry) == 8);

/// s32 pairs: the ground slope line of a cell word is (p0, p1) through (q0, q1).
struct GroundSlope {
    s32 p0 = 0, p1 = 0;
    s32 q0 = 0, q1 = 0;
};

struct PointXZ {
    s32 x = 0, z = 0;
};

struct LegXZ {
    s16 x = 0, z = 0; ///< whole units
};

struct ModelPair {
    u16 first = 0, second = 0;
};

struct CameraPitchSet {
    std::array<s16, 4> pitches{};
    std::array<s16, 4> clearances{};
};

/// The place records of the vehicle, laid out as the scene's trigger records.
struct VehiclePlaceRecord {
    s16 x = 0, z = 0, width = 0, depth = 0;
    u16 placeMap = 0, entryWord = 0, message = 0, kind = 0;
};

struct WorldMapProgramTables {
    std::vector<u16> eraThresholds;   ///< exactly 8
    std::vector<u16> encounterStages; ///< at most 16, sorted
    std::array<WorldMapSceneEntry, kWorldMapScenes> scenes{};
    std::array<std::array<u16, 8>, 8> passability{}; ///< [travel kind][ground kind], nonzero passable
    std::array<GroundSlope, 16> groundSlopes{};
    std::array<PointXZ, 16> slideDirections{};
    std::array<s32, 4> cellSplit{};
    std::array<s16, 16> regionRemap{};
    std::array<u16, 6> touchRules{}; ///< touch codes 0 to 2 for the party, then for the task in slot 7
    std::array<std::array<s16, 4>, 3> gearSpriteSetup{}; ///< row k: the k-th set-up word of the four gears
    std::array<s32, 4> cameraDistances{};                ///< 20.12
    std::array<CameraPitchSet, 2> cameraPitches{};
    std::array<VehiclePlaceRecord, 3> vehiclePlaces{};
    std::array<PointXZ, 5> driftBasePoints{}; ///< whole units
    u8 vehicleGear = 0;                       ///< the gear of "character" 255
    std::array<LegXZ, 4> groundJourney{};
    std::array<LegXZ, 7> seaJourney{};
    std::array<ModelPair, kWorldMapEras> spinningPairs{};
    std::array<ModelPair, kWorldMapEras> turningPairs{};
    /// By era: the landmark base model, the structure base model, and two rows of obstacle models.
    std::array<std::array<u16, kWorldMapEras>, 4> sceneObjectRows{};
    std::array<PointXZ, 8> landmarkWaypoints{};
    std::vector<ModelPair> modelLinkPairs; ///< model c + second gets parent c + first
    std::vector<u16> model69List;
    CutsceneTables cutscenes;
};

struct WorldMapSceneChoice {
    s32 sceneIndex = 0; ///< into the scene table
    s32 era = 0;
    bool byEra = false;
    WorldMapSceneEntry entry;
};

/// The decompressed program, for the releases whose tables are known.
Result<Bytes> readWorldMapProgram(const DiscImage& disc, const DiscFileIndex& index, DiscRelease release);
Result<WorldMapProgramTables> readWorldMapProgramTables(const DiscImage& disc, const DiscFileIndex& index,
                                                        DiscRelease release);
/// The tables out of a program already read.
Result<WorldMapProgramTables> parseWorldMapProgramTables(ByteSpan program, DiscRelease release);

/// Scene numbers 0 to 7 travel, and the story value chooses the era; 8 to 18 are cutscene scenes.
Result<WorldMapSceneChoice> worldMapSceneOfStory(const WorldMapProgramTables& tables, s32 number, u16 story);

Result<CutsceneScripts> readCutsceneScripts(ByteSpan program, DiscRelease release);
Result<std::vector<u16>> readCutsceneScript(ByteSpan program, u32 offset);
/// In words, the operation's own included.
s32 cutsceneOperationLength(u16 operation);

} // namespace corvath
