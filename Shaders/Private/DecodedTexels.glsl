// Decodes the texels of one texture through its palette into its tile, as the field scene would read them from VRAM.

#include "ConsoleTexels.glsl"

uniform usampler2D Vram;
// The texture's flags, and where its tile's first texel lies.
uniform uint Key;
uniform ivec2 TileOrigin;

out uint OutWord;

void DecodePS()
{
    OutWord = PageColour(Vram, Key, ivec2(gl_FragCoord.xy) - TileOrigin);
}
