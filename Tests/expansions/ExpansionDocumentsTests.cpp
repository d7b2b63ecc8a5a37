/*
 * Checks how expansion texts are told apart, read and refused, first one by one through
 * addDocument and then by folder through readStoryDocuments and readExpansionFolder. A document
 * that is accepted lands in one of the five parts of a Disc2Expansion, or is only counted when it
 * is an unedited export. One that is refused leaves the expansion as it was and gives a sentence
 * that begins with the document's name. The last test damages a text of each kind to see that this
 * holds for broken input too.
 */
#include "ExpansionFixtures.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "expansions/ExpansionDocuments.h"
#include "mods/ModFolderListing.h"
#include "text/tables/TextFingerprints.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;

// Documents go in one after another, so a later one is checked against those before it. A refused
// one fails the test but does not stop the rest.
Disc2Expansion added(std::initializer_list<std::pair<std::string, std::string>> documents, bool expandedDisc = true)
{
    Disc2Expansion expansion;
    for (const auto& [name, text] : documents)
        EXPECT_OK(addDocument(expansion, name, expandedDisc, text));
    return expansion;
}

TEST(ExpansionDocuments, TheFirstWordTellsTheFiveKinds)
{
    // The third text starts with a comment and a blank line and the fourth with a UTF-8 byte order
    // mark, neither of which may hide the first word.
    const Disc2Expansion expansion = added({{"a", kPatchOfTheSquare},
                                            {"b", kBattleChanges},
                                            {"c", "; the coast\n\n" + kWorldMap},
                                            {"d", "\xEF\xBB\xBF" + kWayBack},
                                            {"e", kSubtitles}});
    ASSERT_EQ(expansion.maps.size(), 1u);
    EXPECT_EQ(expansion.maps[0].name, "a");
    // No option line ties this map to a setting, which is kept as -1.
    EXPECT_EQ(expansion.maps[0].setting, -1);
    EXPECT_TRUE(expansion.maps[0].expandedDisc);
    ASSERT_EQ(expansion.battleTexts.size(), 1u);
    ASSERT_EQ(expansion.worldMaps.size(), 1u);
    ASSERT_TRUE(expansion.wayBack);
    ASSERT_TRUE(expansion.subtitles);
    EXPECT_EQ(expansion.subtitles->size(), 2u);
    EXPECT_TRUE(expansion.changesAnything());

    // Blanks and comment lines are passed over, and a text with nothing else gives an empty word.
    // Case is kept, so "Battle" is not taken for "battle".
    const std::pair<std::string_view, std::string_view> words[] = {{"  \t\r\n; one\n;two\n\tworld map 1", "world"},
                                                                   {"battle", "battle"},
                                                                   {"; only\n", ""},
                                                                   {"", ""},
                                                                   {"Battle event 1", "Battle"}};
    for (const auto& [text, word] : words)
        EXPECT_EQ(documentFirstWord(text), word) << text;
}

