#include "Rendering/Field/FieldScreen.h"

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
    // The scene spans the whole window, and the compass goes with it to the corner of the area that is named.
    const Case cases[]{{CompassPlace::FourByThree, -40},
                       {CompassPlace::SixteenByNine, 160},
                       {CompassPlace::TwentyOneByNine, 160},
                       {CompassPlace::Screen, 160},
                       {CompassPlace::Off, 0}};
    FFieldScreenPicture picture;
    for (const Case& c : cases) {
        picture.CompassMode = c.place;
        EXPECT_EQ(picture.CompassShift(kWindow), c.shift) << static_cast<int>(c.place);
    }

    // In a 32:9 window a scene that stretches reaches no further than 21:9 (2,091 pixels of the 3,200, by the
    // picture's 896 rows), and the compass keeps to it; a scene that does not stretch lets it go to the edge.
    constexpr FScreenPictureTarget kVeryWide{{0, 0, 3200, 896}, 4};
    ASSERT_EQ(kVeryWide.FitRect(kGameScreenSize), (platform::Rect{960, 0, 1280, 896}));
    struct WideCase {
        CompassPlace place;
        int stretching, still;
    };
    const WideCase wideCases[]{{CompassPlace::FourByThree, -43, -43},
                               {CompassPlace::SixteenByNine, 156, 156},
                               {CompassPlace::TwentyOneByNine, 405, 405},
                               {CompassPlace::Screen, 405, 960}};
    for (const WideCase& c : wideCases) {
        picture.CompassMode = c.place;
        picture.DrawList.WideScene = true;
        EXPECT_EQ(picture.CompassShift(kVeryWide), c.stretching) << static_cast<int>(c.place);
        picture.DrawList.WideScene = false;
        EXPECT_EQ(picture.CompassShift(kVeryWide), c.still) << static_cast<int>(c.place);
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
