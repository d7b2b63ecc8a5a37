// The arena's trails: the last picture again, a little darker, so that what moves leaves a fading wake behind it
// when the next frame's scene is drawn over it.

uniform sampler2D Source;

out vec4 OutColor;

// How much of the last picture is kept in each arena frame.
const float kKept = 0.75;

void MainPS()
{
    vec3 last = texelFetch(Source, ivec2(gl_FragCoord.xy), 0).rgb;
    OutColor = vec4(last * kKept, 1.0);
}
