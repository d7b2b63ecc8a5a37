/*
 * Creates textures and moves texels to and from them, with one table that maps each `PixelFormat`
 * to OpenGL's terms. The constructor makes only the texture object. Its storage comes from
 * `prepare`, which runs once, at the first `glName()` or the first accepted upload.
 */
#include "Platform/Gpu/Texture.h"

#include "Platform/Image/Image.h"
#include "Platform/System/Log.h"

#include <epoxy/gl.h>

namespace platform {
namespace {

// `stored` is the format on the GPU, while the other fields describe a texel in transfers. So
// `Rgba16Float` travels as four floats, 16 bytes, and OpenGL converts it.
struct GlFormat {
    GLenum stored;
    GLenum channels;
    GLenum type;
    std::size_t bytes;
};

/// In the order of `PixelFormat`.
constexpr GlFormat kFormats[] = {
    {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4},
    {GL_RGBA16F, GL_RGBA, GL_FLOAT, 16},
    {GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE, 1},
    {GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT, 2},
    {GL_R16I, GL_RED_INTEGER, GL_SHORT, 2},
    {GL_RGBA16I, GL_RGBA_INTEGER, GL_SHORT, 8},
    {GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT, 16},
    {GL_R32F, GL_RED, GL_FLOAT, 4},
    {GL_RG32F, GL_RG, GL_FLOAT, 8},
    {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV, sizeof(DepthStencilTexel)},
};

const GlFormat& glFormat(PixelFormat format)
{
    // The enumerator's value is the index, so a new format must take the same place in the enum
    // and in the table.
    return kFormats[int(format)];
}

GLuint createName(const TextureDesc& desc)
{
    GLuint name = 0;
    // The target is fixed here for good. `createStorage` has to choose in the same order, samples
    // before layers, or its call would not fit the target.
    glCreateTextures(desc.samples > 1  ? GL_TEXTURE_2D_MULTISAMPLE
                     : desc.layers > 0 ? GL_TEXTURE_2D_ARRAY
                                       : GL_TEXTURE_2D,
                     1, &name);
    return name;
}

void createStorage(GLuint name, const TextureDesc& desc)
{
    const GLenum stored = glFormat(desc.format).stored;
    const auto [width, height] = desc.size;
    if (desc.samples > 1)
        glTextureStorage2DMultisample(name, desc.samples, stored, width, height, GL_TRUE);
    else if (desc.layers > 0)
        glTextureStorage3D(name, 1, stored, width, height, desc.layers);
    else
        glTextureStorage2D(name, 1, stored, width, height);
}

} // namespace

std::size_t bytesPerTexel(PixelFormat format)
{
    return glFormat(format).bytes;
}

Texture::Texture(TextureDesc desc)
    : desc_(std::move(desc)), name_(createName(desc_), [](GLuint name) { glDeleteTextures(1, &name); })
{
    glObjectLabel(GL_TEXTURE, name_.get(), -1, desc_.name.c_str());
}

void Texture::prepare(bool filledAtOnce) const
{
    // Takes the name straight from `name_`, because `glName()` would call `prepare` again while
    // `prepared_` is still false. The storage is immutable, so it can be given only once.
    createStorage(name_.get(), desc_);
    if (!filledAtOnce) {
        const GlFormat& format = glFormat(desc_.format);
        // A null pointer makes OpenGL clear to zeros.
        glClearTexImage(name_.get(), 0, format.channels, format.type, nullptr);
    }
    prepared_ = true;
}

bool Texture::holdsIntegers() const
{
    const GLenum channels = glFormat(desc_.format).channels;
    return channels == GL_RED_INTEGER || channels == GL_RGBA_INTEGER;
}

void Texture::uploadBytes(std::span<const std::byte> texels, const Rect& area, int layer)
{
    const GlFormat& format = glFormat(desc_.format);
    // A 10 x 4 area of `Rgba8` needs 160 bytes. Longer input passes, and its tail is ignored. A
    // refused upload leaves the texture unprepared.
    if (texels.size() < area.size().area() * format.bytes) {
        LogPlatform.error("The upload to the texture %s is too short", desc_.name.c_str());
        return;
    }
    // An upload of every texel leaves no zero to write.
    if (!prepared_)
        prepare(desc_.layers == 0 && area == bounds());
    if (desc_.layers > 0) {
        // In an array texture the layer is the z offset, and one layer is written at a time.
        glTextureSubImage3D(glName(), 0, area.x, area.y, layer, area.width, area.height, 1, format.channels,
                            format.type, texels.data());
    } else {
        glTextureSubImage2D(glName(), 0, area.x, area.y, area.width, area.height, format.channels, format.type,
                            texels.data());
    }
}

void Texture::readBytes(std::span<std::byte> texels, int layer) const
{
    const GlFormat& format = glFormat(desc_.format);
    // Going through `glName()` gives a texture that was never used its storage and zeros first.
    // The byte count lets OpenGL refuse a transfer that would not fit.
    glGetTextureSubImage(glName(), 0, 0, 0, layer, size().width, size().height, 1, format.channels, format.type,
                         GLsizei(texels.size()), texels.data());
}

Image Texture::readImage() const
{
    return {size(), read<std::uint8_t>()};
}

} // namespace platform
