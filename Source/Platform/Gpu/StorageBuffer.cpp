#include "Platform/Gpu/StorageBuffer.h"

#include <epoxy/gl.h>

#include <vector>

namespace platform {

StorageBuffer::StorageBuffer(const std::string& name, std::span<const std::byte> bytes, std::size_t stride)
    : stride_(stride)
{
    // OpenGL has no empty buffers.
    const std::vector<std::byte> zeroElement(bytes.empty() ? stride : 0);
    if (bytes.empty())
        bytes = zeroElement;

    GLuint buffer = 0;
    glCreateBuffers(1, &buffer);
    name_ = GlName(buffer, [](GLuint released) { glDeleteBuffers(1, &released); });
    glObjectLabel(GL_BUFFER, buffer, -1, name.c_str());
    glNamedBufferStorage(buffer, GLsizeiptr(bytes.size()), bytes.data(), 0);
}

} // namespace platform
