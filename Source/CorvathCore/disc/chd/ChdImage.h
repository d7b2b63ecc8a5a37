// A CHD file as a disc: the data track of a CD, or the whole of an image that has 2,048-byte units.
#pragma once

#include "disc/image/DiscImage.h"

namespace corvath {

Result<DiscImage> openChdImage(std::shared_ptr<const ByteSource> source);

} // namespace corvath
