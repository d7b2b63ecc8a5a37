// Throwing an actor on an arc. `JumpTo` stands twice in a row: the long form works the arc out, and the short form
// flies it a frame in each tick and at the end reads the long one again, to land exactly on its target.
#include "field/map/Walkmesh.h"
#include "fieldscript/run/MoveHelpers.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/geometry/SquareRoot.h"

#include <algorithm>

namespace corvath {

namespace {

enum JumpOperand : size_t { kMode, kX, kZ, kHeight, kDuration };

/// The mode byte's low two bits.
enum class JumpKind : u8 { ByFrames, BySpeed, ByHeight, Flight };

/// As the whole mode byte: no jump, only find the floor under the actor again.
constexpr u8 kRelocateMode = 15;

/// With this bit of the mode, the height operand is a walkmesh layer to land on.
constexpr u8 kLandsOnLayer = 0x80;

JumpKind kindOf(const Instruction& in)
{
    return static_cast<JumpKind>(in.byte(kMode) & 3);
}

void endJump(FieldActor& actor)
{
    actor.flags.clear({ActorFlag::Jumping, ActorFlag::OffFloor});
}

void relocate(Instruction& in)
{
    FieldActor& actor = in.actor;
    if (const Walkmesh* const walkmesh = in.state.map.walkmesh) {
        for (size_t layer = 0; layer < std::min(walkmesh->actorLayerCount(), actor.layerTriangles.size()); ++layer)
            actor.layerTriangles[layer] =
                walkmesh->layers[layer].locate(actor.x(), actor.z()).value_or(LocatedFloor{}).triangle;
    }
    endJump(actor);
    in.next();
}

enum class JumpStage { TakeOff, Landing };

/// Where the jump ends, in whole units. The actor takes the layer as it leaves and the triangle as it lands.
std::optional<LongVector> jumpTarget(const Instruction& setUp, JumpStage stage)
{
    const s32 x = setUp.value(kX);
    const s32 z = setUp.value(kZ);
    const s32 height = setUp.value(kHeight);
    if (!(setUp.byte(kMode) & kLandsOnLayer))
        return LongVector{x, height, z};

    const Walkmesh* const walkmesh = setUp.state.map.walkmesh;
    const size_t layer = static_cast<u32>(height);
    if (!walkmesh || layer >= std::min(walkmesh->layers.size(), kMaxWalkmeshLayers)) {
        setUp.fault(FieldFault::NoFloor, static_cast<u16>(height));
        return std::nullopt;
    }
    const LocatedFloor floor = walkmesh->layers[layer].locate(x, z).value_or(LocatedFloor{});
    if (stage == JumpStage::Landing)
        setUp.actor.layerTriangles[layer] = floor.triangle;
    else
        setUp.actor.walkmeshLayer = wrap16(height);
    return LongVector{x, floor.height, z};
}

std::optional<s32> framesOfJump(const Instruction& in)
{
    const FieldActor& actor = in.actor;
    const s32 x = in.value(kX);
    const s32 z = in.value(kZ);
    switch (kindOf(in)) {
    case JumpKind::BySpeed: {
        const std::optional<s32> distance = vectorLength(in.state, x - actor.x(), 0, z - actor.z());
        return distance ? std::optional(divide(*distance, in.value(kDuration))) : std::nullopt;
    }
    case JumpKind::ByHeight: {
        const s32 drop = in.value(kHeight) - actor.y();
        return squareRoot(absolute(in.value(kDuration) + drop));
    }
    default: return in.value(kDuration);
    }
}

void takeOff(Instruction& in, SpriteObject& sprite)
{
    const std::optional<s32> asked = framesOfJump(in);
    const std::optional<LongVector> target = asked ? jumpTarget(in, JumpStage::TakeOff) : std::nullopt;
    if (!target)
        return;
    FieldActor& actor = in.actor;
    const s32 frames = *asked != 0 ? *asked : 1;
    const LongVector way = (*target << 16) - actor.position;
    sprite.fallSpeed = divide(way.y, frames) + frames * sprite.gravity / -2;
    actor.moveStart = {divide(way.x, frames + 1), 0, divide(way.z, frames + 1)};
    actor.jumpFrames = wrap16(frames);
    actor.wanderCounter = 0;
    in.next();
}

void flyOneFrame(const Instruction& in, SpriteObject& sprite)
{
    FieldActor& actor = in.actor;
    const LongVector& step = actor.moveStart;
    actor.position += {step.x, sprite.fallSpeed, step.z};
    sprite.fallSpeed += sprite.gravity;
    if ((step.x != 0 || step.z != 0) && !actor.flags.has(ActorFlag::FacingLocked))
        actor.setDirection(facingFromVector(in.state, step.x, step.z) | kStandStill);
}

/// Whatever stands before the flight is read as the long form.
void land(const Instruction& in, SpriteObject& sprite)
{
    InstructionInfo longForm = instructionInfo(Opcode::JumpTo);
    longForm.selector = nullptr;
    const u16 setUpLength = 1 + longForm.layout.totalBytes;
    if (in.pc < setUpLength)
        return in.fault(FieldFault::ReadPastBytecode, in.pc);

    const Instruction setUp(in.state, longForm, in.pc - setUpLength);
    if (const std::optional<LongVector> target = jumpTarget(setUp, JumpStage::Landing)) {
        sprite.fallSpeed = 0;
        in.actor.position = *target << 16;
        endJump(in.actor);
        in.next();
    }
}

void fly(Instruction& in, SpriteObject& sprite)
{
    if (in.actor.wanderCounter < in.actor.jumpFrames)
        flyOneFrame(in, sprite);
    else
        land(in, sprite);
    if (in.state.hasFault())
        return;
    in.slot().position() = in.actor.wholePosition();
    sprite.setPosition(in.actor.position);
    ++in.actor.wanderCounter;
}

void jumpTo(Instruction& in)
{
    in.actor.flags.set(ActorFlag::Jumping);
    in.yield();
    if (in.byte(kMode) == kRelocateMode)
        return relocate(in);
    if (SpriteObject* const sprite = requireCurrentActorSprite(in.state))
        kindOf(in) == JumpKind::Flight ? fly(in, *sprite) : takeOff(in, *sprite);
}

constexpr HandlerRow kRows[] = {{Opcode::JumpTo, jumpTo}};

} // namespace

HandlerRows jumpInstructions()
{
    return kRows;
}

} // namespace corvath
