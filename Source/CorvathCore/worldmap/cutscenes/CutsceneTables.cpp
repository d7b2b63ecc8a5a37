/*
 * Reads the cutscenes' tables out of the world map program's bytes, at offsets given by the
 * release's layout. readCutsceneTables gathers the paths, the director scripts and the script
 * machine's words into one result; readCutsceneDirectorScripts does the director part and can also
 * be called alone. Ranges are checked against the program before they are loaded, and a table that
 * does not fit, or a list with no end marker, becomes a failure with a sentence.
 */
#include "worldmap/cutscenes/CutsceneTables.h"

#include "worldmap/program/ProgramWords.h"
#include "worldmap/program/WorldMapProgramTables.h"

#include <cstring>

namespace corvath {
namespace {

const CutsceneTableLayout* layoutOf(DiscRelease release)
{
    // Null stands for a release without a known layout; both public readers turn it into a failure
    // before reading anything.
    return hasWorldMapLayout(release) ? &kUsaCutsceneTables : nullptr;
}

Result<std::vector<PathPoint>> readCameraPath(ByteSpan program, u32 offset)
{
    std::vector<PathPoint> points;
    for (s32 k = 0;; ++k) {
        // Computed in 64 bits so that a large offset cannot wrap round and pass the range check.
        const u64 at = u64{offset} + sizeof(PathPoint) * k;
        // The limit is tested first, so the end marker must be among the first
        // kCameraPathMostPoints points.
        if (k == kCameraPathMostPoints || !spanHolds(program, at, sizeof(PathPoint)))
            return failure("a world map cutscene's path has no end");
        points.push_back(loadAt<PathPoint>(program, at));
        // The marker point is kept as the path's last entry, so the point count includes it.
        if (points.back().w == kPathEnd)
            return points;
    }
}

Result<std::vector<PathPoint>> readFixedPath(ByteSpan program, u32 offset, s32 count)
{
    // These paths have no end marker; their length is fixed by the caller, and the whole range is
    // checked before the vector is allocated.
    if (!spanHolds(program, offset, sizeof(PathPoint) * count))
        return failure("a world map cutscene's path lies past the program's end");
    std::vector<PathPoint> points(count);
    std::memcpy(static_cast<void*>(points.data()), program.data() + offset, sizeof(PathPoint) * count);
    return points;
}

// One check for all the fixed-size entrance tables and the ring sizes, so readEntrance can load
// from them without checks of its own. Each entrance table is checked for three entries, so
// kEntrances must not exceed three. Director scripts are left out because their length is only
// known while reading.
bool holdsEntranceTables(ByteSpan program, const CutsceneTableLayout& layout)
{
    return spanHolds(program, layout.entranceEffects, 3 * sizeof(EntranceEffects)) &&
           spanHolds(program, layout.entrancePoints, 3 * sizeof(EntrancePoint)) &&
           spanHolds(program, layout.entranceLeaves, 3 * sizeof(u16)) &&
           spanHolds(program, layout.entranceGoals, 3 * sizeof(EntranceGoal)) &&
           spanHolds(program, layout.ringSizes, kRingSizes * sizeof(u16));
}

// Collects one entrance from several parallel tables, entry k of each. holdsEntranceTables must
// have passed first.
Result<EntranceRecord> readEntrance(ByteSpan program, const CutsceneTableLayout& layout, s32 k)
{
    EntranceRecord entrance;
    entrance.point = loadAt<EntrancePoint>(program, layout.entrancePoints + sizeof(EntrancePoint) * k).point;
    const EntranceGoal goal = loadAt<EntranceGoal>(program, layout.entranceGoals + sizeof(EntranceGoal) * k);
    entrance.goalX = goal.x;
    entrance.goalZ = goal.z;
    entrance.effects = loadAt<EntranceEffects>(program, layout.entranceEffects + sizeof(EntranceEffects) * k).effects;
    entrance.leaveEntrance = loadAt<u16>(program, layout.entranceLeaves + 2 * k);
    CORVATH_ASSIGN(entrance.director, readDirectorScript(program, layout.entranceDirectors[k]));
    return entrance;
}

} // namespace

RibbonStop CutsceneScripts::ribbonStop(s32 set, s32 ribbon) const
{
    // Stops are stored set by set: set 1, ribbon 2 is entry kRibbons + 2. A ribbon number of
    // kRibbons or more would land in the next set.
    return loadAt<RibbonStop>(ribbonStops, sizeof(RibbonStop) * (kRibbons * set + ribbon));
}

// Steps and durations are two parallel arrays, read in pairs so that both lists stay equally long.
// The end step and its duration are kept as the last pair. Running off the program or past
// kDirectorMostEntries without meeting the end step is a failure.
Result<DirectorScript> readDirectorScript(ByteSpan program, DirectorPlace place)
{
    DirectorScript script;
    for (u64 k = 0; k < kDirectorMostEntries; ++k) {
        if (!spanHolds(program, place.steps + 2 * k, 2) || !spanHolds(program, place.durations + 2 * k, 2))
            break;
        script.steps.push_back(loadAt<u16>(program, place.steps + 2 * k));
        script.durations.push_back(loadAt<u16>(program, place.durations + 2 * k));
        if (script.steps.back() == kDirectorEndStep)
            return script;
    }
    return failure("a world map cutscene's script has no end");
}

Result<CutsceneDirectors> readCutsceneDirectorScripts(ByteSpan program, DiscRelease release)
{
    const CutsceneTableLayout* layout = layoutOf(release);
    if (!layout)
        return failure("no world map cutscene scripts are known for this release");
    // Has to come before the loop below, whose loads rely on it.
    if (!holdsEntranceTables(program, *layout))
        return failure("the world map's program ends before its cutscene scripts");
    CutsceneDirectors directors;
    CORVATH_ASSIGN(directors.first, readDirectorScript(program, layout->first));
    for (s32 k = 0; k < kEntrances; ++k)
        CORVATH_ASSIGN(directors.entrances[k], readEntrance(program, *layout, k));
    readProgramArray(program, layout->ringSizes, directors.ringSizes);
    CORVATH_ASSIGN(directors.closing, readDirectorScript(program, layout->closing));
    return directors;
}

Result<CutsceneTables> readCutsceneTables(ByteSpan program, DiscRelease release)
{
    const CutsceneTableLayout* layout = layoutOf(release);
    if (!layout)
        return failure("no world map cutscene tables are known for this release");
    CutsceneTables tables;
    CORVATH_ASSIGN(tables.cameraPath, readCameraPath(program, layout->cameraPath));
    CORVATH_ASSIGN(tables.pathA, readFixedPath(program, layout->pathA, kPathAPoints));
    CORVATH_ASSIGN(tables.pathB, readFixedPath(program, layout->pathB, kPathBPoints));
    CORVATH_ASSIGN(tables.flyerPath, readFixedPath(program, layout->flyerPath, kFlyerPathPoints));
    CORVATH_TRY(directors, readCutsceneDirectorScripts(program, release));
    CORVATH_ASSIGN(tables.scripts, readCutsceneScripts(program, release));
    // The local directors are not used again, so their lists are moved rather than copied.
    tables.firstDirector = std::move(directors.first);
    tables.entrances = std::move(directors.entrances);
    tables.ringSizes = directors.ringSizes;
    tables.closingDirector = std::move(directors.closing);
    return tables;
}

} // namespace corvath
