#include "Rendering/Field/StencilMarks.h"

#include "Rendering/DrawList/ScreenDrawListData.h"
#include "Rendering/Field/FieldSceneBuffers.h"

#include <cmath>

namespace corvath {
namespace {

using platform::Compare;

/// Pixels that a corner may move by between this reckoning and the rasteriser's, which rounds otherwise.
constexpr int kMarginPixels = 2;
/// Nearer than this a corner's place on the screen is not worth reckoning.
constexpr float kNearestDepth = 1.0f / 64;

/// The stencil's test of `reference` against a stored 0.
bool PassesOnZero(const platform::StencilState& stencil, std::uint8_t reference)
{
    const unsigned drawn = reference & stencil.readMask;
    switch (stencil.test) {
    case Compare::Equal: return drawn == 0;
    case Compare::NotEqual: return drawn != 0;
    default: return true;
    }
}

} // namespace

bool MarksStencil(const platform::DepthStencilState& state, std::uint8_t reference)
{
    return state.stencil.onPass == platform::StencilOp::Replace && (reference & state.stencil.writeMask) != 0;
}

bool PassesOnlyOnMarks(const platform::DepthStencilState& state, std::uint8_t reference)
{
    return !PassesOnZero(state.stencil, reference);
}

platform::Rect PassBounds(const FFieldStaticScene& scene, const FScreenDrawListData& data,
                          const FFieldSceneBuffers& buffers, const DrawListPass& pass,
                          const FSceneProjection& projection)
{
    const platform::Rect& viewport = projection.Viewport;
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    const size_t end = std::min<size_t>(size_t{pass.First} + pass.Count, data.Order.size());
    for (size_t at = pass.First; at < end; ++at) {
        const u32 number = data.Order[at];
        const bool isStatic = number < scene.Corners.size();
        const size_t dynamic = number - scene.Corners.size();
        if (!isStatic && dynamic >= buffers.DynamicCornerPlaces.size())
            return viewport;
        const FFieldCorner& corner = isStatic ? scene.Corners[number] : buffers.DynamicCornerPlaces[dynamic];
        const size_t row = size_t{corner.Object} * FScreenDrawListData::kRowsPerTransform;
        if (row + 2 >= buffers.ObjectRows.size())
            return viewport;
        const auto along = [&](size_t axis) {
            const std::array<float, 4>& r = buffers.ObjectRows[row + axis];
            return r[0] * corner.Position.x + r[1] * corner.Position.y + r[2] * corner.Position.z + r[3];
        };
        const float x = along(0), y = along(1), z = along(2);
        if (!(z > kNearestDepth))
            return viewport;
        const float across = (x * projection.Scale.x / z * 0.5f + 0.5f) * static_cast<float>(viewport.width);
        const float down = (y * projection.Scale.y / z * 0.5f + 0.5f) * static_cast<float>(viewport.height);
        left = std::min(left, across), right = std::max(right, across);
        top = std::min(top, down), bottom = std::max(bottom, down);
    }
    if (!(left <= right) || !(top <= bottom))
        return {};
    // Far beyond the viewport on either side, a float does not turn into an int.
    const auto pixel = [](float value, int low, int high) {
        return static_cast<int>(std::clamp(value, static_cast<float>(low), static_cast<float>(high)));
    };
    const int x0 = pixel(std::floor(left), -1, viewport.width) - kMarginPixels;
    const int y0 = pixel(std::floor(top), -1, viewport.height) - kMarginPixels;
    const int x1 = pixel(std::ceil(right), -1, viewport.width + 1) + kMarginPixels;
    const int y1 = pixel(std::ceil(bottom), -1, viewport.height + 1) + kMarginPixels;
    return platform::Rect{viewport.x + x0, viewport.y + y0, x1 - x0, y1 - y0}.clippedTo(viewport);
}

void FStencilMarks::Add(const platform::Rect& area)
{
    if (area.empty())
        return;
    if (!area_) {
        area_ = area;
        return;
    }
    const int left = std::min(area_->x, area.x), top = std::min(area_->y, area.y);
    const int right = std::max(area_->right(), area.right()), bottom = std::max(area_->bottom(), area.bottom());
    area_ = platform::Rect{left, top, right - left, bottom - top};
}

} // namespace corvath
