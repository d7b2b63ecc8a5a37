// The objects world's channel renderer: it draws a sprite object as wave-distorted strips or as a repeated row,
// projecting it through the battle's geometry state into the battle's sprite quad list.
#pragma once

#include "battleview/frame/BattleFrameData.h"

#include <vector>

namespace corvath {

struct GteContext;

class BattleSpriteDrawer {
public:
    GteContext* geometry = nullptr;
    const Matrix* camera = nullptr;
    std::vector<BattleDrawQuad>* quads = nullptr;
};

} // namespace corvath
