// The numbers of the sample's battle effects, for the tests.
#pragma once

#include "base/Types.h"

namespace sample {

enum class SampleEffect : corvath::u8 { BladeFlash, BiteSnap, EmberSpell, MendingGlow, GuardianFlare, Count };

} // namespace sample
