// Where the gear shop's picture stands for each gear: seventeen rest depths, taken by the gear's number round the
// seventeen, with a height for each list place of each gear and a turn for each list place.
#include "GearShopRig.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

TEST(GearPlacementTest, SeventeenDepthsServeEveryGearNumber)
{
    struct Case {
        u8 gear;
        size_t depth;
    };
    for (const Case c : {Case{0, 0}, Case{16, 16}, Case{17, 0}, Case{19, 2}}) {
        GearShopRig rig([gear = c.gear](TestGearShop& shop) {
            for (size_t k = 0; k < shop.layout.gearDepths.size(); ++k)
                shop.layout.gearDepths[k] = static_cast<s16>(1000 + k);
            shop.shownGear = gear;
            return shop.startPlacementMotion();
        });
        rig.frame();
        EXPECT_EQ(rig.shop->placement.targetDepth, 1000 + static_cast<s32>(c.depth)) << int{c.gear};
    }
}

TEST(GearPlacementTest, HeightIsByPlaceAndGearAndTurnByPlaceRoundSixteen)
{
    GearShopRig rig([](TestGearShop& shop) {
        shop.layout.gearHeights[2 + 12 * 3 + 4 * 1] = -40;
        shop.layout.gearTurns[(2 + 4 * 1) % 16] = 768;
        shop.shownGear = 3;
        shop.topCursor = 1;
        shop.subCursor = 2;
        return shop.startPlacementMotion();
    });
    rig.frame();
    EXPECT_EQ(rig.shop->placement.targetHeight, -40);
    EXPECT_EQ(rig.shop->placement.targetTurn, 768);
}

} // namespace
} // namespace corvath::test
