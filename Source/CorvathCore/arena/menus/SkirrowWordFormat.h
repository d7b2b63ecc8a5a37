// The arena's small "%" formatter: its word templates ("ROUND %d", "%d/%d VS %s") are filled with strings that the
// caller has already made, so that a field's letters and digits never format anything.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace corvath {

/// Each field ('%', any digits, then one character) takes the next argument; "%%" is one '%', as is a last '%'.
std::string formatSkirrowWords(std::string_view format, std::span<const std::string> arguments);

/// The decimal text of `n`, with a leading "0" up to 9.
std::string twoDigits(int n);

} // namespace corvath
