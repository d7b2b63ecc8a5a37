// Enlarges a decoded movie frame four times by following its edges, in signed integer samples with four fraction
// bits (a sample / 16 is the 8-bit component minus 128), and shows the result.
//
// The chain: the colour planes are brought to full size guided by the brightness (joint bilateral upsampling), with
// each block keeping its own mean colour; the image is doubled twice by directional cubic interpolation, first at
// the diagonal gaps and then at the rest; and the edges are thinned by warping the image towards them along the
// slope of a blurred edge map. Decisions closer than the decoder's noise are not taken: flat areas are interpolated
// in both directions alike.

uniform isampler2D Luma;   // Full size.
uniform isampler2D Chroma; // Cb, Cr, 0, 0 at half size.
uniform isampler2D Image;  // Luma, Cb, Cr, 0.
uniform isampler2D Strength;
uniform ivec2 ImageSize;
uniform int NoiseFloor;
uniform int ChromaNoise;
uniform ivec2 Direction;

uniform vec4 DisplayRect; // Where the screen lies in the target: x, y, width, height.
uniform ivec2 ScreenSize;
uniform vec4 Placement; // Where the movie lies in the screen.
uniform sampler2D Subtitle;

ivec4 ImageAt(ivec2 place)
{
    return texelFetch(Image, clamp(place, ivec2(0), textureSize(Image, 0) - 1), 0);
}

ivec4 Limited(vec4 value)
{
    return ivec4(clamp(round(value), vec4(-32768.0), vec4(32767.0)));
}

// The edge passes write strengths and the display pass colour; the others write samples.
#if defined(STRENGTH_PASS)
out int OutStrength;
#elif defined(DISPLAY_PASS)
out vec4 OutColor;
#else
out ivec4 OutSample;
#endif

int L(ivec2 place)
{
    return ImageAt(place).x;
}

vec4 ImageBetween(vec2 place)
{
    vec2 first = floor(place);
    vec2 t = place - first;
    ivec2 p = ivec2(first);
    vec4 top = mix(vec4(ImageAt(p)), vec4(ImageAt(p + ivec2(1, 0))), t.x);
    vec4 bottom = mix(vec4(ImageAt(p + ivec2(0, 1))), vec4(ImageAt(p + ivec2(1, 1))), t.x);
    return mix(top, bottom, t.y);
}

int StrengthAt(ivec2 place)
{
    return texelFetch(Strength, clamp(place, ivec2(0), textureSize(Strength, 0) - 1), 0).r;
}

#if !defined(STRENGTH_PASS) && !defined(DISPLAY_PASS)

// ---- Guide: the colour planes at full size, following the brightness. ----

// How far apart, in samples, two brightnesses may be and still share colour.
const float kGuideSigma = 320.0;

int BlockLuma(ivec2 chromaPlace)
{
    ivec2 first = chromaPlace * 2;
    int sum = 0;
    for (int i = 0; i < 4; ++i)
        sum += texelFetch(Luma, clamp(first + ivec2(i & 1, i >> 1), ivec2(0), ImageSize - 1), 0).r;
    return sum / 4;
}

void GuidePS()
{
    ivec2 place = ivec2(gl_FragCoord.xy);
    ivec2 chromaSize = max(ImageSize / 2, ivec2(1));
    int luma = texelFetch(Luma, place, 0).r;
    vec2 inChroma = (vec2(place) + 0.5) / 2.0 - 0.5;
    ivec2 base = ivec2(floor(inChroma));
    vec2 fraction = inChroma - vec2(base);
    vec2 sum = vec2(0.0);
    float weights = 0.0;
    for (int i = 0; i < 4; ++i) {
        ivec2 corner = ivec2(i & 1, i >> 1);
        ivec2 chromaPlace = clamp(base + corner, ivec2(0), chromaSize - 1);
        vec2 spatial = mix(1.0 - fraction, fraction, vec2(corner));
        float difference = float(luma - BlockLuma(chromaPlace));
        float weight = spatial.x * spatial.y * exp(-0.5 * difference * difference / (kGuideSigma * kGuideSigma)) + 1e-6;
        sum += weight * vec2(texelFetch(Chroma, chromaPlace, 0).rg);
        weights += weight;
    }
    OutSample = Limited(vec4(float(luma), sum / weights, 0.0));
}

// ---- Keep colour: each block's guided colour moved back towards the block's own, by at most the noise. ----

void KeepColourPS()
{
    ivec2 place = ivec2(gl_FragCoord.xy);
    ivec2 block = place / 2;
    ivec2 own = texelFetch(Chroma, block, 0).rg;
    ivec2 sum = ivec2(0);
    for (int i = 0; i < 4; ++i)
        sum += ImageAt(block * 2 + ivec2(i & 1, i >> 1)).yz;
    ivec2 correction = clamp(own - sum / 4, ivec2(-ChromaNoise), ivec2(ChromaNoise));
    ivec4 guided = ImageAt(place);
    OutSample = ivec4(guided.x, guided.yz + correction, 0);
}

