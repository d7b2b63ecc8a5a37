// How an actor looks: the rotation and scale of its model, its tint, and its sprite's size and blending.
#include "fieldscript/instructions/Appearance.h"

#include "field/actors/ActorSprites.h"
#include "fieldscript/run/Instruction.h"
#include "graphics/sprite/SpriteEngine.h"

#include <algorithm>

namespace corvath {

namespace {

// Changes how actors are drawn: model angles and scale, sprite scale, step rate and blending,
// colours and hiding flags. Most handlers work on the actor that runs the script, and the variants
// for another actor share their helpers but stop early when actorOrSkip gives none. Angles live in
// the slot and scale in the actor, so handlers that change either finish through
// rebuildActorMatrix, which joins the two into the slot's matrix. An actor may lack a sprite, in
// which case the sprite's part is passed over and the script still advances.
enum Axis : u8 { X, Y, Z, AxisCount };

constexpr ActorFlags kHiddenSpriteFlags{ActorFlag::NoShadow, ActorFlag::SpriteHidden};

SpriteObject* ownSprite(const Instruction& in)
{
    return actorSpriteObject(in.state, in.actorIndex());
}

void setModelRotation(Instruction& in)
{
    const s16 angle = in.signedBits(0);
    // An axis of 3 or more changes no angle, yet the matrix is rebuilt and the script advances all
    // the same.
    if (in.byte(1) < AxisCount)
        in.slot().rotation[in.byte(1)] = angle;
    rebuildActorMatrix(in.state, in.actorIndex());
    in.next();
}

void turnModel(FieldState& state, u32 actor, size_t axis, s32 angle)
{
    if (axis < AxisCount) {
        s16& rotation = state.actorSlots[actor].rotation[axis];
        // Cutting the sum to 16 bits loses nothing, because 65536 is a whole number of turns of
        // 4096.
        rotation = wrap16(rotation + angle);
    }
    rebuildActorMatrix(state, actor);
}

template <Axis About, s32 Sign>
void rotate(Instruction& in)
{
    turnModel(in.state, in.actorIndex(), About, Sign * in.value(0));
    in.next();
}

/// The first operand is twice the axis, and one more to turn backward.
void rotateActor(Instruction& in)
{
    if (!in.actorOrSkip(1))
        return;
    const u8 which = in.byte(0);
    // 0 turns forward about X, 1 backward about X, 5 backward about Z. From 6 up the half is 3 or
    // more, which turnModel turns down.
    turnModel(in.state, in.actorNumber(1), which / 2, which % 2 ? -in.value(2) : in.value(2));
    in.next();
}

void setModelPartValue(Instruction& in)
{
    const s32 part = in.value(0);
    const s32 weight = in.value(1);
    // Without this flag the operands are read and dropped, and the script simply goes on.
    if (in.slot().status.has(SlotFlag::PartAnimated)) {
        // A part outside the array ends the instruction here, without advancing.
        if (!in.requireIndex(part, in.actor.partValues.size()))
            return;
        // The cap keeps a weight one step short of kFixedOne.
        in.actor.partValues[part] = std::min(weight, kFixedOne - 1);
    }
    in.next();
}

void giveDrawMode(Instruction& in, FieldActor& actor, size_t firstOperand)
{
    // Two bits are kept, so the mode is 0 to 3 and an operand of 7 gives 3. firstOperand is 1 when
    // operand 0 names the actor.
    actor.drawMode = in.lowByte(firstOperand) & 3;
    actor.drawWord = in.signedBits(firstOperand + 1);
    in.next();
}

void setDrawMode(Instruction& in)
{
    giveDrawMode(in, in.actor, 0);
}

void setDrawModeActor(Instruction& in)
{
    if (FieldActor* const actor = in.actorOrSkip(0))
        giveDrawMode(in, *actor, 1);
}

/// A sprite is shown at three quarters of the scale that a model would have.
void giveScale(Instruction& in, s32 spriteScale, const ShortVector& modelScale)
{
    // The detour through u32 keeps the tripling free of signed overflow, and the cut to 16 bits
    // restores the sign: 4096 gives 3072 and -4 gives -3.
    if (SpriteObject* const sprite = ownSprite(in))
        sprite->scale = wrap16(static_cast<u32>(spriteScale) * 3 / 4);
    in.actor.scale = modelScale;
    rebuildActorMatrix(in.state, in.actorIndex());
    in.next();
}

void setScale(Instruction& in)
{
    const s32 scale = in.value(0);
    giveScale(in, scale, toShortVector({scale, scale, scale}));
}

void setScaleXYZ(Instruction& in)
{
    // The three factors reach the model alone. A sprite has one scale, so it is put back to three
    // quarters of kFixedOne.
    giveScale(in, kFixedOne, {in.signedBits(0), in.signedBits(1), in.signedBits(2)});
}

void setSpriteSpeed(Instruction& in)
{
    // The doubled speed is cut to 16 bits, so 0x8001 is kept as 2.
    const u16 speed = in.bits(0);
    if (SpriteObject* const sprite = ownSprite(in))
        sprite->stepScale = static_cast<u16>(speed * 2);
    in.next();
}

void setModelYawMode(Instruction& in)
{
    // The sense is reversed: 0 sets the flag and any other value clears it.
    in.actor.flags.set(ActorFlag::RootMotion, in.byte(0) == 0);
    in.next();
}

void setModelTurnSpeed(Instruction& in)
{
    // This speed is held once for the whole field, whereas setTurnSpeed writes to the actor
    // itself.
    in.state.movement.modelTurnSpeed = in.signedBits(0);
    in.next();
}

void setTurnSpeed(Instruction& in)
{
    in.actor.turnSpeed = in.signedBits(0);
    in.next();
}

void setSpriteBlend(Instruction& in)
{
    const u8 blend = in.lowByte(0);
    if (SpriteObject* const sprite = ownSprite(in))
        SpriteEngine::setObjectBlendMode(*sprite, blend);
    in.next();
}

/// The first operand has a bit for each of the actor's two colours.
void giveTint(Instruction& in, FieldActor& actor, size_t colourOperand)
{
    // A mask of 1 tints the first colour, 2 the second and 3 both, with the same colour operand.
    // The mask stays operand 0 in both forms, so the colour moves from operand 1 to 2 when an
    // actor is named.
    for (size_t which = 0; which < actor.colour.size(); ++which) {
        if (in.byte(0) >> which & 1)
            actor.colour[which] = in.colour(colourOperand);
    }
    in.next();
}

void setTint(Instruction& in)
{
    giveTint(in, in.actor, 1);
}

void setActorTint(Instruction& in)
{
    if (FieldActor* const actor = in.actorOrSkip(1))
        giveTint(in, *actor, 2);
}

void hideSpriteSelf(Instruction& in)
{
    in.actor.flags.set(kHiddenSpriteFlags);
    in.next();
}

void hideSprite(Instruction& in)
{
    if (FieldActor* const actor = in.actorOrSkip(0)) {
        actor->flags.set(kHiddenSpriteFlags);
        in.next();
    }
}

constexpr HandlerRow kRows[] = {
    {Opcode::SetModelRotation, setModelRotation},
    {Opcode::AddRotationX, rotate<X, 1>},
    {Opcode::SubRotationX, rotate<X, -1>},
    {Opcode::AddRotationY, rotate<Y, 1>},
    {Opcode::SubRotationY, rotate<Y, -1>},
    {Opcode::AddRotationZ, rotate<Z, 1>},
    {Opcode::SubRotationZ, rotate<Z, -1>},
    {Opcode::RotateActor, rotateActor},
    {Opcode::SetModelPartValue, setModelPartValue},
    {Opcode::SetDrawMode, setDrawMode},
    {Opcode::SetDrawModeActor, setDrawModeActor},
    {Opcode::SetScale, setScale},
    {Opcode::SetScaleXYZ, setScaleXYZ},
    {Opcode::SetSpriteSpeed, setSpriteSpeed},
    {Opcode::SetModelYawMode, setModelYawMode},
    {Opcode::SetModelTurnSpeed, setModelTurnSpeed},
    {Opcode::SetTurnSpeed, setTurnSpeed},
    {Opcode::SetSpriteBlend, setSpriteBlend},
    {Opcode::SetTint, setTint},
    {Opcode::SetActorTint, setActorTint},
    {Opcode::HideSpriteSelf, hideSpriteSelf},
    {Opcode::HideSprite, hideSprite},
};

} // namespace

void rebuildActorMatrix(FieldState& state, u32 actor)
{
    ActorSlot& slot = state.actorSlots[actor];
    // Only the m member of base is replaced. The slot and the actor are found by the same index,
    // so the two arrays must stay in step.
    slot.base.m = scaleMatrix(makeRotationMatrix(slot.rotation), toLongVector(state.actors[actor].scale)).m;
}

HandlerRows appearanceInstructions()
{
    return kRows;
}

} // namespace corvath
