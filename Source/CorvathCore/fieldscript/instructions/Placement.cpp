// Putting the current actor at a place, on the walkmesh or off it, and fencing it in.
#include "fieldscript/instructions/Placement.h"

#include "field/actors/ActorPlacement.h"
#include "field/actors/ActorSprites.h"
#include "graphics/sprite/SpriteObject.h"

namespace corvath {

namespace {

// Puts the current actor where a script's operands say, either through the walkmesh or straight
// into its position. The floor path runs through placeOnFloor, which also decides whether the
// script moves on, so its callers leave that step to it. The direct path writes the position first
// and then lets moveBodyToActor bring the slot and the sprite after it. ActorFlag::HeightByScript
// marks a height that a script holds, until followFloor clears it.
constexpr ActorFlags kHoveringFlags{ActorFlag::Jumping, ActorFlag::OffFloor};

// On failure the script stays at this instruction, and the result tells the caller to leave its
// own changes undone.
bool placeOnFloor(Instruction& in, s32 x, s32 z)
{
    if (!placeCurrentActor(in.state, x, z, false))
        return false;
    in.next();
    return true;
}

void setPosition(Instruction& in)
{
    const auto [x, z] = in.values<2>(0);
    if (placeOnFloor(in, x, z))
        in.actor.flags.clear(kHoveringFlags);
}

void setPositionLayer(Instruction& in)
{
    // The layer is written before the placement and stays written even if the placement fails.
    in.actor.walkmeshLayer = in.byte(2);
    setPosition(in);
}

void setWalkmeshLayer(Instruction& in)
{
    in.actor.walkmeshLayer = in.byte(0);
    placeOnFloor(in, in.actor.x(), in.actor.z());
}

void holdAtHeight(FieldActor& actor, s16 height)
{
    // The position has 16 fraction bits, so a height of 5 is stored as 327680, while the two
    // fields below hold the plain 5.
    actor.position.y = height << 16;
    actor.heightWord = actor.drawnHeight = height;
    actor.flags.set(ActorFlag::HeightByScript);
}

void setHeight(Instruction& in)
{
    holdAtHeight(in.actor, in.signedBits(0));
    in.next();
}

void setPosition3D(Instruction& in)
{
    if (placeOnFloor(in, wrap16(in.word(0)), wrap16(in.word(1))))
        holdAtHeight(in.actor, wrap16(in.word(2)));
}

void followFloor(Instruction& in)
{
    in.actor.heightWord = 0;
    in.actor.drawnHeight = in.actor.y();
    in.actor.flags.clear(ActorFlag::HeightByScript);
    in.actor.flags.set(ActorFlag::Moved);
    in.next();
}

void setPositionXYZ(Instruction& in)
{
    in.actor.flags.set(kHoveringFlags);
    in.actor.position = toLongVector(in.point(0)) << 16;
    moveBodyToActor(in);
    in.next();
}

void setMoveBounds(Instruction& in)
{
    in.actor.moveBoundsOn = true;
    // Corner 1 takes operands 2 and 3.
    for (size_t corner = 0; corner < in.actor.moveBounds.size(); ++corner)
        in.actor.moveBounds[corner] = {in.signedBits(2 * corner), in.signedBits(2 * corner + 1)};
    in.next();
}

void freeMoveBounds(Instruction& in)
{
    in.actor.moveBoundsOn = false;
    in.next();
}

constexpr HandlerRow kRows[] = {
    {Opcode::SetPosition, setPosition},           {Opcode::SetPositionLayer, setPositionLayer},
    {Opcode::SetWalkmeshLayer, setWalkmeshLayer}, {Opcode::SetHeight, setHeight},
    {Opcode::SetPosition3D, setPosition3D},       {Opcode::FollowFloor, followFloor},
    {Opcode::SetPositionXYZ, setPositionXYZ},     {Opcode::SetMoveBounds, setMoveBounds},
    {Opcode::FreeMoveBounds, freeMoveBounds},
};

} // namespace

void moveBodyToActor(const Instruction& in)
{
    // The slot takes whole units, the sprite the position with its fraction.
    in.slot().position() = in.actor.wholePosition();
    if (SpriteObject* const sprite = actorSpriteObject(in.state, in.actorIndex()))
        sprite->setPosition(in.actor.position);
}

HandlerRows placementInstructions()
{
    return kRows;
}

} // namespace corvath
