// The tutorial's lessons, picked from a list window and played by the script machine while the bout runs without
// the pads, and the scripted sequence inside an edge-rule bout: explosions round gear 0, its defeat and a fade.
#pragma once

#include "base/Types.h"

namespace corvath {

class SkirrowArena;
struct SkirrowGear;
struct SkirrowPadSummary;

inline constexpr s32 kSkirrowLessons = 8;
/// Handed back to the game once the scripted sequence has faded up.
inline constexpr u8 kSkirrowSequenceResult = 127;

void startTutorial(SkirrowArena& arena);
/// The frame of arena state 7, up to the bout: the arena frame then runs the bout without pads and the tutorial's
/// camera.
void runTutorialFrame(SkirrowArena& arena, const SkirrowPadSummary& pads, s32 vblanks);
/// Runs the eleventh script, unless the sequence runs already.
void startScriptedSequence(SkirrowArena& arena);
/// Nothing unless the sequence runs.
void runScriptedSequenceFrame(SkirrowArena& arena, s32 vblanks);
/// Gear 0 thrown into its hit motion at full heat, and now and then a burst at one of its joints.
void blastGear(SkirrowArena& arena);
/// Moves a gear off slopes and walls onto open ground, in up to 20 passes of eight probes.
void settleGear(SkirrowArena& arena, SkirrowGear& gear);

/// The script's position at entry `entry` (0 the idle script, 1 to 8 the lessons, 9 the opening), with the gears
/// still, the pointer at rest, no heat floor and full hit points.
void resetLesson(SkirrowArena& arena, s32 entry);

} // namespace corvath
