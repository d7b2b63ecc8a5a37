/*
 * Feeds a reader many damaged copies of a sound input and counts those it refuses. For each case a
 * Mutator makes the copy, then a CaseWatch arms a time limit and, in sanitizer builds, an
 * allocation limit while the reader runs. A case that breaks a limit aborts the whole process
 * after naming its number. The limits live in globals, so one case runs at a time.
 */
#include "Support/Mutation.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>
#endif

namespace corvath::test {

namespace {

// Read by signal handlers and the allocator's hook.
std::atomic<int> runningCase = -1;
// SIZE_MAX means no limit, as between cases.
std::atomic<size_t> allocationLimit = SIZE_MAX;

// Prints nothing between cases, when the number is -1.
void nameRunningCase()
{
    if (runningCase >= 0)
        std::fprintf(stderr, "The mutation driver was at case %d.\n", runningCase.load());
}

[[noreturn]] void stop(const char* reason)
{
    std::fprintf(stderr, "A damaged input %s.\n", reason);
    nameRunningCase();
    std::abort();
}

class Mutator {
public:
    // Each case seeds its own generator from the seed and its number, so a case gives the same
    // damage whether or not the earlier ones ran.
    Mutator(const MutationOptions& options, int number) : options_(options), random_(options.seed * 100003 + number) {}

    Bytes damage(ByteSpan sound)
    {
        // Sized exactly, so that the sanitizer sees a read of one byte too many.
        if (sound.empty() || below(5) == 0)
            return Bytes(sound.begin(), sound.begin() + (sound.empty() ? 0 : pickOffset(sound.size())));
        Bytes bytes(sound.begin(), sound.end());
        // Makes 1, 2, 4 or 8 changes, which may fall on the same byte.
        for (size_t changes = size_t{1} << below(4); changes > 0; --changes)
            change(bytes, pickOffset(bytes.size()));
        return bytes;
    }

private:
    size_t below(size_t limit) { return random_() % limit; }

    /// Headers come first and matter most, so half the picks fall near the start.
    size_t pickOffset(size_t size)
    {
        // Needs a size above zero, or size - 1 would wrap; a focus beyond the end moves to the
        // last byte.
        const size_t first = std::min(options_.focusOffset, size - 1);
        size_t length = options_.focusLength ? std::min(options_.focusLength, size - first) : size - first;
        // Caps the range at 16 to 512 bytes from its start.
        if (below(2) == 0)
            length = std::min(length, size_t{16} << below(6));
        return first + below(length);
    }

    void change(Bytes& bytes, size_t offset)
    {
        switch (below(3)) {
        case 0: bytes[offset] ^= static_cast<u8>(1 << below(8)); break;
        case 1: bytes[offset] = static_cast<u8>(random_()); break;
        default: writeExtreme(bytes, offset); break;
        }
    }

    // Writes a boundary value of 1, 2 or 4 bytes in little-endian order; with 2 bytes, signBit - 1
    // is 0x7FFF and signBit 0x8000.
    void writeExtreme(Bytes& bytes, size_t offset)
    {
        const size_t width = size_t{1} << below(3);
        const u32 signBit = u32{1} << (8 * width - 1);
        const u32 value = std::array<u32, 6>{0, 1, signBit - 1, signBit, ~u32{0}, ~u32{3}}[below(6)];
        // Aligns the value to its width, as fields often are: offset 7 with width 4 becomes 4. The
        // loop then drops bytes past the end.
        offset -= offset % width;
        for (size_t i = 0; i < width && offset + i < bytes.size(); ++i)
            bytes[offset + i] = static_cast<u8>(value >> (8 * i));
    }

    const MutationOptions& options_;
    std::mt19937 random_;
};

/// Arms the checks for as long as one case runs.
class CaseWatch {
public:
    CaseWatch(const MutationOptions& options, int number)
    {
#ifdef __SANITIZE_ADDRESS__
        // Lets a sanitizer report name the case too, since it ends the process without passing
        // through stop.
        __sanitizer_set_death_callback(nameRunningCase);
#endif
        std::signal(SIGALRM, [](int) { stop("hung its reader"); });
        ::alarm(static_cast<unsigned>(options.secondsPerCase));
        runningCase = number;
        allocationLimit = options.largestAllocation;
    }

    ~CaseWatch()
    {
        ::alarm(0);
        runningCase = -1;
        allocationLimit = SIZE_MAX;
    }
};

} // namespace

int forEachMutation(ByteSpan sound, const std::function<bool(const Bytes&)>& read, const MutationOptions& options)
{
    int refused = 0;
    for (int number = 0; number < options.cases; ++number) {
        const Bytes damaged = Mutator(options, number).damage(sound);
        // Armed after the damage is made, so the copy's own allocation is not held to the limit,
        // and disarmed when the iteration ends.
        const CaseWatch watch(options, number);
        // The reader returns true for an input it accepts.
        refused += !read(damaged);
    }
    return refused;
}

#ifdef __SANITIZE_ADDRESS__
/// The sanitizer calls this for every allocation, also while it is still starting up.
extern "C" [[gnu::no_sanitize("address", "undefined")]] void __sanitizer_malloc_hook(const volatile void*, size_t size)
{
    if (size > allocationLimit)
        stop("asked for a huge allocation");
}
#endif

} // namespace corvath::test
