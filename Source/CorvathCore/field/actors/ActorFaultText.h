// How a sentence about one actor names it.
#pragma once

#include "base/Strings.h"

namespace corvath {

inline std::string actorFaultText(size_t actor, std::string_view sentence)
{
    return concat("field actor ", actor, ": ", sentence);
}

} // namespace corvath
