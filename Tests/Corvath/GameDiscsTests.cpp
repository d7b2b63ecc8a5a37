// What the discs subsystem keeps and logs when it looks through the games folder again.
#include "PlatformSupport/CapturedLog.h"
#include "Shell/GameDiscsSubsystem.h"
#include "Support/SampleDiscs.h"
#include "base/Strings.h"

#include <gmock/gmock.h>

#include <chrono>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;
using namespace testing;
using platform::LogLevel;

class GameDiscs : public Test {
protected:
    void addSampleDisc(int discNumber) const
    {
        for (const char* extension : {".cue", ".bin"}) {
            const std::string name = concat("Sample (Disc ", discNumber, ")", extension);
            fs::copy_file(sampleGamesFolder() / name, games / name);
        }
    }

    /// Dates every file as written long ago, as a folder that the game looks at again mostly is.
    void settle() const
    {
        for (const fs::directory_entry& file : fs::directory_iterator(games.path()))
            fs::last_write_time(file.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    }

    std::string line(std::string_view file, std::string_view sentence) const
    {
        return concat((games / file).string(), ": ", sentence);
    }

    TemporaryFolder games;
    TemporaryFolder content;
    CapturedLog log;
};

TEST_F(GameDiscs, ARescanAddsDiscsAndLogsTheFirstLooksProblemsOnlyWhenTheCountChanged)
{
    fs::copy_file(sampleGamesFolder() / "KnownDigests.txt", games / "KnownDigests.txt");
    addSampleDisc(2);
    games.write("old.zip", "");
    settle();
    const std::string archive = line("old.zip", "An archive: take the disc image out of it.");
    const std::string found = concat("Found 1 of the game's discs in ", games.path().string());

    UGameDiscsSubsystem discs(games.path().string(), content.path().string());
    EXPECT_THAT(log.take(LogLevel::Log), ElementsAre(found));
    EXPECT_THAT(log.take(LogLevel::Warning), ElementsAre(archive));
    const DiscImage* second = discs.Discs().find(DiscRelease::UsaDisc2);
    ASSERT_NE(second, nullptr);

    discs.Rescan();
    EXPECT_THAT(log.take(LogLevel::Log), IsEmpty());

    // A file that the game cannot use changes nothing it says.
    games.write("new.pbp", "");
    settle();
    discs.Rescan();
    EXPECT_THAT(log.take(LogLevel::Log), IsEmpty());
    EXPECT_THAT(log.take(LogLevel::Warning), IsEmpty());

    // A new disc is counted, and what the first look found is said again, the archive that has gone too.
    fs::remove(games / "old.zip");
    addSampleDisc(1);
    settle();
    discs.Rescan();
    EXPECT_THAT(discs.Discs().releases(), ElementsAre(DiscRelease::UsaDisc1, DiscRelease::UsaDisc2));
    EXPECT_EQ(discs.Discs().find(DiscRelease::UsaDisc2), second);
    EXPECT_THAT(log.take(LogLevel::Log), ElementsAre(concat("Found 2 of the game's discs in ", games.path().string())));
    EXPECT_THAT(log.take(LogLevel::Warning), ElementsAre(archive));
    ASSERT_EQ(discs.Problems().size(), 1u);
    EXPECT_EQ(discs.Problems()[0].path, games / "old.zip");

    discs.Rescan();
    EXPECT_THAT(log.take(LogLevel::Log), IsEmpty());
    EXPECT_THAT(log.take(LogLevel::Warning), IsEmpty());
}

} // namespace
} // namespace corvath::test
