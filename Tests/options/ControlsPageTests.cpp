/*
 * Tests the Controls page without the hub around it: the rows it shows, the changes a row makes to
 * the settings, and the capture of a new key. Calls on the page change a ControlSettings that the
 * test owns, and the rows are then built afresh from both, so a check reads what the player would
 * see. A capture starts with activateRow and ends by an assigned or refused key, by Escape, by its
 * time limit or by closing the page. The fake key source records each start and stop.
 */
#include "CaptureFixture.h"
#include "options/OptionsState.h"
#include "options/controls/ControlsPage.h"
#include "options/controls/ControlsRows.h"

#include <gmock/gmock.h>

#include <set>

namespace corvath::test {
namespace {

using testing::ElementsAre;

// These numbers are positions in the full list of rows, with the headings and the device row
// counted, so a row added or moved shifts the ones after it.
constexpr s32 kDeviceRow = 0;
constexpr s32 kUpRow = 2;
constexpr s32 kConfirmRow = 6;
constexpr s32 kPauseRow = 14;
constexpr s32 kAlwaysRunRow = 17;
constexpr s32 kWalkIntoDoorsRow = 19;
constexpr s32 kDoorPauseRow = 20;
constexpr s32 kControllerIconsRow = 22;
constexpr s32 kLayoutRow = 23;
constexpr s32 kTiltRow = 26;
constexpr s32 kZoomRow = 27;
constexpr s32 kMouseRow = 30;
constexpr s32 kSaveStateRow = 33;
constexpr s32 kOpacityRow = 39;
// The last of the 42 rows, which makes 42 the first number out of range.
constexpr s32 kResetRow = 41;

// Holds a page with its key source and settings. The source is declared before the page, which is
// built on it.
struct Page {
    explicit Page(bool faceSwap = false, CaptureDevice device = CaptureDevice::KeyboardAndMouse)
        : keys(device), page(keys, faceSwap)
    {
    }

    // Built anew at each call, so changes to the settings or the page show at once.
    std::vector<OptionRow> rows() const { return buildControlsRows(page, controls); }
    // Returns a copy, because the list it comes from is gone when the call ends.
    const OptionRow row(s32 n) const { return rows().at(static_cast<size_t>(n)); }
    // Starts a capture on the row and hands the key straight to the page, past the fake's queue.
    // The key goes to the page's current column.
    CaptureResult capture(s32 row, CapturedKey key)
    {
        EXPECT_TRUE(page.activateRow(row, controls));
        return page.takeCapturedKey(key, controls);
    }
    const KeyList& keysOf(BindingAction action) const { return controls.keysOf(action); }

