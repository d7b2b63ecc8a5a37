// Replacement pictures over the game's textures. A hash table from a texture's page and palette to a region map, whose
// texel says which view covers it; the view's two region words give the picture's place in the atlas, the rectangle
// it is drawn over, and the palette it was found with. Needs ConsoleTexels.glsl.

uniform usampler2D ReplacementViews;
uniform usampler2D ReplacementRegionMaps;
uniform usampler2D ReplacementRegions;
uniform usampler2D ReplacementPalettes;
uniform sampler2D ReplacementAtlas;
uniform uint ReplacementMask;
uniform uint ReplacementCount;

const uint kNoReplacement = 0xFFFFFFFFu;
const int kReplacementProbes = 8;
const int kTableWidth = 1024;
const int kMapSide = 256;
const int kMapsAcross = 16;
const int kAtlasBlock = 64;
const int kAtlasBlocksAcross = 128;

uint HashFlags(uint h)
{
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

uvec4 TableEntry(usampler2D table, uint index)
{
    return texelFetch(table, ivec2(int(index) % kTableWidth, int(index) / kTableWidth), 0);
}

// The region map of a page and palette, or kNoReplacement.
uint RegionMapOf(uint flags)
{
    uint hash = HashFlags(flags);
    for (int probe = 0; probe < kReplacementProbes; ++probe) {
        uvec4 entry = TableEntry(ReplacementViews, (hash + uint(probe)) & ReplacementMask);
        if (entry.x == flags)
            return entry.y;
        if (entry.x == kNoReplacement)
            break;
    }
    return kNoReplacement;
}

int SignedHalf(uint word)
{
    return int(word << 16) >> 16;
}

// The palette index of the game's own texel, for following a palette that changed since the picture was found.
uint GameTexelIndex(usampler2D vram, uint flags, ivec2 texel)
{
    int shift = TexelShift(flags);
    uint word = VramWord(vram, PageOrigin(flags) + ivec2(texel.x >> shift, texel.y));
    int bits = 16 >> shift;
    return bitfieldExtract(word, (texel.x & ((1 << shift) - 1)) * bits, bits);
}

vec3 ColourOf15(uint colour)
{
    uvec3 channels = uvec3(colour, colour >> 5, colour >> 10) & 31u;
    return vec3(channels) / 31.0;
}

// Where a palette colour changed, the picture's colour changes in the same proportion.
vec3 FollowPalette(vec3 colour, uint storedColour, uint currentColour)
{
    if (storedColour == currentColour)
        return colour;
    vec3 stored = ColourOf15(storedColour), current = ColourOf15(currentColour);
    return mix(current, clamp(colour * current / max(stored, vec3(1.0 / 31.0)), 0.0, 1.0), greaterThan(stored, vec3(0.0)));
}

// `place` is the fractional texel coordinate in the page, `texel` the texel it lies in.
bool ReplacedTexel(usampler2D vram, uint flags, ivec2 texel, vec2 place, out vec4 replaced)
{
    if (ReplacementCount == 0u)
        return false;
    uint map = RegionMapOf(flags);
    if (map == kNoReplacement)
        return false;
    ivec2 inMap = ivec2(kMapSide * (int(map) % kMapsAcross), kMapSide * (int(map) / kMapsAcross)) + (texel & 255);
    uint value = texelFetch(ReplacementRegionMaps, inMap, 0).r;
    if (value == 0u)
        return false;
    uint view = value - 1u;
    uvec4 picture = TableEntry(ReplacementRegions, 2u * view);
    uvec4 drawn = TableEntry(ReplacementRegions, 2u * view + 1u);

    ivec2 size = ivec2(picture.y & 0xFFFFu, picture.y >> 16);
    vec2 origin = vec2(SignedHalf(drawn.x), SignedHalf(drawn.x >> 16));
    vec2 extent = vec2(drawn.y & 0xFFFFu, drawn.y >> 16);
    ivec2 pixel = clamp(ivec2(floor((place - origin) / extent * vec2(size))), ivec2(0), size - 1);
    int across = (size.x + kAtlasBlock - 1) / kAtlasBlock;
    int block = int(picture.x) + (pixel.y / kAtlasBlock) * across + pixel.x / kAtlasBlock;
    ivec2 inAtlas = ivec2(kAtlasBlock * (block % kAtlasBlocksAcross), kAtlasBlock * (block / kAtlasBlocksAcross)) +
                    pixel % kAtlasBlock;
    vec4 colour = texelFetch(ReplacementAtlas, inAtlas, 0);

    if (picture.w != kNoReplacement && TexelShift(flags) != 0) {
        uint index = GameTexelIndex(vram, flags, texel);
        uint stored = texelFetch(ReplacementPalettes, ivec2(int(index), int(picture.w)), 0).r;
        colour.rgb = FollowPalette(colour.rgb, stored, PaletteColour(vram, flags, index));
    }
    // The console's kinds of texel: transparent, semi-transparent and opaque.
    float alpha = colour.a < 0.25 ? 0.0 : colour.a < 0.75 ? 0.5 : 1.0;
    replaced = vec4(colour.rgb, alpha);
    return true;
}
