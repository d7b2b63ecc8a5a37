/*
 * Ends the program when a missing value is taken, and backs error() after a success with one
 * static string.
 */
#include "base/Result.h"

#include <cstdio>
#include <cstdlib>

namespace corvath {

void detail::abortOnMissingValue(const std::string& sentence)
{
    std::fprintf(stderr, "The value of a failed result was taken: %s\n", sentence.c_str());
    std::abort();
}

const std::string& Outcome::error() const
{
    static const std::string kNone;
    return error_ ? *error_ : kNone;
}

} // namespace corvath
