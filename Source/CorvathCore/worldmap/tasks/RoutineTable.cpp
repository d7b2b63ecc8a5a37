/*
 * Builds, at compile time, the table that gives a world map task routine number its function and
 * variant. The number is the index, so an entry can't move without changing what that number runs.
 * The variant lets one function serve several numbers.
 */
#include "worldmap/camera/CameraTasks.h"
#include "worldmap/scene/SceneFrame.h"
#include "worldmap/scene/SceneObjects.h"
#include "worldmap/tasks/ScreenTasks.h"
#include "worldmap/tasks/TaskRoutines.h"
#include "worldmap/travel/PartyTasks.h"
#include "worldmap/travel/VehicleTasks.h"

namespace corvath {

namespace {

// 27 (the idle start) and 43, 44 (the sleepers) are answered by the dispatcher itself.
constexpr WorldMapRoutineTable kRoutines = [] {
    // The empty braces clear every entry first, so a number not assigned below, such as 0 or 27,
    // holds no function.
    WorldMapRoutineTable table{};
    table[1] = {&startScreenFade, 0};
    table[2] = {&runScreenFade, 0};
    table[3] = {&startLeaderTask, 0};
    table[4] = {&runLeaderTask, 0};
    // The two followers start as 5 and 7 with variants 1 and 2, but 6 is the one run entry and has
    // variant 0. The run routine can't tell from its variant which follower it moves. The gear
    // tasks, started as 8, 10 and 12, likewise run with variant 0.
    table[5] = {&startFollowerTask, 1};
    table[6] = {&runFollowerTask, 0};
    table[7] = {&startFollowerTask, 2};
    table[8] = {&startGearTask, 0};
    table[9] = {&runLeadingGearTask, 0};
    table[10] = {&startGearTask, 1};
    table[11] = {&runFollowingGearTask, 0};
    table[12] = {&startGearTask, 2};
    table[13] = {&startVehicle, 0};
    table[14] = {&runVehicle, 0};
    table[15] = {&startRotors, 0};
    table[16] = {&runRotors, 0};
    table[17] = {&startFollowCamera, 0};
    table[18] = {&runFollowCamera, 0};
    table[19] = {&startCameraDistance, 0};
    table[20] = {&runCameraDistance, 0};
    table[21] = {&startProjectionCentre, 0};
    table[22] = {&runProjectionCentre, 0};
    table[23] = {&startNameWindow, 0};
    table[24] = {&runNameWindow, 0};
    table[25] = {&startMessageWindow, 0};
    table[26] = {&runMessageWindow, 0};
    table[28] = {&runSceneFrameTask, 0};
    table[29] = {&startSpinner, 0};
    table[30] = {&turnSpinner, 0};
    table[31] = {&startLandmark, 0};
    table[32] = {&runLandmark, 0};
    table[33] = {&startStructure, 0};
    table[34] = {&runStructure, 0};
    table[35] = {&startTurningPair, 0};
    table[36] = {&runTurningPair, 0};
    // The same function and variant as 29, so the variant doesn't tell these two starts apart.
    table[37] = {&startSpinner, 0};
    table[38] = {&runSpinningPair, 0};
    table[39] = {&startStoryLandmark, 0};
    table[40] = {&runStoryLandmark, 0};
    // Variants don't follow the numbers here: 41 is variant 2, 45 is 0 and 47 is 1. Start and run
    // must carry the same variant, as 47 and 48 both carry 1.
    table[41] = {&startObstacleModel, 2};
    table[42] = {&runObstacleModel, 2};
    table[45] = {&startObstacleModel, 0};
    table[46] = {&runObstacleModel, 0};
    table[47] = {&startObstacleModel, 1};
    table[48] = {&runObstacleModel, 1};
    table[49] = {&makeLeaderSprite, 0};
    table[50] = {&makeFollowerSprite, 1};
    table[51] = {&makeFollowerSprite, 2};
    table[52] = {&setUpGearTask, 0};
    table[53] = {&setUpGearTask, 1};
    table[54] = {&setUpGearTask, 2};
    table[55] = {&resumeVehicle, 0};
    table[56] = {&resumeRotors, 0};
    table[57] = {&linkLandmarkParts, 0};
    table[58] = {&linkStructureParts, 0};
    table[59] = {&markTurningPair, 0};
    table[60] = {&resumeStoryLandmark, 0};
    return table;
}();

} // namespace

const WorldMapRoutineTable& worldMapRoutines()
{
    return kRoutines;
}

} // namespace corvath
