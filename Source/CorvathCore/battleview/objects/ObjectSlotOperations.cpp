// Filling, cloning and emptying the object slots.
#include "battleview/BattleMachine.h"

#include "battleview/objects/ObjectOperations.h"

#include "battle/session/BattleKernel.h"
#include "battleview/sound/SoundBridge.h"
#include "gears/model/ModelTextures.h"

#include <algorithm>

namespace corvath {

namespace {

bool has(u8 flags, MakeObjectFlag flag)
{
    return (flags & static_cast<u8>(flag)) != 0;
}

/// The bytes of a pack's sound container that its effect set is registered with.
ByteSpan soundSetBytes(const MotionPack& pack)
{
    // Both ends are clamped to the archive, and an end before the start counts as the start, so
    // odd header values give an empty span: with 100 bytes, start 40 and end 30 give zero bytes at
    // 40.
    const size_t size = pack.bytes.size();
    const size_t start = std::min<size_t>(pack.soundStart, size);
    const size_t end = std::min<size_t>(std::max(pack.soundEnd, pack.soundStart), size);
    return ByteSpan(pack.bytes).subspan(start, end - start);
}

bool isHidden(const BattleKernel* kernel, s32 slot)
{
    // Only slots 0 to 10 have a place record to ask. Higher slots, and a machine without a kernel,
    // count as shown; the caller has already refused negative numbers.
    return slot <= 10 && kernel && kernel->places[static_cast<size_t>(slot)].hidden != 0;
}

} // namespace

// Fills an empty slot from a model: sounds first, then header values, textures, bones, parts and
// cloths, and last the first sequence. A number above 31, a slot in use or a missing model returns
// quietly, while a negative number raises a fault.
void BattleMachine::makeObject(s32 n, u8 flags, SequencePack* pack, std::shared_ptr<const GearModelPack> model,
                               const ModelVramPlace& place)
{
    if (n > 31 || objects.faulted())
        return;
    if (n < 0) {
        objects.raiseFault("an object is made in slot ", n);
        return;
    }
    ObjectSlot& slot = objects.slots[static_cast<size_t>(n)];
    if (slot.inUse != 0 || !model)
        return;
    slot.reset();

    const MotionPack* sounds = pack && pack->pack && pack->pack->hasSounds ? pack->pack.get() : nullptr;
    if (sounds && !has(flags, MakeObjectFlag::NoSounds)) {
        const u64 container = sounds->soundStart;
        // The id is read from the container's first 22 bytes, so they must exist. The sum is made
        // in 64 bits so that a large start cannot wrap.
        if (sounds->bytes.size() < container + 22) {
            objects.raiseFault("object ", n, "'s sound effects lie past its archive");
            return;
        }
        // A set that is already registered is not noted as this slot's own, so freeing this slot
        // does not take it from whoever registered it.
        if (!hasEffectSet(effectSetIdOf(ByteSpan(sounds->bytes).subspan(container)))) {
            const ByteSpan set = soundSetBytes(*sounds);
            addEffectSet(set.data(), static_cast<u32>(set.size()));
            slot.ownEffectSetRegistered = 1;
        }
    }

    slot.inUse = 1;
    slot.height = static_cast<s16>(model->headerWord);
    slot.shadowHalfWidth = model->headerPair[0];
    slot.shadowHalfDepth = model->headerPair[1];
    slot.stance = model->defaultRecord;
    slot.flags = model->flags.bits();

    const bool unsequenced = has(flags, MakeObjectFlag::Unsequenced);
    // With no place passed on, the textures fall back to the positions of the model itself. The
    // same choice goes to the texture writes, the parts and the cut images, which must agree on
    // where a texture lies.
    const OptionalVramPlace used =
        model->flags.has(GearPackFlag::KeepsTexturePlaces) || unsequenced ? std::nullopt : OptionalVramPlace(place);
    if (!has(flags, MakeObjectFlag::SharesVramPlace))
        for (const ModelTexture& texture : model->textures) {
            const VramRect at = texture.vramPosition(used);
            writeVramImage({0, 0, at.width, at.height}, texture.pixels, at.x, at.y);
        }

    // The parts are built against these bones, so the bones have to come first.
    slot.bones = makeBones(model->skeleton);
    Result<std::vector<BuiltModelPart>> parts = buildModelParts(model->parts, slot.bones, !unsequenced, used, {});
    if (parts.failed()) {
        objects.raiseFault("object ", n, "'s parts: ", parts.error());
        return;
    }
    slot.builtParts = std::make_shared<const std::vector<BuiltModelPart>>(std::move(*parts));
    if (!has(flags, MakeObjectFlag::SharesVramPlace))
        slot.vramPlace = place;
    // An object made without sounds does not own its pack either; either flag alone is enough to
    // rule ownership out.
    slot.ownsPack = pack && !has(flags, MakeObjectFlag::NoSounds) && !has(flags, MakeObjectFlag::NotOwner) ? 1 : 0;
    // Both scales count 4096 as 1.0: a model scale of 4096 on a stage scale of 2048 gives 2048,
    // half size. An unsequenced object ignores the stage's scale.
    slot.scale = unsequenced ? model->scale : static_cast<s16>((s32{model->scale} * objects.stageScale) >> 12);
    slot.trails.assign(model->trailCount, TrailEmitter{});
    slot.clutAnimations.assign(model->textureAnimationCount, ClutAnimation{});

    std::optional<std::vector<GearCloth>> cloths = buildModelCloths(*model, place);
    if (!cloths) {
        objects.raiseFault("object ", n, " has a cloth whose making divides by zero or leaves triangles unmade");
        return;
    }
    slot.cloths = std::move(*cloths);
    // The cloths use textures too, so they must be in the slot before the uses are listed.
    const std::vector<TextureRef> uses = listModelTextureUses(model->parts, slot.cloths, used);
    slot.cutTextures = std::make_shared<const ModelTextureImages>(cutModelTextureImages(*model, used, uses));

    slot.fromModelFiles = 0;
    slot.ownSlot = static_cast<u8>(n);
    slot.active = isHidden(kernel, n) ? 0 : 1;
    // Moved only now, because the steps above still read the model through the parameter.
    slot.model = std::move(model);
    if (!unsequenced) {
        slot.ownAnimations = 1;
        // This must come before the first sequence starts, since it sets the pack and clears the
        // motion that sequence works with.
        slot.resetForModel(pack);
        startSequence(*this, n, n, 0);
        // Tested again because the slot may no longer be in use once the sequence has started.
        if (slot.inUse != 0)
            settleOnFloor(*this, slot);
    }
}

// Gives back what the slot holds, then frees its sub-objects. A slot that is already empty skips
// the first half, so freeing twice does no harm, but its sub-objects are still visited.
void BattleMachine::freeObjectSlot(s32 n)
{
    if (n < 0 || n >= static_cast<s32>(kObjectSlotCount)) {
        objects.raiseFault("the objects free slot ", n, ", past their slots");
        return;
    }
    ObjectSlot& slot = objects.slots[static_cast<size_t>(n)];
    if (slot.inUse != 0) {
        const MotionPack* sounds = slot.ownPack && slot.ownPack->pack ? slot.ownPack->pack.get() : nullptr;
        // The set is named by the address of its bytes, the same one it was registered with, and
        // the test keeps that address inside the archive.
        if (slot.ownEffectSetRegistered != 0 && sounds && sounds->soundStart < sounds->bytes.size())
            removeEffectSet(soundSetBytes(*sounds).data());
        if (slot.ownsPack != 0)
            objects.queueModelRelease(slot.ownPack);
        objects.releaseModelChannels(slot);
        objects.releaseModelChannelsOf(slot, 255);
        // A clone only copied its source's extension pointer, so freeing a clone slot must leave
        // the extension loaded for the source.
        if (n < static_cast<s32>(kFirstCloneSlot) || n == static_cast<s32>(kStageModelSlot))
            unloadExtension(*this, slot);
        for (ClutAnimation& animation : slot.clutAnimations)
            stopClutAnimation(*this, animation);
        slot.inUse = 0;
    }
    // Slots 0 to 2 have two sub-objects each: slot 1 frees 15 and 16. Those numbers are above 2,
    // so the recursion ends there.
    if (n <= 2) {
        freeObjectSlot(static_cast<s32>(firstSubObjectOf(static_cast<u32>(n))));
        freeObjectSlot(static_cast<s32>(firstSubObjectOf(static_cast<u32>(n))) + 1);
    }
}

// Splits a piece off an object: the slot is copied into the first free clone slot, then the chosen
// bone and everything below it is hidden in the source and shown in the clone.
void BattleMachine::cloneObject(s32 source, s32 bone, s32 sequence)
{
    if (source < 0 || source >= static_cast<s32>(kObjectSlotCount) || objects.faulted())
        return;
    ObjectSlot& original = objects.slots[static_cast<size_t>(source)];
    auto first = objects.slots.begin() + kFirstCloneSlot;
    auto last = objects.slots.begin() + kLastCloneSlot + 1;
    auto free = std::find_if(first, last, [](const ObjectSlot& slot) { return slot.inUse == 0; });
    if (free == last) {
        objects.raiseFault("a sequence clones an object with every clone slot taken, where the original writes "
                           "through a stale pointer");
        return;
    }
    // Checked before the clone slot is written, so a refusal leaves both slots as they were.
    const bool scaled =
        std::ranges::any_of(original.bones, [](const ModelBone& b) { return b.scaleChannel != kNoChannel; });
    if (scaled) {
        objects.raiseFault("a sequence clones an object whose bones have scale tracks, which the clone would share "
                           "with it");
        return;
    }

    ObjectSlot& clone = *free;
    const u8 cloneNumber = static_cast<u8>(free - objects.slots.begin());
    // The clone slot's own lists step aside so the copy below does not take their place. They
    // return empty, except for the trails, which get one fresh emitter for each of the source's.
    std::vector<GearCloth> keptCloths = std::move(clone.cloths);
    std::vector<ModelBone> keptOverlayBones = std::move(clone.overlayBones);
    std::vector<TrailEmitter> keptTrails = std::move(clone.trails);
    std::vector<ClutAnimation> keptCluts = std::move(clone.clutAnimations);
    clone = original;
    keptCloths.clear();
    keptOverlayBones.clear();
    keptTrails.assign(original.trails.size(), TrailEmitter{});
    keptCluts.clear();
    clone.cloths = std::move(keptCloths);
    clone.overlayBones = std::move(keptOverlayBones);
    clone.trails = std::move(keptTrails);
    clone.clutAnimations = std::move(keptCluts);
    for (ModelBone& copied : clone.bones) {
        copied.visible = false;
        // The copied channel numbers still belong to the source's bones. Keeping them would let
        // the clone act on the source's animation.
        copied.rotationChannel = copied.translationChannel = copied.scaleChannel = kNoChannel;
    }
    clone.inUse = 1;
    clone.ownerTag = AnimatedModel::kNoOwnerTag;
    clone.keyFrame = -1;
    clone.waitCounter = 0;
    clone.followCode = 0;
    clone.hostSlot = kNoHost;
    clone.vramPlace.imageX = -1;
    clone.ownEffectSetRegistered = 0;
    // The clone shares the pack but must not release it; that stays with the source, as does the
    // registered effect set.
    clone.ownsPack = 0;
    clone.loudness = 107;
    clone.pc = {};
    clone.ownSlot = cloneNumber;
    clone.ownerSlot = original.ownSlot;

    if (bone < 0 || static_cast<size_t>(bone) >= original.bones.size()) {
        objects.raiseFault("a sequence clones bone ", bone, ", which its object does not have");
        return;
    }
    // Bones still to be moved, taken from the back. Children are pushed from the highest number
    // down, so the lowest is handled first: children 2 and 5 of a bone are pushed as 5, 2 and
    // taken as 2, 5.
    std::vector<s32> work = {bone};
    while (!work.empty()) {
        const s32 moved = work.back();
        work.pop_back();
        ModelBone& left = original.bones[static_cast<size_t>(moved)];
        left.visible = false;
        clone.bones[static_cast<size_t>(moved)].visible = true;
        for (const BoneTrack track : kBoneTracks)
            objects.releaseChannel(left.channel(track));
        for (s32 child = static_cast<s32>(original.bones.size()) - 1; child >= 1; --child)
            if (original.bones[static_cast<size_t>(child)].parent == moved)
                work.push_back(child);
    }
    // 255 asks for no sequence. The start comes last so that the sequence meets the clone with its
    // bones already shown.
    if (sequence != 255)
        startSequence(*this, cloneNumber, cloneNumber, sequence);
}

} // namespace corvath