    FakeKeyCapture keys;
    ControlsPage page;
    ControlSettings controls{};
};

TEST(ControlsPage, FortyTwoRowsOfSeventeenKinds)
{
    std::set<ControlsRowKind> kinds;
    for (const ControlsRow& row : controlsRows())
        kinds.insert(row.kind);
    // The set drops repeats, so this proves that each kind has at least one row.
    EXPECT_EQ(kinds.size(), kControlsRowKindCount);

    Page page;
    const std::vector<OptionRow> rows = page.rows();
    ASSERT_EQ(rows.size(), 42u);
    EXPECT_EQ(rows[kDeviceRow].value, "Keyboard");
    // A notice only tells something: the device row shows the device in use and cannot be stepped.
    EXPECT_TRUE(rows[kDeviceRow].isNotice);
    std::vector<std::string> headers;
    for (const OptionRow& row : rows)
        if (row.isHeader)
            headers.push_back(row.label);
    EXPECT_THAT(headers, ElementsAre("Buttons", "Camera", "Save states", "Touch screen"));
    EXPECT_EQ(rows[16].label, "Message log");
    EXPECT_EQ(rows[kResetRow].label, "Reset keys");

    // Each action's row carries its two columns, and the label names the action.
    for (const BindingAction action : kBindingActions) {
        // The lookup must agree with the order of the rows, or an action's keys would appear
        // beside another's label.
        const OptionRow& row = rows.at(static_cast<size_t>(controlsRowOfAction(action)));
        EXPECT_EQ(row.bindings.size(), 2u);
        EXPECT_EQ(row.label, bindingActionLabel(static_cast<u8>(action)));
    }
    // A number without an action gives an empty label.
    EXPECT_EQ(bindingActionLabel(23), "");
}

TEST(ControlsPage, ValuesReadAsThePageWritesThem)
{
    Page page;
    // Counted in tenths of a second: 10 reads as 1.0 s, 5 as 0.5 s, and 0 as Off.
    page.controls.doorPause = 10;
    // Counted in tenths of the whole, so 10 reads as 100%.
    page.controls.touchOpacity = 10;
    page.controls.padIconStyle = IconStyleSetting::SteamDeck;
    page.controls.buttonLayout = ButtonLayout::CircleConfirms;
    page.controls.mouseSensitivity = 7;
    page.controls.touchMovement = TouchMovement::Stick;
    const std::vector<OptionRow> rows = page.rows();
    EXPECT_EQ(rows[kDoorPauseRow].value, "1.0 s");
    EXPECT_EQ(rows[kOpacityRow].value, "100%");
    EXPECT_EQ(rows[kControllerIconsRow].value, "Steam Deck");
    EXPECT_EQ(rows[kLayoutRow].value, "Circle confirms");
    EXPECT_EQ(rows[kMouseRow].value, "7");
    EXPECT_EQ(rows[38].value, "Stick");
    // Nothing above sets this row or the always-run row, so both show their defaults.
    EXPECT_EQ(rows[29].value, "Rotate");
    EXPECT_EQ(rows[kAlwaysRunRow].value, "On");

    page.controls.doorPause = 5;
    EXPECT_EQ(page.row(kDoorPauseRow).value, "0.5 s");
    page.controls.doorPause = 0;
    EXPECT_EQ(page.row(kDoorPauseRow).value, "Off");
}

TEST(ControlsPage, BindingsShowTheDeviceInUse)
{
    Page keyboard;
    // An entry is the glyph style, the key's own name and the label to show. Only the keyboard and
    // mouse keys appear, though Up has gamepad keys as well.
    EXPECT_THAT(keyboard.row(kUpRow).bindings, ElementsAre(BindingEntry{0, "W", "W"}, BindingEntry{0, "Up", "Up"}));
    EXPECT_THAT(keyboard.row(25).bindings, ElementsAre(BindingEntry{0, "MouseX", "Mouse"}, BindingEntry{}));

    Page pad(false, CaptureDevice::Gamepad);
    // Set after the page was built, so the page learns of it only through followDevice.
    pad.keys.style = ButtonIconStyle::PlayStation;
    ASSERT_TRUE(pad.page.followDevice());
    EXPECT_EQ(pad.row(kDeviceRow).value, "Controller");
    EXPECT_EQ(pad.row(kResetRow).label, "Reset buttons");
    // The key keeps its neutral name while the label follows the style. The empty second column
    // still carries the style, here 2, so that it is drawn as part of the same device.
    EXPECT_THAT(pad.row(kConfirmRow).bindings,
                ElementsAre(BindingEntry{2, "Gamepad_FaceButton_Bottom", "Cross"}, BindingEntry{2, "", ""}));
    // The setting's style wins over the one detected.
    pad.controls.padIconStyle = IconStyleSetting::Xbox;
    // Automatic uses the detected style, PlayStation here. A fixed choice replaces it at once,
    // without another followDevice: the style goes from 2 to 1 and the label from Cross to A.
    EXPECT_EQ(pad.row(kConfirmRow).bindings[0], (BindingEntry{1, "Gamepad_FaceButton_Bottom", "A"}));
}

TEST(ControlsPage, HelpNamesTheMenusCommandsAndTheDevice)
{
    Page page;
    EXPECT_THAT(page.row(kUpRow).help, ElementsAre("Moves up.", "Jump to clear, Menu to swap.", ""));
    // This text needs two lines, so the hint on clearing and swapping moves down to the third. A
    // message also goes on the third line.
    EXPECT_THAT(page.row(kSaveStateRow).help,
                ElementsAre("Saves to the slot, where you", "could open the menu.", "Jump to clear, Menu to swap."));
    EXPECT_THAT(page.row(kAlwaysRunRow).help, ElementsAre("Run without holding a key.", "Hold Cancel to walk.", ""));
    EXPECT_THAT(page.row(kWalkIntoDoorsRow).help,
                ElementsAre("Doors open as you walk into", "them. When off, press Confirm.", ""));
    EXPECT_THAT(page.row(kResetRow).help, ElementsAre("Restores the default keys.", "", ""));
    EXPECT_THAT(page.row(kDeviceRow).help, ElementsAre("", "", ""));

    // With the face buttons swapped, the help must name the other button of each pair: Jump and
    // Menu trade places, and so do Confirm and Cancel.
    Page swapped(true, CaptureDevice::Gamepad);
    EXPECT_THAT(swapped.row(kUpRow).help, ElementsAre("Moves up.", "Menu to clear, Jump to swap.", ""));
    EXPECT_THAT(swapped.row(kAlwaysRunRow).help,
                ElementsAre("Run without holding a button.", "Hold Confirm to walk.", ""));
    EXPECT_THAT(swapped.row(kWalkIntoDoorsRow).help,
                ElementsAre("Doors open as you walk into", "them. When off, press Cancel.", ""));
}

TEST(ControlsPage, ACapturedRowSaysWhatToPress)
{
    // The prompt depends on the row as well as the device: a button row asks for a press, an axis
    // row for a movement in a given direction, and a save state row also offers a chord.
    const std::tuple<s32, CaptureDevice, std::array<std::string_view, 3>> cases[] = {
        {kUpRow, CaptureDevice::KeyboardAndMouse, {"Press a key to assign.", "Esc or wait to cancel.", ""}},
        {kUpRow, CaptureDevice::Gamepad, {"Press a button to assign.", "Esc or wait to cancel.", ""}},
        {kTiltRow, CaptureDevice::KeyboardAndMouse, {"Move the mouse up.", "Esc or wait to cancel.", ""}},
        {kZoomRow, CaptureDevice::Gamepad, {"Push a stick down.", "Esc or wait to cancel.", ""}},
        {kSaveStateRow,
         CaptureDevice::KeyboardAndMouse,
         {"Press a key or tap a button.", "Hold one, press another.", "Esc or wait to cancel."}},
    };
    for (const auto& [row, device, lines] : cases) {
        // A new page for each case, so that no capture is left over from the one before.
        Page page(false, device);
        ASSERT_TRUE(page.page.activateRow(row, page.controls));
        EXPECT_THAT(page.row(row).help, ElementsAre(lines[0], lines[1], lines[2])) << row;
        // Of these rows only the save state row may ask the source for chords.
        EXPECT_EQ(page.keys.calls.back(), (std::pair{true, row == kSaveStateRow}));
    }
}

TEST(ControlsPage, LeftAndRightStepWrapOrStopAtTheEnds)
{
    Page page;
    ControlSettings& controls = page.controls;
    ControlsPage& p = page.page;
    // On a row of bindings, left and right choose the column and leave the keys alone.
    EXPECT_TRUE(p.adjustRow(kUpRow, 1, controls));
    EXPECT_EQ(p.column(), 1);
    // Column 1 is the last, so the step is refused and the column stays.
    EXPECT_FALSE(p.adjustRow(kUpRow, 1, controls));
    // The column belongs to the page, not to a row: it was set on the Up row and is moved back
    // from the Pause row.
    EXPECT_TRUE(p.adjustRow(kPauseRow, -1, controls));
    EXPECT_EQ(p.column(), 0);

    // Choices wrap: one step back from Automatic, the first, gives Steam Deck, the last, and one
    // step forward returns.
    EXPECT_TRUE(p.adjustRow(kControllerIconsRow, -1, controls));
    EXPECT_EQ(controls.padIconStyle, IconStyleSetting::SteamDeck);
    EXPECT_TRUE(p.adjustRow(kControllerIconsRow, 1, controls));
    EXPECT_EQ(controls.padIconStyle, IconStyleSetting::Automatic);

    // Amounts stop at their ends instead. The door pause ends at 10, so a step up fails and a step
    // down gives 9.
    controls.doorPause = 10;
    EXPECT_FALSE(p.adjustRow(kDoorPauseRow, 1, controls));
    EXPECT_TRUE(p.adjustRow(kDoorPauseRow, -1, controls));
    EXPECT_EQ(controls.doorPause, 9);
    // The lowest opacity is 2, which is 20%, so the touch controls cannot be made invisible from
    // here.
    controls.touchOpacity = 2;
    EXPECT_FALSE(p.adjustRow(kOpacityRow, -1, controls));
    controls.mouseSensitivity = 1;
    EXPECT_FALSE(p.adjustRow(kMouseRow, -1, controls));
    // A switch has two values, so a step in either direction flips it.
    EXPECT_TRUE(p.adjustRow(kAlwaysRunRow, -1, controls));
    EXPECT_FALSE(controls.alwaysRun);
    EXPECT_FALSE(p.adjustRow(kDeviceRow, 1, controls));
    EXPECT_FALSE(p.adjustRow(kResetRow, 1, controls));
    // One past the last row: refused, with no row read.
    EXPECT_FALSE(p.adjustRow(42, 1, controls));
}

TEST(ControlsPage, ALayoutChangeKeepsBindingsThePlayerChanged)
{
    Page page;
    ControlSettings& controls = page.controls;
    // One step back from the default layout wraps to Japan, which moves Cross to the right face
    // button.
    EXPECT_TRUE(page.page.adjustRow(kLayoutRow, -1, controls));
    EXPECT_EQ(controls.buttonLayout, ButtonLayout::Japan);
    EXPECT_EQ(controls.firstKeyOfKind(BindingAction::Cross, KeyKind::Gamepad), "Gamepad_FaceButton_Right");
    // No row has a message, since the bindings were still the defaults and none had to be left out
    // of the change.
    EXPECT_EQ(page.page.messageRow(), -1);

    // The top face button is not what the Japan layout gave Cross, so the page counts the binding
    // as the player's own and says so when the layout changes.
    controls.setBindingList(BindingAction::Cross, {"E", "Gamepad_FaceButton_Top"});
    EXPECT_TRUE(page.page.activateRow(kLayoutRow, controls));
    EXPECT_EQ(controls.buttonLayout, ButtonLayout::Usa);
    EXPECT_EQ(page.row(kLayoutRow).help[2], "Custom bindings are kept.");
}

TEST(ControlsPage, ConfirmStepsForwardAndResetsOneDevice)
{
    Page page;
    ControlSettings& controls = page.controls;
    // Confirm goes round where left and right stop: from 10, the highest pause, it returns to 0.
    controls.doorPause = 10;
    EXPECT_TRUE(page.page.activateRow(kDoorPauseRow, controls));
    EXPECT_EQ(page.row(kDoorPauseRow).value, "Off");
    controls.padIconStyle = IconStyleSetting::SteamDeck;
    EXPECT_TRUE(page.page.activateRow(kControllerIconsRow, controls));
    EXPECT_EQ(controls.padIconStyle, IconStyleSetting::Automatic);
    // The style after Automatic is Xbox. Three presses of Confirm would not be enough to see every
    // style.
    EXPECT_TRUE(page.page.activateRow(kControllerIconsRow, controls));
    EXPECT_EQ(page.row(kControllerIconsRow).value, "Xbox");
    // A row with no step on Confirm reports false, as a heading does.
    EXPECT_FALSE(page.page.activateRow(kMouseRow, controls));
    EXPECT_FALSE(page.page.activateRow(1, controls));

    // One changed key for each device, to show that the reset touches only the device on the page.
    controls.setBindingList(BindingAction::Up, {"I", "Gamepad_FaceButton_Top"});
    EXPECT_TRUE(page.page.activateRow(kResetRow, controls));
    EXPECT_THAT(page.keysOf(BindingAction::Up), ElementsAre("Gamepad_FaceButton_Top", "W", "Up"));
    EXPECT_EQ(page.row(kResetRow).help[2], "Default keys restored.");
}

TEST(ControlsPage, ClearingKeepsTheOnlyButtonOfAConsoleButton)
{
    Page pad(false, CaptureDevice::Gamepad);
    // Start also has P, but the rule is kept for each device: a key on the keyboard does not make
    // up for the pad's only button.
    EXPECT_FALSE(pad.page.clearBinding(kPauseRow, pad.controls));
    EXPECT_EQ(pad.row(kPauseRow).help[2], "Can't clear the only button.");
    EXPECT_THAT(pad.keysOf(BindingAction::Start), ElementsAre("P", "Gamepad_Special_Right"));
    // The second column is empty.
    pad.page.adjustRow(kPauseRow, 1, pad.controls);
    // An empty column has nothing to clear, which is also reported as false.
    EXPECT_FALSE(pad.page.clearBinding(kPauseRow, pad.controls));

    Page keyboard;
    // Saving a state is not a console button, so its last key may go.
    EXPECT_TRUE(keyboard.page.clearBinding(kSaveStateRow, keyboard.controls));
    EXPECT_TRUE(keyboard.keysOf(BindingAction::SaveState).empty());
    // Up has two keyboard keys, so W can be cleared, and the key behind it moves into the first
    // column.
    EXPECT_TRUE(keyboard.page.clearBinding(kUpRow, keyboard.controls));
    EXPECT_THAT(keyboard.keysOf(BindingAction::Up), ElementsAre("Up", "Gamepad_DPad_Up", "Gamepad_LeftStick_Up"));
    EXPECT_FALSE(keyboard.page.clearBinding(kAlwaysRunRow, keyboard.controls));
}

TEST(ControlsPage, SwappingExchangesTheFirstTwoOfTheDevice)
{
    Page page;
    // Only the keyboard pair changes places. The gamepad keys keep their positions.
    EXPECT_TRUE(page.page.swapBindings(kUpRow, page.controls));
    EXPECT_THAT(page.keysOf(BindingAction::Up), ElementsAre("Up", "W", "Gamepad_DPad_Up", "Gamepad_LeftStick_Up"));
    // Pause has one keyboard key, so there is no pair. The layout row below has no bindings at
    // all.
    EXPECT_FALSE(page.page.swapBindings(kPauseRow, page.controls));
    EXPECT_FALSE(page.page.swapBindings(kLayoutRow, page.controls));
}

TEST(ControlsPage, AHeldKeySwapsTheTwoActionsKeys)
{
    Page page;
    // E belongs to Cross. Up takes it in place of W, and W goes to Cross where E was, so neither
    // action loses a key.
    EXPECT_EQ(page.capture(kUpRow, {"E"}), CaptureResult::Assigned);
    EXPECT_THAT(page.keysOf(BindingAction::Up), ElementsAre("E", "Up", "Gamepad_DPad_Up", "Gamepad_LeftStick_Up"));
    EXPECT_THAT(page.keysOf(BindingAction::Cross), ElementsAre("W", "Enter", "Gamepad_FaceButton_Bottom"));
    EXPECT_FALSE(page.page.capturing());
    EXPECT_EQ(page.keys.calls.back(), (std::pair{false, false}));
}

TEST(ControlsPage, AnEmptyColumnCannotTakeAnActionsOnlyKey)
{
    Page page;
    // Leaves each action one keyboard key, so that the second column of Up is empty.
    page.controls.setBindingList(BindingAction::Cross, {"E", "Gamepad_FaceButton_Bottom"});
    page.controls.setBindingList(BindingAction::Up, {"W", "Gamepad_DPad_Up"});
    page.page.adjustRow(kUpRow, 1, page.controls);
    // The empty column has no key to give in return, so taking E would leave Cross without a
    // keyboard key. The capture ends with nothing changed, and the message uses the label of
    // Cross, which is Confirm.
    EXPECT_EQ(page.capture(kUpRow, {"E"}), CaptureResult::Refused);
    EXPECT_EQ(page.row(kUpRow).help[2], "Needed by Confirm.");
    EXPECT_THAT(page.keysOf(BindingAction::Cross), ElementsAre("E", "Gamepad_FaceButton_Bottom"));
    EXPECT_FALSE(page.page.capturing());
}

TEST(ControlsPage, AxesBindByTheDirectionTheyAreMoved)
{
    Page mouse;
    // The prompt asks for the mouse to be moved up. Doing so, direction 1, binds the axis with a
    // minus, and the other direction binds it without one and reports the row as inverted.
    EXPECT_EQ(mouse.capture(kTiltRow, {"MouseY", 1}), CaptureResult::Assigned);
    EXPECT_THAT(mouse.keysOf(BindingAction::ViewTilt), ElementsAre("-MouseY"));
    EXPECT_EQ(mouse.page.messageRow(), -1);
    EXPECT_EQ(mouse.capture(kTiltRow, {"MouseY", -1}), CaptureResult::Assigned);
    EXPECT_THAT(mouse.keysOf(BindingAction::ViewTilt), ElementsAre("MouseY"));
    EXPECT_EQ(mouse.row(kTiltRow).help[2], "Inverted.");

    Page stick;
    // The zoom prompt asks for a stick pushed down, so direction -1 is the expected one and gives
    // no message. Here the sign of the key matches the movement, unlike the tilt row.
    EXPECT_EQ(stick.capture(kZoomRow, {"Gamepad_LeftY", -1}), CaptureResult::Assigned);
    EXPECT_THAT(stick.keysOf(BindingAction::ViewZoom), ElementsAre("MouseWheelAxis", "-Gamepad_LeftY"));
    EXPECT_EQ(stick.page.messageRow(), -1);
    // The page started on the keyboard. A key from the pad is filed with the pad's keys, and the
    // page turns to that device.
    EXPECT_EQ(stick.page.device(), KeyKind::Gamepad);
}

TEST(ControlsPage, KeysThatCannotBeBoundAreIgnoredAndTheCaptureWaits)
{
    // In order: an axis on a button row, by pad and by mouse, a button on an axis row, a trigger
    // on an axis row, a chord where none is allowed, a chord of one button twice, and a chord
    // across two devices.
    const std::tuple<s32, CapturedKey> ignored[] = {
        {kUpRow, {"-Gamepad_LeftY", 0}},
        {kUpRow, {"MouseX", 1}},
        {kTiltRow, {"MouseLeft", 0}},
        {kTiltRow, {"Gamepad_LeftTriggerAxis", 1}},
        {kConfirmRow, {"Gamepad_LeftShoulder+Gamepad_FaceButton_Top", 0}},
        {kSaveStateRow, {"Gamepad_LeftShoulder+Gamepad_LeftShoulder", 0}},
        {kSaveStateRow, {"Gamepad_LeftShoulder+E", 0}},
    };
    for (const auto& [row, key] : ignored) {
        Page page;
        EXPECT_EQ(page.capture(row, key), CaptureResult::Ignored) << key.key;
        // An ignored key must leave the capture open, so that the player can try another.
        EXPECT_TRUE(page.page.capturing());
    }
    Page chord;
    // Two different buttons of one pad make a chord, which is kept as a single key and leaves F5
    // in place.
    EXPECT_EQ(chord.capture(kSaveStateRow, {"Gamepad_LeftShoulder+Gamepad_FaceButton_Top"}), CaptureResult::Assigned);
    EXPECT_THAT(chord.keysOf(BindingAction::SaveState),
                ElementsAre("F5", "Gamepad_LeftShoulder+Gamepad_FaceButton_Top"));
}

TEST(ControlsPage, EscapeCancelsAndNothingIsBound)
{
    Page page;
    EXPECT_EQ(page.capture(kPauseRow, {"Escape"}), CaptureResult::Cancelled);
    EXPECT_FALSE(page.page.capturing());
    EXPECT_THAT(page.keysOf(BindingAction::Start), ElementsAre("P", "Gamepad_Special_Right"));
    // With no capture running, a key that comes late changes nothing.
    EXPECT_EQ(page.page.takeCapturedKey({"E"}, page.controls), CaptureResult::Ignored);
}

TEST(ControlsPage, ACaptureEndsOnItsThreeHundredthTick)
{
    Page page;
    ASSERT_TRUE(page.page.activateRow(kUpRow, page.controls));
    // The first 299 ticks report nothing, and the 300th reports the end once.
    for (s32 tick = 1; tick < 300; ++tick)
        ASSERT_FALSE(page.page.tickCapture()) << tick;
    EXPECT_TRUE(page.page.tickCapture());
    EXPECT_FALSE(page.page.capturing());
    EXPECT_EQ(page.keys.calls.back(), (std::pair{false, false}));
    // No capture is left to run out, so further ticks report false.
    EXPECT_FALSE(page.page.tickCapture());
}

TEST(ControlsPage, ThePageFollowsTheDeviceOnlyBetweenCaptures)
{
    Page page;
    // False means that neither the device nor its style has changed.
    EXPECT_FALSE(page.page.followDevice());
    page.page.activateRow(kUpRow, page.controls);
    page.keys.device = CaptureDevice::Gamepad;
    // Following the pad now would change the columns under a capture that was started for the
    // keyboard.
    EXPECT_FALSE(page.page.followDevice());
    // Closing the page also stops its capture, after which the change of device is taken up.
    page.page.close();
    EXPECT_EQ(page.keys.calls.back(), (std::pair{false, false}));
    EXPECT_TRUE(page.page.followDevice());
    EXPECT_EQ(page.page.device(), KeyKind::Gamepad);
    // A new style on the same device counts as a change too, since the labels must be built again.
    page.keys.style = ButtonIconStyle::Nintendo;
    EXPECT_TRUE(page.page.followDevice());
}

TEST(ControlsPage, ReplacingTheOptionsStateEndsItsCapture)
{
    // Declared before the state, so that it outlives the page, which still calls it when it is
    // destroyed.
    FakeKeyCapture keys;
    OptionsState state;
    state.controlsPage = std::make_unique<ControlsPage>(keys, false);
    ASSERT_TRUE(state.controlsPage->activateRow(kUpRow, state.settings.controls));
    ASSERT_EQ(keys.calls.back(), (std::pair{true, false}));

    // The assignment destroys the old page, and that must turn the source off, or it would go on
    // capturing with no page to read the keys.
    state = OptionsState{};
    EXPECT_EQ(state.controlsPage, nullptr);
    EXPECT_EQ(keys.calls.back(), (std::pair{false, false}));
    // One start and one stop: the page must not stop the source twice.
    EXPECT_EQ(keys.calls.size(), 2u);
}

} // namespace
} // namespace corvath::test
