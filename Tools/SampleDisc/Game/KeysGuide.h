// What the greeter in the square tells a new player: the keyboard's default keys, read from the bindings that a
// fresh settings file gets, so that he never tells of a key that has moved.
#pragma once

#include <string>

namespace sample {

/// One message of several pages, each of at most three lines that fit the widest window.
std::string keysGuideText();

} // namespace sample
