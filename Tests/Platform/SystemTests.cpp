/*
 * Tests the parts that carry the program: command line, log, task pool, heap behaviour, timers and
 * the frame loop. Time is simulated wherever it decides the result: timers are advanced by hand,
 * and the loop sleeps on a stepped clock that BusyClient also moves while it draws, so tick
 * lengths are exact. Files, the heap and signals are real; the heap test therefore runs in
 * processes of its own.
 */
#include "Platform/Loop/FrameLoop.h"
#include "Platform/System/CommandLine.h"
#include "Platform/System/LargeBlocks.h"
#include "Platform/System/LogFile.h"
#include "Platform/System/TaskPool.h"
#include "PlatformSupport/StandIns.h"
#include "Support/TestFiles.h"

#include <gmock/gmock.h>

#include <array>
#include <csignal>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {
namespace {

using namespace corvath::test;
using namespace testing;
namespace fs = std::filesystem;

TEST(CommandLine, ReadsValuesAndSwitches)
{
    // Names match in any case, but only from the start of an argument, so -OldGames= is no match.
    // A quoted value ends at its closing quote and may span arguments, which are joined with a
    // blank. An empty value takes the next argument unless that starts with a dash.
    const std::pair<std::vector<std::string>, std::optional<std::string>> cases[] = {
        {{"-x", "-gAMES=/a"}, "/a"},
        {{"-Games=/my discs (USA), new", "later"}, "/my discs (USA), new"},
        {{"-Games=\"/my discs\"rest"}, "/my discs"},
        {{"-Games=\"/my", "discs\"", "later"}, "/my discs"},
        {{"-Games=", "/a"}, "/a"},
        {{"-Games=", "-nullrhi"}, std::nullopt},
        {{"-OldGames=/a"}, std::nullopt},
    };
    for (const auto& [arguments, expected] : cases)
        EXPECT_EQ(CommandLine(arguments).value("-Games="), expected) << arguments[0];

    EXPECT_TRUE(CommandLine({"-NullRHI"}).hasSwitch("-nullrhi"));
    // The text after the blank belongs to the value of -Games=, so it does not count as a switch.
    EXPECT_FALSE(CommandLine({"-Games=/x -nullrhi"}).hasSwitch("-nullrhi"));
}

TEST(CommandLine, TellsTheArgumentsItDoesNotKnowFromTheValuesOfThoseItDoes)
{
    constexpr std::string_view switches[] = {"-nullrhi"}, prefixes[] = {"-Games="};
    // Arguments used up as a value are not reported: both halves of the quoted path are known, but
    // "later" after the closing quote is not. -help cannot be the value of -Games= because of its
    // dash, so it is reported itself.
    const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
        {{"-NULLRHI", "-games=/a"}, {}},
        {{"-Games=", "/a", "-nullrhi"}, {}},
        {{"-Games=\"/my", "discs\"", "later"}, {"later"}},
        {{"-Games=", "-help"}, {"-help"}},
        {{"--nullrhi", "discs", "-OldGames=/a"}, {"--nullrhi", "discs", "-OldGames=/a"}},
    };
    for (const auto& [arguments, expected] : cases)
        EXPECT_EQ(CommandLine(arguments).unknownArguments(switches, prefixes), expected) << arguments[0];
}

TEST(LogFile, HoldsEachLineAtOnceAndKeepsEarlierLogsForAFewDays)
{
    constexpr LogCategory category{"LogTest"};
    const TemporaryFolder folder;
    // Three files get an old modification time, and the name that the old Game.log would be moved
    // to is already taken. This forces the -2 at the end of the name expected below.
    folder.run("echo earlier > Game.log; touch -d '2020-03-04 05:06:07' Game.log Game-expired.log Other.log;"
               "touch Game-2020-03-04-05.06.07.log");
    {
        const LogFile log(folder / "Game.log");
        category.warning("%d of %s", 3, "them");
        category.verbose("dropped");
        // Read while the log is still open, so each line has to reach the file without waiting for
        // a close. Ending with the warning also shows that the verbose line was left out.
        EXPECT_THAT(readText(log.path()), EndsWith("] LogTest: Warning: 3 of them\n"));
        EXPECT_THAT(readText(log.path()), Not(HasSubstr("earlier")));
    }
    // Opening again puts the first log aside in turn; the earlier one has to survive that as well.
    const LogFile next(folder / "Game.log");
    EXPECT_EQ(readText(folder / "Game-2020-03-04-05.06.07-2.log"), "earlier\n");
    EXPECT_FALSE(fs::exists(folder / "Game-expired.log"));
    // As old as the expired log, but without the name Game, so the cleaning must leave it alone.
    EXPECT_TRUE(fs::exists(folder / "Other.log"));
}

