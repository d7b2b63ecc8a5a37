/*
 * Filters the three planes of a picture in place, each first across its block edges and then
 * inside its blocks. Deblocking loads ten samples into a window, judges whether they are flat, and
 * then either corrects the two samples at the edge or smooths eight. Deringing reads a copy of the
 * deblocked plane, so its results do not depend on the order of blocks. All planes are checked
 * before the first is changed, so a picture is filtered whole or not at all.
 */
#include "graphics/movie/MovieSmoothing.h"

#include "base/Arithmetic.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace corvath {
namespace {

constexpr int kBlock = 8;

/// Samples closer than this count as level.
constexpr s32 kLevelStep = 32;

/// The edge lies between samples 4 and 5.
using Window = std::array<s32, 10>;
constexpr int kSamplesBeforeEdge = 5;

/// As `std::clamp`, but defined for a negative limit too.
s32 limited(s32 change, s32 limit)
{
    return std::max(-limit, std::min(change, limit));
}

bool isFlat(const Window& s)
{
    int levelPairs = 0;
    for (size_t i = 1; i < s.size(); ++i)
        levelPairs += std::abs(s[i] - s[i - 1]) < kLevelStep;
    // Ten samples make nine neighbouring pairs, of which six must be level.
    return levelPairs >= 6;
}

/// In a detailed area only the two samples at the edge move, toward each other by this much.
s32 edgeCorrection(const Window& s, s32 limit)
{
    // Zero for level samples, and three times the step for a clean step in the middle. `ripple(3)`
    // is centred on the edge; `ripple(1)` and `ripple(5)` stay within one block each and show how
    // much detail is there anyway.
    const auto ripple = [&](int at) { return 2 * s[at] - 5 * s[at + 1] + 5 * s[at + 2] - 2 * s[at + 3]; };
    const s32 across = ripple(3);
    if (std::abs(across) >= 8 * limit)
        return 0;
    const s32 least = std::min({std::abs(across), std::abs(ripple(1)), std::abs(ripple(5))});
    // The ripple across the edge should shrink to the smallest of the three while keeping its
    // sign.
    const s32 excess = (across < 0 ? -least : least) - across;
    const s32 size = (std::abs(5 * excess) + 32) >> 6;
    const s32 halfStep = (s[4] - s[5]) / 2;
    // The correction never goes past the midpoint or widens the step. With s[3] = s[4] = 100, s[5]
    // to s[8] = 164 and limit 160, across is 192, excess -192 and size 15; the edge samples become
    // 115 and 149.
    return std::clamp(excess < 0 ? -size : size, std::min(halfStep, 0), std::max(halfStep, 0));
}

/// A narrow range, or a gentle slope on both sides of a small step.
bool maySmooth(const Window& s, s32 limit)
{
    const auto [lowest, highest] = std::minmax_element(s.begin() + 1, s.end() - 1);
    if (*highest - *lowest < 2 * limit)
        return true;
    // Tests the bend at each sample. Positions 4 and 5 are left out because their neighbours lie
    // across the edge.
    for (const int at : {1, 2, 3, 6, 7, 8})
        if (std::abs(s[at - 1] - 2 * s[at] + s[at + 1]) >= kLevelStep)
            return false;
    return std::abs(s[4] - s[5]) < limit;
}

void smoothFlatArea(const Window& s, s16* first, std::ptrdiff_t step, s32 limit)
{
    // The weights add up to 16, hence the starting 8 for rounding and the shift by 4. A step from
    // 100 to 116 becomes 106 and 110 at the edge.
    constexpr s32 kTaps[] = {1, 1, 2, 2, 4, 2, 2, 1, 1};
    constexpr int kReach = 4;
    std::array<s32, kBlock + 2 * kReach> padded;
    // The window's outer sample pads its side only if it is close to its neighbour; otherwise the
    // neighbour is repeated, so that a contour just outside does not bleed in.
    std::fill_n(padded.begin(), kReach, std::abs(s[0] - s[1]) < limit ? s[0] : s[1]);
    std::copy_n(s.begin() + 1, kBlock, padded.begin() + kReach);
    std::fill_n(padded.end() - kReach, kReach, std::abs(s[9] - s[8]) < limit ? s[9] : s[8]);

    for (int i = 0; i < kBlock; ++i) {
        s32 sum = 8;
        for (int tap = 0; tap < std::ssize(kTaps); ++tap)
            sum += kTaps[tap] * padded[i + tap];
        // Reads come from the window, never from samples already written. Only the middle eight
        // are changed, each by at most `limit`.
        first[(i + 1) * step] = wrap16(s[i + 1] + limited((sum >> 4) - s[i + 1], limit));
    }
}

struct Plane {
    std::span<s16> samples;
    int width;
    int height;

