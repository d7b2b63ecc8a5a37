// A raster pass as one value: its targets, and its draws with all their state. Nothing carries over from one draw
// to the next.
//
// Clip space has x to the right, y down and depth from 0 (far) to 1 (near), so `gl_FragCoord`, viewports, scissors
// and texel coordinates all count from the top left.
#pragma once

#include "Platform/Geometry.h"
#include "Platform/Gpu/ShaderSource.h"
#include "Platform/Gpu/States.h"

#include <optional>
#include <variant>
#include <vector>

namespace platform {

class StorageBuffer;
class Texture;

struct SampledTexture {
    const Texture* texture = nullptr;
    SamplerState sampler{};
};

/// The value of a uniform (`float`, `int` or `bool`, `uint`, `vec2` to `vec4`, `ivec2`, a sampler) or of a storage
/// block. A bare texture is sampled as nearest; a null texture or buffer is none.
using ParameterValue =
    std::variant<float, int, unsigned, Vec2, Vec3, Vec4, Point, const Texture*, SampledTexture, const StorageBuffer*>;

/// A parameter that the shaders do not use is ignored. One that they use and are not given is zero.
struct Parameter {
    std::string_view name;
    ParameterValue value;
};

struct Draw {
    Shader vertexShader = kFullScreenVS;
    Shader pixelShader;
    std::vector<Parameter> parameters; ///< These come before the pass's own.
    BlendState blend;
    RasterizerState rasterizer;
    DepthStencilState depthStencil;
    std::uint8_t stencilReference = 0;
    int vertexCount = 3; ///< A list of triangles, with `gl_VertexID` from 0.
    /// Keeps the draw within this as well as within the pass's own scissor.
    std::optional<Rect> scissor;
};

struct Pass {
    Texture* target = nullptr;
    /// Clears the whole target first, whatever the viewport and the scissor. Without it the contents stay.
    std::optional<Colour> clear;
    /// Of the target's size and sample count.
    Texture* depthStencil = nullptr;
    /// To the farthest depth and stencil 0.
    bool clearDepthStencil = true;
    /// Receives the mean of a multisampled target's samples afterwards. Ignored for any other target.
    Texture* resolve = nullptr;

    std::optional<Rect> viewport; ///< The whole target by default.
    std::optional<Rect> scissor;
    std::vector<Parameter> parameters; ///< For every draw.
    std::vector<Draw> draws;
};

} // namespace platform
