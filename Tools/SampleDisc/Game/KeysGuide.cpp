#include "Game/KeysGuide.h"

#include "base/Strings.h"
#include "kernel/pad/ControlSettings.h"

#include <map>

namespace sample {
namespace {

using corvath::BindingAction;
using corvath::concat;

const corvath::BindingLists kDefaults = corvath::defaultBindings(corvath::ButtonLayout::Usa);

/// The settings' names that a person would not write so.
std::string spoken(const std::string& key)
{
    static const std::map<std::string, std::string, std::less<>> kSpoken{
        {"SpaceBar", "Space"}, {"BackSpace", "Backspace"}, {"One", "1"}, {"Four", "4"}};
    const auto found = kSpoken.find(key);
    return found != kSpoken.end() ? found->second : key;
}

/// The keyboard's keys of an action, the first of them given first.
std::vector<std::string> keyboardKeys(BindingAction action)
{
    std::vector<std::string> keys;
    for (const std::string& key : kDefaults[static_cast<size_t>(action)])
        if (!corvath::isGamepadKey(key) && !key.starts_with("Mouse") && !key.ends_with("MouseButton"))
            keys.push_back(spoken(key));
    return keys;
}

/// "W A S D or the arrow keys": the first key of each way, then the second, which needs no spelling out when each
/// is named after its way.
std::string walkingKeys()
{
    constexpr std::array<std::pair<BindingAction, std::string_view>, 4> kWays{{{BindingAction::Up, "Up"},
                                                                               {BindingAction::Left, "Left"},
                                                                               {BindingAction::Down, "Down"},
                                                                               {BindingAction::Right, "Right"}}};
    std::string first, second;
    bool arrows = true;
    for (const auto& [action, name] : kWays) {
        const std::vector<std::string> keys = keyboardKeys(action);
        first += concat(first.empty() ? "" : " ", keys.at(0));
        second += concat(second.empty() ? "" : " ", keys.size() > 1 ? keys[1] : "");
        arrows = arrows && keys.size() > 1 && keys[1] == name;
    }
    return concat(first, " or ", arrows ? "the arrow keys" : second);
}

} // namespace

std::string keyboardKeysOf(BindingAction action)
{
    std::string text;
    for (const std::string& key : keyboardKeys(action))
        text += text.empty() ? key : concat(" or ", key);
    return text;
}

std::string buttonAndKeysOf(BindingAction action)
{
    // The face buttons are glyphs of the font, which the game draws as the key or the button in hand, so they need
    // no keys beside them; the pad's other buttons go by their names.
    static const std::map<BindingAction, std::string_view> kGlyphs{{BindingAction::Cross, "{Cross}"},
                                                                   {BindingAction::Circle, "{Circle}"},
                                                                   {BindingAction::Square, "{Square}"},
                                                                   {BindingAction::Triangle, "{Triangle}"}};
    static const std::map<BindingAction, std::string_view> kNames{
        {BindingAction::L1, "L1"},        {BindingAction::R1, "R1"},       {BindingAction::L2, "L2"},
        {BindingAction::R2, "R2"},        {BindingAction::Start, "Start"}, {BindingAction::Select, "Select"},
        {BindingAction::MessageLog, "L3"}};
    if (const auto glyph = kGlyphs.find(action); glyph != kGlyphs.end())
        return std::string(glyph->second);
    return concat(kNames.at(action), " (", keyboardKeysOf(action), ")");
}

std::string keysGuideText()
{
    using enum BindingAction;
    const auto keysOf = keyboardKeysOf;
    const auto buttonOf = buttonAndKeysOf;
    return concat("The d-pad walks you about (in\nbrackets the keyboard's keys:\n", walkingKeys(), ").{page}\n",
                  buttonOf(Cross), " talks and opens chests\nand doors, and ", buttonOf(Square),
                  " opens\nthe Menu.{page}\n", buttonOf(R2), " climbs into the guardian\nand out. If allowed, ",
                  buttonOf(R1), "\nand ", buttonOf(L1), " change the pace.{page}\n", buttonOf(MessageLog),
                  " shows what folk have\nsaid. ", buttonOf(Select),
                  " shows\nthe map, once you have one.{page}\nOn the keyboard, ", keysOf(SaveState),
                  " keeps\nthis very moment and ", keysOf(LoadState), " brings\nit back. ", keysOf(PreviousStateSlot),
                  " and ", keysOf(NextStateSlot), " pick a slot.");
}

} // namespace sample
