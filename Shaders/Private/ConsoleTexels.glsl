// The console's rules for textures, which the screen quads and the field scene share.
//
// A texel is a vec4. Its alpha says what kind it is: 0 transparent, about one half semi-transparent, 1 opaque.

const uint kOpaqueTexelsPass = 1u;
const uint kSemiTransparentTexelsPass = 2u;

// `flags` are the core's TextureFlags. The origin is in 16-bit units.
ivec2 PageOrigin(uint flags)
{
    return ivec2(bitfieldExtract(flags, 0, 4) * 64u,
                 bitfieldExtract(flags, 4, 1) * 256u + bitfieldExtract(flags, 7, 1) * 512u);
}

// A unit of VRAM holds 1 << TexelShift texels.
int TexelShift(uint flags)
{
    return max(2 - int(bitfieldExtract(flags, 5, 2)), 0);
}

uint VramWord(usampler2D vram, ivec2 place)
{
    return texelFetch(vram, place & 1023, 0).r;
}

uint PaletteColour(usampler2D vram, uint flags, uint index)
{
    return VramWord(vram, ivec2(bitfieldExtract(flags, 8, 6) * 16u + index, bitfieldExtract(flags, 14, 10)));
}

// The 16-bit colour at `texel`, which counts from the page's origin.
uint PageColour(usampler2D vram, uint flags, ivec2 texel)
{
    int shift = TexelShift(flags);
    uint word = VramWord(vram, PageOrigin(flags) + ivec2(texel.x >> shift, texel.y));
    if (shift == 0)
        return word;
    int bits = 16 >> shift;
    return PaletteColour(vram, flags, bitfieldExtract(word, (texel.x & ((1 << shift) - 1)) * bits, bits));
}

vec4 TexelOfColour(uint colour)
{
    uvec3 channels = uvec3(colour, colour >> 5, colour >> 10) & 31u;
    float alpha = colour == 0u ? 0.0 : (colour & 0x8000u) != 0u ? 0.5 : 1.0;
    return vec4(vec3(channels << 3 | channels >> 2) / 255.0, alpha);
}

bool IsDrawnInPass(vec4 texel, uint drawPass)
{
    bool opaque = texel.a > 0.75;
    return texel.a > 0.25 && drawPass != (opaque ? kSemiTransparentTexelsPass : kOpaqueTexelsPass);
}

// `colour` runs to 255, and 128 leaves the texel as it is.
vec3 Modulate(vec3 texel, vec3 colour)
{
    return min(texel * colour / 128.0, 1.0);
}
