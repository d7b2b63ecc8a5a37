// Lays the notice window, painted at the viewport's size with premultiplied alpha, over the frame.

uniform sampler2D Notice;

out vec4 OutColor;

void MainPS()
{
    OutColor = texelFetch(Notice, ivec2(gl_FragCoord.xy), 0);
}
