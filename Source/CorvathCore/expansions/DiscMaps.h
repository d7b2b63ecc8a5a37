// Whether the player's disc has a field map at all: a disc of the other release, or a small one, holds only some.
#pragma once

#include "base/Types.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;

/// No archive in the disc's index, or the disc's dummy file in its place.
bool discLacksFieldMap(const DiscImage& disc, const DiscFileIndex& index, u32 map);

} // namespace corvath