// ---- Doubling: directional cubic interpolation. ----

// Along a line of four known samples, the middle one between the second and the third; kept between its four
// neighbours' extremes, so that it cannot ring.
vec4 Cubic(ivec4 a, ivec4 b, ivec4 c, ivec4 d)
{
    vec4 value = (-vec4(a) + 9.0 * vec4(b) + 9.0 * vec4(c) - vec4(d)) / 16.0;
    return value;
}

vec4 Bounded(vec4 value, ivec4 n0, ivec4 n1, ivec4 n2, ivec4 n3)
{
    vec4 low = vec4(min(min(n0, n1), min(n2, n3)));
    vec4 high = vec4(max(max(n0, n1), max(n2, n3)));
    return clamp(value, low, high);
}

// Interpolates across the weaker gradient. Gradients that differ by less than the noise are blended by their
// weights, which in a flat area gives both directions alike.
vec4 Directional(vec4 alongFirst, vec4 alongSecond, float firstGradient, float secondGradient)
{
    const float kDecisive = 1.15;
    if (abs(firstGradient - secondGradient) >= float(NoiseFloor)) {
        if ((1.0 + firstGradient) > kDecisive * (1.0 + secondGradient))
            return alongSecond;
        if ((1.0 + secondGradient) > kDecisive * (1.0 + firstGradient))
            return alongFirst;
    }
    float firstWeight = 1.0 / (1.0 + pow(firstGradient / 256.0, 5.0));
    float secondWeight = 1.0 / (1.0 + pow(secondGradient / 256.0, 5.0));
    return (firstWeight * alongFirst + secondWeight * alongSecond) / (firstWeight + secondWeight);
}

// Reads the image at half the target's size. The known samples land on even places; the diagonal gaps between four
// of them are filled here, and the rest are left for the next pass.
void DiagonalsPS()
{
    ivec2 target = ivec2(gl_FragCoord.xy);
    ivec2 source = target / 2;
    if (target % 2 == ivec2(0)) {
        OutSample = ImageAt(source);
        return;
    }
    if (target.x % 2 == 0 || target.y % 2 == 0) {
        OutSample = ivec4(0);
        return;
    }
    // Between source and source + (1, 1). Down-right runs along `\`, up-right along `/`.
    float downRight = 0.0, upRight = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            ivec2 p = source + ivec2(x, y);
            downRight += float(abs(L(p) - L(p + ivec2(1, 1))));
            upRight += float(abs(L(p + ivec2(0, 1)) - L(p + ivec2(1, 0))));
        }
    }
    ivec4 a = ImageAt(source + ivec2(-1, -1)), b = ImageAt(source), c = ImageAt(source + ivec2(1, 1)),
          d = ImageAt(source + ivec2(2, 2));
    ivec4 e = ImageAt(source + ivec2(2, -1)), f = ImageAt(source + ivec2(1, 0)), g = ImageAt(source + ivec2(0, 1)),
          h = ImageAt(source + ivec2(-1, 2));
    vec4 value = Directional(Cubic(a, b, c, d), Cubic(e, f, g, h), downRight, upRight);
    OutSample = Limited(Bounded(value, b, c, f, g));
}

// The places of the doubled image that are known: those with an even sum of coordinates. Beyond an edge the
// nearest known place stands in.
ivec4 KnownAt(ivec2 place)
{
    ivec2 inside = clamp(place, ivec2(0), textureSize(Image, 0) - 1);
    if (((inside.x + inside.y) & 1) != 0)
        inside.x += inside.x == 0 ? 1 : -1;
    return ImageAt(inside);
}

int KnownLuma(ivec2 place)
{
    return KnownAt(place).x;
}

