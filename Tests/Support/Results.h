// Assertions on `Result` and `Outcome` that show the sentence when they fail.
#pragma once

#include "base/Result.h"

#include <gtest/gtest.h>

namespace corvath::test {

/// `EXPECT_TRUE(succeeds(decodeLzss(stream)));` For a failure, compare `error()`, which is empty on success.
template <typename Fallible>
testing::AssertionResult succeeds(const Fallible& result)
{
    return result.ok() ? testing::AssertionSuccess() : testing::AssertionFailure() << result.error();
}

} // namespace corvath::test

#define EXPECT_OK(...) EXPECT_TRUE(::corvath::test::succeeds(__VA_ARGS__))
#define ASSERT_OK(...) ASSERT_TRUE(::corvath::test::succeeds(__VA_ARGS__))
