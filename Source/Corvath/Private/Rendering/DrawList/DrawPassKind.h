// The console decides texel by texel whether a semi-transparent primitive blends. A GPU decides draw by draw, so such
// a primitive is drawn twice.
#pragma once

#include "Rendering/RenderStates.h"
#include "graphics/texture/TextureWords.h"

namespace corvath {

/// The shaders' `DrawPass`.
enum class DrawPassKind : u8 { Opaque, OpaqueTexels, SemiTransparentTexels, SemiTransparent };

constexpr FConsoleBlend ConsoleBlend(DrawPassKind kind, BlendMode mode)
{
    return ConsoleBlend(kind >= DrawPassKind::SemiTransparentTexels, static_cast<unsigned>(mode));
}

} // namespace corvath
