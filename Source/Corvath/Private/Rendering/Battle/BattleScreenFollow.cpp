#include "Rendering/Battle/BattleScreenFollow.h"

#include "Rendering/Battle/BattleScreen.h"
#include "kernel/Kernel.h"

namespace corvath {

std::shared_ptr<FBattleScreen> MakeBattleScreen(FTexturePacks* texturePacks, int maxTextureSize)
{
    return std::make_shared<FBattleScreen>(texturePacks, maxTextureSize);
}

void FollowBattle(FBattleScreen& screen, const Kernel& kernel, const BattleProgram& battle, bool programStarted,
                  FScreenPicturePtr lastPicture)
{
    screen.AfterCoreFrame(kernel.settings().field, ViewOfBattle(battle), programStarted, std::move(lastPicture));
}

FScreenPicturePtr MakeBattlePicture(FBattleScreen& screen, const Kernel& kernel, const BattleProgram& battle,
                                    float fraction)
{
    return screen.MakePicture(kernel.settings().field, ViewOfBattle(battle), fraction);
}

} // namespace corvath
