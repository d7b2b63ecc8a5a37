// Fixed changes of the game state that the story needs outside its own scripts.
#pragma once

#include "base/Types.h"

namespace corvath {

class GameState;

/// A map, an entrance and a story value to put a game at.
struct StartPoint {
    u16 map = 0;
    u16 entrance = 0;
    u16 story = 0;

    void apply(GameState& game) const;
};

/// Keeps character 1 on the roster in such a game. The Field calls it every frame.
void applyStartKindFourFixUp(GameState& game);

} // namespace corvath
