// The end-of-battle screen: the party's rows, a character page and the spoils, built afresh by command 43.
#pragma once

#include "base/Types.h"

namespace corvath {

struct ResultScreen {
    /// Command 43 has built the record; the other result steps wait for it.
    u8 resultBuilt = 0;
};

} // namespace corvath
