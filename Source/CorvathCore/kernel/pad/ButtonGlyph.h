// How a prompt names a button: by the key that the player has bound to it, in the style of the controller in hand.
#pragma once

#include "kernel/pad/ControlSettings.h"

namespace corvath {

enum class ButtonIconStyle : u8 { KeyboardAndMouse, Xbox, PlayStation, Nintendo, SteamDeck };

/// A place among a gamepad's four face buttons.
enum class FacePosition : u8 { None, Bottom, Right, Left, Top };

struct ButtonGlyph {
    ButtonIconStyle style = ButtonIconStyle::KeyboardAndMouse;

    /// Both are empty when no key of the style's kind is bound.
    std::string keyName{};
    std::string label{};

    bool operator==(const ButtonGlyph&) const = default;
};

/// A controller that its name does not give away is taken for an Xbox one.
ButtonIconStyle detectButtonIconStyle(bool controllerPresent, std::string_view controllerName);
ButtonIconStyle chooseButtonIconStyle(IconStyleSetting setting, ButtonIconStyle detected);

std::string keyDisplayName(ButtonIconStyle style, std::string_view keyName);

/// Which face button carries this label in this style.
FacePosition matchNameColumn(ButtonIconStyle style, std::string_view label);

/// With `originalButtonIcons` it is the console's own button, whatever is bound and whatever the style.
ButtonGlyph buttonGlyph(u8 padBit, const ControlSettings& controls, ButtonIconStyle style);

} // namespace corvath
