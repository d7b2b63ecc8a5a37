// The arctangent table of the sample game's executable, for tests that need one without a disc as well.
#pragma once

#include "kernel/geometry/Trigonometry.h"

namespace sample {

/// Each entry is the nearest whole angle.
corvath::ArctangentTable makeArctangentTable();

} // namespace sample
