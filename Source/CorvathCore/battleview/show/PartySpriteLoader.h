// The battle-start task that reads the fighters' battle sprites, lays them into VRAM as the slots' sprite
// objects, places the common effects and loads the party's gear models, one state a frame, then sets the objects
// world's ready byte.
#pragma once

#include "base/Types.h"

namespace corvath {

struct BattleMachineSetup;

class PartySpriteLoader {
public:
    explicit PartySpriteLoader(const BattleMachineSetup& setup);
};

} // namespace corvath
