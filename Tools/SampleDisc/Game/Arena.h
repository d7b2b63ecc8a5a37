// The Skirrow arena of the sample game: its program's tables, its archive, ground, pictures, portraits and
// effects, and the gear files of the gears that fight there.
#pragma once

#include "Formats/DiscBuilder.h"

#include <array>

namespace sample {

/// The gears that have an arena gear file, and so can fight, by their numbers: the two that the menus offer, and
/// Aspen, whom the arena offers as well once every other gear has been beaten.
enum class ArenaGear : u8 { Bramble, Thistle, Aspen = 22 };

inline constexpr std::array kArenaGears{ArenaGear::Bramble, ArenaGear::Thistle, ArenaGear::Aspen};
/// The gears that the menus offer from the first: those numbered below this.
inline constexpr s32 kArenaFighters = 2;
inline constexpr s32 kArenaMotions = 36;
/// Their hit points, in the gear table.
inline constexpr u16 kArenaHitPoints = 300;

/// The tutorial's welcome. Not 0: the lesson window shows a message when it differs from the one shown, which is
/// 0 when the tutorial opens. Nor a menu item's description (1 to 42), which share the table.
inline constexpr s32 kArenaWelcomeMessage = 43;
/// The lessons' words follow it, one message each; the list's eighth line leaves the tutorial.
inline constexpr s32 kArenaFirstLessonMessage = 44;
inline constexpr s32 kArenaLessons = 7;
/// The lesson list, and the two texts after a lesson's bout.
inline constexpr s32 kArenaLessonListMessage = 66;
inline constexpr s32 kArenaFirstWonMessage = 67;

/// The Skirrow program, its archive, its pictures and its ground, the gear files, portraits and effects.
void addArena(DiscBuilder& disc);

/// The same without some of directory 48's files, for a test that brings its own or none.
void addArenaWithout(DiscBuilder& disc, std::initializer_list<u32> leftOut);

/// A gear's name as the arena's roster spells it.
const char* arenaGearName(ArenaGear gear);

/// A gear's arena gear file, unpacked.
Bytes makeArenaGearFile(ArenaGear gear);

/// The unpacked heightfield: a bowl of plain ground inside an edge ring and a wall.
Bytes makeArenaHeightfield();

} // namespace sample
