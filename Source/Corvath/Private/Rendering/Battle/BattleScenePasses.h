// Draws a battle scene picture: the scene behind the fades, the fades' flash quads, the scene between the fades and
// the HUD, the HUD's screen quads and what lies in front of them.
#pragma once

#include "Rendering/ScreenPicture.h"

namespace corvath {

class FVramMirror;
struct FBattleLayers;
struct FFieldStaticScene;

void AddBattleScenePasses(platform::Gpu& gpu, const FFieldStaticScene& scene, const FVramMirror& mirror,
                          const FVramMirror* glyphMirror, const FBattleLayers& layers, platform::Texture& target,
                          const FScreenPictureTarget& area);

} // namespace corvath
