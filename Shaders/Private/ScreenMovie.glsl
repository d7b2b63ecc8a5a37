// Shows a decoded movie frame with its subtitle. The planes are enlarged before they are turned into colour.

uniform sampler2D Luma;     // From -128 to 127.
uniform sampler2D Chroma;   // Cb and Cr, likewise, at half the size.
uniform sampler2D Subtitle; // At the frame's size, and transparent black where there is no text.
uniform vec4 ScreenRect;    // Where the screen lies in the target: x, y, width, height.
uniform vec2 ScreenSize;
uniform vec4 Placement;     // Where the movie lies in the screen.
uniform vec2 PictureSize;

out vec4 OutColor;

// A Catmull-Rom spline keeps the detail that a bilinear filter blurs. Its two middle taps share one lookup.
float SampleLuma(vec2 place)
{
    vec2 second = floor(place - 0.5) + 0.5;
    vec2 t = place - second;
    vec2 before = t * (t * (1.0 - 0.5 * t) - 0.5);
    vec2 third = t * (0.5 + t * (2.0 - 1.5 * t));
    vec2 after = t * t * (0.5 * t - 0.5);
    vec2 middle = 1.0 - before - after;

    vec2 weights[3] = vec2[](before, middle, after);
    vec2 taps[3] = vec2[](second - 1.0, second + third / middle, second + 2.0);
    float sum = 0.0;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x)
            sum += weights[x].x * weights[y].y * textureLod(Luma, vec2(taps[x].x, taps[y].y) / PictureSize, 0.0).r;
    }
    return sum;
}

// The console's decoder works in full-range YCbCr.
vec3 ToRgb(float luma, vec2 chroma)
{
    vec3 difference = vec3(1.402 * chroma.y, -0.3437 * chroma.x - 0.7143 * chroma.y, 1.772 * chroma.x);
    return clamp((luma + 128.0 + difference) / 255.0, 0.0, 1.0);
}

void MainPS()
{
    vec2 inScreen = (gl_FragCoord.xy - ScreenRect.xy) * ScreenSize / ScreenRect.zw;
    vec2 uv = (inScreen - Placement.xy) / Placement.zw;
    vec3 colour = vec3(0.0);
    if (all(greaterThanEqual(uv, vec2(0.0))) && all(lessThan(uv, vec2(1.0)))) {
        colour = ToRgb(SampleLuma(uv * PictureSize), textureLod(Chroma, uv, 0.0).rg);
        vec4 subtitle = textureLod(Subtitle, uv, 0.0);
        colour = subtitle.rgb + colour * (1.0 - subtitle.a);
    }
    OutColor = vec4(colour, 1.0);
}
