/*
 * Runs the export of a sample second disc into a temporary Mods folder and checks what it writes,
 * keeps and refuses. An export is started once and then stepped by calling exportDisc2 until it
 * returns true, with done and total telling its progress. The files it leaves are then read back,
 * in one test as an expansion folder, to show that an unedited export counts as no change.
 */
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "expansions/Disc2ExpansionSet.h"
#include "expansions/Disc2Export.h"
#include "expansions/ExpansionDocuments.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;

/// The sample's second disc exported whole into a folder of Mods.
class ExportDisc2 : public testing::Test {
protected:
    std::unique_ptr<Disc2Export> start() { return startDisc2Export(disc.image, disc.index, folder()).value(); }

    // The export refuses a path that resolves to somewhere else, so links in the temporary
    // folder's own path are resolved first.
    fs::path folder() const { return fs::weakly_canonical(mods.path()) / "Disc 2 (export)"; }

    // The disc2 folder must exist by now, since listing a missing one throws. Listings come in no
    // set order, hence the sort.
    std::vector<std::string> written() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder() / "disc2"))
            names.push_back(entry.path().filename());
        std::ranges::sort(names);
        return names;
    }

    sample::OpenedDisc disc = openSampleDisc(2);
    TemporaryFolder mods;
};

TEST_F(ExportDisc2, WritesItsModListThenEightItemsAStepUntilEveryMapAndEventIsDone)
{
    const std::unique_ptr<Disc2Export> job = start();
    EXPECT_EQ(job->total(), 730 + 1); // the sample's one battle event
    // False means that work is left, not that the step failed. An error would have no value to
    // take.
    ASSERT_EQ(exportDisc2(*job).value(), false);
    EXPECT_EQ(job->done(), 8);
    const std::string modList = readText(folder() / "mod.txt");
    EXPECT_EQ(modList.size(), 401u);
    EXPECT_EQ(modList, "; Disc 2 as your disc holds it, written by Corvath's Export Disc 2: every map the\n"
                       "; second disc plays and every battle event's text, in the disc2 folder. As it is,\n"
                       "; it plays as the original Disc 2; edit a file and it is a Disc 2 expansion\n"
                       "; (Docs/Modding.md, \"Disc 2 expansions\"). Rename the folder and the name below to\n"
                       "; make it your own, and add \"author\" and \"version\" lines.\n"
                       "name Disc 2 (export)\n");
    EXPECT_THAT(written(), testing::Contains("map-001.txt"));
    int steps = 1;
    while (!exportDisc2(*job).value())
        ++steps;
    // 731 items in eights take 92 steps. The first 91 do 728 items and return false, and the last
    // does the remaining 3 and returns true, which the loop does not count.
    EXPECT_EQ(steps, (731 + 7) / 8 - 1);
    EXPECT_EQ(job->done(), 731);
    // A finished job may be stepped again and just says that it is done.
    EXPECT_TRUE(exportDisc2(*job).value());
    EXPECT_THAT(written(), testing::IsSupersetOf({"map-001.txt", "map-239.txt", "battle-event-000.txt"}));
    // Numbers are padded to three digits, and longer ones are kept whole.
    EXPECT_EQ(exportFileName("map-", 7), "map-007.txt");
    EXPECT_EQ(exportFileName("battle-event-", 1234), "battle-event-1234.txt");
}

TEST_F(ExportDisc2, KeepsWhatTheFolderHoldsAndPlaysAsTheDiscDoesUnedited)
{
    // Both files are in place before the export starts, so they stand for a modder's own work,
    // which it must not overwrite.
    mods.write("Disc 2 (export)/mod.txt", "name Mine\n");
    mods.write("Disc 2 (export)/disc2/map-001.txt", "; mine\n");
    const std::unique_ptr<Disc2Export> job = start();
    while (!exportDisc2(*job).value()) {
    }
    EXPECT_EQ(readText(folder() / "mod.txt"), "name Mine\n");
    EXPECT_EQ(readText(folder() / "disc2/map-001.txt"), "; mine\n");

    // The kept file holds only a comment, which is an error in a document. Without it the folder
    // holds nothing but what the export wrote.
    fs::remove(folder() / "disc2/map-001.txt");
    const ModFolder exported{"Disc 2 (export)", folder() / "disc2", "Disc 2 (export)", "", ""};
    const Disc2ExpansionSet set(Disc2Expansion{}, std::span(&exported, 1));
    EXPECT_TRUE(set.entries()[0].asExported);
    EXPECT_EQ(set.entries()[0].problem,
              "its documents are as Export Disc 2 wrote them, which changes nothing until one is edited");
}

TEST_F(ExportDisc2, WritesNothingOutsideItsFolder)
{
    TemporaryFolder outside;
    fs::create_directory_symlink(outside.path(), mods / "Linked");
    // The refusal may come from starting or from the first step, so both are run and whichever
    // error comes first is returned.
    const auto firstStep = [&](const fs::path& into) -> Result<bool> {
        CORVATH_TRY(job, startDisc2Export(disc.image, disc.index, into));
        return exportDisc2(*job);
    };
    EXPECT_EQ(firstStep(fs::weakly_canonical(mods.path()) / "Linked").error(),
              "asset folder changed its resolved location");
    fs::create_directories(folder());
    // Here the export's folder is real and only the disc2 folder within it leads elsewhere.
    fs::create_directory_symlink(outside.path(), folder() / "disc2");
    EXPECT_THAT(firstStep(folder()).error(), testing::HasSubstr("symbolic links"));
    EXPECT_EQ(firstStep("relative/Disc 2 (export)").error(),
              "the folder relative/Disc 2 (export) is not named by a path of its own from the root");
    // The path is absolute but climbs out through "..", and is refused for its form before
    // "Elsewhere" is made.
    EXPECT_THAT(firstStep(folder() / ".." / "Elsewhere").error(), testing::EndsWith("from the root"));
    // Checked after all four attempts, so a refusal that came too late, with something already
    // written, would show here.
    EXPECT_TRUE(fs::is_empty(outside.path()));
    EXPECT_FALSE(fs::exists(mods / "Elsewhere"));
}

} // namespace
} // namespace corvath::test
