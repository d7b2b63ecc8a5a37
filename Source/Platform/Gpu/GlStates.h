// For the platform layer's own sources: our state values, set in OpenGL.
#pragma once

#include "Platform/Geometry.h"
#include "Platform/Gpu/States.h"

#include <optional>

namespace platform {

void applyBlend(const BlendState& state);
void applyRasterizer(const RasterizerState& state);
void applyDepthStencil(const DepthStencilState& state, std::uint8_t stencilReference);
void applyScissor(const std::optional<Rect>& scissor);

} // namespace platform
