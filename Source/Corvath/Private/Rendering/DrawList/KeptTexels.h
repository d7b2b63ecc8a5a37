// Which passes of a scene keep every texel that their polygons can sample. Their pixel shader never discards, so a
// pass that lays down only depth and stencil needs no texel at all, which spares a software rasteriser most of what
// the depth pre-pass costs.
#pragma once

#include "Rendering/DrawList/ScreenDrawListData.h"

namespace corvath {

struct FFieldStaticScene;

/// Which kinds of texel a texture holds within a window, transparent ones among them, remembered until VRAM changes.
struct FTexelKinds : TexelClassCache {
    FTexelKinds() : TexelClassCache(kAllTexelClasses | kTransparentTexels) {}
};

/// Whether a pass of this kind lays down only depth and stencil.
bool DrawsNoColour(const DrawListPass& pass);

/// Fills `data.PassKeepsEveryTexel` for the passes that draw no colour, from the VRAM that `kinds` is bound to; the
/// others are marked as not keeping them. Without `kinds`, as when textures are replaced, none is.
void FindPassesThatKeepEveryTexel(FScreenDrawListData& data, const FFieldStaticScene& scene, FTexelKinds* kinds);

} // namespace corvath
