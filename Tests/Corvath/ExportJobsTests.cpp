/*
 * Runs the music, text and font, disc 2 and shareable copy exports against the sample discs, and
 * checks what they report and write. A `Begin` call either refuses or sets up a job;
 * `StepExportJob`, called once a frame, then starts steps on a worker and takes their results.
 * `Status` tells how the job stands, while `Busy` also covers a step that outlives a cancelled
 * job. The tests on cancelling and on frames pin down that split, since a caller has to keep
 * stepping until `Busy` is false.
 */
#include "Shell/ExportJobs.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "Support/TestFiles.h"
#include "disc/identity/DiscScan.h"
#include "disc/identity/KnownDigestFiles.h"
#include "sound/music/WaveFile.h"

#include <gmock/gmock.h>

#include <thread>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;

class ExportJobs : public testing::Test {
protected:
    /// Steps the job as the frames do, until it ends. The steps run on a worker in their own time, which a busy or
    /// instrumented build can make long, so the wait is bounded by the clock rather than by a count of frames.
    ExportState finish()
    {
        // At the deadline the loop gives up and returns the state as it is, so a stuck job fails
        // the caller's check instead of hanging the run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (jobs.Running() && std::chrono::steady_clock::now() < deadline) {
            jobs.StepExportJob();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return jobs.Status().state;
    }

    static DiscScan scanOf(const fs::path& games)
    {
        // The digests come from the sample folder whatever `games` is, so a folder with copies of
        // a few discs is still recognised.
        return scanDiscFolder(games, loadKnownDigests({}, sampleGamesFolder()).digests);
    }

    /// The assets folder that the exports write below, as the application names it: a whole path.
    std::string assets() const { return (home / "Assets").string(); }

    bool startText() { return jobs.BeginTextExport(scan.discs, home / "Assets/text", home / "Assets/font", assets()); }

    // Declared before `jobs`, so the folder still exists while `jobs` is destroyed.
    TemporaryFolder home;
    DiscScan scan = scanOf(sampleGamesFolder());
    FExportJobs jobs{home / "Mods", home / "Story"};
};

TEST_F(ExportJobs, TheMusicExportWritesEverySongAsAWaveFileThatReadsBack)
{
    ASSERT_TRUE(jobs.BeginMusicExport(scan.discs, home / "Assets/music", assets()));
    EXPECT_EQ(jobs.Status().kind, ExportKind::MusicWavs);
    EXPECT_EQ(jobs.Status().total, 73u);
    // The refusal does not depend on the kind: a text export may not start beside a music export
    // either.
    EXPECT_FALSE(jobs.BeginTextExport(scan.discs, home / "text", home / "font", assets())) << "one job at a time";
    EXPECT_EQ(finish(), ExportState::Done);
    EXPECT_EQ(jobs.Status().done, 73u);
    size_t files = 0;
    // Counting the files as well as reading them catches two songs written under one name, which a
    // `done` of 73 would not show.
    for (const auto& entry : fs::directory_iterator(home / "Assets/music/original")) {
        ++files;
        EXPECT_OK(readWave(readBytes(entry.path()))) << entry.path();
    }
    EXPECT_EQ(files, 73u);
}

TEST_F(ExportJobs, TheTextExportEndsWithTheFontSheetsPicture)
{
    ASSERT_TRUE(startText());
    EXPECT_EQ(jobs.Status().kind, ExportKind::TextAndFont);
    EXPECT_EQ(jobs.Status().total, 740u);
    EXPECT_EQ(finish(), ExportState::Done);
    EXPECT_EQ(jobs.Status().done, 740u);
    EXPECT_TRUE(fs::exists(home / "Assets/text/original/names.txt"));
    // The `file` tool reads the picture's header, so the check does not lean on the project's own
    // image code.
    EXPECT_EQ(home.run("file -b Assets/font/original/font.png"),
              "PNG image data, 192 x 209, 8-bit/color RGBA, non-interlaced\n");
}

