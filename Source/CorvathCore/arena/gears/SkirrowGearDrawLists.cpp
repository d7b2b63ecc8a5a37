/*
 * Builds what each joint of both gears draws: the lit colours of its part and one texture word for
 * each primitive. Joints are visited in order, side 0 before side 1, and a single `RunningTexture`
 * passes through them all. That order is therefore part of the result, and the sides cannot be
 * built separately. The first failure ends the build.
 */
#include "arena/gears/SkirrowGearDrawLists.h"

#include "arena/state/SkirrowArena.h"

namespace corvath {
namespace {

/// Gear parts are lit as the game's light kind 2 asks, with the lights on.
constexpr bool kGearLightingOn = true;
constexpr u16 kEnvironmentPageBase = 0xA0;
constexpr u16 kTexturePageBase = 0x20;
constexpr u16 kPaletteRowWords = 64;
constexpr u16 kPaletteInRow = 0xF;

/// The page and palette in force; they run on from primitive to primitive, across joints and sides.
struct RunningTexture {
    u16 page = 0;
    u16 palette = 0;
};

bool isTextured(u8 kind)
{
    return kind < kPolygonKindCount && polygonKindInfo(kind).textured;
}

u32 textureWord(const MdlPrimitive& primitive, bool ownTextures, SkirrowGearVramPlace place, RunningTexture& running)
{
    // Returns without touching the running page and palette, so later primitives carry on from
    // before it.
    if (primitive.kind == kPolygonEnvironmentMapped)
        return (place.page + kEnvironmentPageBase) | u32(place.paletteRow * kPaletteRowWords) << 16;
    if (isTextured(primitive.kind)) {
        // Zero means the primitive sets the page; otherwise the page in force stays. For side 0
        // without own textures that is 15 + 0x20 = 47.
        if (primitive.usesDefaultPage == 0)
            running.page = ownTextures ? primitive.texturePage : static_cast<u16>(place.page + kTexturePageBase);
        // Keeps the palette's column and swaps in the side's row: column 3 for side 0 gives 511 *
        // 64 + 3 = 32707.
        if (primitive.usesDefaultClut == 0)
            running.palette =
                ownTextures ? primitive.clut
                            : static_cast<u16>((primitive.clut & kPaletteInRow) + place.paletteRow * kPaletteRowWords);
    }
    return running.page | u32{running.palette} << 16;
}

Outcome buildSide(std::vector<SkirrowGearPartDraw>& list, const SkirrowGearModel& model, SkirrowGearVramPlace place,
                  const GteContext& light, RunningTexture& running)
{
    // Sized by joints rather than parts, so an entry's index is its joint's, and a joint without a
    // part keeps an empty entry.
    list.assign(model.joints.size(), {});
    for (size_t index = 0; index < model.joints.size(); ++index) {
        const SkirrowGearJoint& joint = model.joints[index];
        if (joint.part < 0)
            continue;
        if (static_cast<size_t>(joint.part) >= model.parts.size())
            return failure("a gear's joint ", index, " names part ", joint.part, ", which its model lacks");
        const MdlPart& part = model.parts[joint.part];
        Result<std::vector<MdlPrimitiveLight>> colours = lightMdlPart(part, kGearLightingOn, light);
        if (!colours.ok())
            return failure("a gear's part ", joint.part, ": ", colours.error());
        SkirrowGearPartDraw& draw = list[index];
        draw.colours = std::move(*colours);
        for (const MdlPrimitive& primitive : part.primitives)
            draw.textureWords.push_back(textureWord(primitive, joint.ownTextures != 0, place, running));
    }
    return {};
}

} // namespace

Outcome buildSkirrowGearDrawLists(SkirrowGearDrawLists& lists, const SkirrowArena& arena, const GteContext& light)
{
    RunningTexture running;
    for (size_t side = 0; side < lists.size(); ++side)
        CORVATH_CHECK(buildSide(lists[side], arena.gears[side].model, kSkirrowGearVramPlaces[side], light, running));
    return {};
}

} // namespace corvath
