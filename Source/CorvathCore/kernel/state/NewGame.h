// The state that a new game starts from, which the disc holds as a file.
#pragma once

#include "kernel/state/GameState.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;

inline constexpr s32 kNewGameFile = 3;
/// The file spells names as indices into the glyph map, ended by this one.
inline constexpr u16 kNewGameNameEnd = 15;

Result<GameState> readNewGameState(const DiscImage& disc, const DiscFileIndex& index, const KernelNameTables& names);

} // namespace corvath
