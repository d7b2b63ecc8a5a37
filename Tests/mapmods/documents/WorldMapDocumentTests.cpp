/*
 * Covers world map documents in two stages: parsing text into a WorldMapDocument, and merging that
 * document into a WorldMapScene. Parsing settles what the text alone can show, such as its form,
 * its number ranges and names defined earlier. Merging settles what depends on the scene: numbered
 * names, arrival numbers already taken and trigger lists that are absent. A merge either adds
 * everything or leaves the scene unchanged.
 */
#include "Support/Results.h"
#include "mapmods/documents/WorldMapDocument.h"
#include "text/codec/GameTextCodec.h"
#include "worldmap/scene/WorldMapScene.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

// One document with every kind of line. The first place uses a name the document defines, the
// second uses #1, a name the scene already has. Dot 23 is given twice on purpose.
constexpr std::string_view kDocument = "; the coast\n"
                                       "world map 3\n"
                                       "message Cove\n"
                                       "{ ; its name\n"
                                       "Smugglers' Cove\n"
                                       "}\n"
                                       "place on foot x 10 z 20 width 30 height 40 on touch to map 700 entrance 2 "
                                       "name Cove\n"
                                       "place in vehicle x 1 z 2 width 3 height 4 to map 12 entrance 0 name #1\n"
                                       "arrival 40 x 100 z 200\n"
                                       "dot 23\ndot 23\ndot 0\n"
                                       "vehicle away at story 300-310\n"
                                       "vehicle away at story 400\n";

/// A scene with two names of its own, arrival 7, an on-foot list and a vehicle list, and no gears list.
WorldMapScene coastScene()
{
    // The names get numbers by position: Port is 0 and Hill is 1, so the first name a merge adds
    // becomes 2.
    WorldMapScene scene;
    scene.entrances = {{5, 7, 6}};
    scene.triggerLists[0] = std::vector<TriggerRecord>{};
    scene.triggerLists[2] = std::vector<TriggerRecord>{};
    const std::vector<MessageEntry> names = {*makeMessageEntry("Port"), *makeMessageEntry("Hill")};
    scene.messages = *buildMessageTable(names);
    // Bit 1 is set beforehand, so a merge that overwrote the known dots instead of adding to them
    // would show.
    scene.knownDots = 2;
    return scene;
}

TEST(WorldMapDocuments, ReadPlacesNamesArrivalsDotsAndTheShipAway)
{
    const Result<WorldMapDocument> document = parseWorldMapDocument(kDocument);
    ASSERT_OK(document);
    EXPECT_EQ(document->era, 3u);
    ASSERT_EQ(document->names.size(), 1u);
    EXPECT_EQ(decodeGameText(document->names[0].text.text), "Smugglers' Cove");
    ASSERT_EQ(document->places.size(), 2u);
    const WorldMapPlace& cove = document->places[0];
    EXPECT_EQ(cove.kind, WorldMapPlaceKind::OnFoot);
    EXPECT_EQ(cove.onTouch, 1);
    EXPECT_EQ(cove.map, 700);
    EXPECT_EQ(cove.name, "Cove");
    // A '#' name is kept as a number, since only a scene can tell whether it exists.
    EXPECT_EQ(document->places[1].sceneName, 1);
    // Dots are bits of a mask, so the repeated dot 23 sets the same bit again and does no harm.
    EXPECT_EQ(document->dots, (1u << 23) | 1u);
    // The range 300-310 includes both its ends, and a single value such as 400 is a range of one.
    EXPECT_FALSE(isShipAway(*document, 299));
    EXPECT_TRUE(isShipAway(*document, 300));
    EXPECT_TRUE(isShipAway(*document, 310));
    EXPECT_FALSE(isShipAway(*document, 311));
    EXPECT_TRUE(isShipAway(*document, 400));
}

// The parser names the line at which it noticed the fault, which is not always the line that holds
// it.
TEST(WorldMapDocuments, RefuseEachMisshapenLineWithItsSentence)
{
    // One sentence answers several faults in a place line: 'on touch' away from on foot, an
    // unknown way of travel, and a width or map number out of range.
    const std::string place = "a place reads 'place on foot x X z Z width W height H to map M entrance E name N', "
                              "'in gears' or 'in vehicle' for 'on foot', 'on touch' before 'to' on foot";
    const std::string head = "world map 0\n";
    const std::pair<std::string, std::string> cases[] = {
        {"", "the text begins 'world map E'"},
        {"dot 1\n", "line 1: the text begins 'world map E'"},
        {"world map 9\n", "line 1: 'world map E' takes the era, 0 to 8, once"},
        {head + "world map 1\n", "line 2: 'world map E' takes the era, 0 to 8, once"},
        {head + "dot 24\n", "line 2: a dot reads 'dot N', one of the minimap's places, 0 to 23"},
        {head + "place in gears x 1 z 2 width 3 height 4 on touch to map 1 entrance 0 name #0\n", "line 2: " + place},
        {head + "place on boat x 1 z 2 width 3 height 4 to map 1 entrance 0 name #0\n", "line 2: " + place},
        {head + "place on foot x 1 z 2 width 32768 height 4 to map 1 entrance 0 name #0\n", "line 2: " + place},
        {head + "place on foot x 1 z 2 width 3 height 4 to map 1024 entrance 0 name #0\n", "line 2: " + place},
        {head + "place on foot x 1 z 2 width 3 height 4 to map 1 entrance 0 name #x\n",
         "line 2: a name of the scene's own is '#' and its number"},
        {head + "place on foot x 1 z 2 width 3 height 4 to map 1 entrance 0 name Later\n",
         "line 2: a place's name is a message before it, or one of the scene's own by number (#20)"},
        {head + "message #1\n", "line 2: 'message Name' names a place's name, once"},
        {head + "message A\n{\nA\n}\nmessage A\n", "line 6: 'message Name' names a place's name, once"},
        {head + "message A\nA\n", "line 3: a name's text begins after a line of '{'"},
        {head + "message A\n{\n\xC3\xA9\n}\n", "line 5: a character or a mark the messages lack"},
        {head + "message A\n{\n" + std::string(17, 'a') + "\n}\n",
         "line 5: a place's name is one line of 16 letters at most"},
        {head + "message A\n{\nA\nB\n}\n", "line 6: a place's name is one line of 16 letters at most"},
        {head + "message A\n{\nA\n", "the name 'A' has no text"},
        {head + "arrival 4095 x 1 z 1\n", "line 2: an arrival reads 'arrival N x X z Z'"},
        {head + "vehicle away at story 9-3\n", "line 2: the ship away reads 'vehicle away at story S', or S-T"},
        {head + "camera 3\n", "line 2: a line is a message, a place, an arrival, a dot or the ship away"},
    };
    for (const auto& [text, sentence] : cases)
        EXPECT_EQ(parseWorldMapDocument(text).error(), sentence) << text;
    // Sixteen letters is the longest name that fits; seventeen is refused above.
    EXPECT_OK(parseWorldMapDocument(head + "message A\n{\n" + std::string(16, 'a') + "\n}\n"));
}

