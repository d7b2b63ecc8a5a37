// Sizes and rectangles as the shaders take them.
#pragma once

#include "Platform/Geometry.h"

namespace corvath {

constexpr platform::Vec2 ToVec2(platform::Size size)
{
    return {float(size.width), float(size.height)};
}

/// For a shader that counts whole texels.
constexpr platform::Point ToPoint(platform::Size size)
{
    return {size.width, size.height};
}

/// x, y, width, height.
constexpr platform::Vec4 ToVec4(const platform::Rect& rect)
{
    return {float(rect.x), float(rect.y), float(rect.width), float(rect.height)};
}

} // namespace corvath
