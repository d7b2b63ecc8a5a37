// In a pass of opaque quads drawn without depth, each pixel shows the last quad that covers it, and what a later quad
// covers whole is never seen. The battle's backdrop lays its colour bands over one another across the picture, which
// a software rasteriser would otherwise shade band by band.
#pragma once

#include "base/Types.h"

#include <vector>

namespace corvath {

struct FFieldStaticScene;
struct FScreenDrawListData;

/// Leaves out of `order`, from `first` on, the quads that the pass's later untextured quads cover whole, and gives how
/// many corners are left. Only rectangles at one depth whose transform neither turns them nor tilts them in depth
/// count: for them a rectangle inside others is inside them on the screen too, sample for sample, since the
/// projection keeps the order of their sides and projects equal corners alike. In a wide scene those that a wide
/// window moves apart by where they stand do not count.
u32 DropCoveredQuads(const FFieldStaticScene& scene, const FScreenDrawListData& data, std::vector<u32>& order,
                     size_t first);

} // namespace corvath
