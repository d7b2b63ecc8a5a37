// What the discs subsystem keeps and logs when it looks through the games folder again.
#include "Platform/System/Log.h"
#include "Shell/GameDiscsSubsystem.h"
#include "Support/SampleDiscs.h"
#include "base/Strings.h"

#include <gmock/gmock.h>

#include <mutex>
#include <regex>
#include <thread>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;
using namespace testing;
using platform::LogLevel;

class GameDiscs : public Test {
protected:
    void addSampleDisc(int discNumber, const fs::path& folder) const
    {
        fs::create_directories(folder);
        for (const char* extension : {".cue", ".bin"}) {
            const std::string name = concat("Sample (Disc ", discNumber, ")", extension);
            fs::copy_file(sampleGamesFolder() / name, folder / name);
        }
    }

    std::string line(std::string_view file, std::string_view sentence) const
    {
        return concat("warning: ", (games / file).string(), ": ", sentence);
    }

    std::string found(int count) const
    {
        return concat("log: Found ", count, " of the game's discs in ", games.path());
    }

    /// What was logged since the last call, in order, each with its level.
    std::vector<std::string> logged()
    {
        const std::lock_guard lock(mutex_);
        return std::exchange(lines_, {});
    }

    TemporaryFolder games;
    TemporaryFolder content;

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
    platform::LogListener listener_{[this](const platform::LogLine& logLine) {
        const std::lock_guard lock(mutex_);
        const char* level = logLine.level == LogLevel::Warning ? "warning: "
                            : logLine.level == LogLevel::Log   ? "log: "
                                                               : "other: ";
        lines_.push_back(level + logLine.message);
    }};
};

TEST_F(GameDiscs, ARescanAddsDiscsAndLogsTheFirstLooksProblemsOnlyWhenTheCountChanged)
{
    // The games folder's digests are laid over those that ship, which here know the sample's programs by other bytes.
    const std::string digests = readText(sampleGamesFolder() / "KnownDigests.txt");
    content.write("KnownDigests.txt", std::regex_replace(digests, std::regex("[0-9a-f]{40}"), std::string(40, '0')));
    games.write("KnownDigests.txt", "a line that is no digest\n" + digests);
    addSampleDisc(2, games.path());
    games.write("old.zip", "");
    // What is added later waits in hidden folders: a folder moved leaves the times of the files in it as they are.
    games.write(".later/pbp/new.pbp", "");
    addSampleDisc(1, games / ".later/disc");
    // A folder that has not changed for a while is not read again.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));

    const std::string digestLine = line("KnownDigests.txt", "line 1 is not a key, '=' and 40 hexadecimal digits");
    const std::string archive = line("old.zip", "An archive: take the disc image out of it.");
    UGameDiscsSubsystem discs(games.path().string(), content.path().string());
    EXPECT_THAT(logged(), ElementsAre(found(1), digestLine, archive));
    const DiscImage* second = discs.Discs().find(DiscRelease::UsaDisc2);
    ASSERT_NE(second, nullptr);

    discs.Rescan();
    EXPECT_THAT(logged(), IsEmpty());

    // A file that the game cannot use changes nothing it says.
    fs::rename(games / ".later/pbp", games / "pbp");
    discs.Rescan();
    EXPECT_THAT(logged(), IsEmpty());

    // A new disc is counted, and what the first look found is said again, the archive that has gone too.
    fs::remove(games / "old.zip");
    fs::rename(games / ".later/disc", games / "disc");
    discs.Rescan();
    EXPECT_THAT(discs.Discs().releases(), ElementsAre(DiscRelease::UsaDisc1, DiscRelease::UsaDisc2));
    EXPECT_EQ(discs.Discs().find(DiscRelease::UsaDisc2), second);
    EXPECT_THAT(logged(), ElementsAre(found(2), digestLine, archive));
    ASSERT_EQ(discs.Problems().size(), 1u);
    EXPECT_EQ(discs.Problems()[0].path, games / "old.zip");

    discs.Rescan();
    EXPECT_THAT(logged(), IsEmpty());
}

} // namespace
} // namespace corvath::test
