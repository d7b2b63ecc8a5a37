// A mistake in the content being written. It ends the build of a disc, or the test that made it.
#pragma once

#include "base/Result.h"

#include <stdexcept>

namespace sample {

using namespace corvath;

struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The pieces are joined as by `concat`.
template <typename... Pieces>
[[noreturn]] void refuse(const Pieces&... pieces)
{
    throw BuildError(concat(pieces...));
}

inline void require(const Outcome& outcome)
{
    if (outcome.failed())
        refuse(outcome.error());
}

template <typename T>
T require(Result<T> result)
{
    if (result.failed())
        refuse(result.error());
    return std::move(result).value();
}

} // namespace sample
