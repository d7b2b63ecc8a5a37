/*
 * Writes the sample disc's map 1 out as text, reads it back with `readMapMod` and compares it with
 * the map's own message table. The `exported` mark must tell an untouched export from an edited
 * one. Maps without messages and sections that cannot be read are tried too.
 */
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "field/map/MapArchive.h"
#include "mapmods/MapMod.h"
#include "mapmods/MapTextWriter.h"
#include "text/tables/MessageTable.h"
#include "text/tables/TextFingerprints.h"

#include <gtest/gtest.h>

namespace corvath::test {

TEST(MapTextWriter, WritesAWholeMapThatReadsBackMarkedAsExported)
{
    const sample::OpenedDisc disc = openSampleDisc();
    const MapArchive square = readFieldMap(disc.image, disc.index, 1).value();
    const Result<std::string> text = writeWholeMapText(1, square.scriptBytes, square.messageBytes);
    ASSERT_OK(text);
    const std::string digest = sha1Hex(hashMapContent(square.scriptBytes, square.messageBytes).value());
    EXPECT_TRUE(text->starts_with("map 1 whole\ndisc " + digest + "\nexported "));
    EXPECT_NE(text->find("\n\nmessage msg0 size "), std::string::npos);
    EXPECT_TRUE(isUneditedExport(*text));

    const Result<MapMod> mod = readMapMod(*text);
    ASSERT_OK(mod);
    EXPECT_TRUE(mod->whole);
    EXPECT_EQ(sha1Hex(*mod->disc), digest);
    const MessageTable table = parseMessageTable(square.messageBytes).value();
    ASSERT_EQ(mod->messages.size(), static_cast<size_t>(table.count()));
    // Messages are named by their place in the table, and each window must come back with the size
    // the table gives.
    for (s32 k = 0; k < table.count(); ++k) {
        EXPECT_EQ(mod->messages[k].name, concat("msg", k));
        EXPECT_EQ(mod->messages[k].windowWidth(), table.windowWidth(k));
        EXPECT_EQ(mod->messages[k].windowLines(), table.windowLines(k));
    }

    std::string edited = *text;
    // One changed character is enough to spoil the mark. A final space becomes a tab, so the text
    // differs whatever it ended in.
    edited.back() = edited.back() == ' ' ? '\t' : ' ';
    EXPECT_FALSE(isUneditedExport(edited));
}

TEST(MapTextWriter, GivesAMapWithoutMessagesItsScriptsAfterTheMark)
{
    const sample::OpenedDisc disc = openSampleDisc();
    const MapArchive square = readFieldMap(disc.image, disc.index, 1).value();
    const Bytes noMessages = buildMessageTable({}).value();
    const Result<std::string> text = writeWholeMapText(1, square.scriptBytes, noMessages);
    ASSERT_OK(text);
    const size_t mark = text->find("exported ");
    // One empty line parts the mark from the `actors` line, with no second gap where the messages
    // would stand.
    EXPECT_EQ(text->substr(text->find('\n', mark), 3), "\n\na");

    // A single byte is neither a message table nor a script section; both writers answer with the
    // same sentence.
    EXPECT_EQ(writeWholeMapText(1, square.scriptBytes, Bytes{1}).error(),
              "the map's scripts or messages cannot be read");
    EXPECT_EQ(writeMapText(Bytes{1}, square.messageBytes).error(), "the map's scripts or messages cannot be read");
}

} // namespace corvath::test
