// Where problems in the player's own text and font files are reported.
#pragma once

#include <functional>
#include <string>

namespace corvath {

/// Takes one sentence. It may be empty, and then the warnings go unheard.
using WarningListener = std::function<void(const std::string&)>;

inline void giveWarning(const WarningListener& listener, const std::string& sentence)
{
    if (listener)
        listener(sentence);
}

} // namespace corvath
