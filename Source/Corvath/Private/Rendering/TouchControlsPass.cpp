/*
 * Draws each control of a touch overlay with one pixel shader, in a pass whose viewport is the
 * control's own box of pixels. The box is worked out first and clipped to the target, and a
 * control with nothing left inside the target gets no pass. The passes run in the order of the
 * overlay's list, so where two boxes overlap, the later control blends over the earlier one.
 */
#include "Rendering/TouchControlsPass.h"

#include "Platform/Gpu/Gpu.h"
#include "Rendering/RenderStates.h"

#include <cmath>

namespace corvath {
namespace {

constexpr platform::Shader FTouchControlsPS{"/Corvath/Private/TouchControls.glsl", "MainPS"};

/// The stick's knob may leave its base by this much of the radius.
constexpr float kStickReach = 1.45f;
/// Room for the edge's smoothing, in pixels.
constexpr float kEdgePixels = 2;
/// In radii of the stick.
constexpr float kKnobRadius = 0.45f;

} // namespace

std::optional<platform::Rect> TouchControlBox(const FTouchControl& control, platform::Size target)
{
    // A stick of radius 100 gets 100 * 1.45 + 2 = 147 pixels on each side of its centre, a control
    // of another kind 102.
    const float margin = control.Radius * (control.Kind == TouchControlKind::Stick ? kStickReach : 1.0f) + kEdgePixels;
    const auto clampTo = [](float value, int most) { return std::clamp(int(value), 0, most); };
    // Rounding down here and up for the right and bottom edges keeps pixels that are only partly
    // covered.
    const int left = clampTo(std::floor(control.Centre.x - margin), target.width);
    const int top = clampTo(std::floor(control.Centre.y - margin), target.height);
    const int right = std::max(left, clampTo(std::ceil(control.Centre.x + margin), target.width));
    const int bottom = std::max(top, clampTo(std::ceil(control.Centre.y + margin), target.height));
    // A control wholly to the left of the target has both its edges clamped to 0, so its area is 0
    // and it has no box.
    if ((right - left) * (bottom - top) <= 0)
        return std::nullopt;
    return platform::Rect{left, top, right - left, bottom - top};
}

void AddTouchControlsPass(platform::Gpu& gpu, platform::Texture& target, const FTouchOverlay& overlay)
{
    for (const FTouchControl& control : overlay.Controls) {
        const std::optional<platform::Rect> box = TouchControlBox(control, target.size());
        if (!box)
            continue;
        // The centre and radius stay in the target's pixels; they are not made relative to the
        // box.
        gpu.run({.target = &target,
                 .viewport = *box,
                 .parameters = {{"Centre", control.Centre},
                                {"Radius", control.Radius},
                                {"Kind", static_cast<unsigned>(control.Kind)},
                                {"Held", static_cast<unsigned>(control.Held)},
                                {"Knob", control.Knob},
                                {"KnobRadius", kKnobRadius},
                                {"Opacity", overlay.Opacity}},
                 .draws = {{.pixelShader = FTouchControlsPS,
                            .blend = FBlendPremultiplied,
                            .rasterizer = FRasterSolid,
                            .depthStencil = FDepthOff}}});
    }
}

} // namespace corvath
