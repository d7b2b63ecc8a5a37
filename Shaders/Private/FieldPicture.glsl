// Draws a picture (usually one that was on screen a moment ago) into a target as textured triangles: a whole quad
// that covers a picture, or the cells of the screen wave. Corners and texel coordinates are in the caller's units;
// `Placement` and `SourcePlacement` turn them into target pixels and texture coordinates.

#ifdef VERTEX_SHADER
#define VARYING out
#else
#define VARYING in
#endif

VARYING vec2 SourceUv;
VARYING float Shade;

#ifdef VERTEX_SHADER

layout(std430) readonly buffer Vertices { vec4 vertices[]; };
layout(std430) readonly buffer Shades { float shades[]; };
uniform vec4 Placement;       // Scale x, scale y, offset x, offset y.
uniform vec4 SourcePlacement; // The same for texel coordinates; 0 to 1 spans the source.
uniform vec2 TargetSize;
uniform uint bShaded;

void MainVS()
{
    vec4 corner = vertices[gl_VertexID];
    vec2 pixel = corner.xy * Placement.xy + Placement.zw;
    gl_Position = vec4(pixel * 2.0 / TargetSize - 1.0, 0.5, 1.0);
    SourceUv = corner.zw * SourcePlacement.xy + SourcePlacement.zw;
    Shade = shades[bShaded != 0u ? gl_VertexID : 0];
}

#else

uniform sampler2D Source;
uniform float ColorScale;
uniform uint bBlackIsTransparent;
uniform float OutputAlpha;

out vec4 OutColor;

void MainPS()
{
    vec3 colour = textureLod(Source, SourceUv, 0.0).rgb;
    // Black is what the console writes as nothing; a tenth of a step of an 8-bit channel allows for filtering.
    if (bBlackIsTransparent != 0u && max(colour.r, max(colour.g, colour.b)) < 0.1 / 255.0)
        discard;
    OutColor = vec4(colour * Shade * ColorScale, OutputAlpha);
}

#endif
