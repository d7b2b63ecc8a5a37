// The sprite instructions that change how an object looks: its file, colour, rotation, scale and model.
#include "graphics/sprite/SpriteInstruction.h"

namespace corvath {

namespace {

using In = const SpriteInstruction&;

// The engine keeps a single held placement, not one for each object. The next `AnchorModel` that
// is carried out takes it, and a second hold before that overwrites the first.
void holdPlacement(In in)
{
    in.engine.heldPlacement = {in.object.view().cellAtX, in.object.view().cellAtY};
    in.engine.placementHeld = true;
}

void switchFiles(In in)
{
    SpriteObject& object = in.object;
    // This must be read before `assignSpriteFile`, and the link flag set below needs the same
    // answer. An object showing neither file goes to its primary one.
    const bool toAlternative = object.currentFile == object.primaryFile;
    in.engine.assignSpriteFile(object, toAlternative ? object.alternativeFile : object.primaryFile);
    object.links.set(SpriteLink::AlternativeFileShown, toAlternative);
}

void chooseModulation(In in)
{
    // The bit is cleared before it is chosen, so `ModulateColour` and `RawTexture` undo each other
    // while the rest of the command is kept.
    in.object.command =
        (in.object.command & ~gpu::kRawTexture) | (in.op == SpriteOp::RawTexture ? gpu::kRawTexture : 0);
    SpriteEngine::applyObjectColour(in.object);
}

/// Sets one of the object's angles or scales.
void transform(SpriteObject& object, s16& component, s32 value)
{
    // An object that cannot be transformed is passed over without being reported as unsupported.
    if (!object.transformable)
        return;
    // Sums wrap at 16 bits, so 32767 plus 1 becomes -32768.
    component = wrap16(value);
    object.flags.set(SpriteFlag::TransformChanged);
}

void faceParentsWay(In in)
{
    // The type is tested first, so a missing parent is reported only for models.
    if (in.object.type == SpriteType::Model && in.require(in.object.parent))
        transform(in.object, in.object.angles.y, in.object.parent->moveAngle);
}

void roll(In in)
{
    s16& angle = in.object.angles.z;
    // A mirrored object turns the other way, for setting as well as for adding. A byte of 64 is a
    // quarter turn, 1024, and becomes -1024 when mirrored.
    const s32 by = in.object.mirroredByDirection() ? -in.angle() : in.angle();
    transform(in.object, angle, in.op == SpriteOp::AddRoll ? angle + by : by);
}

void addPitchOrYaw(In in)
{
    // `axis` subtracts opcodes, so `AddPitch` and `AddYaw` must stay next to each other in that
    // order. Unlike roll, these angles ignore mirroring.
    s16& angle = in.object.angles[in.axis(SpriteOp::AddPitch)];
    transform(in.object, angle, angle + in.angle());
}

void turnGroup(In in)
{
    // Turns about y and z are reversed for a mirrored object, and those about x are not.
    in.engine.addPartGroupAngle(in.object, in.operands, in.axis(SpriteOp::TurnGroupX), in.op != SpriteOp::TurnGroupX);
}

void setScale(In in)
{
    // The signed byte becomes the high byte of the scale: 16 gives 4096, and a negative byte gives
    // a negative scale.
    if (in.object.type != SpriteType::NoParts)
        in.object.setUniformScale(in.signedByte() * 256);
}

void addAxisScale(In in)
{
    s16& scale = in.object.scales[in.axis(SpriteOp::AddScaleX)];
    // The word counts in steps of 2, so 256 adds 512.
    transform(in.object, scale, scale + 2 * in.word());
}

void setColour(In in)
{
    in.object.colour = in.operands.bytes;
    if (in.object.type == SpriteType::Model)
        in.object.modelColour = {in.byte(0), in.byte(1), in.byte(2)};
    SpriteEngine::applyObjectColour(in.object);
}

void addColour(In in)
{
    SpriteObject& object = in.object;
    const bool isModel = object.type == SpriteType::Model;
    for (size_t channel = 0; channel < object.colour.size(); ++channel) {
        // The colour stops at 0 and 255: 250 plus 10 gives 255. `modelColour` gets the same amount
        // without that clamp, so the two can drift apart.
        object.colour[channel] = saturate<u8>(object.colour[channel] + in.signedByte(channel));
        if (isModel)
            object.modelColour[channel] += in.signedByte(channel);
    }
    SpriteEngine::applyObjectColour(object);
    // The anchored model takes the new colour only for this kind, and only while an anchor exists
    // and the mode does not keep the model's colour. The host is told only when that copy is made.
    if (isModel && object.kind == SpriteKind::ColouredModel && object.anchorModelFile &&
        !object.mode.has(SpriteMode::KeepsModelColour)) {
        object.anchorModelColour = object.modelColour;
        if (in.engine.host)
            in.engine.host->colourChanged(object);
    }
}

void anchorModel(In in)
{
    SpriteObject& object = in.object;
    if (!in.require(in.operands.inFile && object.transformable))
        return;
    // The position below is an offset into this file, so the two must be set together.
    object.anchorModelFile = object.animFile;
    object.anchorModelPosition = in.operands.farTarget();
    // Taking the flag also clears it, so one `HoldPlacement` serves one `AnchorModel`. The
    // placement is copied either way, and `anchorPlacementHeld` tells whether it counts.
    object.anchorPlacementHeld = std::exchange(in.engine.placementHeld, false);
    object.anchorPlacement = in.engine.heldPlacement;
    // From here on, turning a part group other than 0 raises `AnchorsReplaced`, unless the groups
    // are made active again.
    object.groupsActive = false;
    object.partLimit = 0;
}

void loadImages(In in)
{
    if (in.require(in.operands.inFile))
        in.engine.loadImages(in.object, in.operands.farTarget());
}

// The handlers that call `axis` serve several opcodes and depend on those being numbered in a row.
constexpr SpriteHandler kHandlers[] = {
    {SpriteOp::HoldPlacement, holdPlacement},
    {SpriteOp::SwitchFiles, switchFiles},
    {SpriteOp::ModulateColour, chooseModulation},
    {SpriteOp::RawTexture, chooseModulation},
    {SpriteOp::RefreshFrame, [](In in) { in.engine.refreshFrame(in.object); }},
    {SpriteOp::FaceParentsWay, faceParentsWay},
    {SpriteOp::SetCommand, [](In in) { in.object.command = in.byte(); }},
    {SpriteOp::AddRoll, roll},
    {SpriteOp::SetRoll, roll},
    {SpriteOp::AddPitch, addPitchOrYaw},
    {SpriteOp::AddYaw, addPitchOrYaw},
    {SpriteOp::TurnGroupX, turnGroup},
    {SpriteOp::TurnGroupY, turnGroup},
    {SpriteOp::TurnGroupZ, turnGroup},
    {SpriteOp::SetScale, setScale},
    {SpriteOp::AddScale, [](In in) { in.object.setUniformScale(in.object.scale + 2 * in.word()); }},
    {SpriteOp::AddScaleX, addAxisScale},
    {SpriteOp::AddScaleY, addAxisScale},
    {SpriteOp::AddScaleZ, addAxisScale},
    {SpriteOp::SetBlendMode, [](In in) { SpriteEngine::setObjectBlendMode(in.object, in.byte()); }},
    {SpriteOp::SetHeight, [](In in) { in.object.heightA = in.byte(); }},
    {SpriteOp::SetColour, setColour},
    {SpriteOp::AddColour, addColour},
    {SpriteOp::AnchorModel, anchorModel},
    {SpriteOp::LoadImages, loadImages},
};

} // namespace

std::span<const SpriteHandler> spriteLookHandlers()
{
    return kHandlers;
}

void SpriteEngine::addPartGroupAngle(SpriteObject& object, const SpriteOperands& operands, size_t axis, bool mirrored)
{
    if (!object.transformable)
        return;
    const u32 word = operands.signedWord();
    // Nine bits at 8 units each make 4096, a full turn. The word 0x1280 holds 128, group 1 and the
    // absolute bit, so it sets that group's angle to 1024, or to -1024 when mirrored.
    const s32 by = (mirrored && object.mirroredByDirection() ? -8 : 8) * s32(bitField(word, 0, 9));
    // Group 0 is the object itself and goes through `transform`, which flags the change. The other
    // groups are written only while groups are active.
    const u32 group = bitField(word, 9, 3);
    const bool absolute = bitField(word, 12, 1);
    const auto turned = [&](s16 angle) { return wrap16(absolute ? by : angle + by); };

    if (group == 0)
        transform(object, object.angles[axis], turned(object.angles[axis]));
    else if (object.groupsActive)
        object.partGroups[group].angles[axis] = turned(object.partGroups[group].angles[axis]);
    else if (object.anchorModelFile)
        setFault(SpriteFault::AnchorsReplaced, group);
}

} // namespace corvath
