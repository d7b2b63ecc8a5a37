/*
 * Maps actions to the console's pad bits and back, and sorts key names by their spelling alone.
 * The name checks build on one another: a leading minus is stripped before the gamepad prefix is
 * tested, and canBindKey relies on splitKeyChord for names with a plus. No state is kept.
 */
#include "kernel/pad/BindingAction.h"

#include "kernel/pad/PadButtons.h"

namespace corvath {
namespace {

// Indexed by BindingAction, so the order must match that enum's first values; ViewTurn is 14 and
// already falls past the end.
constexpr std::array kButtonOfAction{
    PadButton::Up,     PadButton::Down,   PadButton::Left,     PadButton::Right,  PadButton::Cross,
    PadButton::Circle, PadButton::Square, PadButton::Triangle, PadButton::L1,     PadButton::R1,
    PadButton::L2,     PadButton::R2,     PadButton::Start,    PadButton::Select,
};

// An inverted axis cannot join a chord, because its minus sign fails the prefix test.
bool canBeInChord(std::string_view name)
{
    return name.size() > kGamepadKeyPrefix.size() && name.starts_with(kGamepadKeyPrefix) &&
           name.find('+') == std::string_view::npos;
}

} // namespace

std::optional<u8> padBitOfAction(BindingAction action)
{
    const auto index = static_cast<size_t>(action);
    if (index >= kButtonOfAction.size())
        return std::nullopt;
    return padBitOf(kButtonOfAction[index]);
}

std::optional<BindingAction> actionOfPadBit(u8 padBit)
{
    for (const BindingAction action : kBindingActions) {
        if (padBitOfAction(action) == padBit)
            return action;
    }
    return std::nullopt;
}

bool isAxisAction(BindingAction action)
{
    return action >= BindingAction::ViewTurn && action <= BindingAction::ViewZoom;
}

std::string_view stripKeySign(std::string_view name)
{
    return isInvertedKey(name) ? name.substr(1) : name;
}

bool isInvertedKey(std::string_view name)
{
    return name.starts_with('-');
}

bool isGamepadKey(std::string_view name)
{
    return stripKeySign(name).starts_with(kGamepadKeyPrefix);
}

KeyKind keyKindOf(std::string_view name)
{
    return isGamepadKey(name) ? KeyKind::Gamepad : KeyKind::KeyboardAndMouse;
}

std::optional<KeyChord> splitKeyChord(std::string_view name)
{
    const size_t plus = name.find('+');
    if (plus == std::string_view::npos)
        return std::nullopt;
    // Both halves are views into the caller's text, which must outlive the chord. Only the first
    // plus splits, so a third key leaves a plus in the second half and is refused.
    const KeyChord chord{name.substr(0, plus), name.substr(plus + 1)};
    if (!canBeInChord(chord.first) || !canBeInChord(chord.second) || chord.first == chord.second)
        return std::nullopt;
    return chord;
}

bool canBindKey(BindingAction action, std::string_view name)
{
    if (name.find('+') == std::string_view::npos)
        return !stripKeySign(name).empty();
    // Relies on the enum's order: SaveState and everything declared after it accept chords.
    return action >= BindingAction::SaveState && splitKeyChord(name);
}

} // namespace corvath
