/*
 * Checks the application from its command line to its picture, partly in process and partly
 * through the built executable. In process, `create` hands over a stepped clock and scripted
 * events, a test steps the application with `RunFrame`, and it then reads the notice, the log or
 * the viewport's picture. Shell scripts start the executable where the exit status, the error
 * output or the real screen counts. The fixture points the XDG folders into a temporary folder, so
 * the log that the tests read is written there.
 */
#include "CorvathApplication.h"
#include "CorvathModule.h"
#include "Ink.h"
#include "Platform/Image/ImageFile.h"
#include "PlatformSupport/GpuTest.h"
#include "PlatformSupport/RealWindow.h"
#include "PlatformSupport/StandIns.h"
#include "Rendering/CorvathViewportClient.h"
#include "Shell/CommandLineOptions.h"
#include "Shell/CorvathGameMode.h"
#include "Support/Results.h"

#include <sstream>

namespace corvath::test {
namespace {

using namespace platform;
using namespace testing;

class Application : public Test {
protected:
    // The application gets pointers to the fixture's clock and events, so it must not outlive the
    // fixture. As a local of the test body it is gone before those members are.
    Result<std::unique_ptr<FCorvathApplication>> create(std::vector<std::string> arguments)
    {
        return FCorvathApplication::Create(
            {.CommandLine = CommandLine(std::move(arguments)), .Clock = &clock, .Events = &events});
    }

    std::string runUnderXvfb(const std::string& script) const { return test::runUnderXvfb(folder, script); }

