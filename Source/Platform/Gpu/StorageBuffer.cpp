/*
 * Creates an OpenGL buffer of fixed size from raw bytes, and overwrites ranges of it if it was
 * made `Updatable`.
 */
#include "Platform/Gpu/StorageBuffer.h"

#include "Platform/System/Log.h"

#include <epoxy/gl.h>

#include <algorithm>

#include <vector>

namespace platform {

StorageBuffer::StorageBuffer(const std::string& name, std::span<const std::byte> bytes, std::size_t stride, Use use)
    : stride_(stride), size_(std::max(bytes.size(), stride)), use_(use)
{
    // OpenGL has no empty buffers.
    const std::vector<std::byte> zeroElement(bytes.empty() ? stride : 0);
    // An empty range becomes one element of zeros, which is why `size_` is never below `stride`.
    if (bytes.empty())
        bytes = zeroElement;

    GLuint buffer = 0;
    glCreateBuffers(1, &buffer);
    name_ = GlName(buffer, [](GLuint released) { glDeleteBuffers(1, &released); });
    glObjectLabel(GL_BUFFER, buffer, -1, name.c_str());
    glNamedBufferStorage(buffer, GLsizeiptr(bytes.size()), bytes.data(),
                         use == Use::Updatable ? GL_DYNAMIC_STORAGE_BIT : 0);
}

void StorageBuffer::updateBytes(std::size_t offset, std::span<const std::byte> bytes)
{
    // Testing `offset` first keeps the unsigned subtraction from wrapping. With 64 bytes and an
    // offset of 48, up to 16 bytes pass.
    if (use_ != Use::Updatable || offset > size_ || bytes.size() > size_ - offset) {
        LogPlatform.error("An update of a storage buffer falls outside it or the buffer is fixed");
        return;
    }
    if (!bytes.empty())
        glNamedBufferSubData(name_.get(), GLintptr(offset), GLsizeiptr(bytes.size()), bytes.data());
}

} // namespace platform
