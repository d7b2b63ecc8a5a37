// Each cutscene record's own task routines, by number. A scene defines its table beside its routines, in
// scenes/; a table that lacks a routine its start spawns leaves the scene unbuilt, and entering it fails with the
// world map's "is not built yet" sentence.
#pragma once

#include "worldmap/cutscenes/CutsceneScene.h"

namespace corvath {

// The routines that several scenes spawn, which the dispatcher finds before the tables; a scene may also list one
// under a number of its own (scene 14's 117 is the sleeper).
u16 idleCutsceneStart(WorldMapState& state, s32 slot);    ///< 67 and 107: answers the run state
u16 stepCutsceneScene(WorldMapState& state, s32 slot);    ///< 68: the scene's frame, variant 1
u16 stepCutsceneSceneTwo(WorldMapState& state, s32 slot); ///< 108: the same, variant 2
u16 sleepUntilSignalled(WorldMapState& state, s32 slot);  ///< 77: answers the sleep state

CutsceneRoutines routinesOfScene8And11(); ///< 61, 62
CutsceneRoutines routinesOfScene9();      ///< 63 to 66
CutsceneRoutines routinesOfScene10();     ///< 69 to 76, 78 to 80
CutsceneRoutines routinesOfScene12();     ///< 81 to 98
CutsceneRoutines routinesOfScene13();     ///< 99 to 106
CutsceneRoutines routinesOfScene14();     ///< 109 to 120
CutsceneRoutines routinesOfScene15();     ///< 121 to 130
CutsceneRoutines routinesOfScene16();     ///< 131 to 142, the screen waver's 139 to 142 among them
CutsceneRoutines routinesOfScene17();     ///< 143, 145 to 150; the script's 143 among them
CutsceneRoutines routinesOfScene18();     ///< 151 to 155; the script's 151 among them

} // namespace corvath
