/*
 * Runs the options menu frame by frame and checks how the Controls page draws its bindings. The
 * rig opens the menu on a fake key source and goes to the page with the pad. Each bound key then
 * becomes a cell in the layer, whose texture tag leads to a style and name in a list given out
 * with the frame, so that the application can draw the glyph.
 */
#include "CaptureFixture.h"
#include "HubFixture.h"
#include "menu/main/MenuRig.h"
#include "options/hub/OptionsScreen.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using testing::ElementsAre;

constexpr u16 kGlyphCell = 249;

struct ControlsRig {
    explicit ControlsRig(CaptureDevice device, const ControlSettings& controls = {}) : keys(device)
    {
        // The settings and services must be in place before the menu is opened below.
        host.current.controls = controls;
        rig.parts.files.sheet.setFrame(kGlyphCell, {SpritePart{.width = 14, .height = 14}});
        rig.menu->services.portHost = &host;
        rig.menu->services.keyListener = &keys;
        rig.menu->request.mode = main_mode::kInPlay;
        rig.menu->soundCuesOn = 1;
        rig.run(openOptionsMenu(*rig.menu, false));
        for (s32 frame = 0; frame < 30; ++frame)
            rig.frame();
        for (s32 page = 0; page < 4; ++page)
            rig.step(PadButton::R1);
    }

    OptionsQuadLayer& layer() { return rig.menu->optionsLayer; }
    std::vector<u16> tags()
    {
        std::vector<u16> tags;
        for (const GpuPrimitive& cell : layer().bindingGlyphs)
            tags.push_back(cell.textureTag);
        return tags;
    }

    FakeKeyCapture keys;
    MenuRig rig;
    RecordingPortHost host;
};

TEST(ControlsScreen, EachBoundKeyIsAGlyphCellNamedForTheApplication)
{
    ControlsRig rig(CaptureDevice::KeyboardAndMouse);
    // Rows 2 to 6 of the seven in view have two columns each.
    EXPECT_EQ(rig.tags().size(), 10u);
    // The tags count up from the base, so a tag less the base is the glyph's place in the list of
    // names.
    for (size_t n = 0; n < rig.tags().size(); ++n)
        EXPECT_EQ(rig.tags()[n], kNamedGlyphTag + n);
    const std::vector<NamedGlyph>& names = rig.layer().glyphNames;
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names[0], (NamedGlyph{ButtonIconStyle::KeyboardAndMouse, "W"}));
    // Confirm is row 6 and Enter its second column: (6 - 2) * 2 + 1 = 9.
    EXPECT_EQ(names[9], (NamedGlyph{ButtonIconStyle::KeyboardAndMouse, "Enter"}));
    EXPECT_EQ(rig.rig.menu->frameOutput.namedGlyphs, names);
}

TEST(ControlsScreen, AnEmptyColumnIsDimmedAndAChordShowsBothKeys)
{
    ControlSettings controls;
    controls.setBindingList(BindingAction::MessageLog, {"L", "Gamepad_LeftShoulder+Gamepad_FaceButton_Top"});
    ControlsRig rig(CaptureDevice::Gamepad, controls);
    // Confirm, in view, has one button: its second cell is dimmed.
    const GpuPrimitive& empty = rig.layer().bindingGlyphs.at(9);
    EXPECT_EQ(rig.layer().glyphNames.at(9).name, "");
    // The cell is still drawn, with an empty name, so that the column can be seen and chosen.
    EXPECT_EQ(empty.vertices[0].colour, (Rgb{0x20, 0x20, 0x20}));
    EXPECT_NE(rig.layer().bindingGlyphs.at(8).vertices[0].colour, (Rgb{0x20, 0x20, 0x20}));

    // The cursor starts on row 2, so fourteen steps bring it to row 16, the message log.
    for (s32 row = 2; row < 16; ++row)
        rig.rig.step(PadButton::Down);
    const std::vector<NamedGlyph>& names = rig.layer().glyphNames;
    ASSERT_GE(names.size(), 4u);
    using enum ButtonIconStyle;
    // A chord takes three glyphs, with the plus sign in the keyboard style, and the empty second
    // column makes the fourth.
    EXPECT_THAT(std::vector(names.end() - 4, names.end()),
                ElementsAre(NamedGlyph{Xbox, "LB"}, NamedGlyph{KeyboardAndMouse, "+"}, NamedGlyph{Xbox, "Y"},
                            NamedGlyph{Xbox, ""}));
}

} // namespace
} // namespace corvath::test
