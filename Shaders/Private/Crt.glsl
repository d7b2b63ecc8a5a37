// The CRT filter's passes. The tube is simulated one scanline at a time: the lines are taken from the picture, sent
// through a signal that blurs and bleeds, spread into a glow, and only the last pass works at the output's size,
// where the beam, the mask and the glass are drawn.
//
// Colours are light (linear) from the signal on; the tube's gamma turns the picture into light and the display's
// gamma turns it back.

out vec4 OutColor;

const vec3 kLumaWeights = vec3(0.299, 0.587, 0.114);

float Gaussian(float distance, float sigma)
{
    return exp(-0.5 * distance * distance / (sigma * sigma));
}


// ---- Lines: one row for each scanline, the mean of the picture's rows that the line covers. ----

uniform sampler2D Picture;
uniform ivec2 SourceSize; // The picture area's size.
uniform float SourceLinePitch;
uniform float FirstSourceLineTop;

void LinesPS()
{
    int x = int(gl_FragCoord.x);
    float top = FirstSourceLineTop + floor(gl_FragCoord.y) * SourceLinePitch;
    float bottom = top + SourceLinePitch;
    vec3 sum = vec3(0.0);
    for (int row = max(int(floor(top)), 0); row < min(int(ceil(bottom)), SourceSize.y); ++row) {
        float covered = min(bottom, float(row + 1)) - max(top, float(row));
        sum += covered * texelFetch(Picture, ivec2(x, row), 0).rgb;
    }
    // The extra lines above and below the picture stay black.
    OutColor = vec4(sum / SourceLinePitch, 1.0);
}

// ---- Signal: each line blurred along itself, the colour more than the brightness, then turned into light. ----

uniform sampler2D Lines;
uniform ivec2 LinesSize;
uniform float LumaSigma;   // In picture pixels.
uniform float ChromaSigma; // Likewise.
uniform float TubeGamma;

// Below this a Gaussian is all centre.
const float kNarrowestSigma = 0.2;
const int kWidestReach = 48;

void SignalPS()
{
    ivec2 place = ivec2(gl_FragCoord.xy);
    float lumaSigma = max(LumaSigma, kNarrowestSigma);
    float chromaSigma = max(ChromaSigma, kNarrowestSigma);
    int reach = min(int(ceil(3.0 * max(lumaSigma, chromaSigma))), kWidestReach);
    vec3 luma = vec3(0.0);
    vec3 chroma = vec3(0.0);
    vec2 weights = vec2(0.0);
    for (int offset = -reach; offset <= reach; ++offset) {
        vec3 colour = texelFetch(Lines, ivec2(clamp(place.x + offset, 0, LinesSize.x - 1), place.y), 0).rgb;
        vec2 weight = vec2(Gaussian(float(offset), lumaSigma), Gaussian(float(offset), chromaSigma));
        luma += colour * weight.x;
        chroma += colour * weight.y;
        weights += weight;
    }
    // The colour as the wider blur gives it, with the brightness of the narrower one, as a composite signal carries
    // them apart.
    luma /= weights.x;
    chroma /= weights.y;
    vec3 colour = clamp(chroma + dot(luma - chroma, kLumaWeights), 0.0, 1.0);
    OutColor = vec4(pow(colour, vec3(TubeGamma)), 1.0);
}

// ---- Glow: the signal at one column for each console pixel, spread across and then down. ----

uniform sampler2D Signal;
uniform ivec2 SignalSize;
uniform float GlowSigma; // In console pixels and lines.

int GlowReach()
{
    return int(ceil(2.5 * GlowSigma));
}

void GlowAcrossPS()
{
    float row = (floor(gl_FragCoord.y) + 0.5) / float(SignalSize.y);
    vec3 sum = vec3(0.0);
    float weights = 0.0;
    for (int offset = -GlowReach(); offset <= GlowReach(); ++offset) {
        float x = (floor(gl_FragCoord.x) + float(offset) + 0.5) * SourceLinePitch;
        float weight = Gaussian(float(offset), GlowSigma);
        sum += weight * textureLod(Signal, vec2(x / float(SignalSize.x), row), 0.0).rgb;
        weights += weight;
    }
    OutColor = vec4(sum / weights, 1.0);
}

uniform sampler2D GlowAcross;
uniform ivec2 GlowSize;

void GlowDownPS()
{
    ivec2 place = ivec2(gl_FragCoord.xy);
    vec3 sum = vec3(0.0);
    float weights = 0.0;
    for (int offset = -GlowReach(); offset <= GlowReach(); ++offset) {
        float weight = Gaussian(float(offset), GlowSigma);
        sum += weight * texelFetch(GlowAcross, ivec2(place.x, clamp(place.y + offset, 0, GlowSize.y - 1)), 0).rgb;
        weights += weight;
    }
    OutColor = vec4(sum / weights, 1.0);
}

// ---- Screen: the beam across the lines, the glow, the mask and the glass, at the output's size. ----

