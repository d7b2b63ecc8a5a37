/*
 * Checks that a gear slot's image moves left by 64 for each step of bank or slot, while its
 * palette row depends on the slot alone.
 */
#include "field/gears/FieldGears.h"

#include <gmock/gmock.h>

namespace corvath::test {

TEST(GearSlotPlaces, EachSlotStepsLeftAPageForItsNumberAndItsBankAndDownARowOfPalettes)
{
    struct Case {
        s32 bank;
        u32 slot;
        s16 imageX;
        s16 paletteRow;
    };
    // The first place, then both ways to reach the page at 512.
    for (const Case& c : {Case{0, 0, 576, 252}, Case{0, 1, 512, 253}, Case{1, 0, 512, 252}, Case{2, 3, 256, 255}}) {
        // Bank 2, slot 3: 576 - 5 x 64 = 256, and row 252 + 3 = 255.
        const ModelVramPlace place = gearSlotVramPlace(c.bank, c.slot);
        EXPECT_EQ(place.imageX, c.imageX) << c.bank << "/" << c.slot;
        EXPECT_EQ(place.imageY, 256);
        EXPECT_EQ(place.paletteX, 0);
        EXPECT_EQ(place.paletteY, c.paletteRow) << c.bank << "/" << c.slot;
    }
}

} // namespace corvath::test