    bool isWholeBlocks() const
    {
        // The product is taken in 64 bits so that large dimensions cannot overflow.
        return width > 0 && height > 0 && width % kBlock == 0 && height % kBlock == 0 &&
               std::ssize(samples) >= s64{width} * height;
    }

    s16& at(int x, int y) const { return samples[static_cast<size_t>(y) * width + x]; }
};

void deblock(const Plane& plane, s32 limit)
{
    // All vertical edges come before the horizontal ones, which therefore see filtered samples.
    // Whole blocks keep the window inside the plane: edge 8 reads samples 3 to 12.
    for (int y = 0; y < plane.height; ++y)
        for (int edge = kBlock; edge < plane.width; edge += kBlock)
            deblockEdge(&plane.at(edge - kSamplesBeforeEdge, y), 1, limit);
    for (int edge = kBlock; edge < plane.height; edge += kBlock)
        for (int x = 0; x < plane.width; ++x)
            deblockEdge(&plane.at(x, edge - kSamplesBeforeEdge), plane.width, limit);
}

/// A block and the ring of samples around it; the plane's border repeats.
using Surround = std::array<std::array<s16, kBlock + 2>, kBlock + 2>;

Surround surroundOf(const Plane& plane, int left, int top)
{
    Surround around;
    for (int row = 0; row < std::ssize(around); ++row) {
        // Row 0 is the line above the block, so block sample (x, y) sits at `around[y + 1][x +
        // 1]`.
        const int y = std::clamp(top + row - 1, 0, plane.height - 1);
        around[row].front() = plane.at(std::max(left - 1, 0), y);
        std::copy_n(&plane.at(left, y), kBlock, &around[row][1]);
        around[row].back() = plane.at(std::min(left + kBlock, plane.width - 1), y);
    }
    return around;
}

/// Blurs the samples whose neighbours all lie on one side of the block's middle value, so that real edges stay.
void deringBlock(const Surround& around, const Plane& plane, int left, int top, s32 quantiser)
{
    s32 lowest = around[1][1], highest = lowest;
    for (int y = 1; y <= kBlock; ++y) {
        for (int x = 1; x <= kBlock; ++x) {
            lowest = std::min<s32>(lowest, around[y][x]);
            highest = std::max<s32>(highest, around[y][x]);
        }
    }
    // Too little contrast for visible ringing. With four fraction bits, this is a range of twice
    // the quantiser.
    if (highest - lowest < 32 * quantiser)
        return;

    constexpr s32 kWeights[] = {1, 2, 1};
    const s32 middle = (highest + lowest + 1) >> 1;
    for (int y = 0; y < kBlock; ++y) {
        for (int x = 0; x < kBlock; ++x) {
            s32 sum = 8, bright = 0;
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 3; ++column) {
                    const s32 sample = around[y + row][x + column];
                    sum += kWeights[row] * kWeights[column] * sample;
                    bright += sample >= middle;
                }
            }
            const s32 centre = around[y + 1][x + 1];
            // All nine samples must be on the same side of `middle`, or the blur would soften an
            // edge. The weights add up to 16, and the change is capped at half the quantiser in
            // whole sample steps.
            if (bright == 0 || bright == 9)
                plane.at(left + x, top + y) = wrap16(centre + limited((sum >> 4) - centre, 8 * quantiser));
        }
    }
}

void dering(const Plane& plane, s32 quantiser)
{
    // Neighbouring blocks read each other's border samples, so they must come from an untouched
    // copy.
    std::vector<s16> copy(plane.samples.begin(), plane.samples.end());
    const Plane deblocked{copy, plane.width, plane.height};
    for (int top = 0; top < plane.height; top += kBlock)
        for (int left = 0; left < plane.width; left += kBlock)
            deringBlock(surroundOf(deblocked, left, top), plane, left, top, quantiser);
}

} // namespace

void deblockEdge(s16* first, std::ptrdiff_t step, s32 limit)
{
    Window s;
    for (int i = 0; i < std::ssize(s); ++i)
        s[i] = first[i * step];
    if (!isFlat(s)) {
        const s32 correction = edgeCorrection(s, limit);
        first[4 * step] = wrap16(s[4] - correction);
        first[5 * step] = wrap16(s[5] + correction);
    } else if (maySmooth(s, limit)) {
        smoothFlatArea(s, first, step, limit);
    }
}

void smoothMoviePicture(MoviePicturePlanes& planes)
{
    const Plane all[] = {{planes.luma, planes.width, planes.height},
                         {planes.cb, planes.width / 2, planes.height / 2},
                         {planes.cr, planes.width / 2, planes.height / 2}};
    // The colour planes are checked too: a width of 24 suits luma, but its colour width of 12
    // leaves the whole picture unfiltered.
    if (!std::ranges::all_of(all, &Plane::isWholeBlocks))
        return;
    for (const Plane& plane : all) {
        deblock(plane, 16 * planes.quantiser);
        dering(plane, planes.quantiser);
    }
}

} // namespace corvath
