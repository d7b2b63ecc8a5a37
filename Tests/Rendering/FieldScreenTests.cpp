#include "Rendering/FieldScreen.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

// Four times the console's picture in a 16:9 window: 1280 x 896 from x = 160. The 4:3 area in it ends at x = 1400.
constexpr FScreenPictureTarget kWindow{{0, 0, 1600, 900}, 4};

TEST(FieldScreen, TheCompassKeepsWithinTheAreaThatTheSettingNames)
{
    ASSERT_EQ(kWindow.FitRect(kGameScreenSize), (platform::Rect{160, 2, 1280, 896}));
    struct Case {
        CompassPlace place;
        int shift;
    };
    // It never leaves a picture that is not wider than 21:9.
    const Case cases[]{{CompassPlace::FourByThree, -40},
                       {CompassPlace::SixteenByNine, 0},
                       {CompassPlace::TwentyOneByNine, 0},
                       {CompassPlace::Screen, 0},
                       {CompassPlace::Off, 0}};
    FFieldScreenPicture picture;
    for (const Case& c : cases) {
        picture.CompassMode = c.place;
        EXPECT_EQ(picture.CompassShift(kWindow), c.shift) << static_cast<int>(c.place);
    }

    // The touch controls and a partial picture keep it where the game put it.
    FScreenPictureTarget touch = kWindow;
    touch.bTouchOverlay = true;
    picture.CompassMode = CompassPlace::FourByThree;
    EXPECT_EQ(picture.CompassShift(touch), 0);
    picture.DrawList.AreaIsPartial = true;
    EXPECT_EQ(picture.CompassShift(kWindow), 0);
}

} // namespace
} // namespace corvath
