// The disc's own tables as map mods take messages from them.
#include "Formats/MessageWriter.h"
#include "Support/PlayerTexts.h"
#include "Support/SampleDiscs.h"
#include "field/map/MapArchive.h"
#include "mapmods/DiscTextSource.h"

#include <gtest/gtest.h>

namespace corvath::test {

namespace {

// A span has no comparison of its own, so its bytes are copied for EXPECT_EQ.
Bytes asBytes(ByteSpan span)
{
    return Bytes(span.begin(), span.end());
}

TEST(DiscTextSource, GivesTheDiscsMessagesWithoutThePlayersOverrides)
{
    sample::OpenedDisc disc = openSampleDisc();
    // Taken from the archive before the overrides are attached, which makes it the disc's own
    // table.
    const Bytes discTable = readFieldMapArchive(disc.image, disc.index, 1).value().section(MapSection::Messages);
    const auto player = std::make_shared<PlayerTexts>();
    auto text = std::make_shared<TextOverrides>();
    text->tables["field/1"][0].bytes = sample::gameText("Not the disc's");
    player->text = text;
    disc.image.externalAssets = player;
    // Proves that the override reaches an ordinary map read. Without this the equality below would
    // hold even if overrides did nothing.
    ASSERT_NE(readFieldMap(disc.image, disc.index, 1).value().messageBytes, discTable);

    DiscTextSource source(disc.image, disc.index);
    EXPECT_EQ(asBytes(source.mapMessages(1)), discTable);
    // Numbers that have no table give an empty span, negative ones included.
    EXPECT_TRUE(source.mapMessages(730).empty());
    EXPECT_TRUE(source.mapMessages(-1).empty());
    EXPECT_TRUE(source.battleEventMessage(-1).empty());
}

} // namespace
} // namespace corvath::test
