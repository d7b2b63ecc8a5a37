/*
 * Checks the copy of an expansion that can be passed on: texts given whole are reduced to their
 * differences from the disc, and other files are copied as they are. The fixture lays an expansion
 * out in a temporary Mods folder, creates a ShareableCopy for it and steps copyNext until it
 * answers true or fails. The result appears beside the expansion under the name shareableName
 * gives. Tests then compare the folder's contents, and also look at what a failed, interrupted or
 * linked copy leaves behind.
 */
#include "ExpansionFixtures.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "battle/events/BattleEventArchive.h"
#include "expansions/ShareableCopy.h"
#include "field/map/EventScriptImage.h"
#include "field/map/MapArchive.h"
#include "kernel/settings/FixSettings.h"
#include "mapmods/MapModLoad.h"
#include "mapmods/MapTextWriter.h"
#include "mapmods/documents/BattleEventTextWriter.h"
#include "mods/ModList.h"
#include "text/tables/TextFingerprints.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;

class Shareable : public testing::Test {
protected:
    // Resolves the Mods folder but not the last name. A temporary path may itself run through
    // links, which the copy's demand for a plain path from the root would refuse, while an
    // expansion that is a link must keep the link's own name.
    fs::path folder(std::string_view name = "Tale") const { return fs::weakly_canonical(mods.path()) / name; }

    Result<std::unique_ptr<ShareableCopy>> create(std::string_view name = "Tale")
    {
        return ShareableCopy::create(disc.image, disc.index, Disc2Expansion{}, folder(name));
    }

    /// Steps the copy to its end and gives each step's answer.
    std::vector<bool> run(ShareableCopy& copy)
    {
        std::vector<bool> answers;
        // False means that there is more to do and true that the copy is finished, so a good run
        // gives some number of false answers and one true at the end.
        for (Result<bool> step = copy.copyNext();; step = copy.copyNext()) {
            EXPECT_OK(step);
            // A failed expectation does not leave the function, so the loop has to stop here
            // before the missing value is read.
            if (step.failed())
                break;
            answers.push_back(*step);
            if (*step)
                break;
        }
        return answers;
    }

    // Lists the files below the copy's folder by relative path with forward slashes. They are
    // sorted because a directory iterator promises no order.
    std::vector<std::string> copied(std::string_view name = "Tale") const
    {
        std::vector<std::string> files;
        const fs::path root = shareableName(folder(name));
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file())
                files.push_back(entry.path().lexically_relative(root).generic_string());
        }
        std::ranges::sort(files);
        return files;
    }

    Bytes eventTable() const { return loadBattleEventArchive(disc.image, disc.index).value().messages.at(0); }

    // The disc's map 1 written out as a whole-map document, unedited, for tests to change in one
    // place.
    std::string squareText() const
    {
        const MapArchive square = readFieldMap(disc.image, disc.index, 1).value();
        return writeWholeMapText(1, square.scriptBytes, square.messageBytes).value();
    }

    sample::OpenedDisc disc = openSampleDisc(1);
    TemporaryFolder mods;
};

TEST_F(Shareable, TheCopysNameMustFitASave)
{
    // The suffix " (shareable)" takes 12 bytes, so a name of 52 gives exactly the 64 a save can
    // keep, and 53 gives 65.
    const std::string longest(52, 'a');
    // Both folders exist, so the length of the name is what tells the two cases apart.
    fs::create_directories(folder(longest));
    EXPECT_OK(create(longest));
    const std::string tooLong(53, 'b');
    fs::create_directories(folder(tooLong));
    EXPECT_EQ(create(tooLong).error(), "the copy's folder, " + tooLong +
                                           " (shareable), is longer than a save can keep (64 bytes): shorten the "
                                           "expansion's folder name");
    EXPECT_EQ(shareableName("/a/Tale"), fs::path("/a/Tale (shareable)"));
}

