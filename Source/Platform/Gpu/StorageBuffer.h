// An array of records that shaders read. There are no vertex streams: a vertex shader indexes these by `gl_VertexID`.
#pragma once

#include "Platform/Gpu/GlName.h"

#include <cstddef>
#include <span>
#include <string>

namespace platform {

/// Needs a `Gpu` for its whole life, and never changes. In a shader it is a std430 block of one array:
/// `layout(std430) readonly buffer Vertices { FScreenVertex vertices[]; };`. A draw whose shader steps through the
/// array by another stride than the elements' size is refused with an error in the log.
class StorageBuffer {
public:
    /// `elements` is a contiguous range, which may be empty.
    StorageBuffer(const std::string& name, const auto& elements)
        : StorageBuffer(name, std::as_bytes(std::span(elements)), sizeof(*std::data(elements)))
    {
    }

    std::size_t stride() const { return stride_; }
    unsigned glName() const { return name_.get(); }

private:
    StorageBuffer(const std::string& name, std::span<const std::byte> bytes, std::size_t stride);

    std::size_t stride_;
    GlName name_;
};

} // namespace platform
