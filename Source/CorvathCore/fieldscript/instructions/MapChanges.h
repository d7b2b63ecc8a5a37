// What the instructions that leave a map share.
#pragma once

#include "fieldscript/run/Instruction.h"

namespace corvath {

/// Whether a battle or the world map has been asked for, or a song has still to start.
bool isHandOverUnderWay(const FieldState& state);

/// The same, or an extra animation file is loading: whatever would leave the map waits meanwhile.
bool isFieldBusy(const FieldState& state);

/// Tells the next map's scripts where the party came from, and which way it and the camera faced.
void noteMapChangeOrigin(FieldState& state);

/// Names the next map without asking for the change, for one that follows a battle or the Menu.
void setNextMap(Instruction& in, size_t mapOperand, size_t entranceOperand);

/// The first request stands until the frame driver has carried it out.
void requestMapChange(Instruction& in, size_t mapOperand, size_t entranceOperand);

} // namespace corvath
