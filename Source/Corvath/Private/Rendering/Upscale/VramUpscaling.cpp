// Enlarges VRAM's 4-bit and 8-bit texels twice over, for the field scene's upscaled filters. Only the cells that
// changed since the last time are drawn again, with a margin of one cell for the neighbours that a texel reads.
#include "Platform/Gpu/Gpu.h"
#include "Rendering/VramMirror.h"

namespace corvath {
namespace {

constexpr platform::Shader FTextureDoublePS{"/Corvath/Private/TextureUpscale.glsl", "DoublePS", {}};

struct TexelKind {
    bool byteTexels;
    unsigned texelsPerUnit;
};
constexpr std::array<TexelKind, 2> kTexelKinds{{{false, 4}, {true, 2}}};

/// Enlarged twice (`scale` 1) or four times (`scale` 2) across the console's rows.
platform::Size TexelGridSize(const TexelKind& kind, int scale)
{
    const int factor = 2 * scale;
    return {kVramWidth * static_cast<int>(kind.texelsPerUnit) * factor, kVramHeight * factor};
}

std::unique_ptr<platform::Texture> MakeTexelTexture(const char* name, platform::Size size)
{
    return std::make_unique<platform::Texture>(platform::TextureDesc{name, size, platform::PixelFormat::R8Uint});
}

/// Doubles the texels of `source` (VRAM itself at `scale` 1, the doubled texels at 2) into `target`, rectangle by
/// rectangle.
void AddTextureDoublePass(platform::Gpu& gpu, const platform::Texture& vram, const platform::Texture& edges,
                          const platform::Texture& source, platform::Texture& target, const TexelKind& kind,
                          unsigned scale, std::span<const VramRect> rects)
{
    for (const VramRect& rect : rects) {
        const PixelRect area = rect.texelRect(kind.byteTexels, 2 * static_cast<s32>(scale));
        gpu.run({.target = &target,
                 .viewport = platform::Rect{area.x, area.y, area.width, area.height},
                 .parameters = {{"Vram", &vram},
                                {"VramEdges", &edges},
                                {"Doubled", &source},
                                {"TexelsPerUnit", kind.texelsPerUnit},
                                {"Scale", scale}},
                 .draws = {{.pixelShader = FTextureDoublePS}}});
    }
}

} // namespace

FUpscaledTexels FVramMirror::AddUpscalePasses(platform::Gpu& gpu) const
{
    const platform::Texture* edges = EdgesTexture();
    if (!edges)
        return {};
    if (!upscaledTexels_[0])
        changedCells_.fill(~u64{0});
    const std::vector<VramRect> rects = changedCellRects(std::exchange(changedCells_, {}));

    for (size_t index = 0; index < kTexelKinds.size(); ++index) {
        const TexelKind& kind = kTexelKinds[index];
        if (!upscaledTexels_[index]) {
            doubledTexels_[index] = MakeTexelTexture("VramDoubledTexels", TexelGridSize(kind, 1));
            upscaledTexels_[index] = MakeTexelTexture("VramUpscaledTexels", TexelGridSize(kind, 2));
        }
        AddTextureDoublePass(gpu, vramTexture_, *edges, vramTexture_, *doubledTexels_[index], kind, 1, rects);
        AddTextureDoublePass(gpu, vramTexture_, *edges, *doubledTexels_[index], *upscaledTexels_[index], kind, 2,
                             rects);
    }
    return {upscaledTexels_[0].get(), upscaledTexels_[1].get()};
}

} // namespace corvath
