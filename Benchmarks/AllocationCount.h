// The number of allocations so far, which Allocations.h counts.
#pragma once

#include <cstddef>

namespace bench {

inline std::size_t allocations = 0;

} // namespace bench
