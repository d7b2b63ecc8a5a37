// The models the objects world makes besides the fighters' own: objects from pack bytes, the party's gears in
// their three VRAM places, the special model, and the sequence extensions with their images and sounds.
#include "base/ByteReader.h"
#include "battleview/BattleMachine.h"
#include "battleview/files/BattleStageData.h"
#include "battleview/objects/ModelFiles.h"
#include "battleview/objects/ObjectOperations.h"
#include "gears/packs/BattleModelFiles.h"

namespace corvath {

namespace {

constexpr u8 kSharesLastModel = 0x01;
constexpr u8 kKeepsModel = 0x02;
constexpr u8 kSharesLastMotion = 0x04;
// Places 0 to 2 are bits 0 to 2 of usedGearPlaces.
constexpr u32 kGearPlaceCount = 3;
/// The party's gear models take their palettes on rows 448 on, one for each party slot.
constexpr s32 kGearPaletteRow = 448;
// The palette row lies past rows 448 to 450, which the party's three slots take.
constexpr ModelVramPlace kSpecialModelPlace{768, 256, 0, 475};

/// Where an extension's images go: pictures beside the sprites, palettes on the extra rows.
constexpr s32 kExtensionImageX = 896, kExtensionImageY = 256, kExtensionPaletteY = 464;

// Cuts the section to the pack's bytes, so bad offsets give a short or empty span: in 100 bytes,
// 90 to 120 gives 10 bytes and 120 to 130 gives none. The span points into the pack and lasts no
// longer than its bytes.
ByteSpan sectionBytes(const SequencePack& pack, const PackSection& section)
{
    const ByteSpan bytes = pack.pack->bytes;
    const size_t start = std::min<size_t>(section.start, bytes.size());
    const size_t end = std::clamp<size_t>(section.end, start, bytes.size());
    return bytes.subspan(start, end - start);
}

std::shared_ptr<const GearModelPack> modelFor(BattleMachine& machine, s32 slot, u8 flags, ByteSpan bytes)
{
    // A shared model ignores the bytes passed in. With nothing kept, the fault is raised and the
    // null returned makes the caller stop.
    if ((flags & kSharesLastModel) != 0) {
        if (!machine.objects.lastMadeModel)
            machine.objects.raiseFault("slot ", slot, " shares a model the last object made let go");
        return machine.objects.lastMadeModel;
    }
    Result<GearModelPack> model = parseGearModelPack(bytes);
    if (model.failed()) {
        machine.objects.raiseFault("slot ", slot, "'s model: ", model.error());
        return nullptr;
    }
    return std::make_shared<const GearModelPack>(std::move(*model));
}

SequencePack* motionFor(BattleMachine& machine, s32 slot, u8 flags, ByteSpan bytes)
{
    BattleObjects& objects = machine.objects;
    // The last pack is matched by the address of its bytes, not by their content, so the same data
    // at another address is parsed again.
    if ((flags & kSharesLastMotion) != 0 && objects.lastMotionPack && objects.lastMotionBytes == bytes.data())
        return objects.lastMotionPack;
    Result<MotionPack> motion = parseMotionPack(Bytes(bytes.begin(), bytes.end()));
    if (motion.failed()) {
        objects.raiseFault("slot ", slot, "'s sequences: ", motion.error());
        return nullptr;
    }
    SequencePack& pack = objects.addModel({std::make_shared<MotionPack>(std::move(*motion))});
    // Remembered on every successful parse, whether or not the flag was set, so a later call can
    // ask for the pack.
    objects.lastMotionPack = &pack;
    objects.lastMotionBytes = bytes.data();
    objects.lastMotionLength = static_cast<u32>(bytes.size());
    return &pack;
}

} // namespace

void makeStageModel(BattleMachine& machine, const BattleStageData& stage)
{
    BattleObjects& objects = machine.objects;
    // The party's gear loading starts afresh with each stage: no loads pending, all three VRAM
    // places free and no slot holding one.
    objects.gearLoadsPending = objects.partyGearModelsRead = 0;
    objects.usedGearPlaces = 0;
    objects.gearPlaceOfSlot.fill(-1);
    objects.reloadedGears = 0;
    objects.gearPlaced = 0;
    constexpr u8 kStageFlags = 0xC4;
    // The object is made without sequences; they are attached below, once the stage record has
    // been checked.
    machine.makeObject(static_cast<s32>(kStageModelSlot), kStageFlags, nullptr,
                       std::make_shared<const GearModelPack>(stage.model.pack), {});
    ObjectSlot& slot = objects.slots[kStageModelSlot];
    if (slot.inUse == 0 || objects.faulted())
        return;
    // The stage's panels are not among its built parts: the stage builds and draws them in a block of their own.
    for (size_t bone = 1; bone < slot.bones.size() && bone - 1 < stage.model.bonePlaces.size(); ++bone) {
        // Bone 0 takes no place from the stage: bone 1 reads place 0, bone 2 place 1, and the
        // shorter list ends the loop.
        const BonePlace& place = stage.model.bonePlaces[bone - 1];
        slot.bones[bone].translation = {place.x, place.y, place.z};
        slot.bones[bone].drawWord = static_cast<u16>(place.w);
        slot.bones[bone].moved = true;
    }
    const u32 archive = stage.record.sequenceArchiveOffset();
    // The sum is made in 64 bits because an offset such as 0xFFFFFFFE plus 4 would wrap to 2 in 32
    // bits and pass.
    if (u64{archive} + 4 > stage.record.bytes.size()) {
        objects.raiseFault("the stage record's sequence archive lies past the record");
        return;
    }
    // The whole record serves as the motion pack's bytes, with the script table at the archive's
    // offset and its count in the first four bytes there.
    auto pack = std::make_shared<MotionPack>();
    pack->bytes = stage.record.bytes;
    pack->scriptTableOffset = archive;
    pack->scriptTableCount = loadAt<u32>(pack->bytes, archive);
    SequencePack& sequences = objects.addModel({pack});
    // The sequences must be attached before the start, since the slot is its own performer and
    // owner and the sequence comes from the model it holds.
    slot.resetForModel(&sequences);
    startSequence(machine, static_cast<s32>(kStageModelSlot), static_cast<s32>(kStageModelSlot), 0);
    // The slot is tested again because the sequence has been started since the first test.
    if (slot.inUse != 0)
        computeBoneMatrices(slot.bones, slot.scale);
}

void makeObjectFromPacks(BattleMachine& machine, s32 slot, u8 flags, ByteSpan motion, ByteSpan model, s16 textureX,
                         s16 textureY, s16 paletteRow)
{
    if (machine.objects.faulted())
        return;
    // The model is resolved before lastMadeModel is replaced below, since a sharing call reads the
    // old value.
    std::shared_ptr<const GearModelPack> shared = modelFor(machine, slot, flags, model);
    if (!shared)
        return;
    SequencePack* pack = motionFor(machine, slot, flags, motion);
    if (!pack)
        return;
    // Without bit 1 the kept model is let go, so a later sharing call faults. Flags 2, 7, 5 in
    // turn keep a model, share and keep it, then share it and let go. This must stand before the
    // move, which empties the pointer.
    machine.objects.lastMadeModel = (flags & kKeepsModel) != 0 ? shared : nullptr;
    machine.makeObject(slot, flags, pack, std::move(shared),
                       {.imageX = textureX, .imageY = textureY, .paletteX = 0, .paletteY = paletteRow});
}

void placeGearModel(BattleMachine& machine, u32 slot)
{
    BattleObjects& objects = machine.objects;
    if (slot > 2 || !objects.partyGearModels[slot]) {
        objects.raiseFault("a gear model is made for slot ", slot, " without its files read");
        return;
    }
    const u8 slotBit = static_cast<u8>(1u << slot);
    // A reloaded gear goes back to the place it held, although that place is still marked as used.
    // Its bit is cleared at once, so this holds for one placing.
    const bool reloaded = (objects.reloadedGears & slotBit) != 0 && objects.gearPlaceOfSlot[slot] >= 0;
    objects.reloadedGears = static_cast<u8>(objects.reloadedGears & ~slotBit);
    u32 place = reloaded ? static_cast<u32>(objects.gearPlaceOfSlot[slot]) : 0;
    // Finds the lowest clear bit: with places 0 and 2 used (binary 101) it stops at 1, and with
    // all three used it reaches 3 and faults.
    while (!reloaded && place < kGearPlaceCount && (objects.usedGearPlaces >> place & 1) != 0)
        ++place;
    if (place == kGearPlaceCount) {
        objects.raiseFault("a fourth gear model takes a VRAM place past the three");
        return;
    }
    objects.usedGearPlaces = static_cast<u16>(objects.usedGearPlaces | 1u << place);
    objects.gearPlaceOfSlot[slot] = static_cast<s8>(place);
    // Taking the record empties the slot's entry, so the files must be read again before another
    // placing.
    const PartyGearModel files = *std::exchange(objects.partyGearModels[slot], std::nullopt);
    // The low half of the word is x and the high half y: 0x01000280 gives 640 and 256. The image
    // follows the place but the palette row follows the party slot, so slot 2 in place 0 still
    // takes row 450.
    const u32 word = objects.modelFiles ? objects.modelFiles->tables.partyPlaces[place] : 0;
    fillSlotFromModelFiles(machine, static_cast<s32>(slot), files,
                           {.imageX = static_cast<s16>(word),
                            .imageY = static_cast<s16>(word >> 16),
                            .paletteX = 0,
                            .paletteY = static_cast<s16>(kGearPaletteRow + slot)});
    // Lets the next waiting task read its model.
    --objects.partyGearModelsRead;
    // The battle slot gets a sprite object of the gear's size.
    machine.slotEffectScale(static_cast<s32>(slot));
    // gearPlaced is raised only when the last queued load has been placed.
    if (--objects.gearLoadsPending == 0)
        objects.gearPlaced = 1;
}

void makeSpecialModel(BattleMachine& machine, s32 sequence, u16 marks)
{
    // Only sequence 2 makes the object; other numbers play on what slot 11 already holds.
    if (sequence == 2) {
        if (!machine.objects.specialModelFiles) {
            machine.objects.raiseFault("a special model is made without its files read");
            return;
        }
        // The files are used up here, so another sequence 2 needs them read again. With no second
        // model in the record, no overlay is built.
        const PartyGearModel files{.main = std::exchange(machine.objects.specialModelFiles, nullptr)};
        fillSlotFromModelFiles(machine, static_cast<s32>(kSpecialModelSlot), files, kSpecialModelPlace);
    }
    playSequence(machine, static_cast<s32>(kSpecialModelSlot), marks, sequence);
}

void loadExtensionFile(BattleMachine& machine, ObjectSlot& slot, s32 file)
{
    Result<SequenceExtension> extension = machine.loadExtension(file);
    if (extension.failed()) {
        machine.objects.raiseFault(extension.error());
        return;
    }
    // The kept ranges, in file order, are the sprite, sound and image sections.
    const auto section = [&](size_t n) { return PackSection{extension->ranges[n].start, extension->ranges[n].end}; };
    // Only the pack is moved out of the loaded extension; the ranges stay readable for the three
    // sections.
    slot.extensionPack =
        &machine.objects.addExtensionModel({.pack = std::make_shared<MotionPack>(std::move(extension->pack)),
                                            .sprites = section(0),
                                            .sounds = section(1),
                                            .images = section(2)});
    // Stays 0 until placeExtensionImages has got through the images and sounds.
    slot.extensionReady = 0;
}

void placeExtensionImages(BattleMachine& machine, ObjectSlot& slot)
{
    SequencePack* extension = slot.extensionPack;
    if (!extension || !extension->pack)
        return;
    BattleObjects& objects = machine.objects;
    if (extension->images.present()) {
        Result<std::vector<ModelTexture>> textures =
            parseGearTextureList(extension->pack->bytes, extension->images.start);
        // A return on a fault leaves extensionReady at 0.
        if (textures.failed()) {
            objects.raiseFault("an extension's images: ", textures.error());
            return;
        }
        // Pictures and palettes are shifted differently: a picture at 16, 0 lands at 912, 256, and
        // a palette at 0, 2 lands at 0, 466.
        for (const ModelTexture& texture : *textures)
            machine.writeVramImage({0, 0, texture.width, texture.height}, texture.pixels,
                                   texture.x + (texture.isPalette ? 0 : kExtensionImageX),
                                   texture.y + (texture.isPalette ? kExtensionPaletteY : kExtensionImageY));
    }
    slot.extensionEffectSetRegistered = 0;
    slot.extensionEffectSetKnown = 0;
    // The set's id lies 20 bytes into the sound section, and must lie inside it.
    const ByteSpan sounds = sectionBytes(*extension, extension->sounds);
    // The id's two bytes end at 22, so a section of 21 bytes leaves it unknown. That is a fault
    // below if the section is present, while an absent one is simply passed over.
    if (sounds.size() >= 22) {
        slot.extensionEffectSet = static_cast<s16>(loadAt<u16>(sounds, 20));
        slot.extensionEffectSetKnown = 1;
    }
    if (extension->sounds.present()) {
        if (slot.extensionEffectSetKnown == 0) {
            objects.raiseFault("an extension's sound effects lie past it");
            return;
        }
        // A set that is already there is not added again, and the registered mark stays 0 so that
        // unloadExtension leaves it alone.
        if (!machine.hasEffectSet(static_cast<u16>(slot.extensionEffectSet))) {
            machine.addEffectSet(sounds.data(), static_cast<u32>(sounds.size()));
            slot.extensionEffectSetRegistered = 1;
        }
    }
    slot.extensionReady = 1;
    if (extension->sprites.present())
        machine.addSpriteFile(extension->pack->bytes, extension->sprites.start, extension->sprites.end);
}

void unloadExtension(BattleMachine& machine, ObjectSlot& slot)
{
    SequencePack* extension = slot.extensionPack;
    if (!extension)
        return;
    // The set is removed by the address it was added with, so the pack's bytes must not move in
    // between. This comes before the pack's release is queued, as the address points into it.
    if (slot.extensionEffectSetRegistered != 0 && slot.extensionEffectSetKnown != 0 && extension->pack) {
        machine.removeEffectSet(sectionBytes(*extension, extension->sounds).data());
        slot.extensionEffectSetRegistered = 0;
    }
    machine.objects.queueModelRelease(extension);
    // With the pointer cleared, a second unload returns at once.
    slot.extensionPack = nullptr;
    slot.extensionReady = 0;
}

} // namespace corvath
