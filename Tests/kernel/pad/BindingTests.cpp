/*
 * Checks how keys are bound to actions and how bound keys become button pictures. Most tests start
 * from the default controls, make a few edits and compare whole key lists, because giving a key to
 * one action can take it from another. The later tests choose an icon style from a controller name
 * and combine it with the bindings into a label.
 */
#include "kernel/pad/ButtonGlyph.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

using enum BindingAction;

constexpr const char* kChord = "Gamepad_LeftShoulder+Gamepad_FaceButton_Top";

TEST(Bindings, ActionsAndPadBitsCorrespond)
{
    // Entry i is the pad bit of kBindingActions[i], so the order must follow that table.
    const u8 bits[] = {4, 6, 7, 5, 14, 13, 15, 12, 10, 11, 8, 9, 3, 0};
    for (size_t i = 0; i < std::size(bits); ++i)
        EXPECT_EQ(actionOfPadBit(bits[i]), kBindingActions[i]);
    EXPECT_FALSE(actionOfPadBit(1));
    EXPECT_FALSE(padBitOfAction(ViewTurn));
}

TEST(Bindings, OnlyThePortsOwnActionsTakeChords)
{
    EXPECT_TRUE(canBindKey(SaveState, kChord));
    EXPECT_FALSE(canBindKey(ViewReset, kChord));
    // In turn: no key, a sign alone, a repeated key, a keyboard key in a chord, an empty part, and
    // three keys. Both ways of binding must leave the defaults untouched.
    for (const char* name :
         {"", "-", "Gamepad_A+Gamepad_A", "Gamepad_A+W", "Gamepad_+Gamepad_A", "Gamepad_A+Gamepad_B+Gamepad_C"}) {
        ControlSettings controls;
        controls.bindKey(SaveState, 0, name);
        controls.assignKeyToSlot(SaveState, 0, name);
        EXPECT_EQ(controls, ControlSettings{}) << name;
    }
}

TEST(Bindings, AKeyBelongsToOneActionWhateverItsSign)
{
    ControlSettings controls;
    // Up takes keys that other actions hold by default: Down falls back to its arrow key, and
    // ViewZoom keeps just the wheel.
    controls.setBindingList(Up, {"W", "S", "Gamepad_RightY"});
    EXPECT_EQ(controls.keysOf(Up), (KeyList{"W", "S", "Gamepad_RightY"}));
    EXPECT_EQ(controls.firstKeyOfKind(Down, KeyKind::KeyboardAndMouse), "Down");
    EXPECT_EQ(controls.keysOf(ViewZoom), KeyList{"MouseWheelAxis"});
    // The second number is the place in the action's key list, counted from 0.
    EXPECT_EQ(controls.findKeyBinding("Gamepad_LeftStick_Left"), (KeyBinding{Left, 1}));
}

TEST(Bindings, AssigningExchangesKeysWhereItCan)
{
    ControlSettings controls;
    // E belonged to Cross, so Cross receives the Q that E displaces, in the same slot.
    controls.assignKeyToSlot(Circle, 0, "E");
    EXPECT_EQ(controls.keysOf(Cross), (KeyList{"Q", "Enter", "Gamepad_FaceButton_Bottom"}));
    EXPECT_EQ(controls.keysOf(Circle), (KeyList{"E", "Escape", "Gamepad_FaceButton_Right"}));

    // ViewTurn gets no key in exchange here and is left with its stick axis.
    controls.assignKeyToSlot(ViewTilt, 0, "MouseX");
    EXPECT_EQ(controls.keysOf(ViewTilt), KeyList{"MouseX"});
    EXPECT_EQ(controls.keysOf(ViewTurn), KeyList{"Gamepad_RightX"});

    // Reversing the sign of a key the action already holds replaces it in place and does not add a
    // second entry.
    controls.assignKeyToSlot(ViewZoom, 0, "-MouseWheelAxis");
    controls.assignKeyToSlot(ViewZoom, 1, "Gamepad_RightY");
    EXPECT_EQ(controls.keysOf(ViewZoom), (KeyList{"-MouseWheelAxis", "Gamepad_RightY"}));

    controls.assignKeyToSlot(SaveState, 0, kChord);
    controls.assignKeyToSlot(SaveState, 0, "Gamepad_Special_Right");
    EXPECT_EQ(controls.keysOf(Start), KeyList{"P"}) << "Start cannot take the displaced chord";
}

TEST(Bindings, EditsTouchOneKindOfKey)
{
    ControlSettings controls = fillDefaultControls(ButtonLayout::Japan);
    EXPECT_TRUE(controls.swapFirstTwoKeys(Cross, KeyKind::KeyboardAndMouse));
    // Cross has a single gamepad key, so there is nothing to swap, while the keyboard pair above
    // does change places.
    EXPECT_FALSE(controls.swapFirstTwoKeys(Cross, KeyKind::Gamepad));
    // The index counts within the given kind: 0 is the first gamepad key, though it stands third
    // in the list.
    controls.removeBindingKey(Cross, KeyKind::Gamepad, 0);
    EXPECT_EQ(controls.keysOf(Cross), (KeyList{"Enter", "E"}));
    // The reset follows the current layout, so Cross gets the right face button back and the
    // edited keyboard keys stay.
    controls.resetBindingsOfKind(KeyKind::Gamepad);
    EXPECT_EQ(controls.keysOf(Cross), (KeyList{"Enter", "E", "Gamepad_FaceButton_Right"}));
}

