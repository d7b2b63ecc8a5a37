// The characters' growth: the experience each level takes and the moves each learns. The battles read it from a
// file of its own, and the Menu from a section of its data file.
#pragma once

#include "base/Types.h"

namespace sample {

using namespace corvath;

Bytes makeGrowthTable();

} // namespace sample
