// Fighting a battle with the keys as a player would, reading the battle only to know what it waits for.
#pragma once

#include "Playthrough/Harness/Playthrough.h"

#include <functional>

namespace corvath::test {

/// Circle and square as the keyboard presses them by default.
const platform::Key& circleKey();
const platform::Key& squareKey();

/// As `nextBattleMove` reads the battle: the ring's command by `ringKeys`, then square after square, and the confirm
/// (circle) for the events' lines and the results. False when the battle is not over, nor `stopWhen` true, within
/// `seconds`.
bool fightWithTheKeys(
    Playthrough& game, std::initializer_list<platform::Key> ringKeys, double seconds,
    const std::function<bool()>& stopWhen = [] { return false; });

} // namespace corvath::test
