/*
 * Runs as a sprite task through a chain of states, one step per call. Scene sprites are prepared
 * first and the enemies spawned from them; then the party's files are read, placed and spawned,
 * followed by the common effects and the gear models. The slot sprite table links the steps:
 * reading fills in the files, placing fills in the VRAM positions, and spawning uses both. A step
 * that fails latches an error and moves the loader to its last state itself, so a state advances
 * only when its step reports success. The machine is marked ready only at the end of the full
 * chain.
 */
#include "battleview/show/PartySpriteLoader.h"

#include "base/ByteReader.h"
#include "base/Strings.h"
#include "battle/session/BattleKernel.h"
#include "battleview/BattleMachine.h"
#include "battleview/effects/VramRectangles.h"
#include "battleview/files/BattleSpriteSources.h"
#include "battleview/files/SceneGraphics.h"
#include "battleview/files/VelkBattleSprite.h"
#include "battleview/objects/ModelFiles.h"
#include "battleview/sound/SoundBridge.h"

namespace corvath {

namespace {

/// A party slot holds a fighter while its character byte is at most this.
constexpr u8 kLastPartyCharacter = 16;
// A party member on foot with a higher character byte has no sprite file here, and both reading
// and placing turn it into an error.
constexpr u8 kLastCharacterWithSprite = 10;
/// Enemy character bytes below this name one of the scene's entries.
constexpr u8 kSceneEntries = 8;
constexpr u32 kRecolouredCharacter = 1;
constexpr u32 kRecolourSwitch = 1u << 16;
constexpr u32 kVelkSwitch = 1u << 24;
constexpr u16 kPartyImagesY = 448;
constexpr u16 kVelkImagesY = 512;
// Each slot has its own palette row: slot 0 uses 448, slot 2 uses 450, and the enemy slots follow
// on by slot number.
constexpr s32 kPartyPaletteRow = 448;
constexpr s32 kSpawnAnimation = 1;
constexpr s32 kPartyPartLimit = 32;
/// The common effects' cells and palettes, as the slots' shared script places them.
constexpr s32 kCommonCellX = 896, kCommonCellY = 0, kCommonPaletteX = 0, kCommonPaletteY = 465;
/// The common sound file's set id lies at byte 20.
constexpr size_t kSoundSetIdAt = 20;
// The id takes two bytes, at 20 and 21, so the file must hold at least 22.
constexpr size_t kSoundFileLeast = kSoundSetIdAt + 2;

} // namespace

// The setup's pointers are copied, not what they point to, so the sources, scene and Velk sprite
// must outlive the loader.
PartySpriteLoader::PartySpriteLoader(BattleMachine& machine, const BattleMachineSetup& setup)
    : machine(machine), spriteSources(setup.spriteSources), scene(setup.sceneGraphics), velkSprite(setup.velkSprite),
      objectSetByte(setup.objectSetByte)
{
}

// The machine must still exist here, because the task list holds this object by reference until it
// is taken off.
PartySpriteLoader::~PartySpriteLoader()
{
    machine.sprites.removeTask(*this);
}

void PartySpriteLoader::run()
{
    switch (state) {
    case SpriteLoaderState::ReadSprites: readSprites(); break;
    case SpriteLoaderState::PlaceParty:
        // The common files are read only after the party is placed. If either call fails, the
        // state is already Done and must not be overwritten here.
        if (placePartySprites() && readCommonFiles())
            state = SpriteLoaderState::PlaceCommonEffects;
        break;
    case SpriteLoaderState::PlaceCommonEffects:
        if (placeCommonEffects())
            state = SpriteLoaderState::QueueGearModels;
        break;
    case SpriteLoaderState::QueueGearModels:
        queueGearModels();
        state = SpriteLoaderState::AwaitGearModels;
        break;
    case SpriteLoaderState::AwaitGearModels:
        // The pending count belongs to the objects world; the loader only watches it, so with no
        // gear fighters queued and none pending this passes on the first look.
        if (machine.objects.gearLoadsPending == 0) {
            countdown = kLandingWait;
            state = SpriteLoaderState::AwaitLanding;
        }
        break;
    case SpriteLoaderState::AwaitLanding: awaitLanding(); break;
    case SpriteLoaderState::Done: break;
    }
}

// The order matters: preparing the scene fills the table entries that the enemies are spawned
// from, and the party's files are read only once that has worked.
void PartySpriteLoader::readSprites()
{
    if (const Outcome prepared = prepareSceneSprites(); prepared.failed()) {
        fail(StopCode::SceneEntryUnplaced, prepared.error());
        return;
    }
    spawnEnemySprites();
    if (readPartyFiles())
        state = SpriteLoaderState::PlaceParty;
}

// Also false without a kernel, which lets callers use the kernel freely after this check.
bool PartySpriteLoader::isPresent(u32 slot) const
{
    return machine.kernel && machine.kernel->places[slot].id <= kLastPartyCharacter;
}

// Reads the kernel without checking it, so call this only for a slot that is present. All three
// conditions must hold: a Velk sprite, the switch bit, and a gear state of 0.
bool PartySpriteLoader::showsVelk(u32 slot) const
{
    return velkSprite && (machine.kernel->characterSwitches() & kVelkSwitch) != 0 &&
           machine.kernel->states[slot].gearState == 0;
}

// Handles each scene entry in one of three ways: a sprite entry gets its images placed and its
// file parsed, a model entry makes its enemies at once, and a model entry that shares another's is
// left with an empty table entry.
Outcome PartySpriteLoader::prepareSceneSprites()
{
    if (!scene || !machine.kernel)
        return failure("the battle has no scene graphics");
    // The limit matches the table, which has three party entries followed by eight scene entries.
    if (scene->entries.size() > kSceneEntries)
        return failure("the battle's scene has ", scene->entries.size(), " entries, more than ", kSceneEntries);
    const std::optional<std::vector<u32>> positions = layoutSceneImageSets(*scene);
    if (!positions || positions->size() != scene->entries.size())
        return failure("the image sets of the battle's scene cannot be read");
    // Indexed from the first enemy slot, so element 0 is that slot's character byte.
    std::array<u8, kSceneEntries> enemyCharacters{};
    for (u32 slot = kFirstEnemySlot; slot < kCombatantCount; ++slot)
        enemyCharacters[slot - kFirstEnemySlot] = machine.kernel->places[slot].id;
    PlacedImageSets placer;
    for (u32 i = 0; i < scene->entries.size(); ++i) {
        const SceneGraphicsEntry& entry = scene->entries[i];
        const u32 x = (*positions)[i];
        SlotSprite& sprite = slotSprites[kPartySlotCount + i];
        if (!entry.isModel()) {
            const u32 placed = placer.place(*scene, entry, x, machine.vram);
            // The result carries a success mark along with the position; once the mark is checked,
            // the low 16 bits are stored as the sprite's x.
            if ((placed & PlacedImageSets::kPlacedMark) == 0)
                return failure("scene entry ", i, "'s image set cannot be placed");
            // This range check is what keeps the subspan taken in cachedSceneSprite inside the
            // file.
            if (entry.first < SceneGraphicsEntry::kFirstOffset || entry.first >= scene->bytes.size())
                return failure("scene entry ", i, "'s sprite lies outside the scene's file");
            // Entries with the same offset share one parsed file, yet each keeps its own x and
            // cell set.
            CORVATH_TRY(file, cachedSceneSprite(entry.first).withContext(concat("scene entry ", i, "'s sprite")));
            sprite = {file, static_cast<u16>(placed), static_cast<u16>(kSceneImageRow), entry.spriteByte};
        } else if (!entry.shares()) {
            sprite = {};
            const std::optional<SceneEnemiesMade> made = makeSceneEntryEnemies(machine, *scene, i, x, enemyCharacters);
            if (!made)
                return failure("scene entry ", i, "'s models lie past the scene's file");
            for (u32 k = 0; k < made->count; ++k)
                machine.slotEffectScale(made->slots[k]);
        }
    }
    return {};
}

Result<BattleSpriteFile*> PartySpriteLoader::cachedSceneSprite(u32 offset)
{
    for (u32 place = 0; place < sceneFileCount; ++place)
        if (sceneFileKeys[place] == offset)
            return sceneFiles[place].get();
    // The parse comes before the check for a free place, so a sprite that fails to parse reports
    // that error and takes up no place.
    CORVATH_TRY(parsed, parseBattleSpriteFile(ByteSpan(scene->bytes).subspan(offset)));
    if (sceneFileCount >= kSceneFilePlaces)
        return failure("the scene's sprites are more than its ", kSceneFilePlaces, " places");
    sceneFileKeys[sceneFileCount] = offset;
    auto& place = sceneFiles[sceneFileCount++];
    // The file sits behind a unique_ptr, so the addresses handed out here and to the writable list
    // stay the same for as long as the loader lives.
    place = std::make_unique<BattleSpriteFile>(std::move(parsed));
    machine.slots.writableFiles.push_back(&place->sprite);
    return place.get();
}

// An enemy's character byte picks its scene entry: character 5 uses table entry 3 + 5 = 8. Entries
// without a file, such as models, are skipped, and several enemies may share one entry.
void PartySpriteLoader::spawnEnemySprites()
{
    for (u32 slot = kFirstEnemySlot; slot < kCombatantCount; ++slot) {
        const u8 character = machine.kernel->places[slot].id;
        if (character < kSceneEntries && slotSprites[kPartySlotCount + character].file)
            spawn(slot, slotSprites[kPartySlotCount + character]);
    }
}

// Gear fighters are passed over here because their models are queued later. A failure part way
// leaves the earlier slots' files in place and ends the loader.
bool PartySpriteLoader::readPartyFiles()
{
    BattleKernel& kernel = *machine.kernel;
    for (u32 slot = 0; slot < kPartySlotCount; ++slot) {
        if (!isPresent(slot) || kernel.inGear(slot))
            continue;
        if (showsVelk(slot)) {
            // The Velk sprite is copied, so changes to this slot's file leave the setup's own
            // sprite as it was.
            partyFiles[slot] = std::make_unique<BattleSpriteFile>(velkSprite->sprite);
        } else {
            const u8 character = kernel.partyCharacter(slot);
            Result<BattleSpriteFile> read = spriteSources && character <= kLastCharacterWithSprite
                                                ? spriteSources->characterBattleSprite(character)
                                                : failure("the party slot has no battle sprite");
            if (read.failed()) {
                fail(StopCode::BattleFileMissing, read.error());
                return false;
            }
            partyFiles[slot] = std::make_unique<BattleSpriteFile>(std::move(*read));
        }
        BattleSpriteFile& file = *partyFiles[slot];
        // The palette is changed in the loader's own copy, before any object is spawned from it.
        if (kernel.partyCharacter(slot) == kRecolouredCharacter && (kernel.characterSwitches() & kRecolourSwitch) != 0)
            file.recolorPaletteOranges();
        // The position stays at 0 until placePartySprites fills it in.
        slotSprites[slot] = {&file, 0, 0, 0};
        machine.slots.writableFiles.push_back(&file.sprite);
    }
    return true;
}

// Lays the party's images side by side from 256 past the sources' base x. If the first two
// members' widths are 64 and 32, the three start at 0, 64 and 96 from there.
bool PartySpriteLoader::placePartySprites()
{
    BattleKernel& kernel = *machine.kernel;
    u32 x = spriteSources ? spriteSources->characterImagesX + 256u : 256u;
    for (u32 slot = 0; slot < kPartySlotCount; ++slot) {
        if (!isPresent(slot) || kernel.inGear(slot))
            continue;
        const u8 character = kernel.partyCharacter(slot);
        if (character > kLastCharacterWithSprite || !slotSprites[slot].file) {
            fail(StopCode::BattleFileMissing,
                 concat("party slot ", slot, "'s character ", character, " has no battle sprite"));
            return false;
        }
        SlotSprite& sprite = slotSprites[slot];
        sprite.x = static_cast<u16>(x);
        sprite.y = kPartyImagesY;
        if (showsVelk(slot)) {
            // These images go to the extra rows at y 512 instead of the party's strip, and must be
            // written before the object is spawned.
            sprite.x = 0;
            sprite.y = kVelkImagesY;
            for (const VramImage& image : velkSprite->images)
                machine.vram.writeExtraRows(image);
        }
        spawn(slot, sprite);
        if (SpriteObject* object = machine.slots.slotObjects[slot])
            object->setPartLimit(kPartyPartLimit);
        // The width is added for a Velk slot too, so the members after it keep the same x either
        // way.
        x += spriteSources ? spriteSources->characterImageWidths[character] : 0u;
    }
    // With a non-zero set byte the members keep the spawn animation and no landing is started,
    // though awaitLanding still checks their height.
    if (objectSetByte != 0)
        return true;
    for (u32 slot = 0; slot < kPartySlotCount; ++slot) {
        SpriteObject* object = machine.slots.slotObjects[slot];
        if (!object)
            continue;
        // The ground is brought up to date and the target point set to the object's own place
        // before the landing animation starts.
        machine.slots.updateGround(*object);
        object->variables.setTargetPoint(object->wholePosition());
        machine.sprites.startAnimation(*object, kLandingAnimation);
    }
    return true;
}

// The sprite's file must not be null; both callers check it first. Any non-zero facing byte
// becomes 1.
void PartySpriteLoader::spawn(u32 slot, const SlotSprite& sprite)
{
    const u8 facesLeft = machine.kernel->places[slot].facing != 0 ? 1 : 0;
    machine.slots.spawnSlotObject(
        slot, sprite.file->sprite,
        {0, kPartyPaletteRow + static_cast<s32>(slot), sprite.x, sprite.y, sprite.cellSet, kSpawnAnimation, facesLeft});
}

// All three files are read before any is checked, and the first error in the order images,
// effects, sound is reported. The members are filled only when all have succeeded.
bool PartySpriteLoader::readCommonFiles()
{
    Result<Bytes> images = spriteSources ? spriteSources->commonEffectImages() : failure("no sprite sources");
    Result<BattleSpriteFile> effects = spriteSources ? spriteSources->commonEffects() : failure("no sprite sources");
    Result<Bytes> sound = spriteSources ? spriteSources->commonFile3() : failure("no sprite sources");
    if (images.failed() || effects.failed() || sound.failed()) {
        fail(StopCode::BattleFileMissing, images.failed()    ? images.error()
                                          : effects.failed() ? effects.error()
                                                             : sound.error());
        return false;
    }
    // Makes sure that placeCommonEffects can read the two bytes of the set id.
    if (sound->size() < kSoundFileLeast) {
        fail(StopCode::BattleFileMissing,
             concat("the battle's common sound file holds ", sound->size(), " bytes, fewer than ", kSoundFileLeast));
        return false;
    }
    commonEffectImages = std::move(*images);
    commonEffects = std::make_unique<BattleSpriteFile>(std::move(*effects));
    commonSoundFile = std::move(*sound);
    return true;
}

bool PartySpriteLoader::placeCommonEffects()
{
    // A list that does not fit stops the battle: its effects would otherwise show cells that were never placed.
    if (!writeImageList(machine.vram, commonEffectImages, 0)) {
        fail(StopCode::BattleFileMissing, BattleSpriteSources::kCommonImagesRunPast);
        return false;
    }
    BattleSlots& slots = machine.slots;
    // The shared script refers to the sprite inside commonEffects, so that file must stay alive
    // while the script is in use.
    machine.sprites.makeScriptRef(slots.sharedScript, commonEffects->sprite, kCommonCellX, kCommonCellY,
                                  kCommonPaletteX, kCommonPaletteY);
    slots.writableFiles.push_back(&commonEffects->sprite);
    if (machine.sound)
        machine.sound->addEffectSet(commonSoundFile.data(), static_cast<u32>(commonSoundFile.size()));
    // The bank is set even when there is no sound bridge to add the effect set to.
    slots.soundBank = loadAt<u16>(commonSoundFile, kSoundSetIdAt);
    machine.objects.commonEffects = 1;
    return true;
}

void PartySpriteLoader::queueGearModels()
{
    // The image list has been written to VRAM by now, so its bytes are no longer needed.
    commonEffectImages = {};
    for (u32 slot = 0; slot < kPartySlotCount; ++slot)
        if (isPresent(slot) && machine.kernel->inGear(slot))
            queueGearModelLoad(machine, slot);
}

// The countdown uses up 16 calls, and the height check begins on the 17th.
void PartySpriteLoader::awaitLanding()
{
    if (countdown != 0) {
        --countdown;
        return;
    }
    for (u32 slot = 0; slot < kPartySlotCount; ++slot) {
        const SpriteObject* object = machine.slots.slotObjects[slot];
        // The height is compared in whole units, the upper 16 bits of y, and must equal the ground
        // exactly. One member on foot still off the ground holds back the whole party; empty slots
        // and gear fighters are not waited for.
        if (object && !machine.kernel->inGear(slot) && (object->y >> 16) != object->ground)
            return;
    }
    // Only this path sets the ready byte; a failed load ends without it.
    machine.ready = 1;
    finish();
}

void PartySpriteLoader::fail(StopCode code, std::string message)
{
    machine.latchFirstError(code, std::move(message));
    finish();
}

void PartySpriteLoader::finish()
{
    // Callers return without touching the state again, so Done holds. The destructor asks for
    // removal a second time, which the task list must accept.
    state = SpriteLoaderState::Done;
    machine.sprites.removeTask(*this);
}

} // namespace corvath
