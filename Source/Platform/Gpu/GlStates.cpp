/*
 * Turns the state values of a draw into OpenGL calls. Each function sets its own group of state
 * without regard to what was set before, so callers may apply the groups in any order. The tables
 * turn enumeration values into OpenGL's constants by index.
 */
#include "Platform/Gpu/GlStates.h"

#include <epoxy/gl.h>

namespace platform {
namespace {

// Each in the order of its enumeration.
constexpr GLenum kBlendOps[] = {GL_FUNC_ADD, GL_FUNC_REVERSE_SUBTRACT};
constexpr GLenum kBlendFactors[] = {GL_ZERO, GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
constexpr GLenum kCompares[] = {GL_ALWAYS, GL_EQUAL, GL_NOTEQUAL, GL_GEQUAL};
constexpr GLenum kStencilOps[] = {GL_KEEP, GL_ZERO, GL_REPLACE};

void setEnabled(GLenum capability, bool enabled)
{
    if (enabled)
        glEnable(capability);
    else
        glDisable(capability);
}

} // namespace

void applyBlend(const BlendState& state)
{
    const auto& [colour, alpha, write] = state;
    // One switch serves colour and alpha, so blending runs as soon as either equation differs from
    // the default.
    setEnabled(GL_BLEND, colour != BlendEquation{} || alpha != BlendEquation{});
    glBlendEquationSeparate(kBlendOps[int(colour.operation)], kBlendOps[int(alpha.operation)]);
    glBlendFuncSeparate(kBlendFactors[int(colour.source)], kBlendFactors[int(colour.destination)],
                        kBlendFactors[int(alpha.source)], kBlendFactors[int(alpha.destination)]);
    const bool rgb = write != ColourWrite::None;
    glColorMask(rgb, rgb, rgb, write == ColourWrite::Rgba);
}

void applyRasterizer(const RasterizerState& state)
{
    // OpenGL clamps depth instead of clipping it, so the flag is inverted.
    setEnabled(GL_DEPTH_CLAMP, !state.depthClip);
    setEnabled(GL_MULTISAMPLE, state.multisample);
}

void applyDepthStencil(const DepthStencilState& state, std::uint8_t stencilReference)
{
    // OpenGL writes no depth while its test is off.
    setEnabled(GL_DEPTH_TEST, state.depthWrite || state.depthTest != Compare::Always);
    glDepthFunc(kCompares[int(state.depthTest)]);
    glDepthMask(state.depthWrite);

    const StencilState& stencil = state.stencil;
    setEnabled(GL_STENCIL_TEST, stencil != StencilState{});
    glStencilFunc(kCompares[int(stencil.test)], stencilReference, stencil.readMask);
    glStencilOp(GL_KEEP, GL_KEEP, kStencilOps[int(stencil.onPass)]);
    // Stencil clears obey this mask as well, so it is set even while the test is off.
    glStencilMask(stencil.writeMask);
}

void applyScissor(const std::optional<Rect>& scissor)
{
    setEnabled(GL_SCISSOR_TEST, scissor.has_value());
    // glScissor refuses a negative size. A size of 0 keeps the test on and lets no pixel through.
    if (scissor)
        glScissor(scissor->x, scissor->y, std::max(scissor->width, 0), std::max(scissor->height, 0));
}

} // namespace platform
