/*
 * Feeds altered copies of valid subtitles, way back and world map documents to their parsers and
 * checks that a refused copy carries an error text. The last test goes a step further: a world map
 * copy that still parses is merged into a small scene, and a failed merge must leave that scene as
 * it was.
 */
#include "Support/Mutation.h"
#include "mapmods/documents/SubtitlesDocument.h"
#include "mapmods/documents/WayBackDocument.h"
#include "mapmods/documents/WorldMapDocument.h"
#include "text/tables/MessageTable.h"
#include "worldmap/scene/WorldMapScene.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

// The view points into the buffer without copying, so the bytes must outlive whatever reads it.
std::string_view textOf(const Bytes& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

Bytes bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

/// Every refusal is a sentence; the reader never crashes on what a damaged file holds.
template <typename Reader>
void expectSentences(std::string_view document, Reader read)
{
    // The callback's return value tells the mutation loop whether the copy was still accepted.
    const int refused = forEachMutation(bytesOf(document), [&](const Bytes& copy) {
        const auto result = read(textOf(copy));
        EXPECT_TRUE(result.ok() || !result.error().empty());
        return result.ok();
    });
    // Without this, a run in which no copy was refused would pass without testing an error.
    EXPECT_GT(refused, 0);
}

TEST(DamagedStoryDocuments, GiveTheirSentences)
{
    expectSentences("subtitles\nstory 100 The long walk\nstory 200 Home\n", parseSubtitlesDocument);
    expectSentences("way back\nstory 254-257 to map 12 entrance 3 story 400\n", parseWayBackDocument);
    expectSentences("world map 3\nmessage Cove\n{\nCove\n}\n"
                    "place on foot x 10 z 20 width 30 height 40 to map 700 entrance 2 name Cove\n"
                    "arrival 40 x 100 z 200\ndot 3\nvehicle away at story 300-310\n",
                    parseWorldMapDocument);
}

TEST(DamagedStoryDocuments, AWorldMapDocumentThatReadsMergesWholeOrNotAtAll)
{
    // Name #1 is resolved only at the merge, so a copy changed to a number such as #9 can parse
    // and then fail there.
    const std::string document = "world map 3\nmessage Cove\n{\nCove\n}\n"
                                 "place on foot x 10 z 20 width 30 height 40 to map 700 entrance 2 name #1\n"
                                 "arrival 40 x 100 z 200\n";
    forEachMutation(bytesOf(document), [&](const Bytes& copy) {
        const Result<WorldMapDocument> read = parseWorldMapDocument(textOf(copy));
        // A copy that does not parse has nothing to merge.
        if (read.failed())
            return false;
        WorldMapScene scene;
        scene.entrances = {{5, 7, 6}};
        scene.triggerLists[0] = std::vector<TriggerRecord>{};
        scene.messages = *buildMessageTable(std::vector{*makeMessageEntry("Port"), *makeMessageEntry("Hill")});
        // Taken before the merge, as the bytes to compare with afterwards.
        const Bytes names = scene.messages;
        if (mergeWorldMapPlaces(*read, scene).failed()) {
            EXPECT_EQ(scene.messages, names);
            EXPECT_TRUE(scene.triggerLists[0]->empty());
            EXPECT_EQ(scene.entrances.size(), 1u);
        }
        return true;
    });
}

} // namespace
} // namespace corvath::test