TEST(Log, ALineThatComesAgainAtOnceIsWrittenOnceWithItsCount)
{
    constexpr LogCategory category{"LogTest"};
    const TemporaryFolder folder;
    const LogFile log(folder / "Game.log");
    // The first line is written at once and the other 999 are only counted. The count is written
    // when a different line arrives, which here is the same text as a warning: the level is part
    // of the comparison.
    for (int time = 0; time < 1000; ++time)
        category.error("The picture could not be drawn");
    category.warning("The picture could not be drawn");
    category.warning("Something else");
    const std::string text = readText(log.path());
    EXPECT_THAT(text, ContainsRegex("LogTest: Error: The picture could not be drawn\n"
                                    "[^\n]*LogTest: Error: The line above came 999 more times\n"
                                    "[^\n]*LogTest: Warning: The picture could not be drawn\n"
                                    "[^\n]*LogTest: Warning: Something else\n$"));
}

TEST(TaskPool, RunsEveryIndexOnceEvenFromItsOnlyWorker)
{
    // The outer task occupies the only worker, so parallelFor has to run the indices on the
    // calling thread too; one that merely waited for a free worker would never return.
    TaskPool pool(1);
    std::future<std::vector<int>> counts = pool.submit([&] {
        std::vector<int> calls(1000);
        // No lock is needed, as each index touches its own element. An index run twice or skipped
        // would leave something other than 1.
        pool.parallelFor(calls.size(), [&](std::size_t index) { ++calls[index]; });
        // A count of 0 must call nothing; a single call would empty the list and fail the
        // comparison.
        pool.parallelFor(0, [&](std::size_t) { calls.clear(); });
        return calls;
    });
    EXPECT_EQ(counts.get(), std::vector<int>(1000, 1));
}

TEST(TaskPool, LeavesTheCallerFreeAndFinishesItsWorkWhenDestroyed)
{
    // Declared outside the block, so that the gate and the result outlive the pool.
    std::promise<void> gate;
    std::future<int> last;
    {
        TaskPool pool(1);
        // Blocks the only worker until the gate opens, so the next task cannot have run yet. The
        // returned future is thrown away, and its destructor must not wait, or this line would
        // hang before the gate is opened.
        pool.submit([opened = gate.get_future()] { opened.wait(); });
        last = pool.submit([] { return 7; });
        EXPECT_FALSE(isReady(last));
        gate.set_value();
    }
    // The pool's destructor finishes queued tasks, so the result is there without waiting. The
    // gate has to open before the block ends, or the destructor would wait forever.
    ASSERT_TRUE(isReady(last));
    EXPECT_EQ(last.get(), 7);
}

// The sanitizer's allocator stands in for the C library's, which it leaves unasked.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
/// Whether frames that each make and free a picture of 10 MB, a little larger each time, among small blocks that stay,
/// leave the heap no larger after a block of 16 MB has come and gone.
bool framesLeaveTheHeapAsItWas()
{
    // Kept where the compiler cannot drop a block that is only made and freed.
    static void* volatile made;
    // Freeing a block that was mapped on its own makes glibc raise the size from which it maps
    // blocks. After 16 MB, the 10 MB pictures would come from the heap instead, unless that
    // adjustment is turned off.
    made = std::malloc(16 << 20);
    std::free(made);
    std::array<void*, 10> staying{};
    // The arena figure counts the heap proper and leaves out blocks mapped on their own.
    const size_t heapBefore = mallinfo2().arena;
    for (size_t frame = 0; frame < staying.size(); ++frame) {
        // Each picture is a page larger than the last, so it does not fit the hole that one left,
        // and the small blocks that stay keep the heap from shrinking freely.
        made = std::malloc((10 << 20) + 4096 * frame);
        staying[frame] = std::malloc(64);
        std::free(made);
    }
    // 1 MB leaves room for small blocks and is far below one picture of 10 MB, so a single picture
    // taken from the heap is noticed.
    const bool asItWas = mallinfo2().arena < heapBefore + (1 << 20);
    for (void* block : staying)
        std::free(block);
    return asItWas;
}

// Run in a process of its own, whose heap no other test has used.
TEST(LargeBlocks, AreGivenBackEvenAfterALargerOneWasFreed)
{
    // In this style the child process starts the test program afresh instead of going on from a
    // copy of this one, so it gets a new heap.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            giveLargeBlocksBackToTheSystem();
            std::_Exit(framesLeaveTheHeapAsItWas() ? 0 : 1);
        },
        ExitedWithCode(0), "");
    // The counter-check: without the call the heap has to grow, which shows that the test above
    // measures something.
    EXPECT_EXIT(std::_Exit(framesLeaveTheHeapAsItWas() ? 0 : 1), ExitedWithCode(1), "")
        << "the C library no longer holds large blocks back, and this test can no longer see it";
}
#endif

