// The objects world's sound services: each forwards to the sound bridge and does nothing without one.
#include "battleview/BattleMachine.h"

#include "battleview/files/BattleSpriteSources.h"
#include "battleview/sound/SoundBridge.h"

namespace corvath {

namespace {

// Keeps the bit pattern, so -1 becomes 0xFFFFFFFF, and lets the shifts below work on unsigned
// values.
u32 word(s32 value)
{
    return static_cast<u32>(value);
}

/// The section's bytes, or none when its offset lies past the file.
const u8* sectionBytes(const Bytes& file, const BattleFileSection& section)
{
    return section.offset < file.size() ? file.data() + section.offset : nullptr;
}

} // namespace

void BattleMachine::playEffect(const SoundWords& words)
{
    if (sound)
        sound->playEffect(word(words[0]));
}

void BattleMachine::playEffectOnLastSlot(const SoundWords& words)
{
    if (sound)
        sound->playEffectOnLastSlot(word(words[0]));
}

void BattleMachine::stopEffect(const SoundWords& words)
{
    if (sound)
        sound->stopEffect(word(words[0]));
}

void BattleMachine::playEffectInSlot(const SoundWords& words)
{
    if (sound)
        sound->playEffectInSlot(word(words[0]), word(words[1]));
}

// Without a bridge the answer is 0, which a caller can't tell from a 0 returned by the bridge.
s32 BattleMachine::setSongVolume(s32 volume, s32 ticks)
{
    return sound ? sound->setSongVolume(volume, ticks) : 0;
}

void BattleMachine::addEffectSetAt(const Bytes& file, const BattleFileSection& section, s32)
{
    if (sound)
        sound->addEffectSet(sectionBytes(file, section), section.size);
}

void BattleMachine::loadBankAt(const Bytes& file, u8 bankMode, const BattleFileSection& section)
{
    if (!sound)
        return;
    // The release comes before the mode is looked at, so a mode other than 0, 1 or 2 leaves the
    // second bank released with nothing loaded. Mode 2 fills the song bank instead.
    sound->releaseSecondBank();
    const u8* bytes = sectionBytes(file, section);
    switch (bankMode) {
    case 0: sound->loadSecondBank(bytes, section.size); break;
    case 1: sound->loadSecondBankAtOwnAddress(bytes, section.size); break;
    case 2: sound->loadSongBank(bytes, section.size); break;
    default: break;
    }
}

bool BattleMachine::hasEffectSet(u16 id)
{
    return sound && sound->hasEffectSet(id);
}

void BattleMachine::addEffectSet(const u8* bytes, u32 size)
{
    if (sound)
        sound->addEffectSet(bytes, size);
}

void BattleMachine::removeEffectSet(const u8* bytes)
{
    if (sound)
        sound->removeEffectSet(bytes);
}

// The set number sits in the upper half and the effect number in the lower: bank 3 gives
// 0x00030000.
u32 BattleMachine::stageEffectSetWord()
{
    return word(slots.soundBank) << 16;
}

u32 BattleMachine::eventEffectSetWord()
{
    // The set id comes from the event's objects; without them the stop code is latched and 0
    // returned.
    if (!show.eventObjects) {
        latchStopCode(StopCode::NoEventEffects);
        return 0;
    }
    return u32{show.eventSoundSetId()} << 16;
}

void BattleMachine::setEffectVolume(const SoundWords& words)
{
    if (sound)
        sound->setEffectVolume(word(words[0]), words[1]);
}

void BattleMachine::fadeEffectVolume(const SoundWords& words)
{
    if (sound)
        sound->fadeEffectVolume(word(words[0]), words[1], words[2]);
}

void BattleMachine::ignore(const SoundWords&) {}

void BattleMachine::resetSongVolume()
{
    // Asks for volume 0 with 240 ticks and drops the returned value.
    setSongVolume(0, 240);
}

void BattleMachine::releaseSecondBank()
{
    if (sound)
        sound->releaseSecondBank();
}

void BattleMachine::ensureSecondSoundBank()
{
    // A nonzero mark skips the file read and the load altogether.
    if (slots.effectMark != 0)
        return;
    Result<Bytes> file = readCommonFile(5);
    if (file.failed()) {
        latchFirstError(StopCode::BattleFileMissing, file.error());
        return;
    }
    if (sound) {
        // When the bridge already holds this bank, nothing is reloaded, and the mark and voice
        // gate are left as they were.
        if (sound->hasBank(soundBankIdOf(*file)))
            return;
        sound->releaseSecondBank();
        sound->loadSecondBank(file->data(), static_cast<u32>(file->size()));
    }
    // Reached without a bridge too, so the mark also stops repeated reads in a battle without
    // sound.
    slots.effectMark = 1;
    slots.voiceGate = 0;
}

void BattleMachine::loadAlternateSecondBank()
{
    // The file is read before the bridge is checked, so a missing file is latched even when there
    // is no sound.
    Result<Bytes> file = readCommonFile(7);
    if (file.failed()) {
        latchFirstError(StopCode::BattleFileMissing, file.error());
        return;
    }
    if (!sound)
        return;
    sound->releaseSecondBank();
    sound->loadSecondBankAtOwnAddress(file->data(), static_cast<u32>(file->size()));
}

void BattleMachine::restoreSongBank()
{
    // Released before the read, so a failed read leaves the second bank empty and the song bank as
    // it was.
    releaseSecondBank();
    Result<Bytes> file = readCommonFile(5);
    if (file.failed()) {
        latchFirstError(StopCode::BattleFileMissing, file.error());
        return;
    }
    if (sound)
        sound->loadSongBank(file->data(), static_cast<u32>(file->size()));
}

// Sets are keyed by the address of their bytes, so this has to run while the file's bytes still
// lie where they were when the sets were added.
void BattleMachine::removeFileEffectSets(const BattleSpriteFile& file)
{
    if (!sound)
        return;
    const Bytes& bytes = file.sprite.bytes;
    for (const BattleSpriteSection& section : file.sections)
        if (section.kind == BattleSpriteSectionKind::EffectSet)
            sound->removeEffectSet(section.offset < bytes.size() ? bytes.data() + section.offset : nullptr);
}

void BattleMachine::playStageEffect(u8 effect)
{
    // A negative bank means the stage has no effect set; shifted, it would yield a false set
    // number.
    if (slots.soundBank < 0) {
        latchStopCode(StopCode::NoStageEffectSet);
        return;
    }
    // The shift binds before the or: effect 0x12 in bank 3 gives 0x00030012.
    playEffectOnLastSlot({static_cast<s32>(effect | word(slots.soundBank) << 16)});
}

} // namespace corvath