// The document's names are appended to the scene's table, and places that use them get the shifted
// number. A place that gives a '#' number keeps it as it is.
TEST(WorldMapDocuments, MergingAppendsPlacesNamesArrivalsAndDots)
{
    WorldMapScene scene = coastScene();
    ASSERT_OK(mergeWorldMapPlaces(*parseWorldMapDocument(kDocument), scene));
    ASSERT_EQ(scene.triggerLists[0]->size(), 1u);
    const TriggerRecord cove = scene.triggerLists[0]->front();
    EXPECT_EQ(cove.x, 10);
    // The document's height becomes the trigger's depth.
    EXPECT_EQ(cove.depth, 40);
    EXPECT_EQ(cove.placeMap, 700);
    EXPECT_EQ(cove.entryWord, 2);
    EXPECT_EQ(cove.message, 2); // after the scene's two names
    EXPECT_EQ(cove.kind, 1);    // on touch
    EXPECT_EQ(scene.triggerLists[2]->front().message, 1);
    EXPECT_EQ(decodeGameText(scene.messageTable()->message(2)), "Smugglers' Cove");
    ASSERT_EQ(scene.entrances.size(), 2u);
    EXPECT_EQ(scene.entrances[1].number, 40);
    EXPECT_EQ(scene.entrances[1].z, 200);
    // The scene's bit 1 joins the document's bits 23 and 0, which gives bit 23 plus 3.
    EXPECT_EQ(scene.knownDots, (1u << 23) | 3u);

    // A second document's names follow the first one's.
    ASSERT_OK(mergeWorldMapPlaces(*parseWorldMapDocument("world map 3\nmessage Bay\n{\nBay\n}\n"
                                                         "place on foot x 0 z 0 width 1 height 1 to map 1 "
                                                         "entrance 0 name Bay\n"),
                                  scene));
    // The table now holds Port, Hill and Smugglers' Cove, so Bay is number 3.
    EXPECT_EQ(scene.triggerLists[0]->back().message, 3);
}

TEST(WorldMapDocuments, AMergeThatFailsLeavesTheSceneAsItWas)
{
    const std::string head = "world map 3\n";
    // Each text parses without error, so the refusal comes from the merge. In the last case A
    // would itself become name 2, yet #2 is still refused: a '#' number counts only the names the
    // scene had before the merge.
    const std::pair<std::string, std::string> cases[] = {
        {head + "arrival 7 x 1 z 1\n", "arrival 7 is one of the world map's own"},
        {head + "place in gears x 1 z 2 width 3 height 4 to map 1 entrance 0 name #0\n",
         "the world map has no list of places in gears"},
        {head + "message A\n{\nA\n}\nplace on foot x 1 z 2 width 3 height 4 to map 1 entrance 0 name #2\n",
         "the world map has no name 2"},
    };
    for (const auto& [text, sentence] : cases) {
        // A fresh scene for each case keeps one merge from affecting the next.
        WorldMapScene scene = coastScene();
        const Bytes names = scene.messages;
        EXPECT_EQ(mergeWorldMapPlaces(*parseWorldMapDocument(text), scene).error(), sentence);
        EXPECT_EQ(scene.messages, names);
        EXPECT_TRUE(scene.triggerLists[0]->empty());
        EXPECT_EQ(scene.entrances.size(), 1u);
    }
    WorldMapScene broken = coastScene();
    // A single byte is no readable message table, so the merge must report a failure rather than
    // append to it.
    broken.messages = {1};
    EXPECT_FALSE(mergeWorldMapPlaces(*parseWorldMapDocument(kDocument), broken).ok());

    WorldMapScene unchanged = coastScene();
    // A document with only its heading merges successfully and leaves the name table the same byte
    // for byte.
    ASSERT_OK(mergeWorldMapPlaces(*parseWorldMapDocument(head), unchanged));
    EXPECT_EQ(unchanged.messages, coastScene().messages);
    EXPECT_EQ(unchanged.knownDots, 2u);
}

} // namespace
} // namespace corvath::test
