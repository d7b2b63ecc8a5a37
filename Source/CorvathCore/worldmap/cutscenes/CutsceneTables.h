// The cutscenes' paths, director scripts and scene 15's entrance records, read once out of the Worldmap program
// beside its other tables. The program tables keep them for the whole stay, and the scenes' routines read them there.
#pragma once

#include "base/Result.h"

#include <array>
#include <cstddef>
#include <vector>

namespace corvath {

enum class DiscRelease : u8;

/// A point of a cutscene path, in whole world units with y downwards.
struct PathPoint {
    s16 x = 0, y = 0, z = 0;
    u16 w = 0; ///< `kPathEnd` on the camera path's last point
};

static_assert(sizeof(PathPoint) == 8);
static_assert(offsetof(PathPoint, w) == 6);

inline constexpr u16 kPathEnd = 0xFFFF;
inline constexpr s32 kCameraPathMostPoints = 64;

/// Scene 15's three effect numbers of one entrance, 6 bytes apart in the program.
struct EntranceEffects {
    std::array<u16, 3> effects{};
};

static_assert(sizeof(EntranceEffects) == 6);

/// One entrance's cutscene point, 8 bytes apart; the last word is not read.
struct EntrancePoint {
    std::array<s16, 3> point{};
    u16 unread = 0;
};

static_assert(sizeof(EntrancePoint) == 8);

/// The goal of scene 15's vehicle for one entrance, in whole units.
struct EntranceGoal {
    s16 x = 0;
    s16 unread2 = 0;
    s16 z = 0;
    s16 unread6 = 0;
};

static_assert(sizeof(EntranceGoal) == 8);
static_assert(offsetof(EntranceGoal, z) == 4);

/// Scene 17's ribbon stop: where a ribbon stands and how its colour and width change.
struct RibbonStop {
    std::array<s16, 3> position{}; ///< whole units
    s16 red = 0;                   ///< at the start, 0 to 255
    s16 green = 0;
    s16 blue = 0; ///< fixed
    s16 redChange = 0;
    s16 greenChange = 0;
    s16 unread8 = 0; ///< copied into the task, never read
    s16 yaw = 0;
    s16 phase = 0; ///< of the wave, at the start
    s16 width = 0; ///< 4.12 scale factor, at the start
    s16 widthChange = 0;
    s16 unread13 = 0; ///< copied into the task, never read
};

static_assert(sizeof(RibbonStop) == 28);
static_assert(offsetof(RibbonStop, red) == 6);
static_assert(offsetof(RibbonStop, yaw) == 18);
static_assert(offsetof(RibbonStop, unread13) == 26);

inline constexpr s32 kRibbons = 5;
inline constexpr s32 kRibbonStopSets = 3;
inline constexpr s32 kRibbonStopBytes = kRibbonStopSets * kRibbons * static_cast<s32>(sizeof(RibbonStop));
static_assert(kRibbonStopBytes == 420);

/// The two scripts of scenes 17 and 18, each ended by its first operation 0, and the ribbon stops behind them.
struct CutsceneScripts {
    std::vector<u16> first;
    std::vector<u16> second;
    std::array<u8, kRibbonStopBytes> ribbonStops{};

    /// Ribbon `ribbon` (0 to 4) of stop set `set` (0 to 2).
    RibbonStop ribbonStop(s32 set, s32 ribbon) const;
};

/// A director's timed steps: entry k is (steps[k], durations[k]). The last step is `kDirectorEndStep`.
struct DirectorScript {
    std::vector<u16> steps;
    std::vector<u16> durations;

    s32 size() const { return static_cast<s32>(steps.size()); }
};

inline constexpr u16 kDirectorEndStep = 64;
inline constexpr s32 kDirectorMostEntries = 64;

/// One of scene 15's three ways in.
struct EntranceRecord {
    std::array<s16, 3> point{}; ///< the scene's cutscene point, whole units
    s16 goalX = 0;              ///< of the vehicle, whole units
    s16 goalZ = 0;
    std::array<u16, 3> effects{};
    DirectorScript director;
    u16 leaveEntrance = 0; ///< the place entrance the game continues by
};

inline constexpr s32 kEntrances = 3;
inline constexpr s32 kRingSizes = 5;

/// The directors, entrance records and ring sizes, as `readCutsceneDirectorScripts` gives them.
struct CutsceneDirectors {
    DirectorScript first;
    std::array<EntranceRecord, kEntrances> entrances;
    std::array<u16, kRingSizes> ringSizes{};
    DirectorScript closing;
};

struct CutsceneTables {
    std::vector<PathPoint> cameraPath;                ///< scene 9's camera, ended by its `kPathEnd` point
    std::vector<PathPoint> pathA;                     ///< scene 12's camera
    std::vector<PathPoint> pathB;                     ///< scene 12's camera
    std::vector<PathPoint> flyerPath;                 ///< scene 14's flyer
    DirectorScript firstDirector;                     ///< scene 13
    std::array<EntranceRecord, kEntrances> entrances; ///< scene 15, by its entrance
    std::array<u16, kRingSizes> ringSizes{};          ///< scene 15's five rings
    DirectorScript closingDirector;                   ///< scene 16
    CutsceneScripts scripts;                          ///< scenes 17 and 18
};

/// Where the steps and the durations of one director lie.
struct DirectorPlace {
    u32 steps = 0, durations = 0;
};

/// The places of the tables in the decompressed program; both USA discs have the same.
struct CutsceneTableLayout {
    u32 cameraPath, pathA, pathB, flyerPath;
    u32 entranceEffects, entrancePoints, entranceLeaves, entranceGoals, ringSizes;
    std::array<DirectorPlace, kEntrances> entranceDirectors;
    DirectorPlace first, closing;
};

inline constexpr CutsceneTableLayout kUsaCutsceneTables{
    .cameraPath = 0x2A900,
    .pathA = 0x2AA08,
    .pathB = 0x2AA78,
    .flyerPath = 0x2A9A0,
    .entranceEffects = 0x2AAB0,
    .entrancePoints = 0x2AAC4,
    .entranceLeaves = 0x2AADC,
    .entranceGoals = 0x2AB84,
    .ringSizes = 0x2AB9C,
    .entranceDirectors = {{{0x2AAE4, 0x2AB00}, {0x2AB1C, 0x2AB30}, {0x2AB44, 0x2AB58}}},
    .first = {0x2ABA8, 0x2ABBC},
    .closing = {0x2ABD0, 0x2AC1C},
};

/// Points in the fixed-size paths.
inline constexpr s32 kPathAPoints = 14;
inline constexpr s32 kPathBPoints = 8;
inline constexpr s32 kFlyerPathPoints = 12;

/// The tables of the release, the program's two scripts and ribbon stops included.
Result<CutsceneTables> readCutsceneTables(ByteSpan program, DiscRelease release);
Result<CutsceneDirectors> readCutsceneDirectorScripts(ByteSpan program, DiscRelease release);
Result<DirectorScript> readDirectorScript(ByteSpan program, DirectorPlace place);

} // namespace corvath
