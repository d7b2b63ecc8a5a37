// The objects world's model drawer: it draws the small lit polygon models that sprite performers and model
// tasks show in place of flat cells, into the battle frame's transforms, model primitives and order.
#pragma once

#include "battleview/frame/BattleFrameData.h"

namespace corvath {

struct GteContext;
struct SpriteObject;

class SpritePerformerDrawer {
public:
    GteContext* geometry = nullptr;
    const Matrix* view = nullptr;
    BattleFrameData* frame = nullptr;
    std::vector<BattleDrawEntry>* order = nullptr;
    u8 frameParity = 0;

    /// Links set, every per-battle count back to its start.
    void reset();
    /// Marks the object's entries and recomputes its model's colours; false when it refuses.
    bool refreshColours(SpriteObject& object);
};

} // namespace corvath
