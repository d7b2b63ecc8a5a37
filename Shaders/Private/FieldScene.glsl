// Draws the field's 3-D scene: scenery, sprites, particles, models and the backdrop, all as corners that name their
// polygon, their transform and their texels. There are no vertex streams: the vertex shader walks `Order`.
//
// View space is the console's: x to the right, y down, z away from the eye. Depth is reversed, 1 nearest.

#ifdef VERTEX_SHADER
#define VARYING out
#else
#define VARYING in
#endif

struct FFieldCorner {
    vec3 Position;
    uint Polygon;
    float U;
    float V;
    uint Object;
    uint CornerNumber;
};

struct FFieldPolygon {
    uint Texture;
    uint Flags;
    uint WindowMin;
    uint WindowMax;
};

layout(std430) readonly buffer Polygons { FFieldPolygon polygons[]; };
layout(std430) readonly buffer DynamicPolygons { FFieldPolygon dynamicPolygons[]; };
uniform uint StaticPolygons;

const uint kUntextured = 0xFFFFFFFFu;
const uint kRawTexture = 1u << 0;
const uint kSprite = 1u << 2;
const uint kRepeatingWindow = 1u << 3;
const int kDepthKeyShift = 8;

FFieldPolygon PolygonAt(uint index)
{
    return index < StaticPolygons ? polygons[index] : dynamicPolygons[index - StaticPolygons];
}

#ifndef RESOLVE
centroid VARYING vec2 TexCoord;
VARYING vec3 Color;
// The polygon's own record, which every corner of it has.
flat VARYING uvec4 Polygon;
// Where its texels lie decoded, when they do (DecodedTexels.glsl).
flat VARYING uint DecodedTile;
#endif

#ifdef VERTEX_SHADER

layout(std430) readonly buffer Corners { FFieldCorner corners[]; };
layout(std430) readonly buffer DynamicCorners { FFieldCorner dynamicCorners[]; };
layout(std430) readonly buffer Order { uint order[]; };
layout(std430) readonly buffer Objects { vec4 objects[]; };
layout(std430) readonly buffer Colors { uvec4 colors[]; };

// Pairs of texture key and tile, sorted by key.
layout(std430) readonly buffer DecodedKeys { uvec2 decodedKeys[]; };
uniform uint DecodedKeyCount;

uniform uint StaticCorners;
uniform uint FirstVertex;
uniform vec2 ProjectionScale;
uniform float NearPlane;
// Moves the depth that a draw tests and writes nearer (below 0) or farther, in units of view space.
uniform float EntryMargin;
uniform uint SlopeMargin;
uniform vec3 FloorUp;
// How far what lies on the floor is lifted for the depth test, and the most depth that the lift may change.
uniform vec2 ShadowHeights;

// The field keys a sprite's or a particle's depth as the console's ordering table does: a key counts sixteen units of
// view space.
const float kUnitsPerDepthKey = 16.0;
// Scenery with a slope margin keeps its own depth a little behind the painter's order, so that what is drawn over it
// at the same depth is not lost to rounding.
const float kSlopeMarginUnits = 2.0;

invariant gl_Position;

FFieldCorner CornerAt(uint index)
{
    return index < StaticCorners ? corners[index] : dynamicCorners[index - StaticCorners];
}

vec3 ToView(FFieldCorner corner)
{
    vec4 place = vec4(corner.Position, 1.0);
    uint row = corner.Object * 3u;
    return vec3(dot(objects[row], place), dot(objects[row + 1u], place), dot(objects[row + 2u], place));
}

// The bits of a texture's flags that say which texels it shows, as the decoded tiles are keyed.
uint DecodedTexelKey(uint texture)
{
    uint key = texture & 0xFFFFFFu;
    return bitfieldExtract(key, 5, 2) >= 2u ? key & 0xFFu : key;
}

uint DecodedTileOf(uint texture)
{
    uint key = DecodedTexelKey(texture);
    uint low = 0u;
    uint high = DecodedKeyCount;
    while (low < high) {
        uint middle = (low + high) >> 1;
        if (decodedKeys[middle].x < key)
            low = middle + 1u;
        else
            high = middle;
    }
    return low < DecodedKeyCount && decodedKeys[low].x == key ? decodedKeys[low].y : 0u;
}

vec3 ColorOfWord(uint word)
{
    return vec3(uvec3(word, word >> 8, word >> 16) & 255u);
}

