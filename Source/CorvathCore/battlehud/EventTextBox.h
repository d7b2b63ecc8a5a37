// The box in which a battle event's text types beside a picture, from the picture description that the rules hand
// over with command 39.
#pragma once

#include "base/Types.h"

namespace corvath {

struct EventTextBox {
    /// Command 39 has taken a picture description.
    u8 prepared = 0;
};

} // namespace corvath
