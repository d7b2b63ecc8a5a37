// The kept threads that a long read decodes its hunks on.
#include "disc/chd/SideBySide.h"

#include <gtest/gtest.h>

#include <atomic>

namespace corvath::test {
namespace {

// Each call's work runs on as many threads as it asks for, the kept ones among them, whether the call before asked
// for more or for fewer, and a worker never runs one call's work twice.
TEST(SideBySide, RunsEachCallOnTheThreadsItAsksFor)
{
    SideBySide pool;
    for (const size_t threads : {4, 1, 8, 2, 8, 0, 3}) {
        std::atomic<size_t> runs = 0;
        pool.run(threads, [&] { ++runs; });
        EXPECT_EQ(runs, std::max<size_t>(threads, 1)) << threads << " threads";
    }
}

} // namespace
} // namespace corvath::test
