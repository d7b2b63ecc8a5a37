// The error-correction bytes of a data sector (ECMA-130, annex A), which a CHD leaves out where they can be
// computed again.
#pragma once

#include "disc/image/CdSector.h"

namespace corvath {

/// Writes the sync pattern and the P and Q parity. In Mode 2 the parity does not cover the header.
void rebuildCdSectorEcc(std::span<u8, kRawSectorSize> sector);

} // namespace corvath
