// How bright the field's picture is, for what is drawn over it and should fade with it.
#pragma once

#include "base/Types.h"

namespace corvath {

struct FieldVramRequests;

/// From 0 to 255.
s32 fieldPictureLevel(const FieldVramRequests& screen, bool ignoreMenuFade);

} // namespace corvath
