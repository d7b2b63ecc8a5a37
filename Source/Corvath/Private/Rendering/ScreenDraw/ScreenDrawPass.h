// The pass that draws screen quads, which is all that is flat in any picture: windows, text, fades and overlays.
#pragma once

#include "Rendering/ScreenDraw/ScreenVertices.h"

namespace platform {
class Gpu;
class Texture;
} // namespace platform

namespace corvath {

class FVramMirror;

/// Shows a screen of `screenSize` units in `viewport`. Quads may reach past it to the target's sides, but never into
/// other rows. Textures come from `mirror` or, without one, from `pages`.
void AddScreenDrawPass(platform::Gpu& gpu, const FScreenDrawTextures* pages, const FVramMirror* mirror,
                       const ScreenQuadRun& run, platform::Texture& target, const platform::Rect& viewport,
                       platform::Size screenSize);

/// For a run in which some quads show prompt glyphs, and so sample `glyphMirror`. That may be null when none does.
void AddScreenDrawPasses(platform::Gpu& gpu, const FVramMirror& mirror, const FVramMirror* glyphMirror,
                         const ScreenQuadRun& run, platform::Texture& target, const platform::Rect& viewport,
                         platform::Size screenSize);

} // namespace corvath
