/*
 * Fills the module's slots with gear models, frees them, and carries them from frame to frame. A
 * load makes the model, queues its textures, dresses it with parts and cloths, and only then puts
 * it into its slot, so a model that fails to build never occupies one. `advance` turns the owner's
 * frames into steps and makes three passes over the models: step them, seat riders on their hosts,
 * fill the drawing records. A fault ends the pass it is raised in and keeps the later ones from
 * visiting anything.
 */
#include "gears/module/GearModule.h"

#include "kernel/geometry/Trigonometry.h"

#include <algorithm>

namespace corvath {

namespace {

std::string nameOfSlot(u32 slot)
{
    return concat("gear model in slot ", slot);
}

bool hasEnvironmentMapping(const MdlPart& part)
{
    return std::ranges::count(part.primitives, kPolygonEnvironmentMapped, &MdlPrimitive::kind) != 0;
}

std::unique_ptr<GearSlotModel> makeSlotModel(u32 slot, const GearModelPack& pack, MotionPack motionPack)
{
    auto model = std::make_unique<GearSlotModel>();
    model->slot = static_cast<u8>(slot);
    // Shared rather than copied, so `isMotionPackLoaded` can tell by address whether this very
    // pack is still in its slot. The slot number written next is how that check finds the model.
    model->motionPack = std::make_shared<MotionPack>(std::move(motionPack));
    model->motionPack->slot = static_cast<s32>(slot);
    model->bones = makeBones(pack.skeleton);
    model->scale = pack.scale;
    model->headerPair = pack.headerPair;
    model->defaultRecord = pack.defaultRecord;
    model->flags = pack.flags;
    model->trailCount = pack.trailCount;
    model->textureAnimationCount = pack.textureAnimationCount;
    return model;
}

/// What a model is drawn with: its cloths, its textures' keys and its lit parts.
Outcome dressModel(GearSlotModel& model, GearModelPack pack, const std::optional<GearLighting>& lights)
{
    const std::string name = nameOfSlot(model.slot);
    std::optional<std::vector<GearCloth>> cloths = buildModelCloths(pack, model.vramPlace);
    if (!cloths)
        return failure(name, " has a cloth whose making divides by zero or leaves triangles unmade");
    if (std::ranges::any_of(pack.parts, hasEnvironmentMapping)) {
        return failure(name, " has environment-mapped polygons, whose texels the field's gear drawing does not make: "
                             "no gear the field loads has them");
    }
    const OptionalVramPlace place = pack.texturePlace(model.vramPlace);
    CORVATH_ASSIGN(model.builtParts, buildModelParts(pack.parts, model.bones, true, place, lights).withContext(name));
    model.cloths = std::move(*cloths);
    model.textureImages = std::make_shared<const ModelTextureImages>(
        cutModelTextureImages(pack, place, listModelTextureUses(pack.parts, model.cloths, place)));
    // Moved last, because the cloths, the built parts and the list of texture uses are all made
    // from the pack's parts.
    model.parts = std::make_shared<const std::vector<MdlPart>>(std::move(pack.parts));
    return {};
}

} // namespace

s32 GearModule::builtModels() const
{
    return static_cast<s32>(std::ranges::count_if(slots_, [](const auto& model) { return model != nullptr; }));
}

// The slot may have been freed or filled again since the pack was loaded, so its number alone
// proves nothing: a pack left over from an earlier model of slot 3 finds the new model there, but
// not its own address. A negative slot becomes a huge unsigned one, for which `modelIn` gives
// null.
bool GearModule::isMotionPackLoaded(const MotionPack& pack) const
{
    const GearSlotModel* const holder = modelIn(static_cast<u32>(pack.slot));
    return holder && holder->motionPack.get() == &pack;
}

Outcome GearModule::makeChannelPool(s32 count, bool mayGrow)
{
    // Both counters start over with the pool, so the first `advance` afterwards has no half step
    // left from the models that are dropped here.
    frameCarry_ = 0;
    windPhase_ = 0;
    for (u32 slot = 0; slot < kSlotCount; ++slot) {
        slots_[slot].reset();
        resetSlotDrawing(slot);
    }
    if (count <= 0)
        raiseFault("a pool of ", count, " channels leaves the module no pool");
    else
        channels.reset(static_cast<u16>(count), mayGrow);
    return outcome();
}

Outcome GearModule::loadModelIntoSlot(u32 slot, GearModelPack pack, MotionPack motionPack, const ModelVramPlace& place,
                                      const ShortVector& position)
{
    // A slot that cannot be loaded into raises no fault of its own; the outcome only tells of one
    // that was there before.
    if (!canLoadInto(slot))
        return outcome();
    // Sounds are refused before anything is built, so the slot stays empty. Script 0 starts only
    // once `buildModel` has put the model into its slot, since scripts find their model by slot
    // number.
    if (motionPack.hasSounds)
        raiseFault(nameOfSlot(slot), " brings sound effects, which the port's gears do not play");
    else if (buildModel(slot, std::move(pack), std::move(motionPack), place, position))
        startScript(slot, slot, 0);
    return outcome();
}

Outcome GearModule::loadModelUnscripted(u32 slot, GearModelPack pack, MotionPack motionPack,
                                        const ModelVramPlace& place)
{
    if (canLoadInto(slot))
        buildModel(slot, std::move(pack), std::move(motionPack), place, {});
    return outcome();
}

bool GearModule::buildModel(u32 slot, GearModelPack pack, MotionPack motionPack, const ModelVramPlace& place,
                            const ShortVector& position)
{
    // There are ten slots but room for eight models, so with eight built a load into one of the
    // two free slots still faults.
    if (builtModels() >= kMaxBuiltModels) {
        raiseFault("a ninth model's parts, where the original has eight tables");
        return false;
    }
    std::unique_ptr<GearSlotModel> model = makeSlotModel(slot, pack, std::move(motionPack));
    // The height is provisional: while the model is shown and `groundFree` is unset, each
    // `stepSlotModel` puts y back to `floorY`.
    model->root().translation = toLongVector(position);
    // Set before the model is dressed, as `dressModel` reads the place for the cloths, the parts
    // and the texture images.
    model->vramPlace = place;
    queueTextures(pack, place);
    if (const Outcome dressed = dressModel(*model, std::move(pack), lights); dressed.failed()) {
        raiseFault(dressed.error());
        return false;
    }
    // Reads the model's own parts, so it comes before the pointer is moved into the slot.
    listAttachments(slot, model->builtParts);
    slots_[slot] = std::move(model);
    ++changeCounter;
    return true;
}

// Leaves the slot's model its bones, motion and script, and changes only what is drawn on them.
// The override's textures go to the VRAM place that the model already has. An empty slot or a null
// override gives false and changes nothing.
bool GearModule::attachModelOverride(u32 slot, std::shared_ptr<GearModelOverride> override)
{
    GearSlotModel* const model = modelIn(slot);
    if (!model || !override)
        return false;
    queueTextures(override->pack(slot), model->vramPlace);
    model->textureImages = override->textureImages();
    // The drawing must not go on pointing into an earlier override.
    resetSlotDrawing(slot);
    // Follows the reset, which would wipe the new list. The record's spans stay empty until
    // `prepareSlotDrawing` next fills them.
    listAttachments(slot, override->builtParts());
    model->override = std::move(override);
    ++changeCounter;
    return true;
}

void GearModule::queueTextures(const GearModelPack& pack, const ModelVramPlace& place)
{
    for (const ModelTexture& texture : pack.textures)
        textureUploads.push_back(texture.imageAt(pack.texturePlace(place)));
}

void GearModule::listAttachments(u32 slot, std::span<const BuiltModelPart> parts)
{
    // Only the bone and part numbers are settled here; `prepareSlotDrawing` looks up each one's
    // matrix and visibility anew in each frame.
    drawings[slot].attachments.clear();
    for (const BuiltModelPart& part : parts)
        drawings[slot].attachments.push_back({part.bone, part.part});
}

void GearModule::freeModelSlot(u32 slot)
{
    GearSlotModel* const model = modelIn(slot);
    if (!model)
        return;
    // The channels are released while the model still exists, as both calls need it. Those held
    // for `kProtectedOwner` take a call of their own.
    releaseModelChannels(*model);
    releaseModelChannelsOf(*model, kProtectedOwner);
    slots_[slot].reset();
    resetSlotDrawing(slot);
    ++changeCounter;
}

void GearModule::releaseModels()
{
    for (u32 slot = 0; slot < kSlotCount; ++slot)
        freeModelSlot(slot);
    channels.clear();
}

Outcome GearModule::playAnimation(u16 slot, u16 flags, s32 script)
{
    if (faulted())
        return outcome();
    // Noted before `startScript`, which runs the script at once and lets it read them. A slot past
    // the last still leaves its number here.
    playSlot = slot;
    playFlags = flags;
    if (slot >= kSlotCount)
        raiseFault("an animation is played on slot ", slot, ", past the models' slots");
    else
        startScript(slot, slot, script);
    return outcome();
}

// Each slot is looked at when its turn comes, so a model that an earlier visit freed is passed
// over, and one loaded into a later slot is visited in the same pass.
template <typename Visit>
void GearModule::forEachModel(Visit visit)
{
    for (u32 slot = 0; slot < kSlotCount && !faulted(); ++slot) {
        if (slots_[slot])
            visit(*slots_[slot]);
    }
}

s32 GearModule::takeSteps(s32 extraFrames)
{
    constexpr s32 kFramesPerStep = 2;
    constexpr s32 kMaxSteps = 3;
    // A call counts as one frame plus the extra ones plus what was carried. With no extra frames,
    // the first call has 1 frame, makes no step and carries 1; the second has 2 and makes a step.
    // With 3 extra and 1 carried there are 5, so 2 steps and 1 carried. Anything above 6 is
    // dropped, so a long delay costs at most 3 steps.
    const s32 frames = std::min(extraFrames + frameCarry_ + 1, kMaxSteps * kFramesPerStep);
    const s32 steps = std::max(frames, 0) / kFramesPerStep;
    frameCarry_ = frames - steps * kFramesPerStep;
    return steps;
}

/// The wind swells from 4 to 14 and back in about 73 steps.
void GearModule::blowWind(s32 steps)
{
    // A full turn of the phase is 4096, which divides 65536, so wrapping to 16 bits does not make
    // the wind jump.
    windPhase_ = wrap16(windPhase_ + 56 * steps);
    windStrength_ = wrap16((rcos(windPhase_) + kFixedOne) / 800 + 4);
}

Outcome GearModule::advance(s32 extraFrames)
{
    if (faulted())
        return outcome();
    const s32 steps = takeSteps(extraFrames);
    blowWind(steps);
    // Runs for 0 steps too: the matrices are still worked out and the script still gets its run. A
    // script may free its model, so nothing here touches `model` after `stepSlotModel`.
    forEachModel([&](GearSlotModel& model) {
        model.rootBefore = model.root().translation;
        stepSlotModel(model, steps);
    });
    // A pass of its own, because a host may sit in a higher slot than its rider and has to be
    // stepped before its pose is read.
    forEachModel([this](GearSlotModel& model) { placeOnHost(model); });
    forEachModel([this](GearSlotModel& model) {
        // Old less new: a root that went from x 100 to x 130 has moved by -30. It is taken after
        // the riders are placed, so being carried counts as movement.
        model.rootMoved = model.rootBefore - model.root().translation;
        prepareSlotDrawing(model);
    });
    return outcome();
}

Outcome GearModule::refreshPoses()
{
    if (faulted())
        return outcome();
    // Counts as one step of wind, since the cloths are still stepped while the drawing is
    // prepared. `frameCarry_` is left alone, so these frames do not bring the next step nearer.
    blowWind(1);
    forEachModel([this](GearSlotModel& model) {
        if (model.shown)
            computeBoneMatrices(model.bones, model.scale);
        prepareSlotDrawing(model);
    });
    return outcome();
}

void GearModule::placeOnHost(GearSlotModel& rider)
{
    GearRide& ride = rider.ride;
    const GearSlotModel* const host = modelIn(ride.hostSlot);
    // `kNoHost` is past the last slot, so a model that rides nothing ends here as well as one
    // whose host was freed. Forgetting the host keeps the rider from jumping onto a model loaded
    // into that slot later.
    if (!host) {
        ride.hostSlot = GearRide::kNoHost;
        return;
    }
    if (!rider.flags.has(GearPackFlag::KeepsOwnShown))
        rider.shown = host->shown;
    if (!rider.shown)
        return;
    const std::optional<Matrix> seat = boneTransform(ride.hostSlot, ride.hostBone);
    if (!seat)
        return raiseFault("a gear is attached to bone ", ride.hostBone, ", which its host does not have");

    ModelBone& root = rider.root();
    // The seat has already proved that the bone exists, so it can be indexed here. Only the 3x3
    // parts are turned, with the host's turn on the left of the rider's own; without `hostRotates`
    // the rider keeps its heading and takes just the position.
    if (ride.hostRotates) {
        const Matrix& hostRoot = host->root().world;
        const Matrix turn = ride.hostBone == 0 ? hostRoot : multiplyMatrix(hostRoot, host->bones[ride.hostBone].world);
        root.local.m = multiplyMatrix(turn, root.local).m;
        root.world.m = multiplyMatrix(turn, root.world).m;
    }
    // The offset is in the space of the host's bone. The result goes into the matrix for this
    // frame's drawing and into the translation that later frames start from.
    root.local.t = root.translation = rotateTranslate(*seat, ride.hostOffset);
}

std::optional<Matrix> GearModule::boneTransform(u32 slot, s32 bone) const
{
    const GearSlotModel* const model = modelIn(slot);
    if (!model || bone < 0 || bone >= std::ssize(model->bones))
        return std::nullopt;
    // The bones' `world` matrices are in the model's space, so the root's `local` has to be put in
    // front to reach the space the model is placed in. Bone 0 is that root, and composing it would
    // apply its placement twice.
    return bone == 0 ? model->root().local : composeMatrix(model->root().local, model->bones[bone].world);
}

void GearModule::clearVramUploads()
{
    textureUploads.clear();
    vramMoves.clear();
}

} // namespace corvath
