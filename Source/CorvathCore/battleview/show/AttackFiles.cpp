// The life of the attack and effect files that performances play from: taken, bound to the acting performer,
// registered with the sound bridge, retired and destroyed once no sprite uses them; and the battle events' object
// files, destroyed in the same way once their objects are gone.
#include "battleview/BattleMachine.h"
#include "battleview/slots/BattleObjectExtras.h"
#include "battleview/slots/SlotModels.h"
#include "battleview/sound/SoundBridge.h"
#include "graphics/sprite/SpriteFile.h"

#include <algorithm>

namespace corvath {

namespace {

/// Where attack effects' scripts put their cells and palettes.
constexpr s32 kEffectCellX = 896, kEffectCellY = 256;
constexpr s32 kEffectPaletteX = 0, kEffectPaletteY = 500;
/// The header word's bit that asks for an effect object spawned from the performer.
constexpr u16 kSpawnsEffectObject = 0x8000;
/// The battle song while an effect plays, and how long it takes to get there.
constexpr s32 kEffectSongVolume = 96, kEffectSongTicks = 120;

bool isFileOf(const BattleSpriteFile& file, const SpriteFile* sprite)
{
    if (!sprite)
        return false;
    if (sprite == &file.sprite)
        return true;
    return std::ranges::any_of(
        file.sectionSprites, [&](const std::optional<SpriteFile>& section) { return section && &*section == sprite; });
}

bool objectUses(const SpriteObject& object, const BattleSpriteFile& file)
{
    return isFileOf(file, object.currentFile) || isFileOf(file, object.primaryFile) ||
           isFileOf(file, object.alternativeFile) || isFileOf(file, object.view().file) ||
           isFileOf(file, object.ownScriptFile.file) || isFileOf(file, object.animFile) ||
           isFileOf(file, object.frameTableFile) || isFileOf(file, object.anchorModelFile);
}

bool imageComesFrom(const SpriteEngine& engine, const BattleSpriteFile& file)
{
    return std::ranges::any_of(engine.pendingImages,
                               [&](const SpriteImageUpload& upload) { return isFileOf(file, upload.file); });
}

void forgetWritable(BattleSlots& slots, BattleSpriteFile& file)
{
    std::erase_if(slots.writableFiles, [&](const SpriteFile* writable) { return isFileOf(file, writable); });
}

} // namespace

bool BattleShow::isFileInUse(const BattleSpriteFile& file) const
{
    const BattleSlots& slots = machine->slots;
    if (isFileOf(file, slots.sharedScript.file) || isFileOf(file, slots.otherScript.file))
        return true;
    return std::ranges::any_of(machine->sprites.tasks, [&](const SpriteTask& task) {
        return task.node && objectUses(task.node->object, file);
    });
}

s32 BattleShow::registerAttackEffects()
{
    attackEffectsRegistered = true;
    return attackFile ? installEffectFile(machine->slots, *attackFile) : -1;
}

bool BattleShow::bindAttackEffect()
{
    if (!attackFileReady || !attackFile) {
        machine->latchStopCode(StopCode::EventSpriteUnloaded);
        return false;
    }
    BattleSlots& slots = machine->slots;
    SpriteObject* performer = slots.actorObject;
    if (!performer) {
        machine->latchStopCode(StopCode::MissingSlotObject);
        return false;
    }
    SpriteEngine& engine = machine->sprites;
    slots.scriptsEnded = 0;
    engine.makeScriptRef(slots.otherScript, attackFile->sprite, kEffectCellX, kEffectCellY, kEffectPaletteX,
                         kEffectPaletteY);
    machine->checkChannelPhase();

    const SpriteAnimationTable table = slots.otherScript.animationTable();
    SpriteObject* spawned = nullptr;
    const bool spawns = (table.bytes.word(table.position) & kSpawnsEffectObject) != 0;
    if (spawns) {
        spawned = engine.spawnFromParent(*performer, &attackFile->sprite, table.header(slots.effectVariant),
                                         slots.otherScript);
        if (!spawned) {
            machine->latchStopCode(StopCode::SpriteFault);
            return false;
        }
    } else {
        performer->alternativeFile = &attackFile->sprite;
        engine.playAnimation(*performer, -1);
    }

    const s32 effectSet = registerAttackEffects();
    slots.extrasOf(*performer).soundBank = effectSet;
    if (spawned)
        slots.extrasOf(*spawned).soundBank = effectSet;
    slots.soundPreset = static_cast<u16>((slots.soundPreset & 0xFF00) | 1);
    if (machine->sound)
        machine->sound->setSongVolume(kEffectSongVolume, kEffectSongTicks);
    return !spawns;
}

void BattleShow::retireAttackFile()
{
    attackFileReady = false;
    if (attackFile) {
        forgetWritable(machine->slots, *attackFile);
        retiredAttackFiles.push_back(std::move(attackFile));
    }
    purgeRetiredFiles();
}

void BattleShow::purgeRetiredFiles()
{
    std::erase_if(retiredAttackFiles,
                  [&](const std::unique_ptr<BattleSpriteFile>& file) { return !isFileInUse(*file); });
}

void BattleShow::purgeEventObjectFiles()
{
    // An image queued this frame is written from its file's bytes when the frame is published.
    const auto unused = [&](const EventObjectFile& entry) {
        return !isFileInUse(*entry.file) && !imageComesFrom(machine->sprites, *entry.file);
    };
    for (EventObjectFile& entry : eventObjectFiles)
        if (unused(entry))
            forgetWritable(machine->slots, *entry.file);
    std::erase_if(eventObjectFiles, unused);
}

} // namespace corvath
