// For the fuzz targets that read a disc or a CHD: the input as the bytes of an image file.
#pragma once

#include "FuzzInput.h"
#include "disc/image/ByteSource.h"

#include <algorithm>

namespace corvath::fuzz {

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(ByteSpan bytes) : bytes_(bytes.begin(), bytes.end()) {}

    u64 size() const override { return bytes_.size(); }

    bool readAt(u64 offset, std::span<u8> buffer) const override
    {
        if (!holds(offset, buffer.size()))
            return false;
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), buffer.size(), buffer.begin());
        return true;
    }

private:
    Bytes bytes_;
};

} // namespace corvath::fuzz
