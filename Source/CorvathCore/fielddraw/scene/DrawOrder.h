// Merges all that a frame draws in the scene into the one order of the console's ordering table.
#pragma once

#include "base/Types.h"

#include <array>
#include <vector>

namespace corvath {

struct FieldFrameRecord;
struct MapScenery;

/// Kept from frame to frame for its lists.
class DrawOrderBuilder {
public:
    /// At equal depth: gear parts, particles, part quads, sprite models, scenery; within a kind, the later first.
    void buildDrawOrder(const MapScenery& scenery, FieldFrameRecord& record);

    struct Item {
        s32 depth;
        u32 index;

        auto operator<=>(const Item&) const = default;
    };

private:
    /// In the order that wins a tie. What is drawn next stands at a list's end.
    std::array<std::vector<Item>, 5> lists_;
};

} // namespace corvath
