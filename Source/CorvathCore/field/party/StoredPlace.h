// Keeps the game state up to date with the field, so that the Menu, a save and the scripts see the present place.
#pragma once

#include "base/Result.h"

namespace corvath {

class GameState;
struct FieldActor;
struct FieldState;
struct ScriptVariables;

/// Once in each tick, and before the field is left. It also steps the scripts' timer.
Outcome storePartyAndPlace(FieldState& state);

/// The place and the variables that describe it. The second form leaves the field as it is.
void storePlaceInGameState(FieldState& state, const FieldActor& leader);
void storePlaceForSave(const FieldState& state, const FieldActor& leader, ScriptVariables& variables, GameState& game);

/// The map's own half of the variables starts at 0.
void loadFieldVariables(ScriptVariables& variables, const GameState& game);
void storeFieldVariables(const ScriptVariables& variables, GameState& game);

} // namespace corvath
