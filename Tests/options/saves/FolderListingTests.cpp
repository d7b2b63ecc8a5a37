/*
 * Builds small real folder trees on disk and checks how a FolderListing shows and walks them.
 * list() fills the listing from the folder it is given, while open() climbs from a start path to a
 * folder that exists. activate() then works on the rows of whatever was listed last, so an index
 * is good only until the next folder is entered. isImportableFile() is checked on bare path
 * strings, with nothing on disk behind them.
 */
#include "Support/TestFiles.h"
#include "options/saves/FolderListing.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;
using Kind = FolderEntry::Kind;

std::vector<std::string> namesOf(const FolderListing& listing)
{
    std::vector<std::string> names;
    for (const FolderEntry& entry : listing.entries())
        names.push_back(entry.name);
    return names;
}

TEST(FolderListing, ListsTheWayUpThenFoldersThenImportableFilesEachByName)
{
    const TemporaryFolder root;
    for (const char* folder : {"b", "A", "c"})
        fs::create_directories(root / folder);
    // Four of these must stay out of the listing: notes.txt and card.mcr.bak for their last
    // extension, "mcr" for having no dot, and .hidden.mcr for its leading dot. The accented letter
    // is two UTF-8 bytes but shows as one "?".
    for (const char* file : {"SAVE.MCR", "card.Mcd", "notes.txt", "card.mcr.bak", "mcr", ".hidden.mcr", "my_card.mcr",
                             "caf\xC3\xA9.gme", "Aa.mcr", "a.mcr"})
        root.write(file, "x");
    fs::create_directory_symlink(root / "b", root / "linked");
    fs::create_symlink(root / "SAVE.MCR", root / "z link.mcr");

    FolderListing listing;
    listing.list(root.path().native());
    // Folders come first whatever their names; a name that begins another sorts before it.
    EXPECT_THAT(namesOf(listing), testing::ElementsAre("..", "A", "b", "c", "linked", "a.mcr", "Aa.mcr", "caf?.gme",
                                                       "card.Mcd", "my card.mcr", "SAVE.MCR", "z link.mcr"));
    EXPECT_EQ(listing.entries()[0], (FolderEntry{Kind::Up, "..", root.path().parent_path().native()}));
    EXPECT_EQ(listing.entries()[4].kind, Kind::Folder);
    // Row 9 is shown as "my card.mcr", yet its path keeps the underscore: the label is for display
    // and cannot be used to open the file.
    EXPECT_EQ(listing.entries()[9].path, (root / "my_card.mcr").native());
    EXPECT_EQ(listing.entries()[11].kind, Kind::File);
    EXPECT_EQ(listing.title(), root.path().filename().native());
}

TEST(FolderListing, TheRootHasNoWayUpAndItsChildLeadsToIt)
{
    FolderListing listing;
    listing.list("/");
    EXPECT_TRUE(listing.entries().empty() || listing.entries()[0].kind != Kind::Up);
    EXPECT_EQ(listing.title(), "/");
    EXPECT_FALSE(listing.goUp());

    listing.list("/usr/");
    EXPECT_EQ(listing.folder(), "/usr");
    ASSERT_FALSE(listing.entries().empty());
    EXPECT_EQ(listing.entries()[0], (FolderEntry{Kind::Up, "..", "/"}));
    // A nullopt result means that no file was chosen; the folder change is seen through folder().
    EXPECT_EQ(listing.activate(0), std::nullopt);
    EXPECT_EQ(listing.folder(), "/");
}

TEST(FolderListing, OpensTheNearestFolderAboveTheStartOrNone)
{
    const TemporaryFolder root;
    const fs::path file = root.write("deep/card.mcr", "x");
    FolderListing listing;
    listing.open(file.native());
    EXPECT_EQ(listing.folder(), (root / "deep").native());
    // Two levels are missing here, so the climb has to go on past "missing" to reach "deep".
    listing.open((root / "deep/missing/more").native());
    EXPECT_EQ(listing.folder(), (root / "deep").native());

    // A relative start with nothing above it: no folder at all.
    listing.open("no such folder/anywhere");
    EXPECT_EQ(listing.folder(), "");
    EXPECT_TRUE(listing.entries().empty());
    EXPECT_EQ(listing.title(), "Drives");
    EXPECT_FALSE(listing.goUp());
}

TEST(FolderListing, ActivatingAFolderListsItAndAFileGivesItsPath)
{
    const TemporaryFolder root;
    const fs::path file = root.write("inner/card.mcr", "x");
    FolderListing listing;
    listing.list(root.path().native());
    ASSERT_THAT(namesOf(listing), testing::ElementsAre("..", "inner"));
    EXPECT_EQ(listing.activate(1), std::nullopt);
    EXPECT_EQ(listing.folder(), (root / "inner").native());
    EXPECT_EQ(listing.activate(1), file.native());
    // "inner" has two rows, so index 2 is just past the end. The result is the same nullopt that
    // entering a folder gives.
    EXPECT_EQ(listing.activate(2), std::nullopt);

    // An unreadable folder shows only its way up.
    fs::create_directory(root / "locked");
    fs::permissions(root / "locked", fs::perms::none);
    listing.list((root / "locked").native());
    EXPECT_THAT(namesOf(listing), testing::ElementsAre(".."));
    // Gives the owner access again, so that the tree can be read when it is deleted.
    fs::permissions(root / "locked", fs::perms::owner_all);

    listing.isOpen = true;
    listing.close();
    EXPECT_FALSE(listing.isOpen);
    EXPECT_EQ(listing.folder(), "");
}

TEST(FolderListing, OffersTheSeventeenExtensionsOfCardImagesAndSaves)
{
    for (const char* extension : {".mc", ".ps", ".mcr", ".mcd", ".mem", ".vgs", ".gme", ".vm1", ".psm", ".ddf", ".srm",
                                  ".mcb", ".psv", ".mcs", ".psx", ".ps1", ".xps"}) {
        EXPECT_TRUE(isImportableFile(std::string("/cards/x") + extension)) << extension;
        EXPECT_TRUE(isImportableFile(std::string("UPPER") + extension + "")) << extension;
    }
    // In "/folder.mcr/file" the dot belongs to the folder, "card." has an empty extension, and
    // "card.mcrx" only begins with a known one.
    for (const char* path : {"notes.txt", "card.mcr.bak", "mcr", "card.", "/folder.mcr/file", "card.mcrx"})
        EXPECT_FALSE(isImportableFile(path)) << path;
    EXPECT_TRUE(isImportableFile("CARD.PS1"));
}

} // namespace
} // namespace corvath::test
