// The console's ordering table: primitives go into slots by depth, and come out from the highest slot down, the
// last one added to a slot first.
#pragma once

#include "graphics/scene/RenderRecord.h"

namespace corvath {

struct RenderFrame;

class DepthPrimList {
public:
    std::vector<DepthPrimEntry> entries;
    std::vector<RenderRecord> records;

    /// Starts a frame. Its own lists stay until `emit`.
    void reset(RenderFrame& frame);

    /// The primitives added from now on were drawn with this transform. `value` keeps its low 24 bits.
    void addTransform(RecordKind kind, u32 value, const Matrix& matrix, const FloatVector& offset = {});
    void addFloatTransform(RecordKind kind, u32 value, const Matrix& matrix, const FloatMatrix& floatMatrix);

    /// A new entry for the caller to fill, valid until the next one is added. Inline: a frame adds thousands.
    DepthPrimEntry& addPrimitive(u16 key)
    {
        const bool hasIndex = !records.empty() && records.size() <= DepthPrimEntry::kNoTransform;
        // Copied from a finished entry rather than built in place, which the compiler clears with a slow string
        // store.
        DepthPrimEntry& entry = entries.emplace_back(kNewEntry);
        entry.key = key;
        entry.transformIndex = hasIndex ? static_cast<u16>(records.size() - 1) : DepthPrimEntry::kNoTransform;
        return entry;
    }

    /// Sorts the entries from `first` on, so that within a slot the deepest comes out first.
    void sortFrom(size_t first);

    void emit();

private:
    static constexpr DepthPrimEntry kNewEntry{};

    RenderFrame* frame_ = nullptr;
    std::vector<u32> counts_;
};

} // namespace corvath
