// The sample game played from the boot to its ending as a newcomer plays it, program after program, and on into New
// Game+ from the cleared save. The test that keeps it looks at the picture and listens at each program; the benchmark
// plays the same story without a window.
#pragma once

#include "Playthrough/Harness/Playthrough.h"

#include <functional>
#include <string_view>

namespace corvath::test {

/// Called at each program, or each place of the story, once it has run for half a second, with the sound of that
/// half second and a name for where the story stands ("the square", "the shop").
using StoryCheckpoint = std::function<void(std::string_view where, std::span<const std::int16_t> heard)>;

/// Needs both sample discs. Fails, saying where it stopped, when the story does not go as it should. The game is left
/// in the square, where the New Game+ from the cleared game's save begins. `settings` are lines of `Settings.txt` for
/// the whole play; the story itself sets the encounters, which it lets come only in the island's wild grass.
[[nodiscard]] testing::AssertionResult playTheWholeStory(Playthrough& game, const StoryCheckpoint& checkpoint,
                                                         std::string_view settings = {});

/// The game state block as SHA-1 in hex: what two builds that played the same story must agree on.
std::string gameStateDigest(Playthrough& game);

} // namespace corvath::test
