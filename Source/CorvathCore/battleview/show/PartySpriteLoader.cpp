#include "battleview/show/PartySpriteLoader.h"

#include "base/ByteReader.h"
#include "battle/session/BattleKernel.h"
#include "battleview/BattleMachine.h"
#include "battleview/effects/VramRectangles.h"
#include "battleview/files/BattleSpriteSources.h"
#include "battleview/files/SceneGraphics.h"
#include "battleview/files/VelkBattleSprite.h"
#include "battleview/sound/SoundBridge.h"

namespace corvath {

namespace {

/// A party slot holds a fighter while its character byte is at most this.
constexpr u8 kLastPartyCharacter = 16;
constexpr u8 kLastCharacterWithSprite = 10;
/// Enemy character bytes below this name one of the scene's entries.
constexpr u8 kSceneEntries = 8;
constexpr u32 kRecolouredCharacter = 1;
constexpr u32 kRecolourSwitch = 1u << 16;
constexpr u32 kVelkSwitch = 1u << 24;
constexpr u16 kPartyImagesY = 448;
constexpr u16 kVelkImagesY = 512;
constexpr s32 kPartyPaletteRow = 448;
constexpr s32 kSpawnAnimation = 1;
constexpr s32 kPartyPartLimit = 32;
/// The common effects' cells and palettes, as the slots' shared script places them.
constexpr s32 kCommonCellX = 896, kCommonCellY = 0, kCommonPaletteX = 0, kCommonPaletteY = 465;
/// The common sound file's set id lies at byte 20.
constexpr size_t kSoundSetIdAt = 20;
constexpr size_t kSoundFileLeast = kSoundSetIdAt + 2;

} // namespace

PartySpriteLoader::PartySpriteLoader(BattleMachine& machine, const BattleMachineSetup& setup)
    : machine_(machine), spriteSources_(setup.spriteSources), scene_(setup.sceneGraphics),
      velkSprite_(setup.velkSprite), objectSetByte_(setup.objectSetByte)
{
}

PartySpriteLoader::~PartySpriteLoader()
{
    machine_.sprites.removeTask(*this);
}

void PartySpriteLoader::run()
{
    switch (state_) {
    case SpriteLoaderState::ReadSprites: readSprites(); break;
    case SpriteLoaderState::PlaceParty:
        if (placePartySprites() && readCommonFiles())
            state_ = SpriteLoaderState::PlaceCommonEffects;
        break;
    case SpriteLoaderState::PlaceCommonEffects:
        if (placeCommonEffects())
            state_ = SpriteLoaderState::QueueGearModels;
        break;
    case SpriteLoaderState::QueueGearModels:
        queueGearModels();
        state_ = SpriteLoaderState::AwaitGearModels;
        break;
    case SpriteLoaderState::AwaitGearModels:
        if (machine_.objects.gearLoadsPending == 0) {
            countdown_ = kLandingWait;
            state_ = SpriteLoaderState::AwaitLanding;
        }
        break;
    case SpriteLoaderState::AwaitLanding: awaitLanding(); break;
    case SpriteLoaderState::Done: break;
    }
}

void PartySpriteLoader::readSprites()
{
    if (!prepareSceneSprites()) {
        fail(StopCode::SceneEntryUnplaced);
        return;
    }
    spawnEnemySprites();
    if (readPartyFiles())
        state_ = SpriteLoaderState::PlaceParty;
}

bool PartySpriteLoader::isPresent(u32 slot) const
{
    return machine_.kernel && machine_.kernel->places[slot].id <= kLastPartyCharacter;
}

bool PartySpriteLoader::showsVelk(u32 slot) const
{
    return velkSprite_ && (machine_.kernel->characterSwitches() & kVelkSwitch) != 0 &&
           machine_.kernel->states[slot].gearState == 0;
}

bool PartySpriteLoader::prepareSceneSprites()
{
    if (!scene_ || !machine_.kernel || scene_->entries.size() > kSceneEntries)
        return false;
    const std::optional<std::vector<u32>> positions = layoutSceneImageSets(*scene_);
    if (!positions || positions->size() != scene_->entries.size())
        return false;
    std::array<u8, kSceneEntries> enemyCharacters{};
    for (u32 slot = kFirstEnemySlot; slot < kCombatantCount; ++slot)
        enemyCharacters[slot - kFirstEnemySlot] = machine_.kernel->places[slot].id;
    PlacedImageSets placer;
    for (u32 i = 0; i < scene_->entries.size(); ++i) {
        const SceneGraphicsEntry& entry = scene_->entries[i];
        const u32 x = (*positions)[i];
        SlotSprite& sprite = slotSprites_[kPartySlotCount + i];
        if (!entry.isModel()) {
            const u32 placed = placer.place(*scene_, entry, x, machine_.vram);
            if ((placed & PlacedImageSets::kPlacedMark) == 0)
                return false;
            if (entry.first < SceneGraphicsEntry::kFirstOffset || entry.first >= scene_->bytes.size())
                return false;
            BattleSpriteFile* file = cachedSceneSprite(entry.first);
            if (!file)
                return false;
            sprite = {file, static_cast<u16>(placed), static_cast<u16>(kSceneImageRow), entry.spriteByte};
        } else if (!entry.shares()) {
            sprite = {};
            const std::optional<SceneEnemiesMade> made =
                makeSceneEntryEnemies(machine_, *scene_, i, x, enemyCharacters);
            if (!made)
                return false;
            for (u32 k = 0; k < made->count; ++k)
                machine_.ensureSlotObject(made->slots[k]);
        }
    }
    return true;
}

BattleSpriteFile* PartySpriteLoader::cachedSceneSprite(u32 offset)
{
    for (u32 place = 0; place < sceneFileCount_; ++place)
        if (sceneFileKeys_[place] == offset)
            return sceneFiles_[place].get();
    Result<BattleSpriteFile> parsed = parseBattleSpriteFile(ByteSpan(scene_->bytes).subspan(offset));
    if (parsed.failed() || sceneFileCount_ >= kSceneFilePlaces)
        return nullptr;
    sceneFileKeys_[sceneFileCount_] = offset;
    auto& place = sceneFiles_[sceneFileCount_++];
    place = std::make_unique<BattleSpriteFile>(std::move(*parsed));
    machine_.slots.writableFiles.push_back(&place->sprite);
    return place.get();
}

void PartySpriteLoader::spawnEnemySprites()
{
    for (u32 slot = kFirstEnemySlot; slot < kCombatantCount; ++slot) {
        const u8 character = machine_.kernel->places[slot].id;
        if (character < kSceneEntries && slotSprites_[kPartySlotCount + character].file)
            spawn(slot, slotSprites_[kPartySlotCount + character]);
    }
}

bool PartySpriteLoader::readPartyFiles()
{
    BattleKernel& kernel = *machine_.kernel;
    for (u32 slot = 0; slot < kPartySlotCount; ++slot) {
        if (!isPresent(slot) || kernel.inGear(slot))
            continue;
        if (showsVelk(slot)) {
            partyFiles_[slot] = std::make_unique<BattleSpriteFile>(velkSprite_->sprite);
        } else {
            const u8 character = kernel.partyCharacter(slot);
            Result<BattleSpriteFile> read = spriteSources_ && character <= kLastCharacterWithSprite
                                                ? spriteSources_->characterBattleSprite(character)
                                                : failure("the party slot has no battle sprite");
            if (read.failed()) {
                fail(StopCode::BattleFileMissing);
                return false;
            }
            partyFiles_[slot] = std::make_unique<BattleSpriteFile>(std::move(*read));
        }
        BattleSpriteFile& file = *partyFiles_[slot];
        if (kernel.partyCharacter(slot) == kRecolouredCharacter && (kernel.characterSwitches() & kRecolourSwitch) != 0)
            file.recolorPaletteOranges();
        slotSprites_[slot] = {&file, 0, 0, 0};
        machine_.slots.writableFiles.push_back(&file.sprite);
    }
    return true;
}

bool PartySpriteLoader::placePartySprites()
{
    BattleKernel& kernel = *machine_.kernel;
    u32 x = spriteSources_ ? spriteSources_->characterImagesX + 256u : 256u;
    for (u32 slot = 0; slot < kPartySlotCount; ++slot) {
        if (!isPresent(slot) || kernel.inGear(slot))
            continue;
        const u8 character = kernel.partyCharacter(slot);
        if (character > kLastCharacterWithSprite || !slotSprites_[slot].file) {
            fail(StopCode::BattleFileMissing);
            return false;
        }
        SlotSprite& sprite = slotSprites_[slot];
        sprite.x = static_cast<u16>(x);
        sprite.y = kPartyImagesY;
        if (showsVelk(slot)) {
            sprite.x = 0;
            sprite.y = kVelkImagesY;
            for (const VramImage& image : velkSprite_->images)
                machine_.vram.writeExtraRows(image);
        }
        spawn(slot, sprite);
        if (SpriteObject* object = machine_.slots.slotObjects[slot])
            object->setPartLimit(kPartyPartLimit);
        x += spriteSources_ ? spriteSources_->characterImageWidths[character] : 0u;
    }
    if (objectSetByte_ != 0)
        return true;
    for (u32 slot = 0; slot < kPartySlotCount; ++slot) {
        SpriteObject* object = machine_.slots.slotObjects[slot];
        if (!object)
            continue;
        machine_.slots.updateGround(*object);
        object->variables.setTargetPoint(object->wholePosition());
        machine_.sprites.startAnimation(*object, kLandingAnimation);
    }
    return true;
}

void PartySpriteLoader::spawn(u32 slot, const SlotSprite& sprite)
{
    const u8 facesLeft = machine_.kernel->places[slot].facing != 0 ? 1 : 0;
    machine_.slots.spawnSlotObject(
        slot, sprite.file->sprite,
        {0, kPartyPaletteRow + static_cast<s32>(slot), sprite.x, sprite.y, sprite.cellSet, kSpawnAnimation, facesLeft});
}

bool PartySpriteLoader::readCommonFiles()
{
    Result<Bytes> images = spriteSources_ ? spriteSources_->commonEffectImages() : failure("no sprite sources");
    Result<BattleSpriteFile> effects = spriteSources_ ? spriteSources_->commonEffects() : failure("no sprite sources");
    Result<Bytes> sound = spriteSources_ ? spriteSources_->commonFile3() : failure("no sprite sources");
    if (images.failed() || effects.failed() || sound.failed() || sound->size() < kSoundFileLeast) {
        fail(StopCode::BattleFileMissing);
        return false;
    }
    commonEffectImages_ = std::move(*images);
    commonEffects_ = std::make_unique<BattleSpriteFile>(std::move(*effects));
    commonSoundFile_ = std::move(*sound);
    return true;
}

bool PartySpriteLoader::placeCommonEffects()
{
    // A list that does not fit stops the battle: its effects would otherwise show cells that were never placed.
    if (!writeImageList(machine_.vram, commonEffectImages_, 0)) {
        fail(StopCode::BattleFileMissing);
        return false;
    }
    BattleSlots& slots = machine_.slots;
    machine_.sprites.makeScriptRef(slots.sharedScript, commonEffects_->sprite, kCommonCellX, kCommonCellY,
                                   kCommonPaletteX, kCommonPaletteY);
    slots.writableFiles.push_back(&commonEffects_->sprite);
    if (machine_.sound)
        machine_.sound->addEffectSet(commonSoundFile_.data(), static_cast<u32>(commonSoundFile_.size()));
    slots.soundBank = loadAt<u16>(commonSoundFile_, kSoundSetIdAt);
    machine_.objects.commonEffects = 1;
    return true;
}

void PartySpriteLoader::queueGearModels()
{
    commonEffectImages_ = {};
    // The party's gear models are queued here with the party gear model task.
}

void PartySpriteLoader::awaitLanding()
{
    if (countdown_ != 0) {
        --countdown_;
        return;
    }
    for (u32 slot = 0; slot < kPartySlotCount; ++slot) {
        const SpriteObject* object = machine_.slots.slotObjects[slot];
        if (object && !machine_.kernel->inGear(slot) && (object->y >> 16) != object->ground)
            return;
    }
    machine_.ready = 1;
    finish();
}

void PartySpriteLoader::fail(StopCode code)
{
    machine_.latchStopCode(code);
    finish();
}

void PartySpriteLoader::finish()
{
    state_ = SpriteLoaderState::Done;
    machine_.sprites.removeTask(*this);
}

} // namespace corvath
