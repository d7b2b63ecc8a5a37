// What other families need of the placement instructions.
#pragma once

#include "fieldscript/run/Instruction.h"

namespace corvath {

/// Takes the current actor's slot and sprite to where a script has put the actor, without asking the walkmesh.
void moveBodyToActor(const Instruction& in);

} // namespace corvath
