/*
 * Checks how a set of expansion folders is built on the story's own documents, which folders
 * become playable, and what is found when a save or setting names one of them. The first two tests
 * write mod folders into a temporary folder and read the set's entries, which keep the order of
 * the folders given. The last test needs no folders: it adds documents straight to a
 * Disc2Expansion and asks what takes part on the expanded disc and what outside it.
 */
#include "ExpansionFixtures.h"
#include "Support/Results.h"
#include "expansions/Disc2ExpansionSet.h"
#include "expansions/ExpansionDocuments.h"
#include "text/tables/TextFingerprints.h"
#include "worldmap/scene/WorldMapScene.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;

class ExpansionSet : public testing::Test {
protected:
    // The disc2 folder is made even when no documents are given, so an empty one can be tested
    // apart from a missing one.
    ModFolder mod(const std::string& name, std::initializer_list<std::pair<std::string, std::string>> documents)
    {
        fs::create_directories(mods / name / "disc2");
        for (const auto& [file, text] : documents)
            mods.write(fs::path(name) / "disc2" / file, text);
        return ModFolder{name, mods / name / "disc2", name, "", ""};
    }

    TemporaryFolder mods;
};

TEST_F(ExpansionSet, EachFolderIsPlayableOrSaysWhyNot)
{
    const std::string exported = markExportedText("battle event 0\n", "message 2 from page 2\n");
    // The 64-letter name is the longest allowed and the 65-letter one is the first refused, with a
    // complaint about its name and not its text. "Story only" holds valid documents, but a way
    // back and subtitles do not make an expansion by themselves.
    const std::vector<ModFolder> folders = {
        mod(std::string(64, 'a'), {{"a.txt", kPatchOfTheSquare}}),
        mod(std::string(65, 'b'), {{"a.txt", "not even read"}}),
        mod("Empty", {}),
        mod("Exported", {{"a.txt", exported}, {"b.txt", exported}}),
        mod("Story only", {{"a.txt", kWayBack}, {"b.txt", kSubtitles}}),
        mod("Broken", {{"a.txt", "map 1\noption fix.none\n"}}),
    };
    const Disc2ExpansionSet set(Disc2Expansion{}, folders);
    const std::vector<Disc2ExpansionEntry>& entries = set.entries();
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_TRUE(entries[0].content);
    EXPECT_FALSE(entries[0].problem);
    EXPECT_EQ(documentCount(*entries[0].content), 1);
    const std::string problems[] = {
        "its folder's name is longer than a save can keep (64 bytes)",
        "its disc2 folder holds no document of the second disc's story",
        "its documents are as Export Disc 2 wrote them, which changes nothing until one is edited",
        "its disc2 folder holds no document of the second disc's story",
        "Broken/disc2/a.txt: no setting is named 'fix.none'",
    };
    // Entry 0 is the playable one, so problem i belongs to entry i + 1.
    for (size_t i = 0; i < std::size(problems); ++i) {
        EXPECT_FALSE(entries[i + 1].content);
        EXPECT_EQ(entries[i + 1].problem, problems[i]);
    }
    EXPECT_TRUE(entries[3].asExported);
    EXPECT_FALSE(entries[2].asExported);
}

