// The few pipeline states that every pass draws with, and how the console's semi-transparency maps onto them.
#pragma once

#include "Platform/Gpu/States.h"

namespace corvath {

using platform::BlendFactor, platform::BlendOp, platform::BlendState, platform::ColourWrite;
using platform::Compare, platform::DepthStencilState, platform::StencilOp;

inline constexpr BlendState FBlendReplaceRgba{};
inline constexpr BlendState FBlendOpaque{.write = ColourWrite::Rgb};
inline constexpr BlendState FBlendNoColor{.write = ColourWrite::None};
inline constexpr BlendState FBlendAlpha{
    .colour = {BlendOp::Add, BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha}, .write = ColourWrite::Rgb};
inline constexpr BlendState FBlendAdd{.colour = {BlendOp::Add, BlendFactor::One, BlendFactor::One},
                                      .write = ColourWrite::Rgb};
inline constexpr BlendState FBlendSubtract{.colour = {BlendOp::ReverseSubtract, BlendFactor::One, BlendFactor::One},
                                           .write = ColourWrite::Rgb};
inline constexpr BlendState FBlendPremultiplied{
    .colour = {BlendOp::Add, BlendFactor::One, BlendFactor::InverseSourceAlpha},
    .alpha = {BlendOp::Add, BlendFactor::One, BlendFactor::InverseSourceAlpha}};

inline constexpr platform::RasterizerState FRasterSolid{};
inline constexpr platform::SamplerState FSamplerBilinearClamp{platform::Filter::Bilinear};

// Greater is nearer, so the test passes what is as near as what was drawn before, or nearer.
inline constexpr DepthStencilState FDepthOff{};
inline constexpr DepthStencilState FDepthTest{false, Compare::GreaterEqual};
inline constexpr DepthStencilState FDepthTestWrite{true, Compare::GreaterEqual};

// The field scene's states. The number in a name is the set of stencil bits that it compares, marks or clears; the
// draw gives the reference value.
inline constexpr DepthStencilState FStencilEqual5DepthAlwaysWrite{
    true, Compare::Always, {Compare::Equal, StencilOp::Keep, 0x05, 0x00}};
inline constexpr DepthStencilState FStencilEqual5DepthAlways{
    false, Compare::Always, {Compare::Equal, StencilOp::Keep, 0x05, 0x00}};
inline constexpr DepthStencilState FStencilEqual5DepthTestWrite{
    true, Compare::GreaterEqual, {Compare::Equal, StencilOp::Keep, 0x05, 0x00}};
inline constexpr DepthStencilState FStencilEqual5DepthTest{
    false, Compare::GreaterEqual, {Compare::Equal, StencilOp::Keep, 0x05, 0x00}};
inline constexpr DepthStencilState FStencilNotEqual5DepthTestWrite{
    true, Compare::GreaterEqual, {Compare::NotEqual, StencilOp::Keep, 0x05, 0x00}};
inline constexpr DepthStencilState FStencilNotEqual5DepthTest{
    false, Compare::GreaterEqual, {Compare::NotEqual, StencilOp::Keep, 0x05, 0x00}};
inline constexpr DepthStencilState FStencilNotEqual5Mark2DepthTest{
    false, Compare::GreaterEqual, {Compare::NotEqual, StencilOp::Replace, 0x05, 0x02}};
inline constexpr DepthStencilState FStencilEqual4DepthTestWrite{
    true, Compare::GreaterEqual, {Compare::Equal, StencilOp::Keep, 0x04, 0x00}};
inline constexpr DepthStencilState FStencilEqual4DepthTest{
    false, Compare::GreaterEqual, {Compare::Equal, StencilOp::Keep, 0x04, 0x00}};
inline constexpr DepthStencilState FStencilNotEqual4DepthAlways{
    false, Compare::Always, {Compare::NotEqual, StencilOp::Keep, 0x04, 0x00}};
inline constexpr DepthStencilState FStencilMark4DepthTestWrite{
    true, Compare::GreaterEqual, {Compare::Always, StencilOp::Replace, 0xFF, 0x04}};
inline constexpr DepthStencilState FStencilMark1DepthTestWrite{
    true, Compare::GreaterEqual, {Compare::Always, StencilOp::Replace, 0xFF, 0x01}};
inline constexpr DepthStencilState FStencilEqual1DepthAlways{
    false, Compare::Always, {Compare::Equal, StencilOp::Keep, 0x01, 0x00}};
inline constexpr DepthStencilState FStencilNotEqual1DepthTestWrite{
    true, Compare::GreaterEqual, {Compare::NotEqual, StencilOp::Keep, 0x01, 0x00}};
inline constexpr DepthStencilState FStencilNotEqual1DepthTest{
    false, Compare::GreaterEqual, {Compare::NotEqual, StencilOp::Keep, 0x01, 0x00}};
inline constexpr DepthStencilState FStencilEqual2Clear2DepthAlwaysWrite{
    true, Compare::Always, {Compare::Equal, StencilOp::Zero, 0x02, 0x02}};

/// A blend state, and the two factors that the pixel shader has to apply for it.
struct FConsoleBlend {
    BlendState State;
    float ColorScale = 1.0f;
    float OutputAlpha = 1.0f;
};

/// `mode` is the console's semi-transparency mode, which only a semi-transparent draw heeds.
constexpr FConsoleBlend ConsoleBlend(bool semiTransparent, unsigned mode)
{
    enum : unsigned { Average, Add, Subtract, AddQuarter };
    if (!semiTransparent)
        return {FBlendOpaque};
    switch (mode) {
    case Average: return {.State = FBlendAlpha, .OutputAlpha = 0.5f};
    case Subtract: return {FBlendSubtract};
    case AddQuarter: return {.State = FBlendAdd, .ColorScale = 0.25f};
    default: return {FBlendAdd};
    }
}

} // namespace corvath
