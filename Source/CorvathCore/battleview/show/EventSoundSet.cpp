/*
 * Reads the sound set id from the event objects' effect set, or 0 without them.
 */
#include "battleview/show/BattleShow.h"

#include "battle/data/BattleEventObjects.h"
#include "battleview/sound/SoundBridge.h"

namespace corvath {

u16 BattleShow::eventSoundSetId() const
{
    return eventObjects ? effectSetIdOf(eventObjects->effectSet) : u16{0};
}

} // namespace corvath
