/*
 * Ties a new arena to its data, seed and sound, and holds its random draw, edge test and screen
 * scale.
 */
#include "arena/state/SkirrowArena.h"

#include "arena/data/SkirrowData.h"
#include "base/Random.h"
#include "kernel/geometry/Matrix.h"

namespace corvath {

// Data and seed stay references and must outlive the arena; the motion pairs are copied because
// rounds change them.
SkirrowArena::SkirrowArena(const SkirrowData& data, u32& seed, SkirrowSound* sound)
    : data(data), heightfield(data.heightfield), seed(seed), motionPairs(data.program.motionPairs)
{
    voices.sound = sound;
    gears[1].status.set(SkirrowGearStatus::Side);
    for (u32 side = 0; side < gears.size(); ++side)
        gears[side].baseStickAngleOffset = skirrowBaseStickAngleOffset(side);
    text.tables = &data;
}

s32 SkirrowArena::draw()
{
    return nextRandom(seed);
}

bool SkirrowArena::onEdgeGround(const SkirrowGear& gear)
{
    // The whole quadrant past the centre's corner counts as edge ground, as the game tests it.
    constexpr s32 kEdgeCorner = 16257;
    const s32 x = gear.position.x, z = gear.position.z;
    // Tested before the field's bounds, so a far corner such as (20000, 20000) is edge ground and
    // raises no fault.
    if (x >= kEdgeCorner && z >= kEdgeCorner)
        return true;
    if (!heightfield.contains(x, z)) {
        // False alone does not mean inner ground; the fault tells the two apart.
        fault = SkirrowFault::OffTheField;
        return false;
    }
    return heightfield.groundKind(SkirrowHeightfield::cellIndex(x, z)) == SkirrowGround::Edge;
}

Matrix skirrowScreenScale(const SkirrowCamera& camera)
{
    const s32 width = camera.screenWidth;
    const s32 height = camera.screenHeight;
    Matrix scale{};
    // For 320 x 218, 218 * 4096 / 320 gives 2790; below, 4096 * 218 / 240 is cut to 3720, and 218
    // * 3720 / 320 gives 2534.
    scale.m[0][0] = static_cast<s16>(height * (kFixedOne * width / 320) / width);
    scale.m[1][1] = static_cast<s16>(height * (kFixedOne * height / 240) / width);
    scale.m[2][2] = kFixedOne;
    return scale;
}

} // namespace corvath
