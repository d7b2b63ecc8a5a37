// The mutation driver: hands a reader of outside bytes many damaged copies of a sound input. The reader may accept
// or refuse each, but it must not crash, hang or ask for a huge allocation. The damage is seeded, so a failure
// comes back on every run, and the driver names the case that was running.
#pragma once

#include "base/Types.h"

#include <functional>

namespace corvath::test {

struct MutationOptions {
    int cases = 300;
    u32 seed = 1;

    /// Where bytes are changed; a length of 0 means up to the end. For a large input that is mostly payload.
    size_t focusOffset = 0;
    size_t focusLength = 0;

    int secondsPerCase = 60;

    /// Checked in the sanitizer build, which sees every allocation.
    size_t largestAllocation = 256 << 20;
};

/// Calls `read` with each damaged copy: cut short, bits flipped, bytes replaced, or counts and offsets set to
/// their extremes. `read` says whether it accepted the copy; the number it refused is returned.
int forEachMutation(ByteSpan sound, const std::function<bool(const Bytes&)>& read, const MutationOptions& options = {});

} // namespace corvath::test
