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

/// Presses as a player would, the battle's ring and attack and the confirm for what is said, until the battle is
/// over; fails when it is not over in two minutes.
[[nodiscard]] testing::AssertionResult fightToTheEnd(ReplayPilot& pilot);

} // namespace corvath::test
