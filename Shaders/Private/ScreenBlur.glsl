// A soft blur of one area of a picture: a 3 x 3 tent of taps `Step` pixels apart, each tap kept inside the area so
// that nothing beside it bleeds in. Taps between texels are filtered, so the tent is smooth at any step.

uniform sampler2D Source;
uniform vec2 SourceSize;
uniform vec4 AreaUv; // The centres of the area's first and last texels.
uniform float Step;

out vec4 OutColor;

vec3 Tap(vec2 centre, vec2 offset)
{
    return textureLod(Source, clamp(centre + offset * Step / SourceSize, AreaUv.xy, AreaUv.zw), 0.0).rgb;
}

void MainPS()
{
    vec2 centre = gl_FragCoord.xy / SourceSize;
    vec3 sum = 4.0 * Tap(centre, vec2(0.0));
    sum += 2.0 * (Tap(centre, vec2(-1.0, 0.0)) + Tap(centre, vec2(1.0, 0.0)));
    sum += 2.0 * (Tap(centre, vec2(0.0, -1.0)) + Tap(centre, vec2(0.0, 1.0)));
    sum += Tap(centre, vec2(-1.0, -1.0)) + Tap(centre, vec2(1.0, -1.0));
    sum += Tap(centre, vec2(-1.0, 1.0)) + Tap(centre, vec2(1.0, 1.0));
    OutColor = vec4(sum / 16.0, 1.0);
}