TEST(Bindings, ALayoutMovesOnlyPairsThatThePlayerLeftAlone)
{
    ControlSettings untouched;
    EXPECT_TRUE(untouched.changeButtonLayout(ButtonLayout::Japan));
    EXPECT_EQ(untouched, fillDefaultControls(ButtonLayout::Japan));
    EXPECT_EQ(untouched.gamepadKeysOf(Square), KeyList{"Gamepad_FaceButton_Top"});

    ControlSettings rebound;
    // This takes the top button away from Triangle, so the Square and Triangle pair no longer has
    // its default keys.
    rebound.bindKey(Square, 0, "Gamepad_FaceButton_Top");
    // Runs on a copy so that `rebound` is still in its first layout for the next call. The edited
    // pair does not hinder this layout.
    EXPECT_TRUE(ControlSettings(rebound).changeButtonLayout(ButtonLayout::CircleConfirms));
    // False reports that a pair was left out, yet Circle and Cross still move, as the next line
    // shows.
    EXPECT_FALSE(rebound.changeButtonLayout(ButtonLayout::Japan));
    EXPECT_EQ(rebound.gamepadKeysOf(Circle), KeyList{"Gamepad_FaceButton_Bottom"});
    EXPECT_EQ(rebound.gamepadKeysOf(Triangle), KeyList{});
}

TEST(Bindings, SensitivityScales)
{
    EXPECT_FLOAT_EQ(sensitivityScale(5), 0.585f);
    // Level 0 still gives a third of level 5, not zero.
    EXPECT_FLOAT_EQ(sensitivityScale(0), 0.195f);
    EXPECT_NEAR(sensitivityScale(11), 2.3097, 1e-4);
    EXPECT_FLOAT_EQ(stickSensitivityScale(9), 2);
}

TEST(ButtonGlyphs, TheStyleFollowsTheControllersName)
{
    using enum ButtonIconStyle;
    // The names overlap on purpose: PS4 wins over Switch, and Pro Controller wins over Steam.
    // Letter case is ignored, and an empty name falls back to Xbox.
    const std::pair<const char*, ButtonIconStyle> cases[] = {
        {"DUALSENSE Wireless", PlayStation},
        {"Switch to PS4", PlayStation},
        {"Steam Pro Controller", Nintendo},
        {"Steam Deck", SteamDeck},
        {"", Xbox},
    };
    for (const auto& [name, style] : cases)
        EXPECT_EQ(detectButtonIconStyle(true, name), style) << name;
    // With false as the first argument the name has no effect.
    EXPECT_EQ(detectButtonIconStyle(false, "PS5"), KeyboardAndMouse);
    EXPECT_EQ(chooseButtonIconStyle(IconStyleSetting::Automatic, Xbox), Xbox);
    EXPECT_EQ(chooseButtonIconStyle(IconStyleSetting::SteamDeck, Xbox), SteamDeck);
}

TEST(ButtonGlyphs, LabelsNameTheBoundKeyInTheStyle)
{
    using enum ButtonIconStyle;
    // The sign that marks a reversed axis is dropped from the name.
    EXPECT_EQ(keyDisplayName(PlayStation, "-Gamepad_RightY"), "RightStick");
    EXPECT_EQ(keyDisplayName(Xbox, "Gamepad_DPad_Up"), "DPad_Up");
    EXPECT_EQ(keyDisplayName(Xbox, "One"), "One");
    EXPECT_EQ(keyDisplayName(KeyboardAndMouse, "Gamepad_FaceButton_Bottom"), "Gamepad_FaceButton_Bottom");
    EXPECT_EQ(matchNameColumn(Nintendo, "A"), FacePosition::Right);
    EXPECT_EQ(matchNameColumn(KeyboardAndMouse, "A"), FacePosition::None);

    ControlSettings controls;
    EXPECT_EQ(buttonGlyph(14, controls, PlayStation), (ButtonGlyph{PlayStation, "Gamepad_FaceButton_Bottom", "Cross"}));
    EXPECT_EQ(buttonGlyph(12, controls, KeyboardAndMouse), (ButtonGlyph{KeyboardAndMouse, "SpaceBar", "Space"}));
    // Pad bit 1 has no action, so the glyph carries a style and nothing else.
    EXPECT_EQ(buttonGlyph(1, controls, Xbox), ButtonGlyph{Xbox});
    // The original icons override the requested style. The layout is set directly, without moving
    // keys, and still turns the label of bit 14 from Cross to Circle.
    controls.originalButtonIcons = true;
    controls.buttonLayout = ButtonLayout::Japan;
    EXPECT_EQ(buttonGlyph(3, controls, KeyboardAndMouse), (ButtonGlyph{PlayStation, "Gamepad_Special_Right", "Start"}));
    EXPECT_EQ(buttonGlyph(14, controls, Xbox).label, "Circle");
}

} // namespace
} // namespace corvath
