/*
 * Tests the Display, Camera and CRT filter pages row by row, with no menu or screen around them. A
 * Page holds the settings and choices and hands them to the page functions along with a row
 * number. Changes and confirms write to those settings, and the row's text is built again at each
 * read, so a test can set a field directly and see its text at once. Row numbers are positions in
 * the present list and shift when a choice leaves a row out.
 */
#include "PageFixture.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using enum OptionPageKind;

// The sizes rise and the default is the middle one, so there is a neighbour on both sides of it.
DisplayChoices fullChoices()
{
    return {
        .windowSizes = {{1280, 720}, {1600, 900}, {1920, 1080}}, .defaultSize = {1600, 900}, .offersFullScreen = true};
}

TEST(DisplayPage, RowsThatTheApplicationCannotOfferAreLeftOut)
{
    Page page{Display, fullChoices()};
    // Two of the twenty rows depend on the choices: Fullscreen needs offersFullScreen, and
    // Resolution needs at least one size. The rows after a missing one move up, so Aspect ratio is
    // row 2 here, row 1 without Resolution and row 0 without both.
    EXPECT_EQ(page.rowCount(), 20);
    EXPECT_EQ(page.row(0).label, "Fullscreen");
    EXPECT_EQ(page.row(1).label, "Resolution");
    EXPECT_EQ(page.row(19).label, "Compass");

    // The context is made anew for each call, so the shorter list counts from the next read on.
    page.choices.windowSizes.clear();
    EXPECT_EQ(page.rowCount(), 19);
    EXPECT_EQ(page.row(0).label, "Fullscreen");
    EXPECT_EQ(page.row(1).label, "Aspect ratio");

    page.choices = fullChoices();
    page.choices.offersFullScreen = false;
    EXPECT_EQ(page.rowCount(), 19);
    EXPECT_EQ(page.row(0).label, "Resolution");

    page.choices.windowSizes.clear();
    EXPECT_EQ(page.rowCount(), 18);
    EXPECT_EQ(page.row(0).label, "Aspect ratio");
    EXPECT_EQ(page.row(0).value, "Auto");
    EXPECT_EQ(page.row(0).help[1], "4:3 fills a 4:3 display with");
    // One past the last row is allowed and gives an empty row.
    EXPECT_EQ(page.row(18).label, "");
}

TEST(DisplayPage, ResolutionStepsThroughTheSizesAndWraps)
{
    Page page{Display, fullChoices()};
    // No size has been chosen yet, so the row shows the default size, and the first step starts
    // from there.
    EXPECT_EQ(page.value(1), "1600 x 900");
    EXPECT_TRUE(page.change(1, +1));
    EXPECT_EQ(page.settings.display.windowSize, (WindowSizeSetting{1920, 1080}));
    EXPECT_TRUE(page.change(1, +1));
    EXPECT_EQ(page.value(1), "1280 x 720");
    EXPECT_TRUE(page.change(1, -1));
    EXPECT_EQ(page.value(1), "1920 x 1080");

    // A size between two of the list's steps to its neighbours.
    page.settings.display.windowSize = {1600, 800};
    // 1600 x 800 is not in the list but sorts between 1280 x 720 and 1600 x 900. One step down
    // therefore gives the smaller neighbour, without first moving to 1600 x 900.
    EXPECT_TRUE(page.change(1, -1));
    EXPECT_EQ(page.value(1), "1280 x 720");

    page.choices.windowSizes = {{1280, 720}};
    // The setting already is the one size left, so a step has nowhere to go and reports no change,
    // though the row stays.
    EXPECT_FALSE(page.change(1, +1));
}