// The places left between known samples above, below and on both sides.
void RestPS()
{
    ivec2 target = ivec2(gl_FragCoord.xy);
    if (target.x % 2 == target.y % 2) {
        OutSample = ImageAt(target);
        return;
    }
    float across = 0.0, down = 0.0;
    for (int side = -1; side <= 1; side += 2) {
        across += float(abs(KnownLuma(target + ivec2(-2, side)) - KnownLuma(target + ivec2(0, side))));
        across += float(abs(KnownLuma(target + ivec2(0, side)) - KnownLuma(target + ivec2(2, side))));
        down += float(abs(KnownLuma(target + ivec2(side, -2)) - KnownLuma(target + ivec2(side, 0))));
        down += float(abs(KnownLuma(target + ivec2(side, 0)) - KnownLuma(target + ivec2(side, 2))));
    }
    across += float(abs(KnownLuma(target + ivec2(-1, 0)) - KnownLuma(target + ivec2(1, 0))));
    down += float(abs(KnownLuma(target + ivec2(0, -1)) - KnownLuma(target + ivec2(0, 1))));
    ivec4 left = KnownAt(target + ivec2(-1, 0)), right = KnownAt(target + ivec2(1, 0));
    ivec4 up = KnownAt(target + ivec2(0, -1)), below = KnownAt(target + ivec2(0, 1));
    vec4 alongRow = Cubic(KnownAt(target + ivec2(-3, 0)), left, right, KnownAt(target + ivec2(3, 0)));
    vec4 alongColumn = Cubic(KnownAt(target + ivec2(0, -3)), up, below, KnownAt(target + ivec2(0, 3)));
    vec4 value = Directional(alongRow, alongColumn, across, down);
    OutSample = Limited(Bounded(value, left, right, up, below));
}

#elif defined(STRENGTH_PASS)

// ---- Edges: how strongly the brightness changes, blurred, and the warp that thins edges. ----

void EdgesPS()
{
    ivec2 p = ivec2(gl_FragCoord.xy);
    int across = L(p + ivec2(1, -1)) + 2 * L(p + ivec2(1, 0)) + L(p + ivec2(1, 1)) - L(p + ivec2(-1, -1)) -
                 2 * L(p + ivec2(-1, 0)) - L(p + ivec2(-1, 1));
    int down = L(p + ivec2(-1, 1)) + 2 * L(p + ivec2(0, 1)) + L(p + ivec2(1, 1)) - L(p + ivec2(-1, -1)) -
               2 * L(p + ivec2(0, -1)) - L(p + ivec2(1, -1));
    OutStrength = clamp((abs(across) + abs(down)) / 4, 0, 32767);
}

void BlurPS()
{
    ivec2 p = ivec2(gl_FragCoord.xy);
    int sum = StrengthAt(p - 2 * Direction) + 4 * StrengthAt(p - Direction) + 6 * StrengthAt(p) +
              4 * StrengthAt(p + Direction) + StrengthAt(p + 2 * Direction);
    OutStrength = sum / 16;
}

#endif
#if !defined(STRENGTH_PASS) && !defined(DISPLAY_PASS)

// How far, in pixels of the enlarged image, a sample moves for each unit of the edge map's slope, and at most.
const float kWarpDepth = 1.0 / 512.0;
const float kLongestWarp = 1.0;

void WarpPS()
{
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec2 slope = 0.5 * vec2(StrengthAt(p + ivec2(1, 0)) - StrengthAt(p - ivec2(1, 0)),
                            StrengthAt(p + ivec2(0, 1)) - StrengthAt(p - ivec2(0, 1)));
    // Each side of an edge takes its samples from farther out, so the edge's slope narrows.
    vec2 warp = slope * kWarpDepth;
    float distance = length(warp);
    if (distance > kLongestWarp)
        warp *= kLongestWarp / distance;
    OutSample = Limited(ImageBetween(vec2(p) - warp));
}

#elif defined(DISPLAY_PASS)

// ---- Display: the enlarged frame in its place, turned into colour, with the subtitle over it. ----

// The console's decoder works in full-range YCbCr.
vec3 ToRgb(vec3 samples)
{
    vec3 ycc = samples / 16.0;
    vec3 difference = vec3(1.402 * ycc.z, -0.3437 * ycc.y - 0.7143 * ycc.z, 1.772 * ycc.y);
    return clamp((ycc.x + 128.0 + difference) / 255.0, 0.0, 1.0);
}

// Each doubling keeps sample i at place 2i, half a pixel before the middle of the two places that it covers, so the
// enlarged image lies 0.5 x 2 + 0.5 = 1.5 of its pixels to the left of and above the frame.
const vec2 kDoublingShift = vec2(1.5);

void DisplayPS()
{
    vec2 inScreen = (gl_FragCoord.xy - DisplayRect.xy) * vec2(ScreenSize) / DisplayRect.zw;
    vec2 uv = (inScreen - Placement.xy) / Placement.zw;
    vec3 colour = vec3(0.0);
    if (all(greaterThanEqual(uv, vec2(0.0))) && all(lessThan(uv, vec2(1.0)))) {
        colour = ToRgb(ImageBetween(uv * vec2(ImageSize) - 0.5 - kDoublingShift).xyz);
        vec4 subtitle = textureLod(Subtitle, uv, 0.0);
        colour = subtitle.rgb + colour * (1.0 - subtitle.a);
    }
    OutColor = vec4(colour, 1.0);
}
#endif
