// The Reed-Solomon parity of a CD's data sectors (ECMA-130, annex A).
#pragma once

#include "disc/CdSector.h"

namespace corvath {

/// Fills in the P and Q parity of a Mode 1 or Form 1 sector. In Mode 2 the header counts as zeros.
void writeSectorParity(std::span<u8, kRawSectorSize> sector);

} // namespace corvath