uniform sampler2D Glow;
uniform ivec2 OutputSize;
uniform vec2 AreaMin;
uniform float LinePitch;    // Output pixels for each scanline.
uniform float FirstLineTop; // Likewise, below the area's top.
uniform int LineCount;
uniform float ScanlineStrength;
uniform int MaskKind; // 0 none, 1 aperture grille, 2 slot mask.
uniform int MaskPitch;
uniform float MaskStrength;
uniform float GlowAmount;
uniform vec2 Curve;
uniform float CornerRadius; // In output pixels.
uniform float Vignette;
uniform float DisplayGamma;

const int kApertureGrille = 1;
const int kSlotMask = 2;

// The beam's width, in lines, for dark and for bright light: a bright beam blooms and fills the gap between lines.
const float kDarkBeamSigma = 0.22;
const float kBrightBeamSigma = 0.34;

// From the flat glass to the bulging tube: a point of the area, centred and from -1 to 1, moves outwards the more
// the farther it lies from the other axis.
vec2 Bulge(vec2 centred)
{
    return centred * (1.0 + Curve * centred.yx * centred.yx) / (1.0 + Curve);
}

vec3 LineLight(int line, float x)
{
    if (line < 0 || line >= LineCount)
        return vec3(0.0);
    return textureLod(Signal, vec2(x / float(OutputSize.x), (float(line) + 0.5) / float(LineCount)), 0.0).rgb;
}

// The beam's light at `lineY` (in lines), from the three lines nearest. Each beam is a Gaussian whose area is one
// line, so a flat picture keeps its brightness however strong the scanlines are.
vec3 BeamLight(float lineY, float x)
{
    int line = int(floor(lineY));
    vec3 sum = vec3(0.0);
    for (int near = line - 1; near <= line + 1; ++near) {
        vec3 light = LineLight(near, x);
        vec3 sigma = mix(vec3(kDarkBeamSigma), vec3(kBrightBeamSigma), sqrt(light));
        float distance = lineY - (float(near) + 0.5);
        sum += light * exp(-0.5 * distance * distance / (sigma * sigma)) / (sigma * 2.5066283);
    }
    return mix(LineLight(line, x), sum, ScanlineStrength);
}

// The phosphors that light at a pixel, divided by their mean so that the mask dims nothing on average.
vec3 MaskLight(vec2 pixel)
{
    if (MaskKind != kApertureGrille && MaskKind != kSlotMask)
        return vec3(1.0);
    ivec2 place = ivec2(floor(pixel));
    int stripe = (place.x % MaskPitch) * 3 / MaskPitch;
    vec3 phosphors = vec3(equal(ivec3(stripe), ivec3(0, 1, 2)));
    float mean = 1.0 / 3.0;
    if (MaskKind == kSlotMask) {
        // Slots twice as tall as a triad is wide, every other column of them half a slot lower, with a dark bar
        // between slots.
        int slotHeight = 2 * MaskPitch;
        int y = place.y + (place.x / MaskPitch % 2) * MaskPitch;
        int bar = max(MaskPitch / 3, 1);
        if (y % slotHeight < bar)
            phosphors = vec3(0.0);
        mean *= float(slotHeight - bar) / float(slotHeight);
    }
    vec3 mask = mix(vec3(1.0), phosphors, MaskStrength);
    return mask / mix(1.0, mean, MaskStrength);
}

// 1 inside the rounded rectangle of the glass, 0 outside, with a pixel's width of shading between.
float Glass(vec2 pixel)
{
    vec2 size = vec2(OutputSize);
    vec2 fromCorner = max(CornerRadius - min(pixel, size - pixel), 0.0);
    float outside = max(length(fromCorner) - CornerRadius, 0.0);
    vec2 inside = clamp(min(pixel, size - pixel) + 0.5, 0.0, 1.0);
    return clamp(1.0 - outside, 0.0, 1.0) * inside.x * inside.y;
}

void ScreenPS()
{
    vec2 size = vec2(OutputSize);
    vec2 centred = (gl_FragCoord.xy - AreaMin) / size * 2.0 - 1.0;
    vec2 bulged = Bulge(centred);
    vec2 pixel = (bulged * 0.5 + 0.5) * size;

    float lineY = (pixel.y - FirstLineTop) / LinePitch;
    vec3 light = BeamLight(lineY, pixel.x);
    vec2 glowPlace = vec2(pixel.x / SourceLinePitch / float(GlowSize.x), lineY / float(GlowSize.y));
    vec3 glow = textureLod(Glow, glowPlace, 0.0).rgb;
    // Only the light that spreads past a pixel adds to it, so flat areas keep their brightness.
    light += 4.0 * GlowAmount * max(glow - light, 0.0);
    light *= MaskLight(gl_FragCoord.xy - AreaMin);
    light *= 1.0 - Vignette * 0.5 * dot(bulged, bulged);
    light *= Glass(pixel);
    OutColor = vec4(pow(clamp(light, 0.0, 1.0), vec3(1.0 / DisplayGamma)), 1.0);
}
