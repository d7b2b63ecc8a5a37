// Enlarges the texel indices of 4-bit and 8-bit textures twice, as pixel art is enlarged: each texel becomes four,
// and a corner takes its neighbours' index where two of them meet along a diagonal and the other two do not
// (the Scale2x rule). Only indices that are already there are ever written, so flat colour and transparency stay
// exact; a neighbour that lies across an image's edge counts as the texel itself, so images never take one another's
// texels. Run twice, it enlarges four times.

uniform usampler2D Vram;      // The 16-bit words.
uniform usampler2D VramEdges; // For each word: 1 first column, 2 last column, 4 first row, 8 last row of an image.
uniform usampler2D Doubled;   // What is enlarged: VRAM itself at scale 1, the doubled indices at scale 2.
uniform uint TexelsPerUnit;   // 4 for 4-bit texels, 2 for 8-bit texels.
uniform uint Scale;           // 1 from VRAM to doubled, 2 from doubled to upscaled.

out uint OutIndex;

const uint kFirstColumn = 1u;
const uint kLastColumn = 2u;
const uint kFirstRow = 4u;
const uint kLastRow = 8u;

ivec2 TexelGrid()
{
    return ivec2(1024 * int(TexelsPerUnit), 512);
}

uint TexelIndex(ivec2 texel)
{
    uint bits = 16u / TexelsPerUnit;
    uint word = texelFetch(Vram, ivec2(texel.x / int(TexelsPerUnit), texel.y), 0).r;
    return bitfieldExtract(word, int(uint(texel.x) % TexelsPerUnit * bits), int(bits));
}

uint SourceIndex(ivec2 place)
{
    return Scale == 1u ? TexelIndex(place) : texelFetch(Doubled, place, 0).r;
}

// Whether the step from `place` of the source grid crosses an image's edge, or the edge of VRAM.
bool Crosses(ivec2 place, ivec2 step)
{
    ivec2 next = place + step;
    if (any(lessThan(next, ivec2(0))) || any(greaterThanEqual(next, TexelGrid() * int(Scale))))
        return true;
    ivec2 texel = place / int(Scale);
    if (next / int(Scale) == texel)
        return false;
    uint edges = texelFetch(VramEdges, ivec2(texel.x / int(TexelsPerUnit), texel.y), 0).r;
    int inUnit = texel.x % int(TexelsPerUnit);
    if (step.x < 0)
        return inUnit == 0 && (edges & kFirstColumn) != 0u;
    if (step.x > 0)
        return inUnit == int(TexelsPerUnit) - 1 && (edges & kLastColumn) != 0u;
    return (edges & (step.y < 0 ? kFirstRow : kLastRow)) != 0u;
}

uint Neighbour(ivec2 place, ivec2 step, uint centre)
{
    return Crosses(place, step) ? centre : SourceIndex(place + step);
}

void DoublePS()
{
    ivec2 target = ivec2(gl_FragCoord.xy);
    ivec2 place = target / 2;
    ivec2 corner = target % 2;
    uint centre = SourceIndex(place);
    uint above = Neighbour(place, ivec2(0, -1), centre);
    uint below = Neighbour(place, ivec2(0, 1), centre);
    uint left = Neighbour(place, ivec2(-1, 0), centre);
    uint right = Neighbour(place, ivec2(1, 0), centre);

    // The corner's two neighbours, and the two on the far sides.
    uint across = corner.x == 0 ? left : right;
    uint down = corner.y == 0 ? above : below;
    uint farAcross = corner.x == 0 ? right : left;
    uint farDown = corner.y == 0 ? below : above;
    OutIndex = across == down && down != farAcross && across != farDown ? across : centre;
}