TEST(DisplayPage, NamedSettingsWrapAndFlagsShowTheirNames)
{
    Page page{Display, fullChoices()};
    page.settings.field.compass = CompassPlace::Off;
    EXPECT_EQ(page.value(19), "Off");
    EXPECT_TRUE(page.change(19, +1));
    EXPECT_EQ(page.value(19), "4:3");
    EXPECT_TRUE(page.change(19, -1));
    EXPECT_EQ(page.settings.field.compass, CompassPlace::Off);

    page.settings.field.detailedPilots = true;
    EXPECT_EQ(page.value(11), "Detailed");
    // A flag has two values, so either direction flips it: left turns Detailed into Original here,
    // and right turns Off into On below.
    EXPECT_TRUE(page.change(11, -1));
    EXPECT_EQ(page.value(11), "Original");

    page.settings.display.pauseInBackground = false;
    EXPECT_EQ(page.value(18), "Off");
    EXPECT_TRUE(page.change(18, +1));
    EXPECT_EQ(page.value(18), "On");
}

TEST(DisplayPage, EachNamedRowShowsItsNamesInTheSettingsOrderAndItsHelp)
{
    // Rows 5 and 6 must show the same help, so both cases take it from here.
    const std::vector<std::string> filterHelp{"Sharp: original. Crisp: steady", "in motion. Smooth: softened.",
                                              "Upscaled: smooth diagonals."};
    // The row numbers hold for fullChoices(), where Fullscreen and Resolution take rows 0 and 1.
    // Names must stand in stepping order, because the loop below compares the order too.
    const struct Case {
        s32 row;
        std::string label;
        std::vector<std::string> names, help;
    } cases[] = {
        {2,
         "Aspect ratio",
         {"Auto", "16:9", "4:3"},
         {"Auto uses the window shape.", "4:3 fills a 4:3 display with", "integer scaling off."}},
        {4,
         "Depth sorting",
         {"Original", "Per pixel", "Scenery too"},
         {"Draws characters and Gears in", "the right depth order. Scenery", "too includes the scenery."}},
        {5, "Scenery filter", {"Sharp", "Crisp", "Smooth", "Upscaled"}, filterHelp},
        {6, "Sprite filter", {"Sharp", "Crisp", "Smooth", "Upscaled"}, filterHelp},
        {7,
         "Movie filter",
         {"Smooth", "Upscaled"},
         {"Smooth: original look.", "Upscaled: a cleaner picture", "with sharper lines."}},
        {8,
         "CRT filter",
         {"Off", "Monitor", "TV", "Custom"},
         {"Simulates a CRT screen with", "scanlines. Press Confirm to", "customize it."}},
        {9,
         "Anti-aliasing",
         {"Off", "MSAA", "Supersampling"},
         {"Smooths jagged edges. MSAA", "is fast. Supersampling is", "sharper but costs more."}},
        {10,
         "Widescreen drawing",
         {"Original", "Full"},
         {"Full draws the whole", "widescreen view. Original", "draws only the 4:3 area."}},
        {12,
         "Gear sprites",
         {"Original", "3D in play", "3D always"},
         {"3D shows Gears with their", "battle models. In play keeps", "sprites in cutscenes."}},
        {14,
         "Text speed",
         {"Normal", "2x", "4x", "Instant"},
         {"How fast text appears in", "message boxes. Instant shows", "each page at once."}},
        {15,
         "Auto-advance text",
         {"Off", "Slow", "Normal", "Fast"},
         {"Dialogue goes on by itself", "after a pause to read it.", "Choices still wait for you."}},
        {16,
         "Battle speed",
         {"Normal", "2x", "4x"},
         {"Story battles start at", "Normal. Change speed in", "battle with Camera L/R."}},
        {17,
         "Battle flashes",
         {"Original", "Softer", "Off"},
         {"Softer dims the screen flashes", "of attacks and Ethers. Off", "removes them."}},
    };
    for (const Case& c : cases) {
        // A new page for each case, so that a change to one row cannot affect the next.
        Page page{Display, fullChoices()};
        EXPECT_EQ(page.row(c.row).label, c.label);
        EXPECT_THAT(page.row(c.row).help, testing::ElementsAreArray(c.help)) << c.label;
        // Right steps through the names, wrapping from the last to the first, whichever the setting starts on.
        const auto start = std::ranges::find(c.names, page.value(c.row));
        // A name that is missing from the table ends the test here, since the rotation below needs
        // a real position.
        ASSERT_NE(start, c.names.end()) << c.label;
        std::vector<std::string> shown;
        // The value is read before each step, so the first name collected is the one the setting
        // starts on. There are as many steps as names, so the last one returns to the start and
        // must still count as a change.
        for (size_t k = 0; k < c.names.size(); ++k) {
            shown.push_back(page.value(c.row));
            EXPECT_TRUE(page.change(c.row, +1));
        }
        std::vector<std::string> expected = c.names;
        // Turns the table so that it begins with the starting name. If Aspect ratio started on
        // "4:3", at index 2, the expected order would be "4:3", "Auto", "16:9".
        std::ranges::rotate(expected, expected.begin() + (start - c.names.begin()));
        EXPECT_EQ(shown, expected) << c.label;
    }
}