TEST_F(Shareable, CopiesOtherFilesAsTheyAreAndSharesWholeTexts)
{
    const Bytes table = eventTable();
    const std::string exported = writeBattleEventText(0, table).value();
    std::string edited = exported;
    // Both phrases have 11 characters, so the edit keeps the text's length and must be found by
    // its contents.
    edited.replace(edited.find("He ran off."), 11, "He fled!!!!");
    mods.write("Tale/mod.txt", "name Tale\n");
    mods.write("Tale/picture.png", Bytes{0x89, 'P', 'N', 'G', 0});
    // The upper-case folder name and the byte order mark must not keep this from being read as a
    // document.
    mods.write("Tale/DISC2/a.txt", "\xEF\xBB\xBF" + kPatchOfTheSquare);
    // Exactly what the disc holds, so nothing is left to share and b.txt is absent from the copy.
    // The same text as d.TXT or in a deeper folder is treated as an ordinary file and copied.
    mods.write("Tale/DISC2/b.txt", exported);
    mods.write("Tale/DISC2/c.txt", edited);
    mods.write("Tale/DISC2/d.TXT", exported);
    mods.write("Tale/DISC2/deeper/e.txt", exported);
    mods.write("Tale/DISC2/.hidden.txt", kWayBack);
    mods.write("Tale/.git/config", "x");
    mods.write("Tale/DISC2/f.txt", wholeBattleText(*hashMessageTable(table)) + "message 1 size 8 1\n{\nB\n}\n");

    const std::unique_ptr<ShareableCopy> copy = create().value();
    // Eight files that are neither hidden nor in a hidden folder make eight steps, and finishing
    // the copy makes the ninth.
    EXPECT_EQ(copy->steps(), 9);
    // Written out here because run() would count the expected failure against the test. The lambda
    // hands the first error back, or success if the copy finished after all.
    const Outcome failed = [&]() -> Outcome {
        for (;;) {
            CORVATH_TRY(done, copy->copyNext());
            if (done)
                return {};
        }
    }();
    EXPECT_EQ(failed.error(), "Tale/DISC2/f.txt: it has 2 messages where the disc's table has 4: the battle's "
                              "scripts name the disc's");
    // A copy that fails must not leave a half-filled folder under the final name.
    EXPECT_FALSE(fs::exists(shareableName(folder())));

    fs::remove(folder() / "DISC2/f.txt");
    const std::unique_ptr<ShareableCopy> second = create().value();
    // The seven files left are copied in one call, and a second call finishes, so a call may
    // advance the progress by several steps.
    EXPECT_THAT(run(*second), testing::ElementsAre(false, true));
    EXPECT_EQ(second->progress(), second->steps());
    EXPECT_THAT(copied(), testing::ElementsAre("DISC2/a.txt", "DISC2/c.txt", "DISC2/d.TXT", "DISC2/deeper/e.txt",
                                               "mod.txt", "picture.png"));
    const fs::path root = shareableName(folder());
    // The byte order mark is gone from the shared document, which otherwise keeps its text.
    EXPECT_EQ(readText(root / "DISC2/a.txt"), kPatchOfTheSquare);
    EXPECT_EQ(readText(root / "DISC2/d.TXT"), exported);
    EXPECT_EQ(readBytes(root / "picture.png"), (Bytes{0x89, 'P', 'N', 'G', 0}));
    // Of the four messages given, the edited one is left, with the digest of the table it was made
    // for and the window size the disc has for it.
    EXPECT_EQ(readText(root / "DISC2/c.txt"), "battle event 0\ndisc " + sha1Hex(*hashMessageTable(table)) +
                                                  "\nmessage 2 anew size " +
                                                  std::to_string(parseMessageTable(table)->windowWidth(2)) + " " +
                                                  std::to_string(parseMessageTable(table)->windowLines(2)) +
                                                  "\n{\nHe fled!!!! The road\nis clear again. {Circle}\n}\n");
}

