// An array of records that shaders read. There are no vertex streams: a vertex shader indexes these by `gl_VertexID`.
#pragma once

#include "Platform/Gpu/GlName.h"

#include <cstddef>
#include <span>
#include <string>

namespace platform {

/// Needs a `Gpu` for its whole life, and changes only where one made `Updatable` is updated. In a shader it is a std430
/// block of one array: `layout(std430) readonly buffer Vertices { FScreenVertex vertices[]; };`. A draw whose shader
/// steps through the array by another stride than the elements' size is refused with an error in the log.
class StorageBuffer {
public:
    enum class Use : bool { Fixed, Updatable };

    /// `elements` is a contiguous range, which may be empty.
    StorageBuffer(const std::string& name, const auto& elements, Use use = Use::Fixed)
        : StorageBuffer(name, std::as_bytes(std::span(elements)), sizeof(*std::data(elements)), use)
    {
    }

    /// Writes `elements` over those from `first` on, in an `Updatable` buffer that holds them all. Draws run before
    /// see the elements as they were.
    void update(std::size_t first, const auto& elements)
    {
        updateBytes(first * stride_, std::as_bytes(std::span(elements)));
    }

    std::size_t stride() const { return stride_; }
    unsigned glName() const { return name_.get(); }

private:
    StorageBuffer(const std::string& name, std::span<const std::byte> bytes, std::size_t stride, Use use);
    void updateBytes(std::size_t offset, std::span<const std::byte> bytes);

    std::size_t stride_;
    std::size_t size_;
    Use use_;
    GlName name_;
};

} // namespace platform
