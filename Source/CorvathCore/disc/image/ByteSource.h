// Random access to the bytes of one image, however its file stores them.
#pragma once

#include "base/Types.h"

namespace corvath {

class ByteSource {
public:
    virtual ~ByteSource() = default;

    virtual u64 size() const = 0;

    /// Fills the whole buffer from `offset`. False when the range leaves the source or cannot be read.
    /// Several threads may read at once.
    virtual bool readAt(u64 offset, std::span<u8> buffer) const = 0;

    /// Whether the range lies inside the source, whatever the two values are.
    bool holds(u64 offset, u64 length) const { return offset <= size() && length <= size() - offset; }
};

} // namespace corvath
