// The field loads a map through the map mods of the expansion in play.
#include "Game/PebbleMod.h"
#include "field/support/HeardSong.h"
#include "field/support/RunningField.h"
#include "field/windows/FieldMessageWindows.h"
#include "mapmods/Disc2Expansion.h"
#include "text/codec/GameText.h"
#include "text/codec/GameTextCodec.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

// Leaves a mark that the tests can read: the script's var[400] is the field's variable 0x400, so a
// 7 there proves that this script ran.
const std::string kCounts = kLeaderScript + "actor 0 script 0:\n    SetVar var[400] #7\n    End\n";

// Wraps one map mod's text as a whole expansion. The name matters, since a refusal quotes it in
// its error.
Disc2Expansion expansionOf(std::string_view text)
{
    return {.maps = {{.name = "Tale/disc2/map-800.txt", .mod = readMapMod(text).value()}}};
}

TEST(MapModLoading, PlaysAMapOfItsOwnOnADiscMapsFiles)
{
    // The disc has just map 1. Map 800 exists only in the mod, which borrows map 1's files and
    // brings its own actors, message and scripts.
    RunningField field(TestMap{});
    const Disc2Expansion expansion = expansionOf("map 800 from 1\nactors 2\nmessage Hi\n{\nHi\n}\n" + kCounts);
    field.kernel.fallbackExpansion = &expansion;
    field.map = 800;
    ASSERT_OK(field.start());
    EXPECT_EQ(field.state().map.mapNumber, 800);
    EXPECT_EQ(field.variable(0x400), 7);
}

TEST(MapModLoading, RefusesAMapOfItsOwnThatDoesNotFitItsDiscMap)
{
    RunningField field(TestMap{});
    // The mod expects a jump to itself at the script's start, which map 1 does not have, so the
    // map is refused before it plays.
    const Disc2Expansion expansion = expansionOf("map 800 over 1\nexpect @0 Jump @0\n");
    field.kernel.fallbackExpansion = &expansion;
    field.map = 800;
    EXPECT_EQ(field.enter().error(),
              "field map 800: Tale/disc2/map-800.txt: field map 1 or the disc's text is not what it expects");

    // The refusal stays with map 800: the same field, with the same expansion, still enters map 1.
    field.map = 1;
    EXPECT_OK(field.enter());
}

TEST(MapModLoading, LaysAPatchOnlyWhileItsSettingIsOn)
{
    RunningField field(TestMap{.script = kLeaderScript});
    Disc2Expansion expansion = expansionOf("map 1\noption fix.rps_helper\nCount:\n    SetVar var[400] #7\n    End\n"
                                           "entry 0 0 Count\n");
    // Set by hand, because expansionOf fills in only the name and the mod.
    expansion.maps[0].setting = 14;
    field.kernel.fallbackExpansion = &expansion;
    field.settings.fix.field.rpsHelper = false;
    ASSERT_OK(field.start());
    EXPECT_EQ(field.variable(0x400), 0);
    // The setting is looked at when a map loads, so the field has to start again before Count runs
    // and the variable goes from 0 to 7.
    field.settings.fix.field.rpsHelper = true;
    ASSERT_OK(field.start());
    EXPECT_EQ(field.variable(0x400), 7);
}

TEST(MapModLoading, PlaysTheSampleModOnTheSquareOnlyInAGameOfTheExpansion)
{
    HeardSong music;
    RunningField field(sampleGameDisc(), 1);
    field.sound.music = &music;
    const Disc2Expansion expansion{
        .maps = {{.name = "Pebble/disc2/map-001.txt",
                  .mod = readMapMod(sample::pebbleMapText(field.game.disc.image, field.game.disc.index)).value(),
                  .expandedDisc = true}}};
    field.kernel.fallbackExpansion = &expansion;
    // Looks the table up afresh on each call, because each entry loads the map's messages again.
    const auto childsLine = [&] {
        const MessageTable& table = field.state().messageWindows->messageTable;
        return decodeGameText(cutGameText(table.message(0)));
    };
    ASSERT_OK(field.enter());
    EXPECT_NE(childsLine(), sample::kPebbleLine);
    // The mod is marked for the expanded disc, so the first entry, made before this mode is set,
    // shows another line although the expansion is already in place.
    field.kernel.gameState.expansionMode = ExpansionMode::Expansion;
    ASSERT_OK(field.enter());
    EXPECT_EQ(childsLine(), sample::kPebbleLine);
}

} // namespace
} // namespace corvath::test