TEST(Timers, FireOnTimeAndMayBeStoppedFromTheirCallbacks)
{
    Timers timers;
    std::string calls;
    const Timers::Handle once = timers.after(3, [&] { calls += 'o'; });
    (void)timers.after(1, [&] { calls += "dropped"; });
    // The callback refers to the handle it is being stored in. That works because callbacks run
    // only in advance, after the assignment.
    Timers::Handle looping = timers.every(2, [&] {
        calls += 'L';
        if (std::ranges::count(calls, 'L') == 3)
            looping.stop();
    });
    // Time passes 1.5, 2, 3, 13, 14, 15 and 20. The loop fires at 2, then once at 13 although
    // several periods went by, and next at 15, two seconds after the late call. There it stops
    // itself. The single timer fires at 3, and the one whose handle was dropped never does.
    for (const double seconds : {1.5, 0.5, 1.0, 10.0, 1.0, 1.0, 5.0}) {
        timers.advance(seconds);
        calls += '.';
    }
    EXPECT_EQ(calls, ".L.o.L..L..");
    EXPECT_FALSE(once.active());
}

struct BusyClient : FrameClient {
    void handleEvent(const Event&) override {}
    void tick(double seconds) override { ticks.push_back(seconds); }
    void draw() override
    {
        ++draws;
        clock.sleep(drawSeconds);
    }
    double shortestFrame() const override { return 0.5; }

    SteppedClock clock;
    double drawSeconds = 0.125;
    std::vector<double> ticks;
    int draws = 0;
};

TEST(FrameLoop, SleepsOnlyForWhatIsLeftOfAFrame)
{
    BusyClient client;
    ScriptedEvents events;
    FrameLoop loop(client.clock, events);
    loop.runFrame(client);
    client.drawSeconds = 2;
    events.push(FocusEvent{false});
    loop.runFrame(client);
    EXPECT_FALSE(loop.hasFocus());
    loop.runFrame(client);
    events.push(QuitEvent{});
    loop.run(client);
    // The first tick has no frame before it and gets 0. The first draw takes 0.125, so 0.375 is
    // slept and the next tick gets 0.5. The second draw takes 2, longer than a frame, so nothing
    // is slept and the tick gets 2. The quit adds no tick.
    EXPECT_THAT(client.ticks, ElementsAre(0, 0.5, 2));
}

// A wheel turned in the moment before the window closed comes in one poll with the close, before or after it, and must
// still reach the game (its zoom is then saved as the game ends). A quit alone, or one asked for by the game, ends with
// no tick.
TEST(FrameLoop, EventsThatCameWithAQuitAreTakenByALastTickThatDrawsNothing)
{
    ScriptedEvents events;
    for (const bool quitFirst : {false, true}) {
        BusyClient client;
        FrameLoop loop(client.clock, events);
        loop.runFrame(client);
        if (quitFirst)
            events.push(QuitEvent{});
        events.push(WheelEvent{1});
        if (!quitFirst)
            events.push(QuitEvent{});
        EXPECT_FALSE(loop.runFrame(client)) << quitFirst;
        EXPECT_THAT(client.ticks, ElementsAre(0, 0.5)) << quitFirst;
        // Only the first frame was drawn; the second ticked for the wheel and then ended.
        EXPECT_EQ(client.draws, 1) << quitFirst;
    }

    for (const bool asked : {false, true}) {
        BusyClient alone;
        FrameLoop quitting(alone.clock, events);
        quitting.runFrame(alone);
        if (asked) {
            // Once the game itself has asked to quit, even a wheel event in the same poll brings
            // no last tick.
            quitting.requestQuit();
            events.push(WheelEvent{1});
        }
        events.push(QuitEvent{});
        EXPECT_FALSE(quitting.runFrame(alone)) << asked;
        EXPECT_THAT(alone.ticks, ElementsAre(0)) << asked;
    }
}

TEST(FrameLoop, QuitsOnASignal)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        // A shell's background job starts with SIGINT ignored.
        std::signal(signal, SIG_DFL);
        BusyClient client;
        // SDL takes over a signal only while its handler is the default one, so the source has to
        // be made after the reset above. Without SDL's handler, the raise below would end the test
        // process.
        const std::unique_ptr<EventSource> events = makeSystemEventSource();
        FrameLoop loop(client.clock, *events);
        EXPECT_TRUE(loop.runFrame(client));
        std::raise(signal);
        EXPECT_FALSE(loop.runFrame(client));
    }
}

} // namespace
} // namespace platform