TEST_F(Shareable, AWholeMapBecomesAPatchAndNoPatchMayMeetIt)
{
    std::string whole = squareText();
    const size_t line = whole.find("message msg0 size ");
    // The search finds the opening brace after the message's heading, and adding 3 passes the
    // newline, the brace and the next newline. Replacing zero characters there inserts the words
    // at the start of the message.
    whole.replace(whole.find("\n{\n", line) + 3, 0, "Now: ");
    mods.write("Tale/disc2/map-001.txt", whole);
    const std::unique_ptr<ShareableCopy> copy = create().value();
    EXPECT_THAT(run(*copy), testing::ElementsAre(false, true));
    const std::string shared = readText(shareableName(folder()) / "disc2/map-001.txt");
    // Reading the shared text back shows that it is a valid document and that it is now a patch.
    const Result<MapMod> patch = readMapMod(shared);
    ASSERT_OK(patch);
    EXPECT_FALSE(patch->whole);
    EXPECT_EQ(patch->number, 1u);
    EXPECT_THAT(shared, testing::HasSubstr("Now: "));
    // One edited message needs far less text than a whole map, so a large result would mean that
    // the disc's own text had come along.
    EXPECT_LT(shared.size(), whole.size() / 4);

    mods.write("Tale/disc2/a-patch.txt", kPatchOfTheSquare);
    // Stands for an earlier finished copy, which has to survive when the next one fails.
    mods.write(shareableName("Tale") / "kept.txt", "earlier");
    const std::unique_ptr<ShareableCopy> meeting = create().value();
    // The first call still succeeds, and the clash between the two documents comes out in the
    // second, before the earlier copy is replaced.
    ASSERT_FALSE(meeting->copyNext().value());
    EXPECT_EQ(meeting->copyNext().error(),
              "Tale/disc2/a-patch.txt: it patches map 1, which Tale/disc2/map-001.txt gives whole, so it cannot be "
              "shared: make its change in that one");
    EXPECT_EQ(readText(shareableName(folder()) / "kept.txt"), "earlier");
}

TEST_F(Shareable, AWholeMapWithOneEditedInstructionIsSharedAsOneDetourOnTheDiscsMap)
{
    std::string whole = squareText();
    // The replaced text is 18 characters long, its four leading spaces included, and the new text
    // has the same length.
    whole.replace(whole.find("    Message msg2 0"), 18, "    Message msg0 0");
    mods.write("Tale/disc2/map-001.txt", whole);
    const std::unique_ptr<ShareableCopy> copy = create().value();
    EXPECT_THAT(run(*copy), testing::ElementsAre(false, true));
    const std::string shared = readText(shareableName(folder()) / "disc2/map-001.txt");
    // The disc's instruction at 0x00F1 is sent to a new part that holds the edited one. The detour
    // names the instruction it expects to find there.
    EXPECT_THAT(shared, testing::HasSubstr("\ndetour @0x00F1 to Part1 Message msg2 0\nPart1:\n    Message msg0 0\n"));
    // First and last occurrence being the same means that there is one detour, so untouched
    // instructions brought none along.
    EXPECT_EQ(shared.find("detour "), shared.rfind("detour "));

    // It goes on the disc's map as the game would load it.
    Disc2Expansion expansion;
    expansion.maps.push_back({.name = "Tale/disc2/map-001.txt", .mod = readMapMod(shared).value()});
    const FieldFixes fixes;
    MapModsNotOn notOn;
    MapArchive files = readFieldMap(disc.image, disc.index, 1).value();
    EXPECT_OK(applyMapMods(1, files, disc.image, disc.index, {&expansion, &fixes, true}, notOn));
    EXPECT_TRUE(notOn.empty());
}

