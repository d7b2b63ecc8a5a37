// The sample's discs as a player may keep them: compressed by chdman, whose CHDs are found by their digests and
// played as the BIN/CUE images are.
#include "Playthrough/Harness/FieldWalk.h"
#include "base/Strings.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using platform::LogLevel;

TEST(ChdDiscs, BothSampleDiscsAsChdmanMakesThemAreFoundAndTheFirstPlays)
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

    game.start();
    EXPECT_THAT(game.log.take(LogLevel::Log),
                testing::Contains(concat("Found 2 of the game's discs in ", (game.home / "Games").string())));
    ASSERT_TRUE(game.startNewGame());
    ASSERT_TRUE(walkIntoTheMeadow(game));
}

} // namespace
} // namespace corvath::test
