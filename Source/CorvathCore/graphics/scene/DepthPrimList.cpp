/*
 * Collects a frame's primitives with the transforms they were drawn with, then hands both to the
 * frame in drawing order. `reset` must come first, as it sets the frame that `emit` writes to, and
 * a transform must be added before its primitives, which take the index of the latest record.
 */
#include "graphics/scene/DepthPrimList.h"

#include "graphics/scene/RenderFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace corvath {

void DepthPrimList::reset(RenderFrame& frame)
{
    frame_ = &frame;
    entries.clear();
    records.clear();
}

void DepthPrimList::addTransform(RecordKind kind, u32 value, const Matrix& matrix, const FloatVector& offset)
{
    // The kind takes the top 8 bits, above the value's 24.
    records.push_back({withBitField(value, 24, 8, static_cast<u32>(kind)), matrix, offset});
}

void DepthPrimList::addFloatTransform(RecordKind kind, u32 value, const Matrix& matrix, const FloatMatrix& floatMatrix)
{
    addTransform(kind, value, matrix);
    records.back().hasFloat = true;
    records.back().floatMatrix = floatMatrix;
}

void DepthPrimList::sortFrom(size_t first)
{
    // A depth that is not a number counts as the deepest, which keeps the order a strict one.
    const auto order = [](const DepthPrimEntry& entry) {
        const float depth = std::isnan(entry.depth()) ? std::numeric_limits<float>::infinity() : entry.depth();
        return std::pair(depth, entry.transformIndex);
    };
    // Ascending, because `emit` reads each slot backwards.
    std::ranges::sort(std::span(entries).subspan(std::min(first, entries.size())), {}, order);
}

void DepthPrimList::emit()
{
    size_t highest = 0;
    for (const DepthPrimEntry& entry : entries)
        highest = std::max<size_t>(highest, entry.key);

    // A counting sort: counts_[highest - key] becomes the next place for that key.
    counts_.assign(highest + 2, 0);
    for (const DepthPrimEntry& entry : entries)
        ++counts_[highest - entry.key + 1];
    std::partial_sum(counts_.begin(), counts_.end(), counts_.begin());

    frame_->entries.resize(entries.size());
    // Keys 2, 5, 2 give starts of 0 for key 5 and 1 for key 2, so the order becomes 5, last 2,
    // first 2.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        frame_->entries[counts_[highest - entry->key]++] = *entry;
    frame_->records = records;
}

} // namespace corvath
