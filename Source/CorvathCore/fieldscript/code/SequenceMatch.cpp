/*
 * Finds which elements two sequences have in common, in order. The equal front and back are paired
 * directly, and only the middle goes through the edit search, which records how far each diagonal
 * gets with each number of edits. If the end is reached within the limit, those records are walked
 * backwards to recover the equal runs.
 */
#include "fieldscript/code/SequenceMatch.h"

#include <algorithm>

namespace corvath {

namespace {

using Pairs = std::vector<std::pair<s32, s32>>;

/// Myers' greedy search for the shortest edit script. A diagonal k holds the points with x - y = k.
class EditSearch {
public:
    EditSearch(std::span<const u32> a, std::span<const u32> b) : a_(a), b_(b) {}

    bool reachesTheEnd(s32 maxEdits)
    {
        for (s32 edits = 0; edits <= maxEdits; ++edits) {
            // After two edits only the diagonals -2, 0 and 2 can be reached; `reach` stores them
            // at 0, 1 and 2.
            passes_.emplace_back(edits + 1);
            for (s32 k = -edits; k <= edits; k += 2) {
                s32 x = runStart(edits, k);
                while (x < std::ssize(a_) && x - k < std::ssize(b_) && a_[x] == b_[x - k])
                    ++x;
                reach(edits, k) = x;
                if (x >= std::ssize(a_) && x - k >= std::ssize(b_)) {
                    lastDiagonal_ = k;
                    return true;
                }
            }
        }
        return false;
    }

    /// The equal runs on the way that reached the end, with `shift` added to every index.
    void traceBack(s32 shift, Pairs& pairs)
    {
        s32 k = lastDiagonal_;
        for (s32 edits = static_cast<s32>(passes_.size()) - 1; edits >= 0; --edits) {
            // Each run's start is computed again from the pass before, so the passes must stay as
            // the search left them. Later runs are added first.
            for (s32 x = runStart(edits, k); x < reach(edits, k); ++x)
                pairs.emplace_back(shift + x, shift + x - k);
            if (edits > 0)
                k += comesFromAbove(edits, k) ? 1 : -1;
        }
    }

private:
    /// The furthest x on diagonal k after so many edits.
    s32& reach(s32 edits, s32 k) { return passes_[edits][(k + edits) / 2]; }

    bool comesFromAbove(s32 edits, s32 k)
    {
        // The outermost diagonals have only one neighbour in the previous pass; testing them first
        // keeps `reach` within that pass.
        return k == -edits || (k != edits && reach(edits - 1, k - 1) < reach(edits - 1, k + 1));
    }

    s32 runStart(s32 edits, s32 k)
    {
        if (edits == 0)
            return 0;
        // Coming from k + 1 skips an element of `b` and leaves x alone; coming from k - 1 skips
        // one of `a`.
        return comesFromAbove(edits, k) ? reach(edits - 1, k + 1) : reach(edits - 1, k - 1) + 1;
    }

    std::span<const u32> a_;
    std::span<const u32> b_;
    std::vector<std::vector<s32>> passes_;
    s32 lastDiagonal_ = 0;
};

} // namespace

Pairs matchSequences(std::span<const u32> a, std::span<const u32> b, s32 maxEdits)
{
    Pairs pairs;
    s32 front = 0;
    s32 endA = static_cast<s32>(a.size());
    s32 endB = static_cast<s32>(b.size());
    for (; front < std::min(endA, endB) && a[front] == b[front]; ++front)
        pairs.emplace_back(front, front);
    // Stopping at `front` keeps an element from being paired twice: for 1 1 against 1, the front
    // loop uses up the second sequence and this one adds nothing.
    for (; front < std::min(endA, endB) && a[endA - 1] == b[endB - 1]; --endA, --endB)
        pairs.emplace_back(endA - 1, endB - 1);

    EditSearch search(a.subspan(front, endA - front), b.subspan(front, endB - front));
    if (search.reachesTheEnd(maxEdits))
        search.traceBack(front, pairs);
    return pairs;
}

} // namespace corvath
