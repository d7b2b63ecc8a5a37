/*
 * Connects the game's kernel and battle program to the battle screen. FollowBattle records the
 * state after a core frame, and MakeBattlePicture asks for a picture of it; each builds a fresh
 * view of the program, so no borrowed pointer is kept between calls.
 */
#include "Rendering/Battle/BattleScreenFollow.h"

#include "Rendering/Battle/BattleScreen.h"
#include "battleprogram/BattleData.h"
#include "kernel/Kernel.h"

namespace corvath {

std::shared_ptr<FBattleScreen> MakeBattleScreen(FTexturePacks* texturePacks, int maxTextureSize,
                                                const PromptGlyphSource* glyphSource)
{
    return std::make_shared<FBattleScreen>(texturePacks, maxTextureSize, glyphSource);
}

void FollowBattle(FBattleScreen& screen, const Kernel& kernel, const BattleProgram& battle, bool programStarted,
                  FScreenPicturePtr lastPicture)
{
    // The boot set the pad's exchange from the identified release.
    screen.SetGlyphStyle(kernel.pad.exchangeFaceButtons ? 1 : 0);
    // AfterCoreFrame never reads HudSheet, so the view goes in without it.
    screen.AfterCoreFrame(kernel.settings().field, ViewOfBattle(battle), programStarted, std::move(lastPicture));
}

FScreenPicturePtr MakeBattlePicture(FBattleScreen& screen, const Kernel& kernel, const BattleProgram& battle,
                                    float fraction)
{
    FBattleProgramView view = ViewOfBattle(battle);
    // Without battle data the sheet stays null and AddPromptGlyphs leaves the quads as they are.
    if (kernel.battleData)
        view.HudSheet = &kernel.battleData->hudResources.sheet;
    return screen.MakePicture(kernel.settings().field, view, fraction);
}

} // namespace corvath
