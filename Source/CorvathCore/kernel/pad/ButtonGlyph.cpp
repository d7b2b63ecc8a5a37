/*
 * Turns a pad bit into the key name and label that a prompt shows. The bit becomes an action, the
 * action's first key of the fitting kind is looked up in the settings, and tables translate that
 * key into the words of the icon style. With the original icons switched on, the same path runs
 * over default bindings in the PlayStation style instead of the player's own. Separate functions
 * choose the style from the controller's name and the player's setting.
 */
#include "kernel/pad/ButtonGlyph.h"

#include "base/Strings.h"

#include <algorithm>

namespace corvath {
namespace {

struct GamepadLabels {
    std::string_view key;

    /// Xbox, PlayStation, Nintendo, Steam Deck.
    std::array<std::string_view, 4> labels;

    // KeyboardAndMouse is 0 and has no column, so callers must rule it out first; Xbox is 1 and
    // reads column 0.
    std::string_view in(ButtonIconStyle style) const { return labels[static_cast<size_t>(style) - 1]; }
};

/// The face buttons come first, in the order of `FacePosition`.
constexpr GamepadLabels kGamepadLabels[] = {
    {"Gamepad_FaceButton_Bottom", {"A", "Cross", "B", "A"}},
    {"Gamepad_FaceButton_Right", {"B", "Circle", "A", "B"}},
    {"Gamepad_FaceButton_Left", {"X", "Square", "Y", "X"}},
    {"Gamepad_FaceButton_Top", {"Y", "Triangle", "X", "Y"}},
    {"Gamepad_LeftShoulder", {"LB", "L1", "L", "L1"}},
    {"Gamepad_RightShoulder", {"RB", "R1", "R", "R1"}},
    {"Gamepad_LeftTrigger", {"LT", "L2", "ZL", "L2"}},
    {"Gamepad_LeftTriggerAxis", {"LT", "L2", "ZL", "L2"}},
    {"Gamepad_RightTrigger", {"RT", "R2", "ZR", "R2"}},
    {"Gamepad_RightTriggerAxis", {"RT", "R2", "ZR", "R2"}},
    {"Gamepad_Special_Left", {"View", "Create", "Minus", "View"}},
    {"Gamepad_Special_Right", {"Menu", "Options", "Plus", "Menu"}},
    {"Gamepad_LeftThumbstick", {"LS", "L3", "LS", "L3"}},
    {"Gamepad_RightThumbstick", {"RS", "R3", "RS", "R3"}},
};

struct KeyLabel {
    std::string_view key;
    std::string_view label;
};

// Stick axes and auxiliary buttons read the same in all four gamepad styles, so these rows need no
// columns.
constexpr KeyLabel kLabelsOfEveryGamepad[] = {
    {"Gamepad_LeftX", "LeftStick"},   {"Gamepad_LeftY", "LeftStick"},   {"Gamepad_Left2D", "LeftStick"},
    {"Gamepad_RightX", "RightStick"}, {"Gamepad_RightY", "RightStick"}, {"Gamepad_Right2D", "RightStick"},
    {"Gamepad_Auxiliary_C", "C"},     {"Gamepad_Auxiliary_Z", "Z"},
};

// clang-format off
constexpr KeyLabel kKeyboardLabels[] = {
    {"One", "1"}, {"Two", "2"}, {"Three", "3"}, {"Four", "4"}, {"Five", "5"},
    {"Six", "6"}, {"Seven", "7"}, {"Eight", "8"}, {"Nine", "9"}, {"Zero", "0"},
    {"BackSpace", "Backspace"}, {"SpaceBar", "Space"}, {"Escape", "Esc"},
    {"LeftMouseButton", "MouseLeft"}, {"RightMouseButton", "MouseRight"}, {"MiddleMouseButton", "MouseMiddle"},
    {"MouseX", "Mouse"}, {"MouseY", "Mouse"}, {"MouseWheelAxis", "MouseWheel"},
};
// clang-format on

std::optional<std::string_view> findLabel(std::span<const KeyLabel> table, std::string_view key)
{
    const auto row = std::ranges::find(table, key, &KeyLabel::key);
    return row == table.end() ? std::nullopt : std::optional(row->label);
}

std::string_view gamepadLabel(ButtonIconStyle style, std::string_view key)
{
    if (const auto* row = std::ranges::find(kGamepadLabels, key, &GamepadLabels::key); row != std::end(kGamepadLabels))
        return row->in(style);
    // This also passes an empty key through, which is how an unbound action ends up with an empty
    // label.
    if (!key.starts_with(kGamepadKeyPrefix))
        return key;
    // A gamepad key in neither table shows its bare name: "Gamepad_DPad_Up" becomes "DPad_Up".
    return findLabel(kLabelsOfEveryGamepad, key).value_or(key.substr(kGamepadKeyPrefix.size()));
}

bool containsAnyOf(std::string_view text, std::initializer_list<std::string_view> words)
{
    return std::ranges::any_of(words, [&](std::string_view word) { return text.find(word) != text.npos; });
}

ButtonGlyph boundGlyph(std::optional<BindingAction> action, const ControlSettings& controls, ButtonIconStyle style)
{
    // A pad bit without an action, such as that of L3 or R3, gives a glyph with only its style
    // set.
    if (!action)
        return {style};
    const KeyKind kind = style == ButtonIconStyle::KeyboardAndMouse ? KeyKind::KeyboardAndMouse : KeyKind::Gamepad;
    const std::string key = controls.firstKeyOfKind(*action, kind);
    // The key name keeps its minus sign while the label drops it: "-Gamepad_RightY" is labelled
    // "RightStick".
    return {style, key, keyDisplayName(style, key)};
}

ButtonGlyph originalGlyph(std::optional<BindingAction> action, ButtonLayout layout)
{
    // Built once, on the first call, and indexed by ButtonLayout, so the three entries must stay
    // in that enum's order.
    static const std::array defaults{fillDefaultControls(ButtonLayout::Usa),
                                     fillDefaultControls(ButtonLayout::CircleConfirms),
                                     fillDefaultControls(ButtonLayout::Japan)};
    // The layout decides which face button is named: under CircleConfirms the default for Cross is
    // "Gamepad_FaceButton_Right", so its label reads "Circle".
    ButtonGlyph glyph = boundGlyph(action, defaults[static_cast<size_t>(layout)], ButtonIconStyle::PlayStation);
    // The default keys of Start and Select would otherwise be labelled "Options" and "Create" in
    // the PlayStation style.
    if (action == BindingAction::Start)
        glyph.label = "Start";
    if (action == BindingAction::Select)
        glyph.label = "Select";
    return glyph;
}

} // namespace

ButtonIconStyle detectButtonIconStyle(bool controllerPresent, std::string_view controllerName)
{
    if (!controllerPresent)
        return ButtonIconStyle::KeyboardAndMouse;
    // The search below is case-sensitive and its words are all in lower case, so a new word must
    // be too.
    const std::string name = toLowerAscii(controllerName);
    // The order decides when a name fits several groups: one with both "ps5" and "pro controller"
    // counts as PlayStation.
    if (containsAnyOf(name, {"dualsense", "dualshock", "playstation", "ps3", "ps4", "ps5"}))
        return ButtonIconStyle::PlayStation;
    if (containsAnyOf(name, {"nintendo", "switch", "joy-con", "joycon", "pro controller"}))
        return ButtonIconStyle::Nintendo;
    return containsAnyOf(name, {"steam"}) ? ButtonIconStyle::SteamDeck : ButtonIconStyle::Xbox;
}

ButtonIconStyle chooseButtonIconStyle(IconStyleSetting setting, ButtonIconStyle detected)
{
    // The cast needs both enums to number the four gamepad styles alike, from Xbox at 1. An
    // explicit setting wins even when no controller was detected.
    return setting == IconStyleSetting::Automatic ? detected : static_cast<ButtonIconStyle>(setting);
}

std::string keyDisplayName(ButtonIconStyle style, std::string_view keyName)
{
    const std::string_view key = stripKeySign(keyName);
    if (style == ButtonIconStyle::KeyboardAndMouse)
        return std::string(findLabel(kKeyboardLabels, key).value_or(key));
    return std::string(gamepadLabel(style, key));
}

FacePosition matchNameColumn(ButtonIconStyle style, std::string_view label)
{
    if (style == ButtonIconStyle::KeyboardAndMouse)
        return FacePosition::None;
    using enum FacePosition;
    for (const FacePosition position : {Bottom, Right, Left, Top}) {
        // Bottom is 1 and stands in row 0, hence the subtraction. The style matters: "A" is the
        // bottom button for Xbox but the right one for Nintendo.
        if (kGamepadLabels[static_cast<size_t>(position) - 1].in(style) == label)
            return position;
    }
    return None;
}

ButtonGlyph buttonGlyph(u8 padBit, const ControlSettings& controls, ButtonIconStyle style)
{
    const std::optional<BindingAction> action = actionOfPadBit(padBit);
    return controls.originalButtonIcons ? originalGlyph(action, controls.buttonLayout)
                                        : boundGlyph(action, controls, style);
}

} // namespace corvath