void MainVS()
{
    FFieldCorner corner = CornerAt(order[FirstVertex + uint(gl_VertexID)]);
    FFieldPolygon polygon = PolygonAt(corner.Polygon);
    vec3 view = ToView(corner);

    // A sprite stands upright at the depth that the game gave it, whatever its corners' own.
    uint depthKey = polygon.Flags >> kDepthKeyShift;
    float depth = depthKey != 0u ? float(depthKey - 1u) * kUnitsPerDepthKey : view.z;
    // What lies on the floor is tested as if lifted off it, so that the floor never cuts into it.
    if (ShadowHeights.x > 0.0)
        depth += clamp(FloorUp.z * ShadowHeights.x, -ShadowHeights.y, ShadowHeights.y);
    depth += EntryMargin + (SlopeMargin != 0u ? kSlopeMarginUnits : 0.0);
    depth = max(depth, NearPlane);

    // A corner at or behind the eye keeps its own w and lies beyond the near end of the depth range, so that its
    // polygon is cut where it passes the eye rather than thrown across the picture.
    float w = view.z;
    gl_Position = vec4(view.xy * ProjectionScale, w > 0.0 ? NearPlane * w / depth : NearPlane, w);
    TexCoord = vec2(corner.U, corner.V);
    Color = ColorOfWord(colors[corner.Polygon][corner.CornerNumber] & 0xFFFFFFu);
    Polygon = uvec4(polygon.Texture, polygon.Flags, polygon.WindowMin, polygon.WindowMax);
    DecodedTile = DecodedKeyCount != 0u && polygon.Texture != kUntextured ? DecodedTileOf(polygon.Texture) : 0u;
}

#elif !defined(RESOLVE)

// A draw that writes neither depth nor stencil tests them before its pixels are shaded: what it discards then changes
// nothing, and what is hidden costs nothing.
#ifdef EARLY_TESTS
layout(early_fragment_tests) in;
#endif

#include "ConsoleTexels.glsl"
#include "TextureReplacement.glsl"

uniform usampler2D Vram;
uniform uint DrawPass;
uniform uint Filter;
uniform uint SpriteFilter;
// VRAM's 4-bit and 8-bit texel indices, four times enlarged across and down (TextureUpscale.glsl).
uniform usampler2D Upscaled4;
uniform usampler2D Upscaled8;
uniform float ColorScale;
uniform float OutputAlpha;

out vec4 OutColor;

// A pass is compiled with only the ways of sampling that its filters and its replacement pictures can take. A software
// rasteriser runs every side of a branch that it cannot rule out, so a way that no polygon takes would cost each pixel.
#ifdef BLENDED_TEXELS
const bool kMayBlend = true;
#else
const bool kMayBlend = false;
#endif
#ifdef UPSCALED_TEXELS
const bool kMayUpscale = true;
#else
const bool kMayUpscale = false;
#endif
#ifdef REPLACED_TEXELS
const bool kMayReplace = true;
#else
const bool kMayReplace = false;
#endif
// Every texture that the pass samples has its tile of decoded texels.
#ifdef DECODED_TEXELS
uniform usampler2D DecodedTexels;
const int kTilesAcross = 16;
const int kTileSize = 256;
#endif

const uint kNearest = 0u;
const uint kCrisp = 1u;
const uint kUpscaled = 3u;
const int kUpscale = 4;

// A pixel's centre can fall on the very edge of a texel. This makes a polygon's two triangles agree on which it shows.
const float kEdgeBias = 1.0 / 1024.0;

ivec4 WindowOf(FFieldPolygon polygon)
{
    return ivec4(polygon.WindowMin & 255u, polygon.WindowMin >> 8 & 255u, polygon.WindowMax & 255u,
                 polygon.WindowMax >> 8 & 255u);
}

// Never one of a neighbouring picture: texels outside the window are its edge, or wrap around it when it repeats.
// A repeating window holds its offset and, as the console's texture window does, the two's complement of its size:
// the texel keeps its low bits within the size and takes the offset's bits above them.
ivec2 InWindow(ivec2 texel, ivec4 window, bool repeats)
{
    if (repeats)
        return (texel & ~window.zw & 255) | (window.xy & window.zw);
    return clamp(texel, window.xy, window.zw);
}

// `texel` lies within the page's 256 x 256.
vec4 TexelAt(FFieldPolygon polygon, ivec2 texel)
{
#ifdef DECODED_TEXELS
    ivec2 tile = ivec2(int(DecodedTile) % kTilesAcross, int(DecodedTile) / kTilesAcross) * kTileSize;
    return TexelOfColour(texelFetch(DecodedTexels, tile + texel, 0).r);
#else
    return TexelOfColour(PageColour(Vram, polygon.Texture, texel));
#endif
}

vec4 SampleNearest(FFieldPolygon polygon, ivec4 window, bool repeats)
{
    return TexelAt(polygon, InWindow(ivec2(floor(TexCoord + kEdgeBias)), window, repeats));
}