TEST_F(Shareable, AnEarlierCopyIsReplacedWholeAndNothingOutsideIsReached)
{
    TemporaryFolder outside;
    outside.write("secret.txt", kPatchOfTheSquare);
    // Seventeen files are more than one call copies, so the run below has to go on over several
    // calls.
    for (int i = 0; i < 17; ++i)
        mods.write(fs::path("Tale") / concat("file", i, ".bin"), "x");
    fs::create_symlink(outside / "secret.txt", folder() / "linked.txt");
    fs::create_directory_symlink(outside.path(), folder() / "linked");
    mods.write(shareableName("Tale") / "stale.txt", "earlier");

    const std::unique_ptr<ShareableCopy> copy = create().value();
    // Seventeen files and the finishing step; the two links are not counted.
    EXPECT_EQ(copy->steps(), 18);
    EXPECT_THAT(run(*copy), testing::ElementsAre(false, false, false, true));
    EXPECT_EQ(copied().size(), 17u);
    EXPECT_FALSE(fs::exists(shareableName(folder()) / "stale.txt"));
    EXPECT_FALSE(fs::exists(shareableName(folder()) / "linked.txt"));
    // The linked folder still holds its one file, so the copy wrote nothing through the link.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::exists(fs::path(shareableName(folder()).string() + ".partial")));
    EXPECT_THAT(copy->leftOut(),
                testing::ElementsAre("Tale/linked: it is a symbolic link, which the copy does not follow",
                                     "Tale/linked.txt: it is a symbolic link, which the copy does not follow"));

    // The path leads to the same folder, but one that goes through ".." is refused, as is the
    // relative path below.
    EXPECT_THAT(ShareableCopy::create(disc.image, disc.index, {}, folder() / ".." / "Tale").error(),
                testing::EndsWith("is not named by a path of its own from the root"));
    EXPECT_TRUE(ShareableCopy::create(disc.image, disc.index, {}, "Tale").failed());
}

TEST_F(Shareable, WhatACrashLeftOfACopyIsNoExpansionAndGoesWithTheNextCopy)
{
    mods.write("Tale/disc2/notes.bin", "x");
    // A copy staged, and one put aside, when the game stopped: hidden, as the copy makes them now, and as they were
    // named before.
    for (const std::string left :
         {".Tale (shareable).partial", ".Tale (shareable).old", "Tale (shareable).partial", "Tale (shareable).old"})
        mods.write(fs::path(left) / "disc2/notes.bin", "half");
    const auto listed = [&] {
        std::vector<std::string> names;
        for (const ModFolder& expansion : listDisc2Expansions(mods.path()))
            names.push_back(expansion.folderName);
        return names;
    };
    // The two names that begin with a dot are passed over by the listing, while the two without it
    // show up as expansions.
    EXPECT_THAT(listed(), testing::ElementsAre("Tale", "Tale (shareable).old", "Tale (shareable).partial"));

    const std::unique_ptr<ShareableCopy> copy = create().value();
    run(*copy);
    EXPECT_THAT(listed(), testing::ElementsAre("Tale", "Tale (shareable)"));
    // Counts every entry in the folder, because the listing would not show a hidden leftover.
    EXPECT_EQ(std::distance(fs::directory_iterator(mods.path()), fs::directory_iterator()), 2);
}

TEST_F(Shareable, ALinkedExpansionIsCopiedBesideItsLinkInTheModsFolder)
{
    TemporaryFolder outside;
    outside.write("Real/mod.txt", "name Tale\n");
    outside.write("Real/disc2/a.txt", kPatchOfTheSquare);
    // The link's name differs from the folder it leads to, so the copy's name shows which of the
    // two was used.
    fs::create_directory_symlink(outside / "Real", folder("Linked"));

    const std::unique_ptr<ShareableCopy> copy = create("Linked").value();
    EXPECT_THAT(run(*copy), testing::ElementsAre(false, true));
    EXPECT_THAT(copied("Linked"), testing::ElementsAre("disc2/a.txt", "mod.txt"));
    // The real folder's parent still holds one entry, so the copy was not put beside the link's
    // target.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), fs::directory_iterator()), 1);

    // A trailing separator names the same folder, not one inside it.
    mods.write("Tale/mod.txt", "name Tale\n");
    const std::unique_ptr<ShareableCopy> slashed = create("Tale/").value();
    EXPECT_THAT(run(*slashed), testing::ElementsAre(false, true));
    EXPECT_THAT(copied(), testing::ElementsAre("mod.txt"));
}

} // namespace
} // namespace corvath::test
