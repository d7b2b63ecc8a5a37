// The battle's pictures as the game's picture producers drive them, with none of the battle's records in sight.
#pragma once

#include "Rendering/ScreenPicture.h"

namespace corvath {

class BattleProgram;
class FBattleScreen;
class FTexturePacks;
class Kernel;
class PromptGlyphSource;

/// Without `texturePacks` no texture is replaced; without `glyphSource` prompts show the console's buttons.
std::shared_ptr<FBattleScreen> MakeBattleScreen(FTexturePacks* texturePacks, int maxTextureSize,
                                                const PromptGlyphSource* glyphSource);

void FollowBattle(FBattleScreen& screen, const Kernel& kernel, const BattleProgram& battle, bool programStarted,
                  FScreenPicturePtr lastPicture);

/// Null while the battle has nothing to show.
FScreenPicturePtr MakeBattlePicture(FBattleScreen& screen, const Kernel& kernel, const BattleProgram& battle,
                                    float fraction);

} // namespace corvath
