/*
 * Looks up and edits the key lists of the actions while keeping each key on one action. Lists mix
 * keyboard and gamepad keys, so nearly every edit goes through findSlot, which counts only keys of
 * one kind. Binding checks the name first, then frees the key from its old place, then writes it.
 * Resets and layout changes compare or refill the lists from fillDefaultControls. The sensitivity
 * scales at the end are independent of the lists.
 */
#include "kernel/pad/ControlSettings.h"

#include <algorithm>
#include <cmath>

namespace corvath {
namespace {

bool isSameKey(std::string_view a, std::string_view b)
{
    return stripKeySign(a) == stripKeySign(b);
}

auto isOfKind(KeyKind kind)
{
    return [kind](std::string_view name) { return keyKindOf(name) == kind; };
}

KeyList keysOfKind(KeyList keys, KeyKind kind)
{
    std::erase_if(keys, [kind](std::string_view name) { return keyKindOf(name) != kind; });
    return keys;
}

/// The list's end when the slot is free.
auto findSlot(auto& keys, KeyKind kind, size_t slot)
{
    // In the default list of Up, "W", "Up", "Gamepad_DPad_Up", "Gamepad_LeftStick_Up", gamepad
    // slot 1 is the fourth entry and gamepad slot 2 is free.
    auto key = std::find_if(keys.begin(), keys.end(), isOfKind(kind));
    for (; slot > 0 && key != keys.end(); --slot)
        key = std::find_if(key + 1, keys.end(), isOfKind(kind));
    return key;
}

// A slot beyond the last key of its kind leaves no gap: the name becomes the next one. Other
// places the key may have are not cleared here.
void putInSlot(KeyList& keys, size_t slot, std::string name)
{
    if (const auto key = findSlot(keys, keyKindOf(name), slot); key != keys.end())
        *key = std::move(name);
    else
        keys.push_back(std::move(name));
}

bool changeLayoutOfPair(ControlSettings& controls, const ControlSettings& from, const ControlSettings& to,
                        const std::array<BindingAction, 2>& pair)
{
    // Nothing to move, so this succeeds even if the player has rebound the pair. One action is
    // enough to compare, since the layouts only exchange the two keys within a pair.
    if (from.gamepadKeysOf(pair[0]) == to.gamepadKeysOf(pair[0]))
        return true;
    // Both actions are checked before either is written, so a pair moves whole or not at all.
    for (const BindingAction action : pair) {
        if (controls.gamepadKeysOf(action) != from.gamepadKeysOf(action))
            return false;
    }
    for (const BindingAction action : pair) {
        size_t slot = 0;
        // Writing in place keeps the keyboard keys where they are. Cross and Circle briefly share
        // a key until the second action is written.
        for (const std::string& name : to.gamepadKeysOf(action))
            putInSlot(controls.keysOf(action), slot++, name);
    }
    return true;
}

/// 1 at the middle sensitivity, and `factor` times as much every four steps.
float scaleAt(s32 sensitivity, float factor)
{
    // The exponent is -1 at 1, 0 at 5 and 1 at 9. The conversion to float comes before the
    // division, so the steps between count too.
    return std::pow(factor, static_cast<float>(std::clamp(sensitivity, 1, 10) - 5) / 4);
}

} // namespace

KeyList ControlSettings::gamepadKeysOf(BindingAction action) const
{
    return keysOfKind(keysOf(action), KeyKind::Gamepad);
}

std::string ControlSettings::bindingKey(BindingAction action, KeyKind kind, size_t slot) const
{
    const KeyList& keys = keysOf(action);
    const auto key = findSlot(keys, kind, slot);
    return key == keys.end() ? std::string() : *key;
}

size_t ControlSettings::countBindingKeys(BindingAction action, KeyKind kind) const
{
    return static_cast<size_t>(std::ranges::count_if(keysOf(action), isOfKind(kind)));
}

std::optional<KeyBinding> ControlSettings::findKeyBinding(std::string_view name) const
{
    for (const BindingAction action : kBindingActions) {
        size_t slot = 0;
        for (const std::string& key : keysOf(action)) {
            if (isSameKey(key, name))
                return KeyBinding{action, slot};
            // The slot counts only keys of the sought kind: "Gamepad_LeftStick_Up" is fourth in
            // the default list of Up but has slot 1.
            if (keyKindOf(key) == keyKindOf(name))
                ++slot;
        }
    }
    return std::nullopt;
}

void ControlSettings::bindKey(BindingAction action, size_t slot, std::string name)
{
    if (!canBindKey(action, name))
        return;
    // Comes after the check, so a refused name costs no binding, and before the slot is counted:
    // moving the first of three keys to slot 2 finds only two left and appends it.
    unbindKeyEverywhere(name);
    putInSlot(keysOf(action), slot, std::move(name));
}

void ControlSettings::setBindingList(BindingAction action, KeyList names)
{
    keysOf(action).clear();
    // Fewer keys than names.size() are bound at this point, so that slot is free and each name is
    // appended. A repeated name keeps its last position.
    for (std::string& name : names)
        bindKey(action, names.size(), std::move(name));
}

void ControlSettings::assignKeyToSlot(BindingAction action, size_t slot, std::string name)
{
    if (!canBindKey(action, name))
        return;
    const KeyKind kind = keyKindOf(name);
    const std::string displaced = bindingKey(action, kind, slot);
    if (const std::optional<KeyBinding> source = findKeyBinding(name)) {
        // The key is already in this list and the target is free, so it is rewritten where it
        // stands, which can change its sign without making a duplicate.
        if (source->action == action && displaced.empty())
            slot = source->slot;
        else if (canBindKey(source->action, displaced))
            putInSlot(keysOf(source->action), source->slot, displaced);
        else
            removeBindingKey(source->action, kind, source->slot);
    }
    putInSlot(keysOf(action), slot, std::move(name));
}

void ControlSettings::unbindKeyEverywhere(std::string name)
{
    // The name is a copy because a caller's string could itself be an element that erasing moves
    // or destroys during the comparison.
    for (KeyList& keys : bindings)
        std::erase_if(keys, [&](std::string_view key) { return isSameKey(key, name); });
}

void ControlSettings::removeBindingKey(BindingAction action, KeyKind kind, size_t slot)
{
    KeyList& keys = keysOf(action);
    if (const auto key = findSlot(keys, kind, slot); key != keys.end())
        keys.erase(key);
}

bool ControlSettings::swapFirstTwoKeys(BindingAction action, KeyKind kind)
{
    if (countBindingKeys(action, kind) < 2)
        return false;
    std::iter_swap(findSlot(keysOf(action), kind, 0), findSlot(keysOf(action), kind, 1));
    return true;
}

void ControlSettings::resetBindingsOfKind(KeyKind kind)
{
    const ControlSettings defaults = fillDefaultControls(buttonLayout);
    for (const BindingAction action : kBindingActions) {
        // The other kind keeps its keys and their order; appending behind them does not change
        // slots, which are counted by kind.
        std::erase_if(keysOf(action), isOfKind(kind));
        for (const std::string& name : keysOfKind(defaults.keysOf(action), kind))
            keysOf(action).push_back(name);
    }
}

bool ControlSettings::changeButtonLayout(ButtonLayout layout)
{
    const ControlSettings from = fillDefaultControls(buttonLayout);
    const ControlSettings to = fillDefaultControls(layout);
    // Both results are stored before they are combined, so a rebound first pair does not stop the
    // second. The new layout is recorded either way.
    const bool firstPair = changeLayoutOfPair(*this, from, to, {BindingAction::Cross, BindingAction::Circle});
    const bool secondPair = changeLayoutOfPair(*this, from, to, {BindingAction::Square, BindingAction::Triangle});
    buttonLayout = layout;
    return firstPair && secondPair;
}

float sensitivityScale(s32 sensitivity)
{
    // Gives 0.195 at 1, 0.585 at 5 and 1.755 at 9.
    return 0.585f * scaleAt(sensitivity, 3);
}

float stickSensitivityScale(s32 sensitivity)
{
    return scaleAt(sensitivity, 2);
}

} // namespace corvath
