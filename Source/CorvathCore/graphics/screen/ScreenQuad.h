// The screen draw list: the quads that the renderer draws over a program's picture, in list order.
#pragma once

#include "graphics/colour/Rgb.h"
#include "graphics/screen/KeyIndex.h"
#include "graphics/texture/TextureWords.h"
#include "graphics/vram/VramRect.h"

#include <array>
#include <optional>

namespace corvath {

/// Screen rectangles are in pixels of the picture, and VRAM's: the console draws into VRAM.
constexpr VramRect kDefaultClip{0, 0, kVramWidth, kVramHeight};

/// Reaches far past the picture on every side, however wide the window.
constexpr VramRect kUnboundedClip{-8192, -8192, 16704, 16608};

struct ScreenVertex {
    float x = 0;
    float y = 0;
    Rgb colour = kNeutralColour;
    float u = 0;
    float v = 0;

    friend constexpr bool operator==(const ScreenVertex&, const ScreenVertex&) = default;
};

/// Whose `Vram` a quad samples.
enum class QuadTextureSource : u8 { Program, GlyphBank };

struct QuadTexture {
    QuadTextureSource source = QuadTextureSource::Program;
    TexturePage page{};
    ClutPosition clut{};

    friend constexpr bool operator==(const QuadTexture&, const QuadTexture&) = default;
};

/// `ByTexel` is the console's rule: only texels with their flag set blend, and all of an untextured quad does.
enum class SemiTransparency : u8 { Opaque, ByTexel, Whole };

struct ScreenQuad {
    /// For a rectangle: top left, top right, bottom left, bottom right.
    std::array<ScreenVertex, 4> vertices{};
    u8 vertexCount = 4;

    /// Otherwise every vertex takes the first one's colour.
    bool gouraud = false;
    std::optional<QuadTexture> texture;

    /// Sampling is clamped to it.
    std::optional<TexelBounds> texelBounds;

    /// Whether texels are multiplied by the vertex colour.
    bool modulate = true;
    SemiTransparency semiTransparent = SemiTransparency::Opaque;

    /// For an untextured quad; a textured one blends as its page says.
    BlendMode blendMode = BlendMode::Average;
    VramRect clip = kDefaultClip;

    /// The renderer stretches it over the picture's full extent.
    bool wholePicture = false;

    /// The renderer moves it sideways by the picture's horizontal offset.
    bool shifted = false;

    /// Finds it again in the next frame; 0 never matches.
    u32 key = 0;

    static ScreenQuad fromRect(VramRect rect, const std::array<Rgb, 4>& colours);

    /// One texel to a pixel.
    static ScreenQuad fromCoords(s32 x, s32 y, s32 width, s32 height, const QuadTexture& texture, u8 u, u8 v,
                                 Rgb colour);

    void setCorners(float x, float y, float width, float height);
    void setTexels(float u, float v, float width, float height);
    void setColour(Rgb colour);

    friend bool operator==(const ScreenQuad&, const ScreenQuad&) = default;
};

/// Gives each current quad the index of the first previous quad with its key, or `kNoMatch` when there is none or
/// that one has another number of vertices.
void matchQuadsWithPrevious(std::span<const ScreenQuad> previous, std::span<const ScreenQuad> current,
                            std::vector<s32>& matches, KeyIndex& scratch);

} // namespace corvath
