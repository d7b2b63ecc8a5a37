// Binding a gear scene's record to its model: the entries chosen, the model loaded into a module's slot with its
// textures written once at its bank, and the performer set up against it.
#include "base/ByteReader.h"
#include "base/NoticeSet.h"
#include "disc/identity/KnownGearSprites.h"
#include "gears/scene/GearScene.h"
#include "graphics/sprite/SpriteObject.h"
#include "graphics/vram/Vram.h"

namespace corvath {

namespace {

constexpr s32 kFirstExtraRow = 512;
constexpr s32 kBanksInFirstRow = 8;
constexpr s16 kBankPaletteX = 256;
constexpr s32 kBankPaletteRow = 520;
constexpr s32 kBackColour = 960;
constexpr u8 kNoTint = 128;

bool isUsable(const GearModelEntry* entry)
{
    return entry && !entry->failed;
}

} // namespace

ModelVramPlace gearSceneBankPlace(s32 bank)
{
    // Banks 0 to 7 run from x 512 to 960 on row 512. Bank 8 starts again at x 0 on row 768, and
    // bank 9 is at x 64. Every bank has a palette row of its own: bank 3 uses row 523.
    const bool first = bank < kBanksInFirstRow;
    return {.imageX = static_cast<s16>(first ? 512 + 64 * bank : 64 * bank - 512),
            .imageY = static_cast<s16>(first ? kFirstExtraRow : 768),
            .paletteX = kBankPaletteX,
            .paletteY = static_cast<s16>(kBankPaletteRow + bank)};
}

GearScene::GearScene(const DiscImage& disc, const DiscFileIndex& fileIndex, NoticeSet* notices,
                     std::vector<GearDescription> known)
    : notices_(notices), known_(std::move(known)), modelEntries_{.disc = &disc, .index = &fileIndex}
{
}

const GearDescription* GearScene::mapGearDescriptions(const FieldGearActor& actor)
{
    // The list is rebuilt only when the map load counter changes; otherwise the descriptions found
    // for the same map are used again.
    if (actor.mapLoadCounter != descriptionsKey_) {
        descriptions_.clear();
        const ByteSpan section = actor.spriteSection;
        const u32 count = section.size() >= 4 ? loadAt<u32>(section, 0) : 0;
        // Offset n occupies bytes 4 + 4n up to 8 + 4n, so a 12-byte section yields at most two,
        // whatever its count says. The 64-bit product keeps a huge count from wrapping round the
        // test.
        for (u32 n = 0; n < count && u64{4} * n + 8 <= section.size(); ++n) {
            const u32 offset = loadAt<u32>(section, 4 + 4 * n);
            // A bad offset or an unknown sprite still adds a null, since the list is indexed by
            // the sprite file's number. The digest is given everything from the file's offset to
            // the section's end.
            descriptions_.push_back(offset < section.size()
                                        ? findGearDescription(known_, spriteFileDigestKey(section.subspan(offset)))
                                        : nullptr);
        }
        descriptionsKey_ = actor.mapLoadCounter;
    }
    if (!actor.mapSpriteFile || *actor.mapSpriteFile < 0 || *actor.mapSpriteFile >= std::ssize(descriptions_))
        return nullptr;
    return descriptions_[static_cast<size_t>(*actor.mapSpriteFile)];
}

void GearScene::leaveAsSprite(const GearSlotRecord& record, const GearModelEntry& entry)
{
    // An entry without a failure text is passed over silently. The notice names the description's
    // id when there is one, else the record's model number.
    if (notices_ && !entry.failure.empty())
        notices_->report(concat("gear ", record.description ? record.description->id : record.modelId,
                                " is shown as its sprite: ", entry.failure));
}

std::optional<std::pair<s32, u32>> GearScene::pickModuleSlot()
{
    for (size_t n = 0; n < modules_.size(); ++n) {
        GearModule& module = modules_[n].module;
        // A module is passed over once it has built its limit of models, even if a slot is empty,
        // and also while it holds a fault.
        if (module.builtModels() >= GearModule::kMaxBuiltModels || module.faulted())
            continue;
        for (u32 slot = 0; slot < GearModule::kSlotCount; ++slot)
            if (!module.modelIn(slot))
                return std::pair(static_cast<s32>(n), slot);
    }
    GearSceneModule& made = modules_.emplace_back();
    // The scene writes its models' poses itself and plays no scripts.
    if (made.module.makeChannelPool(1, false).failed()) {
        // Without a channel pool the module must not stay in the list, or the next search would
        // offer its slots.
        modules_.pop_back();
        return std::nullopt;
    }
    for (std::array<u8, 3>& colour : made.colours)
        colour = {kNoTint, kNoTint, kNoTint};
    ++changeCounter_;
    return std::pair(static_cast<s32>(modules_.size() - 1), 0u);
}

bool GearScene::loadIntoSlot(GearModelEntry& entry, GearModule& module, u32 slot, Vram& vram)
{
    module.lights = GearLighting{.backColor = {kBackColour, kBackColour, kBackColour}};
    // An entry that already has a bank is loaded against it again, so its textures are shared. A
    // new entry only borrows the next number here; the counter advances after a successful load,
    // so a failed one uses up no bank.
    const s32 bank = entry.vramBank >= 0 ? entry.vramBank : nextVramBank_;
    const Outcome loaded =
        module.loadModelUnscripted(slot, entry.modelPack, entry.motionPack, gearSceneBankPlace(bank));
    if (loaded.failed() || !module.modelIn(slot)) {
        // The text is copied before the fault is reset. The reset matters to other models as well,
        // because `pickModuleSlot` avoids a faulted module. The entry stays failed, so later
        // bindings stop before they load it.
        entry.failure = loaded.failed() ? *module.fault : "its model takes no slot";
        module.fault.reset();
        module.freeModelSlot(slot);
        module.clearVramUploads();
        entry.failed = true;
        return false;
    }
    // Only the first load of an entry writes its textures. On later loads the uploads are
    // discarded below, as the bank already holds them.
    if (entry.vramBank < 0) {
        for (const VramImage& image : module.textureUploads)
            vram.writeExtraRows(image);
        entry.vramBank = nextVramBank_++;
    }
    module.clearVramUploads();
    return true;
}

void GearScene::bindSlotModel(GearSlotRecord& record, const SpriteObject& sprite, Vram& vram)
{
    // The old slot is freed first, while the record still knows its module and slot; the next
    // lines overwrite both.
    if (record.placed())
        modules_[static_cast<size_t>(record.module)].module.freeModelSlot(static_cast<u32>(record.moduleSlot));
    record.module = record.moduleSlot = -1;
    record.performer = nullptr;
    record.started = false;
    // Each early return below leaves the record pending and without a place. Only the last line
    // clears this.
    record.pending = true;

    const GearDescription* description = record.description;
    const bool ownModel = description && description->usesPartyGear != 1;
    const s32 n = description ? record.variantId : record.modelId;
    const CharacterForms& forms = record.forms;
    const u8 character = forms.portraitCharacter(static_cast<u8>(n));
    GearModelEntry* model = nullptr;
    GearModelEntry* paired = nullptr;
    const SkeletonPairing* pairing = findSkeletonPairing(n);
    // A description with a model of its own decides first. Next comes the alternate form with a
    // skeleton pairing, which takes a scene model, then a variant, which takes the battle gear
    // numbered `n`. Both of these also need the character's own gear as `paired`. Otherwise that
    // gear is the model itself.
    if (ownModel) {
        model = &modelEntries_.findModelEntry(static_cast<GearModelKind>(description->kind),
                                              static_cast<u16>(description->id), description->entry);
    } else if (forms.zeroAlternate && pairing) {
        model = &modelEntries_.findModelEntry(GearModelKind::SceneEntry, static_cast<u16>(pairing->overlayModel),
                                              pairing->modelByte);
        paired = &modelEntries_.findModelEntry(GearModelKind::BattleGear, character, 0);
    } else if (forms.variantOf(static_cast<u8>(n)) != 0) {
        model = &modelEntries_.findModelEntry(GearModelKind::BattleGear, static_cast<u16>(n), 0);
        // The second lookup may add an entry, yet `model` stays valid because the entries are kept
        // in a deque.
        paired = &modelEntries_.findModelEntry(GearModelKind::BattleGear, character, 0);
    } else {
        model = &modelEntries_.findModelEntry(GearModelKind::BattleGear, character, 0);
    }
    for (const GearModelEntry* entry : {model, paired})
        if (entry && entry->failed)
            leaveAsSprite(record, *entry);
    // A missing `paired` is fine, but a failed one rules the model out.
    if (!isUsable(model) || (paired && paired->failed) || !sprite.view().file)
        return;
    GearPerformer& performer = findPerformer(*model, description, n, paired);
    // Running out of banks stops only models that have none yet; one with its textures in place
    // can still be bound.
    if (performer.broken || (model->vramBank < 0 && nextVramBank_ >= kVramBanks))
        return;

    // The slot is picked after the checks above, since picking may create a module.
    const std::optional<std::pair<s32, u32>> place = pickModuleSlot();
    if (!place)
        return;
    const auto [moduleIndex, slot] = *place;
    GearModule& module = modules_[static_cast<size_t>(moduleIndex)].module;
    if (!loadIntoSlot(*model, module, slot, vram)) {
        leaveAsSprite(record, *model);
        return;
    }
    GearSlotModel& slotModel = *module.modelIn(slot);
    applyBoneFlags(model->boneFlagLists, slotModel.bones);
    // A performer is set up once, against the first model bound to it, and later bindings reuse
    // it. If that fails, `broken` makes later bindings that find this performer return before they
    // load anything.
    if (!performer.ready && !setUpPerformer(performer, slotModel)) {
        performer.broken = true;
        module.freeModelSlot(slot);
        if (notices_)
            notices_->report(
                concat("gear ", ownModel ? description->id : n, " is shown as its sprite: its poses cannot be made"));
        return;
    }

    // The root is left as it is, and the shorter of the two lists sets the end.
    for (size_t bone = 1; bone < std::min(slotModel.bones.size(), performer.boneKeep.size()); ++bone)
        slotModel.bones[bone].visible = performer.boneKeep[bone] != 0;
    record.sizeAverage = spriteFrameSizeAverage(sprite);
    record.sizeMinimum = spriteFrameSizeMinimum(sprite);
    // A sprite frame without a positive size gives up the slot again, and the record stays
    // pending.
    if (record.sizeAverage <= 0) {
        module.freeModelSlot(slot);
        return;
    }
    slotModel.shown = false;
    slotModel.groundFree = true;
    slotModel.flags.set(GearPackFlag::NoShadow);
    // The record takes its performer and place only now that nothing can fail, so it never points
    // at a slot that was freed on the way.
    record.performer = &performer;
    record.module = moduleIndex;
    record.moduleSlot = static_cast<s32>(slot);
    record.pending = false;
}

} // namespace corvath