TEST(ExpansionDocuments, AFailedDocumentAddsNothingAndNamesItself)
{
    const std::string whole = "map 3 whole\ndisc " + std::string(40, '0') + "\n";
    const std::string own = "map 800 from 1\n";
    const std::string battleWhole = wholeBattleText(Sha1Digest{});
    // Two maps and one battle text are the state that every refusal below must leave behind. The
    // first three cases clash with one of them each, and the error names the document that came
    // first.
    Disc2Expansion expansion =
        added({{"T/disc2/a.txt", whole}, {"T/disc2/b.txt", battleWhole}, {"T/disc2/c.txt", own}});
    // Each case is a text, whether it is for the expanded disc, and the sentence expected. The
    // flag is false only for the way back and the subtitles, which are refused for that reason.
    const std::pair<std::pair<std::string, bool>, std::string> cases[] = {
        {{own, true}, "T/disc2/x.txt: map 800 is made by T/disc2/c.txt already"},
        {{whole, true}, "T/disc2/x.txt: map 3 is given whole by T/disc2/a.txt already"},
        {{battleWhole, true}, "T/disc2/x.txt: battle event 0 is given whole by T/disc2/b.txt already"},
        {{"map 1\noption fix.moon_glow\n", true}, "T/disc2/x.txt: no setting is named 'fix.moon_glow'"},
        {{kWayBack, false}, "T/disc2/x.txt: the way back is the expanded second disc's, one document of its pack"},
        {{kSubtitles, false}, "T/disc2/x.txt: the subtitles are the expanded second disc's, one document of its pack"},
        {{"battle event 0\nmessage 0 from page 0\n", true},
         "T/disc2/x.txt: line 2: a message's beginning reads 'message K from page P', the pages counted from 1, or "
         "with 'after' and the text told first"},
        {{"subtitles\nstory 0 A\n", true}, "T/disc2/x.txt: line 2: a subtitle reads 'story S' and its words"},
        {{"; nothing\n\n", true}, "T/disc2/x.txt: the text names no map"},
    };
    // All cases share one expansion, so anything that a refused document left behind would also
    // show in the cases after it.
    for (const auto& [document, sentence] : cases) {
        EXPECT_EQ(addDocument(expansion, "T/disc2/x.txt", document.second, document.first).error(), sentence);
        EXPECT_EQ(expansion.maps.size(), 2u);
        EXPECT_EQ(expansion.battleTexts.size(), 1u);
        EXPECT_FALSE(expansion.wayBack || expansion.subtitles);
    }

    // The same subtitles are accepted once they are for the expanded disc. A second set gets the
    // same sentence as one for the wrong disc, since one rule covers both.
    EXPECT_OK(addDocument(expansion, "T/disc2/s.txt", true, kSubtitles));
    EXPECT_EQ(addDocument(expansion, "T/disc2/t.txt", true, kSubtitles).error(),
              "T/disc2/t.txt: the subtitles are the expanded second disc's, one document of its pack");
}

TEST(ExpansionDocuments, AMapModIsAddedUnderTheNumberOfItsSetting)
{
    const std::pair<std::string_view, s64> settings[] = {
        {"fix.rps_helper", 14}, {"fix.wide_view_staging", 16}, {"fix.swim_stroke", 17}};
    for (const auto& [name, number] : settings) {
        // The option's name is turned into its number when the document is added, and that number
        // is what the map keeps.
        const Disc2Expansion expansion = added({{"a", concat("map 1\noption ", name, "\n")}});
        EXPECT_EQ(expansion.maps.at(0).setting, number) << name;
    }
}

TEST(ExpansionDocuments, AnUneditedExportCountsAndAnEditedOneIsRead)
{
    const std::string exported = markExportedText("battle event 0\n", "message 2 from page 2\n");
    Disc2Expansion expansion;
    // A text of changes may carry no export mark, so an edited copy of this one fails: proof that it is read.
    ASSERT_OK(addDocument(expansion, "a", true, exported));
    // The export is recognised by its mark and only counted, so its battle text does not join the
    // others.
    EXPECT_EQ(expansion.uneditedExports, 1);
    EXPECT_TRUE(expansion.battleTexts.empty());
    std::string edited = exported;
    edited.replace(edited.find("page 2"), 6, "page 3");
    EXPECT_EQ(addDocument(expansion, "a", true, edited).error(),
              "a: line 2: only a whole table carries an export's mark");
}

