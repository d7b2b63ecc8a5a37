// The error-correction bytes of a data sector (ECMA-130, annex A), which a CHD leaves out where they can be
// computed again.
#pragma once

#include "disc/image/CdSector.h"

namespace corvath {

/// Writes the sync pattern and the P and Q parity. In Mode 2 the parity does not cover the header.
void rebuildCdSectorEcc(std::span<u8, kRawSectorSize> sector);

/// The error detection code (ECMA-130, 14.3) of the bytes.
u32 cdSectorCheckCode(ByteSpan bytes);

/// Whether the sector's data is what its error detection code says. A sector with no code to check (a Form 2 sector
/// that leaves it out, or one of another mode) passes.
bool cdSectorChecksOut(std::span<const u8, kRawSectorSize> sector);

} // namespace corvath