TEST(DisplayPage, OnlyTheCrtFilterRowConfirms)
{
    Page page{Display, fullChoices()};
    EXPECT_EQ(page.row(8).label, "CRT filter");
    EXPECT_EQ(page.confirm(8), OptionConfirm::OpenCrtFilter);
    // Confirm is given the settings to write to, so the whole set is compared, not just the row's
    // own field.
    const PlayerSettings before = page.settings;
    EXPECT_EQ(page.confirm(18), OptionConfirm::Nothing);
    EXPECT_EQ(page.settings, before);

    // Without choices both optional rows are gone, and the CRT filter moves from row 8 to row 6.
    // The confirm has to follow the shown position, not a fixed number.
    page.choices = {};
    EXPECT_EQ(page.row(6).label, "CRT filter");
    EXPECT_EQ(page.confirm(6), OptionConfirm::OpenCrtFilter);
}

TEST(CameraPage, ZoomStepsByFivesWithinItsRange)
{
    Page page{Camera};
    EXPECT_EQ(page.rowCount(), 5);
    // A step goes to the next multiple of 5%, not 5% further: 1.23 becomes 120% or 125%, not 118%
    // or 128%. At 50% and 200% a step outward reports no change and leaves the value alone.
    const struct {
        float zoom;
        s32 direction;
        const char* shown;
        bool changes;
    } cases[] = {
        {1.25f, +1, "130%", true}, {1.25f, -1, "120%", true}, {1.23f, -1, "120%", true},
        {1.23f, +1, "125%", true}, {2.0f, +1, "200%", false}, {0.5f, -1, "50%", false},
    };
    for (const auto& c : cases) {
        page.settings.camera.zoom = c.zoom;
        EXPECT_EQ(page.change(0, c.direction), c.changes) << c.zoom;
        EXPECT_EQ(page.value(0), c.shown) << c.zoom;
    }
    page.settings.camera.zoom = 1.25f;
    EXPECT_EQ(page.value(0), "125%");
}

TEST(CameraPage, TiltIsShownRoundedWithItsSign)
{
    Page page{Camera};
    // Halves round away from zero on both sides, so 2.5 gives +3 and -2.5 gives -3; rounding to
    // even would give 2. Zero has no sign.
    const std::pair<float, const char*> shown[] = {{5, "+5"}, {0, "0"}, {-3, "-3"}, {-2.5f, "-3"}, {2.5f, "+3"}};
    for (const auto& [tilt, text] : shown) {
        page.settings.camera.tilt = tilt;
        EXPECT_EQ(page.value(1), text) << tilt;
    }
    // The range is -10 to 20 in steps of 1. At an end only the step outward is refused.
    page.settings.camera.tilt = 20;
    EXPECT_FALSE(page.change(1, +1));
    EXPECT_TRUE(page.change(1, -1));
    EXPECT_EQ(page.settings.camera.tilt, 19);
    page.settings.camera.tilt = -10;
    EXPECT_FALSE(page.change(1, -1));
}

