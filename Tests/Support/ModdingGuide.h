// The modding guide's examples as a player copies them out of Docs/Modding.md, for the tests that run them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvath::test {

/// The code blocks of the section that the heading line opens ("## Map mods"), up to the next heading of its level
/// or above, in their order. A section that is missing fails the test and has none.
std::vector<std::string> guideExamples(std::string_view heading);

} // namespace corvath::test
