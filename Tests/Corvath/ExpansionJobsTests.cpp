/*
 * Drives the export of disc 2 and the shareable copy of an expansion to their ends, with real
 * files in a temporary folder. Each test starts a job, `finish` ticks it as frames would, and the
 * status and the written files are then compared.
 */
#include "Shell/ExpansionJobs.h"
#include "Support/SampleDiscs.h"
#include "Support/TestFiles.h"
#include "disc/identity/DiscScan.h"
#include "disc/identity/KnownDigestFiles.h"

#include <gmock/gmock.h>

#include <thread>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;

class ExpansionJobs : public testing::Test {
protected:
    /// Steps the job as the frames do, until it ends.
    ExportState finish()
    {
        // Bounds the wait: 100000 rounds of at least 200 microseconds are 20 seconds or more. A
        // job still running then returns its unfinished state, which fails the caller's check.
        for (int frame = 0; frame < 100000 && jobs.Running(); ++frame) {
            jobs.Tick();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return jobs.Status().state;
    }

    TemporaryFolder home;
    DiscScan scan = scanDiscFolder(sampleGamesFolder(), loadKnownDigests({}, sampleGamesFolder()).digests);
    FExpansionJobs jobs{home / "Mods", home / "Story"};
};

TEST_F(ExpansionJobs, ExportDisc2RunsStepByStepIntoTheModsFolder)
{
    ASSERT_TRUE(jobs.StartDisc2Export(scan.discs));
    EXPECT_EQ(jobs.Status().kind, ExportKind::Disc2);
    EXPECT_EQ(jobs.Status().total, 731u);
    EXPECT_FALSE(jobs.StartDisc2Export(scan.discs)) << "one job at a time";
    EXPECT_EQ(finish(), ExportState::Done);
    EXPECT_EQ(jobs.Status().done, 731u);
    EXPECT_EQ(readText(home / "Mods/Disc 2 (export)/mod.txt").size(), 401u);
    EXPECT_TRUE(fs::exists(home / "Mods/Disc 2 (export)/disc2/battle-event-000.txt"));
}

TEST_F(ExpansionJobs, TheShareableCopyAsksBeforeReplacingAnEarlierOne)
{
    fs::create_directories(home / "Mods");
    fs::copy(buildFolder() / "sample/Mods/Lamplight", home / "Mods/Lamplight", fs::copy_options::recursive);
    // Starts as true, so that the false below proves that the call wrote it.
    bool exists = true;
    ASSERT_TRUE(jobs.StartShareableCopy(scan.discs, "Lamplight", false, exists));
    EXPECT_FALSE(exists);
    EXPECT_EQ(finish(), ExportState::Done);
    EXPECT_EQ(readText(home / "Mods/Lamplight (shareable)/disc2/bandit.txt"),
              readText(home / "Mods/Lamplight/disc2/bandit.txt"));

    // Without leave to replace, the start is refused and `exists` gives the reason; the same call
    // with true goes ahead.
    EXPECT_FALSE(jobs.StartShareableCopy(scan.discs, "Lamplight", false, exists));
    EXPECT_TRUE(exists);
    ASSERT_TRUE(jobs.StartShareableCopy(scan.discs, "Lamplight", true, exists));
    EXPECT_EQ(finish(), ExportState::Done);

    // An expansion that is not there fails in the start itself, with no tick needed.
    EXPECT_FALSE(jobs.StartShareableCopy(scan.discs, "Missing", false, exists));
    EXPECT_EQ(jobs.Status().state, ExportState::Failed);
}

} // namespace
} // namespace corvath::test
