// A picture on the GPU, to sample or to draw into. Row 0 is the top row in uploads, shaders and read-backs alike.
#pragma once

#include "Platform/Geometry.h"
#include "Platform/Gpu/GlName.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct Image;

/// In memory a texel is its channels in order, each of the named type. Those of `Rgba16Float` are `float`s there,
/// and a `DepthStencil` texel is a `DepthStencilTexel`.
enum class PixelFormat {
    Rgba8,
    Rgba16Float,
    R8Uint,
    R16Uint,
    R16Int,
    Rgba16Int,
    Rgba32Uint,
    R32Float,
    Rg32Float,
    DepthStencil
};

struct DepthStencilTexel {
    float depth;
    unsigned stencil : 8;
};

std::size_t bytesPerTexel(PixelFormat format);

struct TextureDesc {
    std::string name; ///< For the log and graphics debuggers.
    Size size;
    PixelFormat format = PixelFormat::Rgba8;
    int layers = 0; ///< 1 or more makes an array texture.
    int samples = 1;

    bool operator==(const TextureDesc&) const = default;
};

/// Needs a `Gpu` for its whole life. A transfer whose memory is too short for its area logs an error and does nothing.
class Texture {
public:
    /// Every texel starts as zero. The texture's memory is taken and the zeros written when it is first used, and a
    /// whole upload that comes first leaves the zeros out: a picture's textures that it never draws cost nothing.
    explicit Texture(TextureDesc desc);

    const TextureDesc& desc() const { return desc_; }
    Size size() const { return desc_.size; }
    Rect bounds() const { return Rect::covering(desc_.size); }
    bool holdsIntegers() const;
    unsigned glName() const
    {
        if (!prepared_) [[unlikely]]
            prepare(false);
        return name_.get();
    }

    /// `texels` is a contiguous range that holds the rows of `area`, with no padding.
    void upload(const auto& texels, const Rect& area, int layer = 0)
    {
        uploadBytes(std::as_bytes(std::span(texels)), area, layer);
    }
    void upload(const auto& texels) { upload(texels, bounds()); }

    /// Waits for the GPU. `T` is a texel or one channel. A multisampled texture must be resolved first.
    template <class T>
    std::vector<T> read(int layer = 0) const
    {
        std::vector<T> values(size().area() * bytesPerTexel(desc_.format) / sizeof(T));
        readBytes(std::as_writable_bytes(std::span(values)), layer);
        return values;
    }
    /// For `Rgba8`.
    Image readImage() const;

private:
    void uploadBytes(std::span<const std::byte> texels, const Rect& area, int layer);
    void readBytes(std::span<std::byte> texels, int layer) const;
    /// Gives the texture its memory, and its zeros unless `filledAtOnce`.
    void prepare(bool filledAtOnce) const;

    TextureDesc desc_;
    GlName name_;
    /// Whether it has its memory, and its zeros or an upload of every texel.
    mutable bool prepared_ = false;
};

} // namespace platform
