// What the Battle program shows a battle through: the battle's sound, its HUD and the stage that drives both,
// made by the presentation for each battle, and the presentation's account of why it stopped.
#pragma once

#include "base/Result.h"
#include "battle/session/BattleStage.h"
#include "battleview/HudBridge.h"
#include "battleview/sound/SoundBridge.h"
#include "text/NameProvider.h"
#include "text/TextContext.h"

#include <functional>
#include <memory>
#include <string>

namespace corvath {

class Kernel;
struct BattleData;
struct Matrix;
struct PlayerSettings;

/// Why the presentation stopped, as the program words it.
struct StageStopReport {
    u8 code = 0;              ///< The stage's first stop code, 0 none.
    u8 hudFault = 0;          ///< The HUD's fault code, 0 none.
    std::string spriteFault;  ///< What the sprite engine kept, for code 1.
    std::string objectsFault; ///< The objects world's first fault, for code 6.
    std::string message;      ///< The stage's message, for the other codes.
};

/// One battle's presentation; the program owns it and destroys the stage before the HUD, the HUD before the sound.
struct BattlePresentation {
    /// What the HUD types its lines with, and the names it types; both outlive the HUD. May be empty.
    std::unique_ptr<NameProvider> names;
    std::unique_ptr<TextContext> text;
    std::unique_ptr<SoundBridge> sound;
    std::unique_ptr<HudBridge> hud;
    std::unique_ptr<BattleStage> stage;
    std::function<StageStopReport()> stopReport;
    /// Each frame, before the session runs: the settings the stage draws with. May be empty.
    std::function<void(const PlayerSettings&)> copySettings;
    /// Each frame, after it: the stage's block of the field's light, back into the request. May be empty.
    std::function<void(Matrix&)> returnLight;
};

/// Makes each battle's presentation: the game's makes the sound bridge over the game's sound, the HUD and the
/// stage from the battle data; a test makes a stage that shows nothing.
using BattlePresentationMaker = std::function<Result<BattlePresentation>(Kernel& kernel, const BattleData& data)>;

} // namespace corvath
