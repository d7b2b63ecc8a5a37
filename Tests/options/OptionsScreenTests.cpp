/*
 * Drives the Options screen through a whole menu rig, from the call that opens it to the Cancel
 * that closes it. Results are read from the menu's sprite layer, its shown flags, the recorded
 * sound cues and the recording host. Each test builds its own rig and calls open() before it
 * presses a button. Settings the screen is to start from go into the host before that call.
 */
#include "HubFixture.h"
#include "menu/main/MenuRig.h"
#include "options/hub/OptionsScreen.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

constexpr s32 kListWindow = 3;
constexpr s32 kHelpWindow = 4;

struct OptionsRig {
    OptionsRig()
    {
        // The menu keeps the address of the host member, so a copied or moved rig would still
        // point at the old one.
        rig.menu->services.portHost = &host;
        rig.menu->services.openOptions = openOptionsMenu;
        rig.menu->request.mode = main_mode::kInPlay;
        rig.menu->soundCuesOn = 1;
    }

    void open()
    {
        // The thirty frames let the opening finish before a test reads the layer or presses a
        // button.
        rig.run(openOptionsMenu(*rig.menu, false));
        for (s32 frame = 0; frame < 30; ++frame)
            rig.frame();
    }
    OptionsQuadLayer& layer() { return rig.menu->optionsLayer; }

    MenuRig rig;
    RecordingPortHost host;
};

TEST(OptionsScreen, ShowsThePageInItsWindowsAndTurnsIt)
{
    OptionsRig options;
    options.open();
    MainMenu& menu = *options.rig.menu;
    EXPECT_TRUE(options.layer().on);
    EXPECT_TRUE(menu.windowShown[kListWindow]);
    EXPECT_TRUE(menu.windowShown[kHelpWindow]);
    EXPECT_TRUE(menu.shown[main_shown::kScrollBar]);
    EXPECT_TRUE(menu.shown[MainMenu::listCursorSlot(0)]);
    EXPECT_GT(options.layer().title.width, 0);
    EXPECT_THAT(options.layer().rows, testing::Each(testing::Field(&OptionsQuadLayer::RowPair::shown, 1)));
    // The title is a sprite, not a string, so its width stands in for its text. It is copied
    // because the layer changes when the page turns.
    const u8 displayTitle = options.layer().title.width;

    // Camera has five rows: the last two slots are hidden.
    options.rig.step(PadButton::R1);
    options.rig.step(PadButton::R1);
    EXPECT_NE(options.layer().title.width, displayTitle);
    EXPECT_EQ(options.layer().rows[4].shown, 1);
    EXPECT_EQ(options.layer().rows[5].shown, 0);
    EXPECT_EQ(options.layer().rows[6].shown, 0);
}

/// The top left corner of a text, on the 320 x 224 screen.
std::pair<s32, s32> placeOf(const TextSprite& sprite)
{
    // Corners count from the middle of the screen. A corner of (-120, -82) becomes (40, 30), the
    // place of the first row's label.
    const ShortVector corner = sprite.front.corners[0];
    return {corner.x + 160, corner.y + 112};
}

TEST(OptionsScreen, PlacesTheTitleRowsAndHelpWhereThePageHasThem)
{
    OptionsRig options;
    options.open();
    const OptionsQuadLayer& layer = options.layer();
    const s32 titleWidth = layer.title.width;
    // The title is centred on x 158 with whole-number division: a width of 51 starts at 158 - 25 =
    // 133.
    EXPECT_EQ(placeOf(layer.title), (std::pair{158 - titleWidth / 2, 14}));
    for (s32 slot = 0; slot < 7; ++slot) {
        const OptionsQuadLayer::RowPair& row = layer.rows[static_cast<size_t>(slot)];
        // Slot 6 lands at 30 + 96 = 126, which keeps the rows above the first help line at 147.
        const s32 y = 30 + 16 * slot;
        EXPECT_EQ(placeOf(row.label), (std::pair{40, y})) << "slot " << slot;
        // The value ends at x 296.
        EXPECT_EQ(placeOf(row.value), (std::pair{296 - row.value.width, y})) << "slot " << slot;
    }
    for (s32 line = 0; line < 3; ++line)
        EXPECT_EQ(placeOf(layer.help[static_cast<size_t>(line)]), (std::pair{20, 147 + 14 * line}));

    // Custom Fixes opens under the header of its first group, whose label stands further left.
    options.rig.step(PadButton::R1);
    options.rig.step(PadButton::R1);
    options.rig.step(PadButton::R1);
    options.rig.step(PadButton::Left);
    options.rig.step(PadButton::Cross);
    // The layer is held by reference, so it now shows the new page. The header takes slot 0, and
    // the group's first row follows at 30 + 16 = 46 with the usual x.
    EXPECT_EQ(placeOf(layer.rows[0].label), (std::pair{28, 30}));
    EXPECT_EQ(placeOf(layer.rows[1].label), (std::pair{40, 46}));
}

TEST(OptionsScreen, ConfirmWithoutAnActionPlaysTheRefusal)
{
    OptionsRig options;
    options.open();
    // With the list emptied, a cue found below can only come from the Cross.
    options.rig.parts.sound.cues.clear();
    // Display's first row, "Fullscreen", changes with left and right only.
    options.rig.step(PadButton::Cross);
    EXPECT_THAT(options.rig.parts.sound.cues, testing::Contains(4));
    EXPECT_EQ(options.host.applied, 0);
}

TEST(OptionsScreen, CancelClosesTheOptionsAndSavesTheSettingsOnce)
{
    OptionsRig options;
    // Set before open(), so that the screen starts from this zoom; one step to the right then
    // makes it 1.30.
    options.host.current.camera.zoom = 1.25f;
    options.open();
    options.rig.step(PadButton::R1);
    options.rig.step(PadButton::R1);
    options.rig.step(PadButton::Right);
    // A change reaches the host at once, but nothing is saved until the screen closes.
    EXPECT_EQ(options.host.applied, 1);
    EXPECT_TRUE(options.host.saved.empty());
    options.rig.act(PadButton::Circle);
    // The screen that opened the Options goes on in the frame of the Cancel.
    EXPECT_TRUE(options.rig.top.done());
    // An assertion, because the next check reads the first element.
    ASSERT_EQ(options.host.saved.size(), 1u);
    EXPECT_FLOAT_EQ(options.host.saved[0].camera.zoom, 1.30f);
    MainMenu& menu = *options.rig.menu;
    EXPECT_FALSE(options.layer().on);
    EXPECT_FALSE(menu.shown[main_shown::kScrollBar]);
    EXPECT_FALSE(menu.shown[MainMenu::listCursorSlot(0)]);
}

} // namespace
} // namespace corvath::test
