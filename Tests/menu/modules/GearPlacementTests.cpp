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

// A motion sets out from where the last one aimed, and is planned at once: from depth 1100 to 1500 and height -20 to
// 55 the depth takes whole steps and the height 75 x 65536 / 400 of one. Index 207 (gear 16, top 3, sub-entry 3) is
// the table's last height; gear 17's buy list, at 208, stands at height 0.
TEST(GearPlacementTest, AMotionSetsOutFromTheLastTargetsAndPastTheLastHeightStandsAtZero)
{
    struct Case {
        u8 gear;
        s32 top, sub, height;
    };
    for (const Case c : {Case{16, 3, 3, 55}, Case{17, 1, 0, 0}}) {
        SCOPED_TRACE(int{c.gear});
        GearShopRig rig([c](TestGearShop& shop) {
            shop.layout.gearDepths.fill(1500);
            shop.layout.gearHeights.fill(77);
            shop.layout.gearHeights.back() = 55;
            shop.layout.gearTurns.fill(99);
            shop.placement.targetDepth = 1100;
            shop.placement.targetHeight = -20;
            shop.placement.targetTurn = 300;
            shop.shownGear = c.gear;
            shop.topCursor = c.top;
            shop.subCursor = c.sub;
            return shop.startPlacementMotion();
        });
        rig.frame();
        const auto& p = rig.shop->placement;
        EXPECT_EQ(p.startDepth, 1100);
        EXPECT_EQ(p.startHeight, -20);
        EXPECT_EQ(p.startTurn, 300);
        EXPECT_EQ(p.targetHeight, c.height);
        if (c.height == 55) {
            EXPECT_EQ(p.depthFraction, 65536);
            EXPECT_EQ(p.heightFraction, 75 * 65536 / 400);
        }
    }
}

} // namespace
} // namespace corvath::test