TEST_F(ExportJobs, AFontPictureThatCannotBeSavedFailsTheExport)
{
    fs::create_directories(home / "Assets/font/original");
    fs::create_directories(home / "outside");
    // The link's target does not exist but its folder does, so a save that followed the link would
    // succeed and create a file outside the assets. The export has to fail instead and leave that
    // folder empty.
    fs::create_symlink(home / "outside/font.png", home / "Assets/font/original/font.png");
    ASSERT_TRUE(startText());
    EXPECT_EQ(finish(), ExportState::Failed);
    EXPECT_FALSE(fs::exists(home / "outside/font.png"));
}

TEST_F(ExportJobs, AFrameEitherTakesAStepOrStartsTheNextNeverBoth)
{
    ASSERT_TRUE(startText());
    // Nothing runs before the first frame starts a step.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(home / "Assets/text/original"));
    int frames = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (jobs.Running() && std::chrono::steady_clock::now() < deadline) {
        jobs.StepExportJob();
        ++frames;
        // Long enough, as a rule, for a step to end before the next frame. A frame that took one
        // step and started the next would then need about 48 frames in all, well below the 94
        // asked for.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(jobs.Status().state, ExportState::Done);
    // 740 categories at 16 a step are 47 steps, each started in one frame and taken in a later one.
    EXPECT_GE(frames, 2 * 47);
}

TEST_F(ExportJobs, ACancelBeforeTheFirstStepEndsTheJobAtOnce)
{
    ASSERT_TRUE(startText());
    // No step has been started, so there is nothing to wait for: `Busy` is false at once and the
    // next start is accepted.
    jobs.Cancel();
    EXPECT_EQ(jobs.Status().state, ExportState::Cancelled);
    EXPECT_FALSE(jobs.Busy());
    ASSERT_TRUE(startText());
}

TEST_F(ExportJobs, ACancelStopsAtOnceAndTheRunningStepIsDropped)
{
    ASSERT_TRUE(startText());
    // This one frame puts the first step on the worker, so the cancel below meets a job with work
    // under way.
    jobs.StepExportJob();
    const u64 revision = jobs.Status().revision;
    jobs.Cancel();
    EXPECT_EQ(jobs.Status().state, ExportState::Cancelled);
    // The cancel counts as one change of the status, which lets a reader that compares revisions
    // notice it.
    EXPECT_EQ(jobs.Status().revision, revision + 1);
    EXPECT_FALSE(startText()) << "the step still runs";
    // `Busy` falls once a frame has collected the ended step, so waiting without stepping is not
    // enough. The collected result is dropped, which is why `done` stays at 0.
    while (jobs.Busy())
        jobs.StepExportJob();
    EXPECT_EQ(jobs.Status().done, 0u);
    // Counts files and folders at any depth. With the error code a missing folder gives an end
    // iterator, and so a count of 0, where the plain constructor would throw.
    const auto written = [&] {
        std::error_code error;
        return std::distance(fs::recursive_directory_iterator(home / "Assets", error), {});
    };
    const auto before = written();
    for (int frame = 0; frame < 20; ++frame)
        jobs.StepExportJob();
    EXPECT_EQ(written(), before);
    EXPECT_FALSE(fs::exists(home / "Assets/font/original/font.tsv"));

    // A new start begins again and goes on where the files end.
    ASSERT_TRUE(startText());
    // Files left by the dropped step must not stop the second run from reaching its end.
    EXPECT_EQ(finish(), ExportState::Done);
}

TEST_F(ExportJobs, WithoutTheDiscItNeedsAnExportIsUnavailable)
{
    // The folder gets disc 2 alone, which neither the music export nor the text export can work
    // from.
    fs::create_directories(home / "Games");
    for (const char* name : {"Sample (Disc 2).bin", "Sample (Disc 2).cue"})
        fs::copy_file(sampleGamesFolder() / name, home / "Games" / name);
    const DiscScan second = scanOf(home / "Games");
    EXPECT_FALSE(jobs.BeginMusicExport(second.discs, home / "Assets/music", assets()));
    EXPECT_EQ(jobs.Status().state, ExportState::Unavailable);
    // A refused start still sets the kind, so the status can say which export was unavailable.
    EXPECT_EQ(jobs.Status().kind, ExportKind::MusicWavs);
    EXPECT_FALSE(jobs.BeginTextExport(second.discs, home / "text", home / "font", assets()));
    EXPECT_EQ(jobs.Status().kind, ExportKind::TextAndFont);
    EXPECT_EQ(jobs.Status().state, ExportState::Unavailable);
    EXPECT_EQ(jobs.Status().total, 0u);
    // The refusal comes before any folder is made.
    EXPECT_FALSE(fs::exists(home / "Assets"));
}

TEST_F(ExportJobs, ExportDisc2RunsStepByStepIntoTheModsFolder)
{
    ASSERT_TRUE(jobs.BeginDisc2Export(scan.discs));
    EXPECT_EQ(jobs.Status().kind, ExportKind::Disc2);
    EXPECT_EQ(jobs.Status().total, 731u);
    EXPECT_FALSE(jobs.BeginDisc2Export(scan.discs)) << "one job at a time";
    EXPECT_EQ(finish(), ExportState::Done);
    EXPECT_EQ(jobs.Status().done, 731u);
    EXPECT_EQ(readText(home / "Mods/Disc 2 (export)/mod.txt").size(), 401u);
    EXPECT_TRUE(fs::exists(home / "Mods/Disc 2 (export)/disc2/battle-event-000.txt"));
}

TEST_F(ExportJobs, TheShareableCopyAsksBeforeReplacingAnEarlierOne)
{
    fs::create_directories(home / "Mods");
    fs::copy(buildFolder() / "sample/Mods/Lamplight", home / "Mods/Lamplight", fs::copy_options::recursive);
    const fs::path lamplight = jobs.ExpansionFolder("Lamplight");
    // Asking is separate from starting: this looks at the disk and needs no job.
    EXPECT_FALSE(FExportJobs::ShareableCopyExists(lamplight));
    ASSERT_TRUE(jobs.BeginShareableCopy(scan.discs, lamplight));
    EXPECT_EQ(finish(), ExportState::Done);
    EXPECT_EQ(readText(home / "Mods/Lamplight (shareable)/disc2/bandit.txt"),
              readText(home / "Mods/Lamplight/disc2/bandit.txt"));

    EXPECT_TRUE(FExportJobs::ShareableCopyExists(lamplight));
    // The start itself does not ask and replaces the earlier copy, so a caller that wants consent
    // must check `ShareableCopyExists` first.
    ASSERT_TRUE(jobs.BeginShareableCopy(scan.discs, lamplight));
    EXPECT_EQ(finish(), ExportState::Done);

    // The folder's path can be formed for an expansion that is not there; it is the start that
    // fails.
    EXPECT_FALSE(jobs.BeginShareableCopy(scan.discs, jobs.ExpansionFolder("Missing")));
    EXPECT_EQ(jobs.Status().state, ExportState::Failed);
}

TEST_F(ExportJobs, AnythingWhereTheShareableCopyGoesCountsAsAnEarlierCopy)
{
    fs::create_directories(home / "Mods");
    // `fs::exists` follows links and would answer false here, so the check has to look at the link
    // itself.
    fs::create_symlink(home / "nowhere", home / "Mods/Lamplight (shareable)");
    EXPECT_TRUE(FExportJobs::ShareableCopyExists(jobs.ExpansionFolder("Lamplight"))) << "a link that leads nowhere";
    fs::remove(home / "Mods/Lamplight (shareable)");
    // A plain file under the copy's name counts too, though it could not be an earlier copy.
    home.write("Mods/Lamplight (shareable)", "a file");
    EXPECT_TRUE(FExportJobs::ShareableCopyExists(jobs.ExpansionFolder("Lamplight")));
}

} // namespace
} // namespace corvath::test
