// What using an item from the Menu does to a character.
#pragma once

#include "base/Types.h"

namespace corvath {

class GameState;

/// Applies a 16-byte item record and answers whether it did anything. Without `capped`, raised
/// attributes wrap before they are limited, as in the game as released.
bool applyItemEffect(GameState& game, u32 character, ByteSpan effectRecord, bool capped);

} // namespace corvath
