/*
 * Empties the frame's draw lists and resets its fade for refilling, while the camera, background,
 * backdrop placements and object packets stay as they are.
 */
#include "battleview/frame/BattleFrameData.h"

namespace corvath {

void BattleFrameData::clearLists()
{
    stageDraw.items.clear();
    objects.clear();
    quads.clear();
    triangles.clear();
    points.clear();
    lines.clear();
    trails.clear();
    modelParts.clear();
    modelPrims.clear();
    modelRanges.clear();
    fade = {};
    hud.primitives.clear();
    hud.textGlyphs.clear();
    spare.clear();
    order.clear();
}

} // namespace corvath
