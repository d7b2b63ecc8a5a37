// Computes the sound driver's tables: equal-tempered pitches, command lengths and ten reverb settings of our own.
#pragma once

#include "Formats/MemoryImage.h"
#include "sound/driver/DriverTables.h"

namespace sample {

/// Note 60 is the sound unit's pitch 0x1000. Reverb type 0 is none, 1 to 6 and 9 are rooms, 7 and 8 are echoes.
DriverTables makeDriverTables();

void placeDriverTables(MemoryImage& executable, const DriverTables& tables);

} // namespace sample
