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

std::string keysGuideText()
{
    using enum BindingAction;
    const auto keysOf = keyboardKeysOf;
    return concat("You're new here? Then hear the\nkeys. ", walkingKeys(), "\nwalk you about.{page}\n", keysOf(Cross),
                  " talks, and opens\nchests and doors. ", keysOf(Square), " opens\nthe Menu.{page}\n", keysOf(R2),
                  " climbs into\nWren's guardian, and out again.{page}\n", keysOf(SaveState),
                  " keeps this very moment,\nand ", keysOf(LoadState), " brings it back. ", keysOf(PreviousStateSlot),
                  " and ", keysOf(NextStateSlot), "\nchoose one of ten slots.{page}\n", keysOf(MessageLog),
                  " shows what folk have said.\nIf the settings let you hurry,\n", keysOf(R1), " and ", keysOf(L1),
                  " change the pace.{page}\n", keysOf(Select), " shows the map, once you\nhave one, and puts it away.");
}

} // namespace sample