TEST(ExpansionDocuments, TheStoryFolderReadsItsSubfoldersOnly)
{
    TemporaryFolder story;
    // Written out of order on purpose: two folders deep is where documents count, and of the files
    // there only those ending in ".txt", in lower case and without a leading dot, are read.
    story.write("common/b.txt", kPatchOfTheSquare);
    story.write("common/a.txt", kWorldMap);
    story.write("common/c.TXT", "not read");
    story.write("common/.hidden.txt", "not read");
    story.write("disc2/w.txt", kWayBack);
    // This folder differs from the one above by case alone, so the test needs a file system that
    // tells the two apart.
    story.write("Disc2/x.txt", kBattleChanges);
    story.write("loose.txt", "not read");
    story.write(".hidden/y.txt", "not read");
    const Result<Disc2Expansion> read = readStoryDocuments(story.path());
    ASSERT_OK(read);
    ASSERT_EQ(read->maps.size(), 1u);
    EXPECT_EQ(read->maps[0].name, "common/b.txt");
    EXPECT_FALSE(read->maps[0].expandedDisc);
    ASSERT_EQ(read->battleTexts.size(), 1u);
    EXPECT_EQ(read->battleTexts[0].name, "Disc2/x.txt");
    EXPECT_FALSE(read->battleTexts[0].expandedDisc); // only "disc2", exactly, is the expanded disc's
    EXPECT_EQ(read->worldMaps.at(0).name, "common/a.txt");
    EXPECT_TRUE(read->wayBack);
    // The map and the battle text are not the expanded disc's, and a way back alone does not count
    // as a change.
    EXPECT_FALSE(read->changesAnything());

    // One document that cannot stand where it lies fails the whole read, and the error gives its
    // path within the story folder.
    story.write("common/z.txt", kSubtitles);
    EXPECT_EQ(readStoryDocuments(story.path()).error(),
              "common/z.txt: the subtitles are the expanded second disc's, one document of its pack");
    // A missing story folder is no error and reads as a story without documents.
    EXPECT_TRUE(readStoryDocuments(story / "missing")->maps.empty());
}

TEST(ExpansionDocuments, AModsFolderNamesItsDocumentsUnderDisc2)
{
    TemporaryFolder mod;
    mod.write("DISC2/a.txt", kPatchOfTheSquare);
    // The second line lacks what it should expect, so this document is refused after a.txt has
    // been read.
    mod.write("DISC2/b.txt", "map 1\nexpect\n");
    Disc2Expansion expansion;
    const Outcome read = readExpansionFolder(expansion, mod / "DISC2", "Tale");
    // Names are built from the mod's name and a fixed "disc2", whatever the case of the folder on
    // the disk.
    EXPECT_THAT(read.error(), testing::StartsWith("Tale/disc2/b.txt: "));
    // Files are read in the order of their names, and a failure does not take back those already
    // added. Only a single document is all or nothing, so a caller that needs the old state must
    // keep a copy.
    ASSERT_EQ(expansion.maps.size(), 1u);
    EXPECT_EQ(expansion.maps[0].name, "Tale/disc2/a.txt");
    EXPECT_OK(readExpansionFolder(expansion, mod / "missing", "Tale"));

    fs::create_directory(mod / "unreadable");
    mod.write("unreadable/c.txt", kPatchOfTheSquare);
    fs::permissions(mod / "unreadable/c.txt", fs::perms::none);
    // Some users, such as root, can read a file without permissions, and some systems ignore them.
    // The error is expected only where the file really cannot be read.
    if (!readIfReadable(mod / "unreadable/c.txt")) {
        EXPECT_EQ(readExpansionFolder(expansion, mod / "unreadable", "Tale").error(),
                  "Tale/disc2/c.txt cannot be read");
    }
}

TEST(ExpansionDocuments, DamagedDocumentsGiveSentencesAndAddNothing)
{
    for (const std::string& document : {kPatchOfTheSquare, kBattleChanges, kWorldMap, kWayBack, kSubtitles}) {
        const Bytes bytes(document.begin(), document.end());
        forEachMutation(bytes, [&](const Bytes& copy) {
            // A new expansion for each copy, so that whatever is found in it came from this copy
            // alone.
            Disc2Expansion expansion;
            const Outcome outcome =
                addDocument(expansion, "T/disc2/a.txt", true,
                            std::string_view(reinterpret_cast<const char*>(copy.data()), copy.size()));
            // Damage to a comment or a word of dialogue can leave a valid document, so success is
            // allowed, and only refusals are checked further.
            if (outcome.ok())
                return true;
            EXPECT_THAT(outcome.error(), testing::StartsWith("T/disc2/a.txt: "));
            EXPECT_TRUE(expansion.maps.empty() && expansion.battleTexts.empty() && expansion.worldMaps.empty() &&
                        !expansion.wayBack && !expansion.subtitles);
            return false;
        });
    }
}

} // namespace
} // namespace corvath::test
