// Each replay in Replays/ played into a freshly booted sample game: its pad samples, a vertical blank at a time, with
// no application, window or clock but the blanks, must bring the game to the state whose SHA-1 it names. The state is
// the game state block and the running program's own, the same bytes in every build.
//
// When the game changes on purpose, record the replays anew from the plays in ReplayRoutes.cpp:
//
//     CORVATH_RECORD_REPLAYS=1 ctest --test-dir build/release -R Replays
//
// writes Tests/Playthrough/Replays/<name>.replay over the old one, and then plays the new one back.
#include "Playthrough/ReplayRoutes.h"
#include "base/PlainFiles.h"
#include "kernel/Kernel.h"

#include <algorithm>
#include <cstdlib>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;

const fs::path kReplayFolder = CORVATH_REPLAY_FOLDER;
constexpr std::string_view kReplayExtension = ".replay";

bool recording()
{
    const char* const value = std::getenv("CORVATH_RECORD_REPLAYS");
    return value && *value && std::string_view(value) != "0";
}

fs::path replayPath(const ReplayRoute& route)
{
    return kReplayFolder / concat(route.name, kReplayExtension);
}

Replay record(const ReplayRoute& route)
{
    ReplayCore core;
    ReplayPilot pilot(core);
    route.play(pilot);
    Result<std::string> digest = core.stateDigest();
    EXPECT_FALSE(digest.failed()) << digest.error();
    return {route.notes, core.blanksPlayed(), digest.failed() ? "" : *digest};
}

class Replays : public testing::TestWithParam<ReplayRoute> {};

TEST_P(Replays, EndInTheStateThatTheyName)
{
    const ReplayRoute& route = GetParam();
    if (recording()) {
        const Replay replay = record(route);
        ASSERT_FALSE(testing::Test::HasFailure()) << "the play of " << route.name << " is not recorded";
        ASSERT_FALSE(writeFileAtomically(replayPath(route), asBytes(formatReplay(replay))).failed());
    }
    const Result<Replay> replay = parseReplay(readText(replayPath(route)));
    ASSERT_FALSE(replay.failed()) << replayPath(route) << ": " << replay.error();
    ReplayCore core;
    const Outcome played = core.play(replay->blanks);
    ASSERT_FALSE(played.failed()) << played.error();
    const Result<std::string> digest = core.stateDigest();
    ASSERT_FALSE(digest.failed()) << digest.error();
    EXPECT_EQ(*digest, replay->endState)
        << route.name << " ends elsewhere; if the game changed on purpose, record it anew (see ReplayTests.cpp)";
}

INSTANTIATE_TEST_SUITE_P(, Replays, testing::ValuesIn(replayRoutes().begin(), replayRoutes().end()),
                         [](const testing::TestParamInfo<ReplayRoute>& info) { return std::string(info.param.name); });

TEST(ReplayFolder, HoldsNoReplayThatNoPlayRecords)
{
    for (const fs::path& file : fs::directory_iterator(kReplayFolder))
        EXPECT_TRUE(
            std::ranges::any_of(replayRoutes(), [&](const ReplayRoute& route) { return replayPath(route) == file; }))
            << file << " is recorded from no play in ReplayRoutes.cpp";
}

TEST(ReplayText, ReadsBackWhatItWrites)
{
    Replay replay{{"A note."}, {}, std::string(40, 'a')};
    const PadSample up{.buttons = PadButton::Up};
    const PadSample analogue{.buttons = {PadButton::Right, PadButton::Cross},
                             .stickButtons = PadButton::Right,
                             .stickX = 255,
                             .stickY = 7,
                             .flags = PadSampleFlag::Analogue,
                             .extraButtons = PadButton::L1};
    replay.blanks = {{}, {}, {up}, {up}, {up}, {analogue, up}, {{}, {.buttons = PadButton::Start}}};
    const std::string text = formatReplay(replay);
    EXPECT_EQ(text, "# A note.\nends " + std::string(40, 'a') +
                        "\n2 -\n3 Up\n1 Right+Cross stick=255,7 analogue bystick=Right extra=L1 | Up\n1 - | Start\n");
    const Result<Replay> read = parseReplay(text);
    ASSERT_FALSE(read.failed()) << read.error();
    EXPECT_EQ(read->blanks, replay.blanks);
    EXPECT_EQ(read->notes, replay.notes);
    EXPECT_EQ(read->endState, replay.endState);
}

TEST(ReplayText, RefusesWhatItCannotRead)
{
    const std::string ends = "ends " + std::string(40, '0') + "\n";
    const std::pair<std::string, std::string> cases[] = {
        {"3 Up\n", "the replay says no state that it ends in"},
        {"ends 1234\n", "line 1: \"1234\" is no SHA-1"},
        {ends + "Up\n", "line 2: a line begins with how many blanks it stands for"},
        {ends + "0 Up\n", "line 2: a line begins with how many blanks it stands for"},
        {ends + "2 Up+Jump\n", "line 2: \"Jump\" is no button"},
        {ends + "2 - stick=300,1\n", "line 2: \"300\" is no stick byte"},
        {ends + "2 - stick=3\n", "line 2: a stick is two bytes, not \"3\""},
        {ends + "2 - turbo\n", "line 2: \"turbo\" is nothing that a sample holds"},
        {ends + "2 Up |\n", "line 2: a sample names no buttons"},
    };
    for (const auto& [text, sentence] : cases) {
        const Result<Replay> read = parseReplay(text);
        ASSERT_TRUE(read.failed()) << text;
        EXPECT_EQ(read.error(), sentence) << text;
    }
}

} // namespace
} // namespace corvath::test
