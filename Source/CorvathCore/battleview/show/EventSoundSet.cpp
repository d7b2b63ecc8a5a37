#include "battleview/show/BattleShow.h"

#include "battleview/sound/SoundBridge.h"

namespace corvath {

u16 BattleShow::eventSoundSetId() const
{
    return eventObjects ? effectSetIdOf(*eventObjects) : u16{0};
}

} // namespace corvath
