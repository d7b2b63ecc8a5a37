// The directories of the game's file index, named for what the game keeps in them. Every loader takes its
// directory from here.
#pragma once

#include "base/Types.h"

namespace corvath {

/// The programs, and the banks, tables and pictures that they load with them.
inline constexpr u32 kProgramDirectory = 1;
/// The field's files: the maps, their pictures, faces and sprites, the sound effects and the gears' field models.
inline constexpr u32 kFieldDirectory = 4;
inline constexpr u32 kBattleDirectory = 12;
/// The Menu's data and program, and the state that a new game starts from.
inline constexpr u32 kMenuDirectory = 16;
inline constexpr u32 kChaptersDirectory = 17;
/// Its file 1 holds minus the number of movies; movie m is its file m + 2.
inline constexpr u32 kMovieDirectory = 25;
inline constexpr u32 kSongDirectory = 28;
/// The battle's gear models, two files each from the base that the Battle program's table gives.
inline constexpr u32 kGearModelDirectory = 41;

} // namespace corvath
