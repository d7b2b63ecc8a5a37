// Packs bytes into the game's LZSS streams and sectioned files.
#pragma once

#include "base/Types.h"

namespace sample {

using namespace corvath;

/// A stream must end on a full group of eight items. Where the data is too short or too random to be spread
/// over whole groups, it is lengthened by up to seven zeros; data whose size is a multiple of eight never is.
Bytes packLzss(ByteSpan data);

/// A count, one offset for each section, and the sections as they are given, each aligned to four bytes.
Bytes writeSectionedFile(const std::vector<Bytes>& sections);

} // namespace sample
