// The presentation that the game shows its battles through: the sound bridge over the game's sound, the HUD and
// the stage made from the battle data, and the Battle program that fights through them.
#pragma once

#include "battleprogram/BattlePresentation.h"

namespace corvath {

class Program;

/// A battle's sound bridge (none when the game runs without sound), its HUD and its stage.
Result<BattlePresentation> makeGamePresentation(Kernel& kernel, const BattleData& data);

/// The program runner's maker of program 2.
Result<std::unique_ptr<Program>> createBattleProgram(Kernel& kernel);

} // namespace corvath
