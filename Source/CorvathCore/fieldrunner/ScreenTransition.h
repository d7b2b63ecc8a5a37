// The dissolves that scripts ask for: the last picture is held over the scene and faded.
#pragma once

#include "fieldrunner/FieldRunner.h"

namespace corvath {

/// False when it has no frames, and the field runs on at once.
bool startScreenTransition(FieldRunner& runner);

/// One frame of the three transition states, with its tick of the world.
Outcome stepScreenTransition(FieldRunner& runner);

} // namespace corvath
