// Which passes of a scene keep every texel that their polygons can sample. Their pixel shader never discards, so a
// pass that lays down only depth and stencil needs no texel at all, which spares a software rasteriser most of what
// the depth pre-pass costs.
#pragma once

#include "Rendering/DrawList/ScreenDrawListData.h"

#include <unordered_map>

namespace corvath {

class Vram;
struct FFieldStaticScene;

/// Which kinds of texel a texture holds within a window, remembered until VRAM changes.
class FTexelKinds {
public:
    static constexpr u8 kOpaque = 1;
    static constexpr u8 kSemiTransparent = 2;
    static constexpr u8 kTransparent = 4;

    /// Call it before each frame's questions.
    void BindVram(const Vram& vram);
    /// `margin` widens the window by what upscaling may reach. A repeating window, or one that then leaves the page,
    /// is judged by its palette alone, and a direct-colour one is then taken to hold every kind.
    u8 Of(TextureFlags texture, TexelBounds window, int margin, bool repeats);

private:
    const Vram* vram_ = nullptr;
    u32 serial_ = 0;
    u32 generation_ = 0;
    std::unordered_map<u64, u8> answers_;
};

/// Whether a pass of this kind lays down only depth and stencil.
bool DrawsNoColour(const DrawListPass& pass);

/// Fills `data.PassKeepsEveryTexel` for the passes that draw no colour, from the VRAM that `kinds` is bound to; the
/// others are marked as not keeping them. Without `kinds`, as when textures are replaced, none is.
void FindPassesThatKeepEveryTexel(FScreenDrawListData& data, const FFieldStaticScene& scene, FTexelKinds* kinds);

} // namespace corvath
