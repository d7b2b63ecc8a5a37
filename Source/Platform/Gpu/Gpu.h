// The graphics processor behind a window. Everything runs at once, in the order of the calls, on the window's thread.
#pragma once

#include "Platform/Gpu/Pass.h"
#include "Platform/Gpu/TexturePool.h"

#include <cstdint>
#include <memory>

namespace platform {

class Program;
class Window;

/// What the GPU was asked to do, for measuring the drawing.
struct GpuCounts {
    std::uint64_t passes = 0;
    std::uint64_t draws = 0;
    /// Pixel-shader runs: only while counted, which makes every pass wait for the GPU.
    std::uint64_t fragments = 0;
};

/// Misuse, and whatever the driver objects to, is logged as an error. A draw whose shaders cannot be built is left
/// out, and reported the first time.
class Gpu {
public:
    /// The window must outlive this, and this every texture and buffer.
    Gpu(Window& window, ShaderFolders shaderFolders);
    ~Gpu();

    /// The longest side that a texture may have.
    int maxTextureSize() const;

    void run(const Pass& pass);

    /// Not for integer textures.
    void clear(Texture& target, Colour colour, const std::optional<Rect>& area = {});
    /// Between textures of one format and sample count.
    void copy(const Texture& source, const Rect& area, Texture& target, Point at);
    void stretch(const Texture& source, const Rect& from, Texture& target, const Rect& to, Filter filter);

    /// See `TexturePool::acquire`.
    std::shared_ptr<Texture> transientTexture(const TextureDesc& desc) { return pool_.acquire(desc); }

    /// Shows `picture` over the whole window and ends the frame.
    void present(const Texture& picture);

    /// Counts from zero again, the pixel shader's runs too when `fragments` is set.
    void startCounting(bool fragments);
    const GpuCounts& counts() const { return counts_; }

private:
    struct Objects;

    const Expected<Program>& program(const Shader& vertex, const Shader& pixel);
    void draw(const Draw& draw, const Pass& pass);

    Window& window_;
    ShaderFolders shaderFolders_;
    std::unique_ptr<Objects> objects_;
    TexturePool pool_;
    GpuCounts counts_;
    bool countsFragments_ = false;
};

} // namespace platform
