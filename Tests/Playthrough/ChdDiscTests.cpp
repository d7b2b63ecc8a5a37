// The sample's discs as a player may keep them: compressed by chdman, whose CHDs are found by their digests and
// played as the BIN/CUE images are, the second once the story asks for it.
#include "Game/Maps.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/SecondDisc.h"
#include "base/Strings.h"
#include "kernel/Kernel.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using platform::LogLevel;

TEST(ChdDiscs, BothSampleDiscsAsChdmanMakesThemArePlayedOnIntoTheSecond)
{
    Playthrough game({.discs = {}, .window = false});
    const std::filesystem::path sample = buildFolder() / "sample/Games";
    for (const int disc : {1, 2}) {
        const std::string name = concat("Sample (Disc ", disc, ")");
        game.home.run(concat("chdman createcd -np 2 -i '", (sample / (name + ".cue")).string(), "' -o 'Games/", name,
                             ".chd' >/dev/null"));
        ASSERT_TRUE(std::filesystem::exists(game.home / "Games" / (name + ".chd"))) << name;
    }
    for (const char* list : {"KnownDigests.txt", "KnownGearSprites.txt"})
        std::filesystem::copy_file(sample / list, game.home / "Games" / list);

    game.writeSettings("balance.encounters = none\n");
    game.start();
    EXPECT_THAT(game.log.take(LogLevel::Log),
                testing::Contains(concat("Found 2 of the game's discs in ", (game.home / "Games").string())));
    ASSERT_TRUE(game.startNewGame());
    ASSERT_TRUE(wakeOnTheSecondDisc(game));
    EXPECT_EQ(game.kernel().request.discIndex, 1u);
    EXPECT_EQ(fieldOf(game).map.mapNumber12, sample::kClosingMap);
    EXPECT_TRUE(game.runUntil([&] { return newestWindow(game) != nullptr; }, 5)) << "no last words at the valley's end";
}

} // namespace
} // namespace corvath::test
