// The presentation that the game shows its battles through: the sound bridge over the game's sound, the HUD and
// the stage made from the battle data, and the Battle program that fights through them.
#pragma once

#include "battlehud/HudOptions.h"
#include "battleprogram/BattlePresentation.h"

namespace corvath {

class Program;

/// A battle's sound bridge (none when the game runs without sound), its HUD and its stage.
Result<BattlePresentation> makeGamePresentation(Kernel& kernel, const BattleData& data);

/// The HUD's option record: the game's four configuration bytes, which a new game sets and the saves keep (the
/// windows' colour, lowest byte red, and the blend mode their backgrounds are drawn with), the constant 1, and the
/// pad's button layout.
HudOptions battleHudOptions(const Kernel& kernel);

/// The program runner's maker of program 2.
Result<std::unique_ptr<Program>> createBattleProgram(Kernel& kernel);

} // namespace corvath