TEST(CameraPage, ResetPutsBackTheStartingCamera)
{
    Page page{Camera};
    // Each field is moved away from its starting value, so that a field the reset forgot would
    // show.
    page.settings.camera = {.zoom = 2, .tilt = -4, .turn = 90, .yieldsToScenes = false, .steadyFollow = false};
    EXPECT_EQ(page.value(2), "Custom");
    EXPECT_EQ(page.value(3), "Original");
    // The reset row has no value to step, so left and right do nothing there and only a confirm
    // acts.
    EXPECT_FALSE(page.change(4, +1));
    EXPECT_EQ(page.confirm(0), OptionConfirm::Nothing);
    // The result differs from Nothing so that the caller can tell that the settings were changed.
    EXPECT_EQ(page.confirm(4), OptionConfirm::SettingsReset);
    EXPECT_EQ(page.settings.camera.zoom, 1.25f);
    EXPECT_EQ(page.settings.camera.tilt, 0);
    EXPECT_EQ(page.settings.camera.turn, 0);
    EXPECT_EQ(page.value(2), "Original");
    EXPECT_EQ(page.value(3), "Steady");
    EXPECT_EQ(page.row(4).value, "");
}

TEST(CrtFilterPage, APresetShowsItsValuesAndAChangeMakesItCustom)
{
    Page page{CrtFilter};
    EXPECT_EQ(page.rowCount(), 10);
    page.settings.display.crtFilter = CrtFilter::Monitor;
    // The stored custom values are nearly all zero and unlike the preset's. The rows must show the
    // Monitor preset's 9, Stripes and Fine, not what is stored.
    page.settings.crt = {0, CrtMask::None, 0, CrtMaskSize::Coarse, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(page.value(0), "9");
    EXPECT_EQ(page.value(1), "Stripes");
    EXPECT_EQ(page.value(3), "Fine");

    // The first change on a preset copies all the preset's values over the stored ones, applies
    // the step to this row and switches to Custom. Without the copy the other rows would jump to
    // the zeros set above.
    EXPECT_TRUE(page.change(6, +1));
    EXPECT_EQ(page.settings.display.crtFilter, CrtFilter::Custom);
    const CrtSettings monitorWithGlow2{9, CrtMask::ApertureGrille, 4, CrtMaskSize::Fine, 10, 0, 2, 0, 0, 0};
    EXPECT_EQ(page.settings.crt, monitorWithGlow2);

    // Choosing a preset again hides the custom values: the stored mask is still the one shown as
    // Stripes, but the row reads Slots from the TV preset.
    page.settings.display.crtFilter = CrtFilter::Tv;
    EXPECT_EQ(page.value(1), "Slots");
    EXPECT_EQ(page.value(9), "4");
}

TEST(CrtFilterPage, NumbersStopAtTheirEndsAndNamesWrap)
{
    Page page{CrtFilter};
    page.settings.display.crtFilter = CrtFilter::Monitor;
    // Row 4 stands at 10 in the Monitor preset, its upper end. A refused step must not turn the
    // preset into Custom.
    EXPECT_FALSE(page.change(4, +1));
    EXPECT_EQ(page.settings.display.crtFilter, CrtFilter::Monitor);

    page.settings.display.crtFilter = CrtFilter::Custom;
    page.settings.crt.scanlines = 0;
    page.settings.crt.mask = CrtMask::None;
    // Scanlines are a number and stop at 0, while the mask is a list of names and steps back from
    // None to the last one, Slots.
    EXPECT_FALSE(page.change(0, -1));
    EXPECT_TRUE(page.change(1, -1));
    EXPECT_EQ(page.value(1), "Slots");
    EXPECT_EQ(page.confirm(1), OptionConfirm::Nothing);
}

} // namespace
} // namespace corvath::test
