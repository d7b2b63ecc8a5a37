/*
 * Gear model files that are already loaded become objects in the battle's slots here, with their
 * textures written to VRAM. A queued task reads a party member's models into the slot's record on
 * one run, and on a later run hands the record to placeGearModel, which comes back to
 * fillSlotFromModelFiles. That registers the motion pack, builds an overlay if the files bring
 * one, makes the object, and ends with the variant's textures or riders. The tasks share
 * partyGearModelsRead, which holds back the next read until a model is placed, and
 * gearLoadsPending, which counts the loads not yet placed.
 */
#include "battleview/objects/ModelFiles.h"

#include "battle/session/BattleKernel.h"
#include "battleview/BattleMachine.h"
#include "battleview/objects/ObjectOperations.h"
#include "gears/packs/BattleModelFiles.h"
#include "gears/performers/PairedPerformer.h"
#include "graphics/sprite/SpriteEngine.h"
#include "kernel/state/CharacterForms.h"

namespace corvath {

namespace {

constexpr u32 kPartySlots = 3;
/// A form of gear 10 that the stage's fourth option byte shows as gear 2, with gear 10 laid over it.
constexpr u8 kFormedGear = 10;
constexpr s32 kFormBase = 2;
// Marks a second model that came from loadSceneModel; makeOverlayPerformer picks its pairing
// lookup by it.
constexpr u8 kOverlayFlag = 1;
/// The last battle slot whose first sub-object has a slot: slot 9's is 31.
constexpr s32 kLastSubObjectHost = 9;

/// Writes the textures where `place` puts them, in the console's rows or the extra ones.
void writeTextures(BattleMachine& machine, std::span<const ModelTexture> textures, const OptionalVramPlace& place,
                   bool extraRows)
{
    for (const ModelTexture& texture : textures) {
        const VramRect at = texture.vramPosition(place);
        const BattleVramRect rect{0, 0, at.width, at.height};
        if (extraRows)
            machine.writeVramExtraRows(rect, texture.pixels, at.x, at.y);
        else
            machine.writeVramImage(rect, texture.pixels, at.x, at.y);
    }
}

/// The model's variant byte: the gear record's byte 26, which the fighter's packing keeps with its second part.
u8 gearVariantOf(const Combatant& fighter)
{
    return fighter.gearEntries[1].attackPart;
}

/// The four character switches, a byte each.
CharacterForms formsOfSwitches(u32 switches)
{
    // Byte n of the word is switch n, and any nonzero value turns it on: 0x00010000 sets only the
    // third.
    const auto on = [&](u32 n) { return (switches >> (8 * n) & 0xFF) != 0; };
    return {on(0), on(1), on(2), on(3)};
}

/// The flags of sub-object `i` of `count`: a group that shares one model, the first placing its textures.
u8 subObjectFlags(size_t i, size_t count)
{
    if (count == 1)
        return 0;
    // Three parts get 2, 7 and 5, two get 2 and 5: the first has no earlier model to share, and
    // the last keeps none for a next one.
    return i == 0 ? u8{2} : i + 1 == count ? u8{5} : u8{7};
}

/// What a gear's variant brings to the object in `host`: textures of its own, or the objects that ride on it.
void makeSubObjects(BattleMachine& machine, s32 host, const GearVariant& variant, const ModelVramPlace& place)
{
    BattleObjects& objects = machine.objects;
    if (variant.parts.empty()) {
        const std::span<const ModelTexture> textures =
            variant.textures ? std::span<const ModelTexture>(*variant.textures) : std::span<const ModelTexture>{};
        // A variant without parts only changes the host's look, so its textures are written and
        // the host's images are cut again with them.
        writeTextures(machine, textures, place, false);
        recutObjectTextures(machine, host, place, textures, place);
        return;
    }
    // This comes after the branch for textures, so a host past slot 9 can still take a variant's
    // textures but no riders.
    if (host >= kLastSubObjectHost + 1) {
        objects.raiseFault("a sub-object of slot ", host, " lies past the objects' slots");
        return;
    }
    if (!variant.motionPack || !variant.modelPack)
        return;
    SequencePack& pack = objects.addModel({std::make_shared<MotionPack>(*variant.motionPack)});
    const auto model = std::make_shared<const GearModelPack>(*variant.modelPack);
    const size_t count = variant.parts.size();
    for (size_t i = 0; i < count; ++i) {
        const u32 number = firstSubObjectOf(static_cast<u32>(host)) + static_cast<u32>(i);
        // The riders take consecutive slots, so a host may have room for its first and not for the
        // next: host 9 starts at 31. Riders made before the fault stay.
        if (number >= kObjectSlotCount) {
            objects.raiseFault("a sub-object of slot ", host, " lies past the objects' slots");
            return;
        }
        machine.makeObject(static_cast<s32>(number), subObjectFlags(i, count), &pack, model, place);
        ObjectSlot& rider = objects.slots[number];
        if (rider.inUse == 0) {
            objects.raiseFault("sub-object slot ", number,
                               " was not made, where the original writes into a missing object");
            return;
        }
        // The record holds the host's bone and then the offset from it, as 16-bit words read as
        // signed: 0xFFF6 is -10.
        const std::array<u16, 4>& record = variant.parts[i];
        rider.hostSlot = static_cast<u8>(host);
        rider.ridesWithRotation = 2;
        rider.keepsOwnHeight = 1;
        rider.hostBone = static_cast<s16>(record[0]);
        rider.ridingOffset = {static_cast<s16>(record[1]), static_cast<s16>(record[2]), static_cast<s16>(record[3])};
    }
    // The host's images are cut again with the riders' textures, looked up where the riders' own
    // model puts them.
    if (objects.slots[static_cast<size_t>(host)].inUse != 0)
        recutObjectTextures(machine, host, place, model->textures, model->texturePlace(place));
}

} // namespace

std::shared_ptr<PairedPerformer> makeOverlayPerformer(const PartyGearModel& files, const SequencePack& pack,
                                                      const ModelVramPlace& place)
{
    // An overlay needs both models and the registered motion pack. Each way of returning none
    // raises no fault, and the caller then makes the plain gear.
    if (!files.main || !files.extra || !pack.pack)
        return nullptr;
    // extraModel carries the number of the main model, as readPartyGearModel fills it. For the
    // formed gear 10 the variant lookup is therefore made with 2 and 10.
    const SkeletonPairing* pairing = files.overlay == kOverlayFlag
                                         ? findSkeletonPairing(files.extraModel)
                                         : findVariantSkeletonPairing(files.extraModel, files.gearByte);
    if (!pairing)
        return nullptr;
    Result<PairedPerformer> built = buildPairedPerformer(*pairing, files.main->modelPack, *pack.pack,
                                                         files.extra->modelPack, files.extra->motionPack, place);
    if (built.failed())
        return nullptr;
    return std::make_shared<PairedPerformer>(std::move(built).value());
}

void fillSlotFromModelFiles(BattleMachine& machine, s32 slot, const PartyGearModel& files, const ModelVramPlace& place)
{
    BattleObjects& objects = machine.objects;
    if (!files.main || objects.faulted())
        return;
    // The motion pack is registered first, because the overlay is built against it and the object
    // is made with it.
    SequencePack& pack = objects.addModel({std::make_shared<MotionPack>(files.main->motionPack)});
    std::shared_ptr<PairedPerformer> performer = makeOverlayPerformer(files, pack, place);
    // A copy is made because the textures may be cleared below, while the loaded files are shared
    // and constant.
    auto model = std::make_shared<GearModelPack>(files.main->modelPack);
    if (performer) {
        // Under an overlay the main model's own textures are dropped before makeObject sees them.
        // The overlay's go to its own place, and those the performer keeps go to the extra rows.
        model->textures.clear();
        const GearModelPack& overlay = *performer->overlayPack();
        writeTextures(machine, overlay.textures, overlay.texturePlace(place), false);
        writeTextures(machine, performer->keptTextures, performer->keptPlace, true);
    }
    machine.makeObject(slot, 0, &pack, std::move(model), place);
    // The cast turns a negative slot into a huge number, so one comparison refuses both ends of
    // the range.
    if (static_cast<u32>(slot) >= kObjectSlotCount || objects.slots[static_cast<size_t>(slot)].inUse == 0) {
        objects.raiseFault("a model's files are made into the missing slot ", slot);
        return;
    }
    ObjectSlot& made = objects.slots[static_cast<size_t>(slot)];
    made.fromModelFiles = 1;
    made.busy = 1;
    if (performer) {
        // The images must be taken before the performer is moved into the slot, which leaves the
        // local pointer empty.
        if (performer->textureImages())
            made.cutTextures = performer->textureImages();
        made.overlay = std::move(performer);
    }
    // The variant comes last, since it cuts the finished object's images again and hangs riders on
    // it.
    if (files.main->variant)
        makeSubObjects(machine, slot, *files.main->variant, place);
}

void recutObjectTextures(BattleMachine& machine, s32 slot, const ModelVramPlace& place,
                         std::span<const ModelTexture> textures, const OptionalVramPlace& texturePlace)
{
    if (static_cast<u32>(slot) >= kObjectSlotCount)
        return;
    ObjectSlot& object = machine.objects.slots[static_cast<size_t>(slot)];
    if (!object.model)
        return;
    // The texture references of the present images are collected before the set is replaced, and
    // the new cut is made from them. A slot without a model is left as it is.
    std::vector<TextureRef> uses;
    if (object.cutTextures)
        for (const RegionTextureRef& image : *object.cutTextures)
            uses.push_back(image.texture);
    object.cutTextures = std::make_shared<const ModelTextureImages>(
        cutModelTextureImages(*object.model, place, uses, {textures, texturePlace}));
}

void readPartyGearModel(BattleMachine& machine, u32 slot)
{
    BattleObjects& objects = machine.objects;
    if (slot >= kPartySlots) {
        objects.raiseFault("a gear model is read for slot ", slot, ", past the party's");
        return;
    }
    if (!machine.kernel)
        return;
    const Combatant& fighter = machine.kernel->combatants[slot];
    const u8 gear = fighter.gearNumber;
    const CharacterForms forms = formsOfSwitches(machine.kernel->characterSwitches());
    // Any nonzero value in the top byte of renderState counts, but only for gear 10. The main
    // model is then 2 with variant 0, whatever the fighter's variant byte says.
    const bool formed = objects.renderState && (*objects.renderState >> 24 & 0xFF) != 0 && gear == kFormedGear;
    const s32 mainModel = formed ? kFormBase : forms.portraitCharacter(gear);
    Result<GearModelData> main = machine.loadGearModel(mainModel, formed ? 0 : gearVariantOf(fighter));
    if (main.failed()) {
        objects.raiseFault(main.error());
        return;
    }
    // The record is built locally and stored only at the end, so a failed read leaves the slot's
    // record and the counter unchanged.
    PartyGearModel record{.main = std::make_shared<const GearModelData>(std::move(main).value()),
                          .extraModel = static_cast<u8>(mainModel),
                          .gearByte = gear};
    const SkeletonPairing* pairing = findSkeletonPairing(gear);
    // A formed gear, or one with a variant form, has its own model read as the second one, to lie
    // over the main model read above.
    if (formed || forms.variantOf(gear) != 0) {
        Result<GearModelData> extra = machine.loadGearModel(gear, 0);
        if (extra.failed()) {
            objects.raiseFault(extra.error());
            return;
        }
        record.extra = std::make_shared<const GearModelData>(std::move(extra).value());
    } else if (forms.zeroAlternate && pairing) {
        Result<GearModelData> extra = machine.loadSceneModel(pairing->overlayModel, pairing->modelByte);
        if (extra.failed()) {
            objects.raiseFault(extra.error());
            return;
        }
        record.extra = std::make_shared<const GearModelData>(std::move(extra).value());
        record.overlay = kOverlayFlag;
    }
    // From here until placeGearModel takes the record, the raised counter keeps other tasks from
    // reading.
    objects.partyGearModels[slot] = std::move(record);
    ++objects.partyGearModelsRead;
}

SpriteEngine* queueGearModelLoad(BattleMachine& machine, u32 slot)
{
    BattleObjects& objects = machine.objects;
    if (!objects.sprites) {
        objects.raiseFault("a gear's model is queued without the kernel's tasks to load it");
        return nullptr;
    }
    // gearLoadTasks shares ownership of the task because the engine is handed only a reference.
    // The list may grow without moving the task itself.
    PartyGearModelTask& task = *objects.gearLoadTasks.emplace_back(std::make_shared<PartyGearModelTask>(machine, slot));
    objects.sprites->addTask(task, nullptr);
    ++objects.gearLoadsPending;
    return objects.sprites;
}

void PartyGearModelTask::run()
{
    BattleObjects& objects = machine_.objects;
    if (!read_) {
        // A latched fault holds the read back, and a model read but not yet placed holds the next one.
        if (!objects.faulted() && objects.partyGearModelsRead == 0) {
            // read_ turns true whatever the read's outcome, so the next run goes on to leave the
            // engine. A task held back by the condition above simply tries again on its next run.
            readPartyGearModel(machine_, slot_);
            read_ = true;
        }
        return;
    }
    // The task leaves the engine before placing, so the placing is not repeated.
    if (objects.sprites)
        objects.sprites->removeTask(*this);
    placeGearModel(machine_, slot_);
}

} // namespace corvath
