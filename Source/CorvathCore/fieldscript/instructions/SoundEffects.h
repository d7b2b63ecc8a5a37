// What other families need of the sound effect instructions.
#pragma once

#include "base/Types.h"

namespace corvath {

struct FieldState;

/// Silences the channel, 0 to 7, and then plays the sound there unless it is 0.
void playEffectOnChannel(FieldState& state, s32 sound, s32 channel);

} // namespace corvath
