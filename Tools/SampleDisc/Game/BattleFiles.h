// The sample game's battle files: the stage the battles are fought on, each fighter's battle sprite and attack
// file, the common effects, and the marker model in the executable.
#pragma once

#include "base/Types.h"

namespace sample {

using namespace corvath;

class DiscBuilder;

/// Stage 0 behind the rules' layout of it: its model and record.
void addBattleStage(DiscBuilder& disc, ByteSpan layout);
void addBattleFiles(DiscBuilder& disc);

/// The party's battle sprites and attack files in the battle sprites' directory: character c's are 2c + 1 and
/// 2c + 2.
inline constexpr u32 kFirstCharacterBattleFile = 1;

} // namespace sample
