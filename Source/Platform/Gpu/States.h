// The fixed-function state of a draw, as plain values. Each default leaves the draw alone.
#pragma once

#include <cstdint>

namespace platform {

enum class BlendOp { Add, ReverseSubtract };
enum class BlendFactor { Zero, One, SourceAlpha, InverseSourceAlpha };
enum class ColourWrite { None, Rgb, Rgba };

struct BlendEquation {
    BlendOp operation = BlendOp::Add;
    BlendFactor source = BlendFactor::One;
    BlendFactor destination = BlendFactor::Zero;

    bool operator==(const BlendEquation&) const = default;
};

struct BlendState {
    BlendEquation colour{};
    BlendEquation alpha{};
    ColourWrite write = ColourWrite::Rgba;

    bool operator==(const BlendState&) const = default;
};

/// Triangles are always filled, and neither face is culled.
struct RasterizerState {
    bool depthClip = true;
    bool multisample = true;
};

/// The drawn value stands on the left, the stored one on the right.
enum class Compare { Always, Equal, NotEqual, GreaterEqual };
enum class StencilOp { Keep, Zero, Replace };

/// The same for both faces. A fragment that fails either test leaves the stencil value as it is.
struct StencilState {
    Compare test = Compare::Always;
    StencilOp onPass = StencilOp::Keep;
    std::uint8_t readMask = 0xFF;
    std::uint8_t writeMask = 0xFF;

    bool operator==(const StencilState&) const = default;
};

/// Depth is reversed: 1 is nearest and 0 farthest.
struct DepthStencilState {
    bool depthWrite = false;
    Compare depthTest = Compare::Always;
    StencilState stencil{};

    bool operator==(const DepthStencilState&) const = default;
};

enum class Filter { Nearest, Bilinear };

/// Coordinates are always clamped to the edge. Integer textures are read as nearest whatever this says.
struct SamplerState {
    Filter filter = Filter::Nearest;
};

} // namespace platform
