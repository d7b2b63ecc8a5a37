// The map's gear models: loading and building them into the current actor's gear slot, freeing them, playing their
// animations, reading points on their joints, and the point lights that colour them.
#include "field/gears/FieldGears.h"
#include "field/gears/GearFileSource.h"
#include "fieldscript/run/Instruction.h"
#include "gears/module/GearModule.h"
#include "gears/packs/FieldGearModel.h"

#include <algorithm>

namespace corvath {

namespace {

/// `GearModel`'s modes, and `GearRelease`'s first two.
enum class GearModelMode : u8 { StopAnimation, ReadFiles, Build };

/// `GearModel` 1 reads the model number that the `GearModel` 2 behind it builds: FE 5C 01, then FE 5C 02 and a word.
constexpr s32 kBuiltModelDistance = 6;
constexpr u16 kModelNumberMask = 0x7FFF;

GearModule* requireGearModule(const Instruction& in)
{
    GearModule* const module = in.state.gearModels.gearModule.get();
    if (!module)
        in.fault(FieldFault::NoGearModel, in.actorIndex());
    return module;
}

bool requireFourSlots(const Instruction& in, s64 slot)
{
    return static_cast<u64>(slot) < FieldGearSlots::kCount || in.state.raiseFault(FieldFault::GearSlotPastFour, slot);
}

/// Each takes the current actor's gear from it until a model is built again.
u32 takeGearSlot(Instruction& in)
{
    in.actor.flags.clear(ActorFlag::Gear);
    in.yield();
    return in.actor.gearSlot;
}

void stopGearAnimation(Instruction& in, u32 slot)
{
    if (GearModule* const module = requireGearModule(in)) {
        if (GearSlotModel* const model = module->modelIn(slot))
            model->shown = false;
    }
    in.next();
}

void readGearFiles(Instruction& in, u32 slot)
{
    GearModule* const module = requireGearModule(in);
    if (!module)
        return;
    module->freeModelSlot(slot);
    const u32 numberAt = in.pc + kBuiltModelDistance;
    if (numberAt + sizeof(u16) > in.state.map.scriptImage->bytecodeLength())
        return in.fault(FieldFault::ReadPastBytecode, numberAt);
    const s32 model = in.valueAt(kBuiltModelDistance);
    if (!requireFourSlots(in, slot))
        return;
    FieldGearSlots& gears = in.state.gears;
    gears.gearSlotModel[slot] = static_cast<u16>(2 * model);

    GearFileSource* const source = in.state.links.gearFileSource;
    Result<LoadedGearModel> files =
        source ? source->readGearModel(model & kModelNumberMask) : failure("no disc to read gears from");
    if (files.failed()) {
        module->raiseFault("gear model ", model, "'s files cannot be read: ", files.error());
        return in.fault(FieldFault::NoGearModel, in.actorIndex());
    }
    in.state.gearModels.gearSlotFiles[slot] = std::make_unique<LoadedGearModel>(std::move(*files));
    in.next();
}

/// The model stands where its actor does, as large as the actor is drawn.
void placeOnActor(GearSlotModel& model, const FieldActor& actor)
{
    constexpr u32 kScaleTimes = 5;
    constexpr u32 kScaleShift = 6;
    model.scale = static_cast<s16>(static_cast<u32>(actor.scale.x * kScaleTimes) >> kScaleShift);
    model.floorY = actor.y();
    model.root().translation.x = actor.x();
    model.root().translation.z = actor.z();
}

void buildGearModel(Instruction& in, u32 slot)
{
    in.value(1); // Only checked: the model is the one whose files were read.
    GearModule* const module = requireGearModule(in);
    if (!module || !requireFourSlots(in, slot))
        return;
    FieldGearSlots& gears = in.state.gears;
    FieldGearModels& models = in.state.gearModels;
    std::unique_ptr<LoadedGearModel>& files = models.gearSlotFiles[slot];
    if (!files) {
        module->raiseFault("gear slot ", slot,
                           " is loaded with no files read for it, where the original loads the last ones it freed");
        return in.fault(FieldFault::NoGearModel, in.actorIndex());
    }
    module->lights = models.gearModuleSettings ? std::optional(*models.gearModuleSettings) : std::nullopt;
    const ShortVector position{in.actor.x(), in.actor.y(), in.actor.z()};
    const Outcome built = module->loadModelIntoSlot(slot, std::move(files->pack), std::move(files->motionPack),
                                                    gearSlotVramPlace(in.state, slot), position);
    files.reset();
    GearSlotModel* const model = module->modelIn(slot);
    if (built.failed() || !model)
        return in.fault(FieldFault::NoGearModel, in.actorIndex());
    gears.gearSlotStep[slot] = model->scale;
    in.next();
    in.actor.flags.set(ActorFlag::Gear);
    placeOnActor(*model, in.actor);
}

/// Any other mode changes nothing more, and the instruction is met again in the thread's next turn.
void gearModel(Instruction& in)
{
    const u32 slot = takeGearSlot(in);
    switch (static_cast<GearModelMode>(in.byte(0))) {
    case GearModelMode::StopAnimation: return stopGearAnimation(in, slot);
    case GearModelMode::ReadFiles: return readGearFiles(in, slot);
    case GearModelMode::Build: return buildGearModel(in, slot);
    }
}

/// The count stops at 0: below it, the next gear would be given slot -1.
void gearRelease(Instruction& in)
{
    const u32 slot = takeGearSlot(in);
    switch (static_cast<GearModelMode>(in.byte(0))) {
    case GearModelMode::StopAnimation: return stopGearAnimation(in, slot);
    case GearModelMode::ReadFiles:
        if (GearModule* const module = requireGearModule(in)) {
            if (in.state.gears.gearCount <= 0)
                return in.fault(FieldFault::NoGearModel, in.actorIndex());
            module->freeModelSlot(slot);
            --in.state.gears.gearCount;
            in.next();
        }
        return;
    case GearModelMode::Build: return;
    }
}

/// Passed over while the map's init scripts run.
void gearModelAnim(Instruction& in)
{
    if (!in.state.run.initDone)
        return in.next();
    const auto [slot, animation] = in.values<2>(0);
    GearModule* const module = requireGearModule(in);
    if (!module)
        return;
    if (module->playAnimation(static_cast<u16>(slot), 0, animation).failed())
        return in.fault(FieldFault::NoGearModel, in.actorIndex());
    if (!requireFourSlots(in, slot))
        return;
    in.state.gears.gearSlotAnimation[slot] = static_cast<u16>(animation);
    in.next();
}

ShortVector clampToShort(const LongVector& point)
{
    const auto clamp = [](s32 value) { return static_cast<s16>(std::clamp<s32>(value, -32768, 32767)); };
    return {clamp(point.x), clamp(point.y), clamp(point.z)};
}

/// Without gears the point is given back as it is.
void getGearJointPoint(Instruction& in)
{
    const auto [slot, joint] = in.values<2>(0);
    if (static_cast<u32>(slot) >= GearModule::kSlotCount)
        return in.fault(FieldFault::JointSlotPastModule, slot);
    const ShortVector point{in.signedBits(2), in.signedBits(3), in.signedBits(4)};
    Matrix transform = kIdentityMatrix;
    if (const GearModule* const module = in.state.gearModels.gearModule.get()) {
        const std::optional<Matrix> joined = in.state.gearJointTransform(static_cast<u32>(slot), joint);
        if (module->faulted())
            return in.fault(FieldFault::NoGearModel, in.actorIndex());
        transform = joined.value_or(transform);
    }
    const ShortVector stored = clampToShort(rotateTranslate(transform, point));
    in.store(6, stored.x);
    in.store(7, stored.y);
    in.store(8, stored.z);
    in.next();
}

void attachToGearJoint(Instruction& in)
{
    in.actor.jointLink = static_cast<u16>(in.lowByte(0) << 12 | in.value(1));
    in.next();
}

void setGearPoolSize(Instruction& in)
{
    in.state.gears.gearPoolSize = in.bits(0);
    in.next();
}

void setGearTextureSlot(Instruction& in)
{
    const s32 slot = in.value(0);
    const u8 bank = in.lowByte(1);
    if (!requireFourSlots(in, slot))
        return;
    in.state.gears.gearSlotBank[slot] = bank;
    in.next();
}

PointLight* requirePointLight(const Instruction& in)
{
    std::array<PointLight, 3>& lights = in.state.look.pointLights;
    const s32 light = in.value(0);
    return in.requireIndex(light, lights.size()) ? &lights[light] : nullptr;
}

void setPointLightColor(Instruction& in)
{
    if (PointLight* const light = requirePointLight(in)) {
        light->nearColour = in.values<3, s16>(1);
        light->farColour = in.values<3, s16>(4);
        light->range = in.value(7);
        in.next();
    }
}

/// Operands in the scripts' order x, z, y; the actor is taken as it is, unless it names nobody.
void setPointLightPos(Instruction& in)
{
    if (PointLight* const light = requirePointLight(in)) {
        light->position = in.point(1);
        const u32 actor = in.actorNumber(5);
        light->actor = actor == kNoActor ? PointLight::kForNobody : static_cast<u16>(actor);
        in.next();
    }
}

constexpr HandlerRow kRows[] = {
    {Opcode::GearModelAnim, gearModelAnim},
    {Opcode::GearModel, gearModel},
    {Opcode::SetPointLightColor, setPointLightColor},
    {Opcode::SetPointLightPos, setPointLightPos},
    {Opcode::GetGearJointPoint, getGearJointPoint},
    {Opcode::AttachToGearJoint, attachToGearJoint},
    {Opcode::GearRelease, gearRelease},
    {Opcode::SetGearPoolSize, setGearPoolSize},
    {Opcode::SetGearTextureSlot, setGearTextureSlot},
};

} // namespace

HandlerRows gearInstructions()
{
    return kRows;
}

} // namespace corvath
