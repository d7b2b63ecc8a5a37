// Writes a picture into a rectangle of the emulated VRAM texture as the 16-bit words that the console stores, so
// that whatever samples VRAM there shows the picture. Without a source the rectangle is written black.

uniform vec4 Rect; // x, y, width, height in VRAM units.

#ifdef VERTEX_SHADER

uniform vec2 VramSize;

void MainVS()
{
    // Two triangles: 0, 1, 2 and 1, 3, 2 of the rectangle's corners.
    const int kCorners[6] = int[6](0, 1, 2, 1, 3, 2);
    int corner = kCorners[gl_VertexID];
    vec2 unit = Rect.xy + Rect.zw * vec2(float(corner & 1), float(corner >> 1));
    gl_Position = vec4(unit * 2.0 / VramSize - 1.0, 0.5, 1.0);
}

#else

uniform ivec2 ScreenOffset; // The point of the source that the rectangle's top left shows.
uniform uint Brightness;    // 128 leaves the colour as it is.
uniform uint bHasSource;
uniform sampler2D Source;

out uint OutWord;

// A channel of the picture as the console's five bits, dimmed or brightened as the console's own copies inside VRAM
// are: by brightness / 128, in whole steps, and at most 31.
uint Channel(float value)
{
    uint steps = uint(clamp(floor(value * 31.0 + 0.5), 0.0, 31.0));
    return min(steps * Brightness >> 7, 31u);
}

void MainPS()
{
    ivec2 at = ScreenOffset + ivec2(gl_FragCoord.xy - Rect.xy);
    ivec2 size = textureSize(Source, 0);
    vec3 colour = vec3(0.0);
    if (bHasSource != 0u && all(greaterThanEqual(at, ivec2(0))) && all(lessThan(at, size)))
        colour = texelFetch(Source, at, 0).rgb;
    OutWord = Channel(colour.r) | Channel(colour.g) << 5 | Channel(colour.b) << 10;
}

#endif