// Four texels blended; transparent ones give no colour, and the nearest decides the kind of texel. Crisp blends only
// across the last pixel before a texel's edge, so that texels stay square however large they are drawn.
vec4 SampleBlended(FFieldPolygon polygon, ivec4 window, bool repeats, bool crisp)
{
    vec2 place = TexCoord - 0.5;
    vec2 base = floor(place);
    vec2 fraction = place - base;
    if (crisp) {
        vec2 texelsPerPixel = max(fwidth(TexCoord), vec2(1e-4));
        fraction = clamp((fraction - 0.5) / texelsPerPixel + 0.5, 0.0, 1.0);
    }
    ivec2 corner = ivec2(base);
    vec4 a = TexelAt(polygon, InWindow(corner, window, repeats));
    vec4 b = TexelAt(polygon, InWindow(corner + ivec2(1, 0), window, repeats));
    vec4 c = TexelAt(polygon, InWindow(corner + ivec2(0, 1), window, repeats));
    vec4 d = TexelAt(polygon, InWindow(corner + ivec2(1, 1), window, repeats));
    vec4 weights = vec4((1.0 - fraction.x) * (1.0 - fraction.y), fraction.x * (1.0 - fraction.y),
                        (1.0 - fraction.x) * fraction.y, fraction.x * fraction.y);
    weights *= step(0.25, vec4(a.a, b.a, c.a, d.a));
    float total = weights.x + weights.y + weights.z + weights.w;
    vec4 nearest = SampleNearest(polygon, window, repeats);
    if (total <= 0.0)
        return nearest;
    vec3 colour = (a.rgb * weights.x + b.rgb * weights.y + c.rgb * weights.z + d.rgb * weights.w) / total;
    return vec4(colour, nearest.a);
}

// The enlarged index of the texel's quarter that the pixel lies in, through the palette: the same window rules,
// applied to whole texels.
vec4 SampleUpscaled(FFieldPolygon polygon, ivec4 window, bool repeats)
{
    ivec2 fine = ivec2(floor((TexCoord + kEdgeBias / float(kUpscale)) * float(kUpscale)));
    ivec2 texel = fine >> 2;
    ivec2 inTexel = fine - texel * kUpscale;
    ivec2 shown = InWindow(texel, window, repeats);
    ivec2 origin = PageOrigin(polygon.Texture);
    ivec2 place = (ivec2(origin.x << TexelShift(polygon.Texture), origin.y) + shown) * kUpscale + inTexel;
    uint index = TexelShift(polygon.Texture) == 2 ? texelFetch(Upscaled4, place, 0).r
                                                  : texelFetch(Upscaled8, place, 0).r;
    return TexelOfColour(PaletteColour(Vram, polygon.Texture, index));
}

vec4 SampleTexture(FFieldPolygon polygon)
{
    uint chosen = (polygon.Flags & kSprite) != 0u ? SpriteFilter : Filter;
    ivec4 window = WindowOf(polygon);
    bool repeats = (polygon.Flags & kRepeatingWindow) != 0u;
    // A replacement picture is drawn at its own resolution, whatever the filter.
    if (kMayReplace) {
        ivec2 texel = InWindow(ivec2(floor(TexCoord + kEdgeBias)), window, repeats);
        vec4 replaced;
        if (ReplacedTexel(Vram, polygon.Texture, texel, vec2(texel) + fract(TexCoord + kEdgeBias), replaced))
            return replaced;
    }
    if (!(kMayBlend || kMayUpscale) || chosen == kNearest)
        return SampleNearest(polygon, window, repeats);
    // Direct colour and the extra rows are not enlarged.
    if (kMayUpscale && chosen == kUpscaled) {
        if (TexelShift(polygon.Texture) != 0 && PageOrigin(polygon.Texture).y < 512)
            return SampleUpscaled(polygon, window, repeats);
        chosen = kCrisp;
    }
    return SampleBlended(polygon, window, repeats, chosen == kCrisp);
}

void MainPS()
{
    // A pass that writes no colour and keeps every texel that it samples has nothing to look up: only its depth and
    // stencil are drawn.
#ifdef KEEPS_EVERY_TEXEL
    OutColor = vec4(0.0);
    return;
#endif
    FFieldPolygon polygon = FFieldPolygon(Polygon.x, Polygon.y, Polygon.z, Polygon.w);
    vec3 colour = Color / 255.0;
    if (polygon.Texture != kUntextured) {
        vec4 texel = SampleTexture(polygon);
        if (!IsDrawnInPass(texel, DrawPass))
            discard;
        colour = (polygon.Flags & kRawTexture) != 0u ? texel.rgb : Modulate(texel.rgb, Color);
    }
    OutColor = vec4(colour * ColorScale, OutputAlpha);
}

#else

uniform sampler2D Scene;
uniform ivec2 AreaOrigin;
uniform int Factor;

out vec4 OutColor;

// Copies the finished scene into the picture, taking the mean of each square of `Factor` x `Factor` texels.
void ResolvePS()
{
    ivec2 first = (ivec2(gl_FragCoord.xy) - AreaOrigin) * Factor;
    vec4 sum = vec4(0.0);
    for (int y = 0; y < Factor; ++y)
        for (int x = 0; x < Factor; ++x)
            sum += texelFetch(Scene, first + ivec2(x, y), 0);
    OutColor = vec4((sum / float(Factor * Factor)).rgb, 1.0);
}

#endif
