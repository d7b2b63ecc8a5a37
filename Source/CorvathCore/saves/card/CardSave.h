// One save of a memory card, as the card's directory names it.
#pragma once

#include "base/Types.h"

#include <string>

namespace corvath {

struct CardSave {
    /// At most 20 characters when it comes from a card's directory.
    std::string name;
    /// Whole 8,192-byte blocks when it comes from a card.
    Bytes bytes;
};

} // namespace corvath
