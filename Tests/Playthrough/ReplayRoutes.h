// The plays that the replays in Replays/ were recorded from, by name: Replays/<name>.replay holds what each fed the
// game. A program's replay is added with a line in the table and a function that plays it.
#pragma once

#include "Playthrough/Harness/ReplayPilot.h"

#include <span>

namespace corvath::test {

struct ReplayRoute {
    std::string_view name;
    /// Heads the file.
    std::vector<std::string> notes;
    /// From the boot notice, whose start screen it takes a new game on. Fails the test where the game no longer goes
    /// as it should.
    void (*play)(ReplayPilot& pilot);
};

std::span<const ReplayRoute> replayRoutes();

void playTheField(ReplayPilot& pilot);
void playTheSampleBattles(ReplayPilot& pilot);
void playTheMenuSave(ReplayPilot& pilot);
void playTheOptions(ReplayPilot& pilot);
void playTheSavesManager(ReplayPilot& pilot);
void playTheWorldMap(ReplayPilot& pilot);
void playTheGearShop(ReplayPilot& pilot);
void playTheNaming(ReplayPilot& pilot);
void playTheShop(ReplayPilot& pilot);
void playTheArena(ReplayPilot& pilot);
void playTheOpeningMovie(ReplayPilot& pilot);

/// From the boot notice into the meadow and over its stile, until the island's screen uncovers; whatever the meadow
/// sends up on the way is left to `fightMeanwhile`.
void overTheStile(ReplayPilot& pilot);

/// What a walk on the world map does when a battle starts on the way.
enum class OnABattle { Fight, Stop };

/// Walks the world map in short steps until within `near` units of the point, or until a battle starts when it is to
/// stop then.
[[nodiscard]] testing::AssertionResult walkOnTheMap(ReplayPilot& pilot, s32 x, s32 z, s32 near, int mostSeconds,
                                                    OnABattle onABattle = OnABattle::Fight);

/// Presses as a player would, the battle's ring and attack and the confirm for what is said, until the battle is
/// over; fails when it is not over in two minutes.
[[nodiscard]] testing::AssertionResult fightToTheEnd(ReplayPilot& pilot);

} // namespace corvath::test