    // Declared first because the members below build their paths from it; it is therefore also
    // destroyed last, after the variables have been put out of scope.
    TemporaryFolder folder;
    ScopedVariable config{"XDG_CONFIG_HOME", folder / "config"};
    ScopedVariable data{"XDG_DATA_HOME", folder / "data"};
    const std::string logPath = folder / "data/Corvath/Logs/Corvath.log";
    const std::string games = "-Games=" + (folder / "no discs").string();
    SteppedClock clock;
    ScriptedEvents events;
};

TEST_F(Application, TheVersionTakesTheRevisionWhenThereIsOne)
{
    const std::string version = ProjectVersionText(folder.path());
    EXPECT_THAT(version, MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+"));
    // A file with nothing but blanks counts as no revision, so no empty brackets follow the
    // version.
    folder.write("Revision.txt", " \n");
    EXPECT_EQ(ProjectVersionText(folder.path()), version);
    // The line end is trimmed, carriage return included: version 1.2.3 would read "1.2.3
    // (a1b2c3d)".
    folder.write("Revision.txt", "a1b2c3d\r\n");
    EXPECT_EQ(ProjectVersionText(folder.path()), version + " (a1b2c3d)");
}

TEST_F(Application, RunsWithNoWindowAndLogsItsVersionFirst)
{
    // Names a driver that SDL does not have, so a run that still tried to start video would fail
    // here.
    const ScopedVariable noVideo("SDL_VIDEODRIVER", "absent");
    const auto created = create({"-nullrhi", games});
    ASSERT_OK(created);
    FCorvathApplication& application = **created;
    for (int frame = 0; frame < 60; ++frame)
        ASSERT_TRUE(application.RunFrame());
    // Sixty frames take one second on the stepped clock, a sixtieth each, though no window sets
    // the pace.
    EXPECT_NEAR(clock.now(), 1, 1e-6);
    EXPECT_THAT(application.GameMode().NoticeText(),
                AllOf(StartsWith("No Tessarine discs found.\n\n"), HasSubstr(folder / "no discs\n")));
    // The folder holds no Revision.txt at this point, so the line has to end with the bare
    // version.
    EXPECT_THAT(std::string(splitLines(readText(logPath)).at(0)),
                EndsWith("LogCorvath: Display: Corvath " + ProjectVersionText(folder.path())));

    application.GameMode().ShowStopNotice("it broke", true);
    EXPECT_THAT(application.GameMode().NoticeText(), HasSubstr(logPath));
    // A quit is answered in the frame that reads it: `RunFrame` returns false, which tells its
    // caller to stop.
    events.push(QuitEvent{});
    EXPECT_FALSE(application.RunFrame());
}

TEST_F(Application, DrawsTheNoticeAtTheWindowsSizeUntilItIsHidden)
{
    // Comes before the application, so that it is still there when the window is destroyed.
    const OffscreenVideo video;
    const auto created = create({games});
    ASSERT_OK(created);
    FCorvathApplication& application = **created;
    const auto nextPicture = [&] {
        application.RunFrame();
        return application.Viewport()->ReadPicture();
    };
    EXPECT_GT(inkBounds(nextPicture()).width, 500);

    application.Window()->setWindowedSize({400, 300});
    // One frame is enough for the new size to reach the picture, and the notice must still fill
    // more than 70 rows of the 300.
    const Image small = nextPicture();
    EXPECT_EQ(small.size, (Size{400, 300}));
    EXPECT_GT(inkBounds(small).height, 70);

    application.GameMode().HideNotice();
    EXPECT_TRUE(inkBounds(nextPicture()).empty());
    // Full screen is a borderless window over the desktop, so the picture takes the desktop's size
    // and not that of a display mode.
    events.push(FullScreenToggleEvent{});
    EXPECT_EQ(nextPicture().size, application.Window()->desktopSize());
}

TEST_F(Application, TheRealWindowShowsTheNoticeUprightAndEndsCleanlyOnSigterm)
{
    // The window can be found before its first frame is drawn, so the script grabs the screen
    // until some byte is 255, and saves the picture after that. `wait` then yields the game's own
    // exit status; a process that SIGTERM had killed unhandled would give 128 + 15 = 143.
    const std::string output = runUnderXvfb("SDL_AUDIODRIVER=absent \"$CORVATH\" '" + games + R"sh(' 2>errors &
        game=$!
        xdotool search --sync --name '^Corvath$' >/dev/null
        grab() { ffmpeg -v error -y -f x11grab -draw_mouse 0 -i $DISPLAY -frames:v 1 -pix_fmt rgb24 "$@"; }
        until [ "$(grab -f rawvideo - | tr -dc '\377' | wc -c)" -gt 0 ]; do sleep 0.1; done
        grab screen.png
        kill -TERM $game
        wait $game
        echo "status $?")sh");
    EXPECT_EQ(output, "status 0\n") << readText(folder / "errors");

    const OffscreenVideo video;
    // A second application draws the same notice off the screen at 1280 x 720. The comparison is
    // exact, so a picture shown upside down or shifted by a pixel fails.
    const auto twin = create({games});
    ASSERT_OK(twin);
    (*twin)->Window()->setWindowedSize({1280, 720});
    (*twin)->RunFrame();
    const Expected<Image> screen = decodeImage(readBytes(folder / "screen.png"), 1280 * 720);
    ASSERT_TRUE(screen) << screen.error();
    EXPECT_TRUE(*screen == (*twin)->Viewport()->ReadPicture());
}

TEST_F(Application, AsksForTheUsageOrANameItDoesNotKnowEndItAtOnce)
{
    std::ostringstream out, errors;
    // No value means that the program should go on, while a number is the status to end with. The
    // switch in capitals shows that case does not matter.
    EXPECT_EQ(AnswerCommandLine(CommandLine({"-Games=/my discs", "-NULLRHI", "-unattended"}), out, errors),
              std::nullopt);
    EXPECT_EQ(out.str() + errors.str(), "");
    // The usage names every option that the program reads.
    for (const std::vector<std::string>& help : {std::vector<std::string>{"--help"}, {"-Games=", "-h"}}) {
        // Emptied each round, or the first usage text would satisfy the checks on the second.
        out.str("");
        EXPECT_EQ(AnswerCommandLine(CommandLine(help), out, errors), 0);
        for (const std::string_view option : {GamesOption, NoWindowSwitch, UnattendedSwitch})
            EXPECT_THAT(out.str(), HasSubstr(std::string(option))) << help.back();
    }
    EXPECT_EQ(errors.str(), "");
    out.str("");
    // The first argument is known, so the message has to name the second, and the text goes to the
    // errors alone.
    EXPECT_EQ(AnswerCommandLine(CommandLine({"-nullrhi", "--games", "/a"}), out, errors), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(errors.str(), "Corvath does not know the option \"--games\". Corvath --help lists its options.\n");

    // The real executable, which ends before it opens a window.
    const std::string corvath = "'" + (buildFolder() / "bin/Corvath").string() + "'";
    EXPECT_THAT(folder.run(corvath + " --help; echo status $?"),
                AllOf(StartsWith("Usage: Corvath [-Games=FOLDER]"), EndsWith("\nstatus 0\n")));
    // A leak checker may add its own lines to the errors as the program ends.
    EXPECT_THAT(folder.run(corvath + " -window 2>&1; echo status $?"),
                AllOf(StartsWith("Corvath does not know the option \"-window\". Corvath --help lists its options.\n"),
                      EndsWith("\nstatus 2\n")));
}

TEST_F(Application, WithNoDisplayOrAnOldOpenGlItSaysSoAndFails)
{
    // `start` runs the game in a changed environment and prints its status with whatever follows
    // "Error: " in its log lines. The first run has no display to reach. The second reaches one,
    // but Mesa claims OpenGL 3.3, so the window opens and the 4.5 context is refused.
    const std::string output = runUnderXvfb(R"sh(
        start() { env "$@" "$CORVATH" 2>errors; echo "$? $(sed -n 's/.*Error: //p' errors)"; }
        start -u DISPLAY -u XDG_RUNTIME_DIR
        start LIBGL_ALWAYS_SOFTWARE=1 MESA_GL_VERSION_OVERRIDE=3.3)sh");
    EXPECT_EQ(output, "1 The game cannot start: there is no display to open a window on\n"
                      "1 The game cannot start: the graphics driver does not offer OpenGL 4.5\n");
}

} // namespace
} // namespace corvath::test
