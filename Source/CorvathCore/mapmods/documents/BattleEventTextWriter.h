// Writes a battle event's message table as a whole battle-event text, marked as exported so that an unedited copy
// is known by the mark and changes nothing.
#pragma once

#include "base/Result.h"

namespace corvath {

Result<std::string> writeBattleEventText(s32 event, ByteSpan table);

} // namespace corvath
