// The way-back document of a Disc 2 expansion: for stretches of the story, the point at which the disc's own Disc 2
// takes the story up again when the player leaves the expansion.
#pragma once

#include "base/Result.h"
#include "kernel/state/StoryRules.h"

#include <optional>

namespace corvath {

class GameState;

struct WayBackRow {
    u16 from = 0; ///< The story values the row covers, `from` not above `to`.
    u16 to = 0;
    StartPoint point; ///< A map of the disc's own, below 730.
};

/// The rows in the order of the text, no two covering one story value; none is no error.
Result<std::vector<WayBackRow>> parseWayBackDocument(std::string_view text);

/// The point of the first row holding game variable 0; none unless the game plays an expansion.
std::optional<StartPoint> findWayBack(std::span<const WayBackRow> rows, const GameState& game);

} // namespace corvath
