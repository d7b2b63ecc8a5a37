// Where a battle's fighters and its ring's pieces lie on the screen, in the game's 320 x 224 pixels: how a test sees
// that one stands clear of the other.
#pragma once

#include "base/Types.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

namespace corvath {
struct BattleFrameData;
struct Kernel;
} // namespace corvath

namespace corvath::test {

struct ScreenBox {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;

    void add(std::array<double, 2> point)
    {
        left = std::min(left, point[0]), right = std::max(right, point[0]);
        top = std::min(top, point[1]), bottom = std::max(bottom, point[1]);
    }
    bool empty() const { return right < left; }
    bool overlaps(const ScreenBox& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

/// Each sprite figure of a published frame by its object, as far as its texels are not clear.
std::map<u16, ScreenBox> figuresOnScreen(const BattleFrameData& frame);

/// The mark of the member whose move it is, at the screen's lower left, with the column of pips under it that counts
/// the attack points he starts his turn with: what the HUD draws there while his ring waits.
ScreenBox turnMarkOnScreen(const Kernel& kernel, u8 attackPoints);

/// The pieces that the HUD's ring shows on one of its pages, by their sheet frames.
std::vector<std::pair<u16, ScreenBox>> ringPieces(const Kernel& kernel, size_t page);

} // namespace corvath::test