TEST_F(ExpansionSet, TheDefaultContentIsEveryExpansionsBeginning)
{
    Disc2Expansion story;
    ASSERT_OK(addDocument(story, "common/a.txt", false, kWorldMap));
    ASSERT_OK(addDocument(story, "disc2/s.txt", true, kSubtitles));
    // Each folder is added to the story by itself. "Second" therefore clashes with the story's
    // subtitles, while "Third" may carry the same battle changes as "Second" without a clash.
    const std::vector<ModFolder> folders = {mod("First", {{"a.txt", kPatchOfTheSquare}}),
                                            mod("Second", {{"a.txt", kBattleChanges}, {"b.txt", kSubtitles}}),
                                            mod("Third", {{"a.txt", kBattleChanges}})};
    const Disc2ExpansionSet set(story, folders);
    EXPECT_EQ(set.entries()[1].problem,
              "Second/disc2/b.txt: the subtitles are the expanded second disc's, one document of its pack");
    const Disc2Expansion& first = *set.entries()[0].content;
    EXPECT_EQ(first.worldMaps.size(), 1u);
    EXPECT_TRUE(first.subtitles);
    // The story's documents are counted in both, so the difference is the one map text that
    // "First" brings.
    EXPECT_EQ(documentCount(first) - documentCount(set.defaultContent()), 1);

    EXPECT_EQ(set.findByName(std::nullopt), nullptr);
    EXPECT_EQ(set.findByName("Third")->folder.folderName, "Third");
    // An unknown name and a folder with a problem both fall back to the first playable entry,
    // while no name at all finds nothing.
    EXPECT_EQ(set.findByName("Nobody")->folder.folderName, "First");
    EXPECT_EQ(set.findByName("Second")->folder.folderName, "First");
    // Unlike findByName, this falls back to the story alone and not to "First". Comparing
    // addresses shows that the set hands out its own content and no copy.
    EXPECT_EQ(&set.contentNamed("Second"), &set.defaultContent());
    EXPECT_EQ(&set.contentNamed("Third"), &*set.entries()[2].content);

    Disc2ExpansionSet noted = set;
    noted.setNotes("Second", {"Second/disc2/a.txt"});
    // Notes may be put on an entry that has a problem, and a name without an entry must leave them
    // as they are.
    noted.setNotes("Nobody", {"x"});
    EXPECT_THAT(noted.entries()[1].notes, testing::ElementsAre("Second/disc2/a.txt"));
}

TEST_F(ExpansionSet, SubtitlesWorldMapsAndTheShipTakePartAsAsked)
{
    Disc2Expansion expansion;
    ASSERT_OK(addDocument(expansion, "common/w.txt", false, "world map 1\ndot 1\n"));
    ASSERT_OK(addDocument(expansion, "disc2/w.txt", true, "world map 1\ndot 2\nvehicle away at story 5\n"));
    ASSERT_OK(addDocument(expansion, "disc2/b.txt", true, "world map 1\narrival 7 x 1 z 1\n"));
    ASSERT_OK(addDocument(expansion, "disc2/s.txt", true, kSubtitles));

    // The subtitles were added for the expanded disc, so outside it there are none even at a story
    // value that has one.
    EXPECT_EQ(expansion.subtitleAt(15, false), nullptr);
    EXPECT_EQ(expansion.subtitleAt(15, true)->words, "The long walk");
    EXPECT_EQ(expansion.subtitleOrdinal(20, 10), 2);
    EXPECT_EQ(Disc2Expansion{}.subtitleOrdinal(20, 10), 0);

    // Merging changes the scene in place, so each merge below starts from a new one. Its entrance
    // already uses arrival 7, which the third document tries to claim.
    const auto scene = [] {
        WorldMapScene made;
        made.entrances = {{0, 7, 0}};
        made.messages = *buildMessageTable({});
        return made;
    };
    WorldMapScene outside = scene();
    ASSERT_OK(expansion.mergeWorldMaps(1, outside, false));
    // Known dots are bits: dot 1 gives 1 << 1 = 2. With dot 2, which only the expanded disc has,
    // they are 2 + 4 = 6.
    EXPECT_EQ(outside.knownDots, 2u);
    WorldMapScene inside = scene();
    EXPECT_EQ(expansion.mergeWorldMaps(1, inside, true).error(),
              "disc2/b.txt: arrival 7 is one of the world map's own");
    EXPECT_EQ(inside.knownDots, 6u); // the two before it stay merged
    WorldMapScene otherEra = scene();
    // No document is for world map 2, so the merge succeeds and adds no dots.
    ASSERT_OK(expansion.mergeWorldMaps(2, otherEra, true));
    EXPECT_EQ(otherEra.knownDots, 0u);

    EXPECT_FALSE(expansion.isShipAway(1, 5, false));
    EXPECT_TRUE(expansion.isShipAway(1, 5, true));
    EXPECT_FALSE(expansion.isShipAway(2, 5, true));
}

} // namespace
} // namespace corvath::test
