// Where pixels of one kind lie in a picture: how a test finds text, a highlight or a badge on the screen.
#pragma once

#include "Platform/Image/Image.h"

#include <limits>

namespace corvath::test {

struct Ink {
    int count = 0;
    int left = std::numeric_limits<int>::max(), right = -1, top = std::numeric_limits<int>::max(), bottom = -1;
};

using InkKind = bool (*)(const std::uint8_t* rgb);

Ink inkIn(const platform::Image& picture, InkKind isInk, platform::Rect area = {0, 0, 1 << 16, 1 << 16});

// The sample's colours: its text, its chosen answer and its pointing hand.
bool isText(const std::uint8_t* rgb);
bool isHighlight(const std::uint8_t* rgb);
bool isHand(const std::uint8_t* rgb);

} // namespace corvath::test
