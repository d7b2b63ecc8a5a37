// Square roots by the console's method: the top eight bits of the number choose a table entry, so a root can be
// up to 1% low.
#pragma once

#include "base/Types.h"

namespace corvath {

/// 0 for anything below 1.
s32 squareRoot(s32 n);

/// `(x * factor) >> shift` is x divided by the root, in 4.12.
struct InverseSquareRoot {
    s32 factor;
    int shift;
};

/// `n` must not be 0.
InverseSquareRoot inverseSquareRoot(u32 n);

} // namespace corvath
