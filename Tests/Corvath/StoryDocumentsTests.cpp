/*
 * Checks how the example scenes are copied from the game's content into a Mods folder, and that
 * the copy reads as an expansion. The tests fill Content/Examples in a temporary folder, call
 * copy(), and compare both its result and the files under Mods. Whether an earlier copy survives
 * depends on the replace flag and on there being something to copy.
 */
#include "Shell/StoryDocuments.h"
#include "Support/Results.h"
#include "Support/TestFiles.h"
#include "expansions/ExpansionDocuments.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;

class ExampleScenes : public testing::Test {
protected:
    ExampleCopy copy(bool replace) { return CopyExampleScenes(examples, home / "Mods", replace); }

    TemporaryFolder home;
    // Not const, unlike the target: the first test points it at the examples in the build folder.
    fs::path examples = home / "Content/Examples";
    const fs::path copied = home / "Mods/Disc 2 examples";
};

TEST_F(ExampleScenes, TheShippedExamplesAreCopiedAndReadAsAnExpansion)
{
    examples = ExamplesFolder(buildFolder() / "bin/Content");
    ASSERT_TRUE(HasExampleScenes(examples));
    ASSERT_EQ(copy(false), ExampleCopy::Copied);
    EXPECT_EQ(readText(copied / "mod.txt"), readText(examples / "mod.txt"));
    Disc2Expansion expansion;
    ASSERT_OK(readExpansionFolder(expansion, copied / "disc2", "Disc 2 examples"));
    EXPECT_EQ(expansion.battleTexts.size(), 1u);
    EXPECT_EQ(expansion.worldMaps.size(), 1u);
    EXPECT_TRUE(expansion.wayBack && expansion.subtitles);
}

TEST_F(ExampleScenes, AnEarlierCopyIsKeptUnlessReplaced)
{
    home.write("Content/Examples/mod.txt", "name Examples");
    ASSERT_EQ(copy(false), ExampleCopy::Copied);
    home.write("Mods/Disc 2 examples/mod.txt", "edited");
    EXPECT_EQ(copy(false), ExampleCopy::AlreadyThere);
    EXPECT_EQ(readText(copied / "mod.txt"), "edited");
    EXPECT_EQ(copy(true), ExampleCopy::Copied);
    EXPECT_EQ(readText(copied / "mod.txt"), "name Examples");
    // A replacement must leave nothing under these two names beside the copy.
    EXPECT_FALSE(fs::exists(home / "Mods/Disc 2 examples.old"));
    EXPECT_FALSE(fs::exists(home / "Mods/Disc 2 examples.partial"));
}

TEST_F(ExampleScenes, HiddenEntriesAndLinksStayBehindAndFoldersKeepTheirPlaces)
{
    home.write("Content/Examples/mod.txt", "name Examples");
    home.write("Content/Examples/disc2/deep/map.txt", "map 1");
    home.write("Content/Examples/.hidden.txt", "no");
    home.write("Content/Examples/.git/config", "no");
    home.write("secret.txt", "not the game's");
    // Links can be made here only because writing map.txt has already created disc2. The folder
    // link leads back to Content, which holds the examples themselves, so following it would go
    // round in a circle.
    fs::create_symlink(home / "secret.txt", examples / "disc2/secret.txt");
    fs::create_directory_symlink(home / "Content", examples / "disc2/linked");

    std::vector<fs::path> files;
    ListFilesRecursively(examples, {}, files);
    // The order counts too: a folder's own files come before those of its subfolders, although
    // disc2 sorts before mod.txt by name.
    EXPECT_EQ(files, (std::vector<fs::path>{"mod.txt", "disc2/deep/map.txt"}));
    ASSERT_EQ(copy(false), ExampleCopy::Copied);
    EXPECT_EQ(readText(copied / "disc2/deep/map.txt"), "map 1");
    EXPECT_FALSE(fs::exists(copied / ".hidden.txt"));
    EXPECT_FALSE(fs::exists(copied / "disc2/secret.txt"));
    EXPECT_FALSE(fs::exists(copied / "disc2/linked"));
}

TEST_F(ExampleScenes, AnEmptyFileIsCopiedLikeAnyOther)
{
    home.write("Content/Examples/mod.txt", "name Examples");
    home.write("Content/Examples/disc2/notes.txt", "");
    ASSERT_EQ(copy(false), ExampleCopy::Copied);
    EXPECT_TRUE(fs::is_regular_file(copied / "disc2/notes.txt"));
    EXPECT_EQ(fs::file_size(copied / "disc2/notes.txt"), 0u);
}

TEST_F(ExampleScenes, WithNothingToCopyTheOldCopyStays)
{
    home.write("Mods/Disc 2 examples/mod.txt", "edited");
    fs::create_directories(examples);
    // Even with replace set, an empty source must be noticed before the old copy is given up.
    EXPECT_EQ(copy(true), ExampleCopy::Failed);
    EXPECT_EQ(readText(copied / "mod.txt"), "edited");
    EXPECT_FALSE(HasExampleScenes(examples));
}

TEST_F(ExampleScenes, ACopyThatIsALinkIsReplacedWithoutTouchingWhereItLeads)
{
    // The Mods folder has to be made by hand, as creating a link doesn't create its parents.
    // Replacing must remove the link itself: writing through it would change elsewhere/mod.txt,
    // which the last check would show.
    home.write("Content/Examples/mod.txt", "name Examples");
    home.write("elsewhere/mod.txt", "someone else's");
    fs::create_directories(home / "Mods");
    fs::create_directory_symlink(home / "elsewhere", copied);
    EXPECT_EQ(copy(false), ExampleCopy::AlreadyThere);
    EXPECT_EQ(copy(true), ExampleCopy::Copied);
    EXPECT_FALSE(fs::is_symlink(copied));
    EXPECT_EQ(readText(copied / "mod.txt"), "name Examples");
    EXPECT_EQ(readText(home / "elsewhere/mod.txt"), "someone else's");
}

} // namespace
} // namespace corvath::test
