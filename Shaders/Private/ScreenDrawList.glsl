// Draws screen quads. With VRAM_SOURCE their textures are read from VRAM, and otherwise from decoded pages.

uniform vec4 ScreenRect; // Where the screen lies in the target: x, y, width, height.
uniform vec2 ScreenSize;

#ifdef VERTEX_SHADER
#define VARYING out
#else
#define VARYING in
#endif

centroid VARYING vec2 TexCoord;
VARYING vec3 Color;
flat VARYING vec4 ClipRect;
flat VARYING uint Layer;
flat VARYING uint QuadByte;
flat VARYING uint TextureKey;
flat VARYING uint TexelBounds;

#ifdef VERTEX_SHADER

struct FScreenVertex {
    vec2 Position;
    vec2 TexCoord;
    vec4 Color;
    vec4 ClipRect;
    uint Layer;
    uint QuadByte;
    uint TextureKey;
    uint TexelBounds;
};

layout(std430) readonly buffer Vertices { FScreenVertex vertices[]; };
uniform vec2 TargetSize;
uniform uint FirstVertex;

void MainVS()
{
    FScreenVertex vertex = vertices[FirstVertex + uint(gl_VertexID)];
    vec2 pixel = ScreenRect.xy + vertex.Position * ScreenRect.zw / ScreenSize;
    gl_Position = vec4(pixel * 2.0 / TargetSize - 1.0, 0.5, 1.0);
    TexCoord = vertex.TexCoord;
    Color = vertex.Color.rgb;
    ClipRect = vertex.ClipRect;
    Layer = vertex.Layer;
    QuadByte = vertex.QuadByte;
    TextureKey = vertex.TextureKey;
    TexelBounds = vertex.TexelBounds;
}

#else

#include "ConsoleTexels.glsl"
#include "TextureReplacement.glsl"

// Passes whose mirror has replacement pictures are compiled with them. A software rasteriser runs every side of a
// branch that it cannot rule out, so a look-up that finds nothing would cost each pixel all the same.
#ifdef REPLACED_TEXELS
const bool kMayReplace = true;
#else
const bool kMayReplace = false;
#endif

// With DECODED_TEXELS a textured quad's `Layer` names the tile that holds its texture's texels decoded
// (DecodedTexels.glsl).
#ifdef DECODED_TEXELS
uniform usampler2D DecodedTexels;
const int kTilesAcross = 16;
const int kTileSize = 256;
#endif

uniform sampler2DArray Textures;
uniform usampler2D Vram;
uniform uint DrawPass;
uniform float ColorScale;
uniform float OutputAlpha;

out vec4 OutColor;

const uint kUntextured = 0xFFFFu;

// A pixel's centre can fall on the very edge of a texel. This makes a quad's two triangles agree on which it shows.
const float kEdgeBias = 1.0 / 1024.0;

bool IsClipped()
{
    // The default clip, which is all of VRAM, is no clip: a wide window also shows what lies left of the screen.
    if (all(greaterThan(ClipRect.zw - ClipRect.xy, vec2(1023.5, 511.5))))
        return false;
    vec2 place = (gl_FragCoord.xy - ScreenRect.xy) * ScreenSize / ScreenRect.zw;
    return any(lessThan(place, ClipRect.xy)) || any(greaterThanEqual(place, ClipRect.zw));
}

// Never one of a neighbouring picture, and always within the page. Coordinates that are wholly off the page wrap, as
// on the console.
ivec2 NearestTexel()
{
    ivec4 bounds = ivec4(uvec4(TexelBounds) >> uvec4(0, 8, 16, 24) & 255u);
    ivec2 texel = ivec2(floor(TexCoord + kEdgeBias));
    return bounds.x <= bounds.z ? clamp(texel, bounds.xy, bounds.zw) : texel & 255;
}

vec4 SampleTexture()
{
#ifdef VRAM_SOURCE
    ivec2 texel = NearestTexel();
    vec4 replaced;
    if (kMayReplace &&
        ReplacedTexel(Vram, TextureKey, texel, clamp(TexCoord + kEdgeBias, vec2(texel), vec2(texel) + 0.999), replaced))
        return replaced;
#ifdef DECODED_TEXELS
    ivec2 tile = ivec2(int(Layer) % kTilesAcross, int(Layer) / kTilesAcross) * kTileSize;
    return TexelOfColour(texelFetch(DecodedTexels, tile + texel, 0).r);
#else
    return TexelOfColour(PageColour(Vram, TextureKey, texel));
#endif
#else
    return texelFetch(Textures, ivec3(NearestTexel(), Layer), 0);
#endif
}

void MainPS()
{
    if (IsClipped())
        discard;
    vec3 colour = Color / 255.0;
    if (Layer != kUntextured) {
        vec4 texel = SampleTexture();
        if (!IsDrawnInPass(texel, DrawPass))
            discard;
        colour = QuadByte != 0u ? Modulate(texel.rgb, Color) : texel.rgb;
    }
    OutColor = vec4(colour * ColorScale, OutputAlpha);
}

#endif
