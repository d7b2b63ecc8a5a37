// The routines that bring in the performances' files (the acting member's attack file, effect files and their
// images), that change the party's form, and that battle events start: their attacks, objects and voices.
#include "base/Strings.h"
#include "battle/data/BattleEventObjects.h"
#include "battle/session/BattleKernel.h"
#include "battleview/BattleMachine.h"
#include "battleview/files/BattleSpriteSources.h"
#include "battleview/objects/ModelFiles.h"
#include "battleview/objects/ObjectOperations.h"
#include "battleview/sound/SoundBridge.h"
#include "graphics/sprite/SpriteFile.h"
#include "graphics/vram/VramStream.h"

namespace corvath {

namespace {

/// The effect whose images take the three strips of the special image block into their holding places first.
constexpr s32 kStripEffect = 227;
// loadAttackFile tests these two together: the file of character 1 is recoloured only while bit 16
// of the kernel's character switches is set.
constexpr u32 kRecolouredCharacter = 1;
constexpr u32 kRecolourSwitch = 1u << 16;
// An inclusive bound: refreshPartyGears reloads the gears of characters 0 to 16.
constexpr u32 kLastGearCharacter = 16;
constexpr s8 kCastAnimation = 17;

/// Bits 4 and 5 of the high byte of the file's animation table word: its form change.
u8 formChangeModeOf(const SpriteFile& file)
{
    // These are bits 12 and 13 of the whole word: 0x1000 gives mode 1, 0x2000 gives mode 2, and a
    // word with both bits clear means no form change.
    const SpriteAnimationTable table{&file, file.animationSection};
    return static_cast<u8>((table.bytes.word(table.position) >> 12) & 3);
}

} // namespace

// The list holds raw pointers into the file, so the file must already be at its lasting address.
// Callers pass a file owned by a unique_ptr, which can change hands without moving it.
void BattleShow::addWritable(BattleSpriteFile& file)
{
    std::vector<SpriteFile*>& writable = machine->slots.writableFiles;
    writable.push_back(&file.sprite);
    for (std::optional<SpriteFile>& section : file.sectionSprites)
        if (section)
            writable.push_back(&*section);
}

// Brings the show to rest before another file comes in. Each push names the state to resume in
// once the pushed routine is done, so images finish first, then pending work, and only then is the
// attack file given up.
ShowStepResult BattleShow::settleStep(ShowRoutineFrame& frame)
{
    switch (frame.state) {
    case 0: return push(frame, 1, ShowRoutineKind::AwaitImages);
    case 1: return push(frame, 2, ShowRoutineKind::WaitPending);
    case 2:
        // The effect sets are removed while the attack file is still at hand, because the removal
        // finds them through it. Clearing the flag lets playEventAnimation register the sets of
        // the next file.
        if (attackEffectsRegistered) {
            if (attackFile)
                machine->removeFileEffectSets(*attackFile);
            attackEffectsRegistered = false;
        }
        retireAttackFile();
        return ShowStepResult::Done;
    default: return ShowStepResult::Done;
    }
}

// The second sound bank is asked for only after Settle has finished with the previous attack.
ShowStepResult BattleShow::settleAndLoadBank(ShowRoutineFrame& frame)
{
    if (frame.state == 0)
        return push(frame, 1, ShowRoutineKind::Settle);
    machine->ensureSecondSoundBank();
    return ShowStepResult::Done;
}

// Settles first, then reads the file of the character in slot argA. A slot past the combatants, or
// a negative one, which turns into a huge unsigned number, is read as character 255. A failed read
// latches the error and installs nothing.
ShowStepResult BattleShow::loadAttackFile(ShowRoutineFrame& frame)
{
    if (frame.state == 0)
        return push(frame, 1, ShowRoutineKind::Settle);
    BattleKernel& kernel = *machine->kernel;
    const u32 slot = static_cast<u32>(frame.argA);
    const u8 character = slot < kCombatantCount ? kernel.partyCharacter(slot) : u8{255};
    Result<BattleSpriteFile> read = machine->readAttackFile(character);
    if (read.failed()) {
        latchError(StopCode::BattleFileMissing, read.error());
        return ShowStepResult::Done;
    }
    auto file = std::make_unique<BattleSpriteFile>(std::move(*read));
    // Recoloured while the file is still local, before any sprite can show it.
    if (character == kRecolouredCharacter && (kernel.characterSwitches() & kRecolourSwitch) != 0)
        file->recolorPaletteOranges();
    retireAttackFile();
    attackFile = std::move(file);
    attackFileSlot = frame.argA;
    addWritable(*attackFile);
    return ShowStepResult::Done;
}

// Loads the effect's sprite file, runs the party's form change if the file asks for one, then
// loads the images. The sprite file waits in pendingAttackFile and becomes attackFile only when
// its images have been written. Locals don't survive a push, so what the later states need is kept
// in members or in the frame.
ShowStepResult BattleShow::loadEffectFile(ShowRoutineFrame& frame)
{
    const s32 effect = frame.argA;
    BattleSlots& slots = machine->slots;
    const BattleSpriteSources* sources = machine->setup.spriteSources;
    switch (frame.state) {
    case 0:
        // The strips are moved before anything is loaded; if that fails, the routine ends with the
        // current attack file untouched.
        if (effect == kStripEffect && !machine->moveEffectStrips(true))
            return ShowStepResult::Done;
        return push(frame, 1, ShowRoutineKind::Settle);
    case 1: {
        Result<BattleSpriteFile> read =
            sources ? sources->effectSprite(effect) : Result<BattleSpriteFile>(failure("the battle has no effects"));
        if (read.failed()) {
            latchError(StopCode::BattleFileMissing, read.error());
            return ShowStepResult::Done;
        }
        pendingAttackFile = std::make_unique<BattleSpriteFile>(std::move(*read));
        const u8 mode = formChangeModeOf(pendingAttackFile->sprite);
        // With no form change, the break goes straight on to the images in this same step.
        if (mode == 0)
            break;
        transformMode = mode;
        machine->aimCamera(0);
        // Mode 1 changes the whole party: the mask is emptied and -1 stands for no single slot.
        // The other modes change only the acting member, so they need an actor.
        if (mode == 1) {
            machine->objects.formMask = 0;
            return push(frame, 2, ShowRoutineKind::PartyFormSequence, -1);
        }
        if (!slots.actorObject) {
            latchError(StopCode::MissingSlotObject);
            return ShowStepResult::Done;
        }
        const u32 slot = BattleSlots::slotOf(*slots.actorObject);
        // Clears just the actor's bit: slot 2 turns a mask of 0b111 into 0b011.
        machine->objects.formMask &= static_cast<u16>(~(1u << slot));
        return push(frame, 2, ShowRoutineKind::PartyFormSequence, static_cast<s32>(slot));
    }
    // Resumed after the form sequence, it leaves the switch for the image part below.
    case 2: break;
    default: return ShowStepResult::Done;
    }

    Result<Bytes> images =
        sources ? sources->effectImages(effect) : Result<Bytes>(failure("the battle has no effects"));
    if (images.failed()) {
        latchError(StopCode::BattleFileMissing, images.error());
        return ShowStepResult::Done;
    }
    Result<std::vector<VramImage>> stream = readVramStream(*images);
    if (stream.failed() || !pendingAttackFile) {
        latchError(StopCode::BattleFileMissing,
                   stream.failed() ? concat("battle effect ", effect, "'s images: ", stream.error())
                                   : concat("battle effect ", effect, "'s images come before its sprite"));
        return ShowStepResult::Done;
    }
    // Nothing is written until the whole stream has been read, so a broken stream leaves video
    // memory as it was.
    for (const VramImage& image : *stream)
        machine->vram.writeImage(image);
    // The file it replaces goes the way of a retired one, since sprites and the slots' scripts may still show it.
    retireAttackFile();
    attackFile = std::move(pendingAttackFile);
    addWritable(*attackFile);
    attackFileReady = true;
    return ShowStepResult::Done;
}

// Loads effect argA, then binds it. requestDone is set whatever bindAttackEffect answers, so a
// request that fails to bind still counts as finished.
ShowStepResult BattleShow::effectForPerformer(ShowRoutineFrame& frame)
{
    if (frame.state == 0)
        return push(frame, 1, ShowRoutineKind::LoadEffectFile, frame.argA);
    bindAttackEffect();
    requestDone = true;
    return ShowStepResult::Done;
}

// Plays the animation already set on the sprite of slot argB while effect argA loads, and ends
// when both are through. The sprite is looked up again at each step, since it may go while the
// load runs.
ShowStepResult BattleShow::queuedAnimation(ShowRoutineFrame& frame)
{
    SpriteObject* sprite = neededSprite(static_cast<u32>(frame.argB));
    if (!sprite)
        return ShowStepResult::Done;
    switch (frame.state) {
    case 0: {
        bool started = false;
        if (sprite->primaryFile) {
            // Zeroed before the listener is hooked, so that only an end of the animation started
            // here is counted.
            endedAnimations = 0;
            if (sprite->animation != 0) {
                hook(*sprite, countListener);
                startAnimation(*sprite, sprite->animation);
                started = true;
            }
        }
        // State 3 has no case of its own: if no animation was started, the default ends the
        // routine as soon as the load is done.
        return push(frame, started ? 1 : 3, ShowRoutineKind::LoadEffectFile, frame.argA);
    }
    case 1:
        // The animation number may have become 0 during the load, and then there is no end to wait
        // for.
        if (sprite->animation == 0)
            return ShowStepResult::Done;
        frame.state = 2;
        [[fallthrough]];
    case 2:
        if (endedAnimations == 0)
            return ShowStepResult::Yield;
        removeListener(*sprite);
        return ShowStepResult::Done;
    default: return ShowStepResult::Done;
    }
}

// Plays the form change of one party slot, or of the whole party, waits until it is no longer
// busy, and then releases the party's objects.
ShowStepResult BattleShow::partyFormSequence(ShowRoutineFrame& frame)
{
    const u32 changing = static_cast<u32>(frame.argA); // -1 is past every party slot: the whole party
    switch (frame.state) {
    case 0:
        for (u32 slot = 0; slot < kPartySlotCount; ++slot) {
            const SpriteObject* sprite = slotSprite(slot);
            // Releases the sprites without a file of their own in the slots that aren't changing.
            // For the whole party no slot equals changing, so each slot is looked at.
            if (slot != changing && sprite && !sprite->primaryFile)
                machine->slots.releaseSlotObject(slot);
        }
        playPartyFormSequence(*machine, changing);
        [[fallthrough]];
    case 1:
        // The answer is kept in argB and acted on after the yield. While busy, state 2 goes back
        // here without yielding, so there is one test per yield; once idle, a further yield passes
        // before state 3 releases the objects.
        frame.argB = isPartyFormBusy(*machine, changing) ? 1 : 0;
        frame.state = 2;
        return ShowStepResult::Yield;
    case 2:
        frame.state = frame.argB != 0 ? 1 : 3;
        return frame.argB != 0 ? ShowStepResult::Again : ShowStepResult::Yield;
    case 3: releasePartyObjects(*machine, changing); return ShowStepResult::Done;
    default: return ShowStepResult::Done;
    }
}

// Reloads the gears of the party slots that the last form change left alone. It does nothing while
// transformMode is 0, the value it puts back once the loads are over.
ShowStepResult BattleShow::refreshPartyGears(ShowRoutineFrame& frame)
{
    switch (frame.state) {
    case 0:
        if (transformMode == 0)
            return ShowStepResult::Done;
        return push(frame, 1, ShowRoutineKind::Settle);
    case 1:
    // Two yields pass between settling and the reloads.
    case 2: ++frame.state; return ShowStepResult::Yield;
    case 3: {
        if (transformMode != 1 && !machine->slots.actorObject) {
            latchError(StopCode::MissingSlotObject);
            return ShowStepResult::Done;
        }
        // For a change of the whole party this is one past the last slot, so the loop skips none;
        // otherwise the actor's slot is left out.
        const u32 changing = transformMode == 1 ? kPartySlotCount : BattleSlots::slotOf(*machine->slots.actorObject);
        for (u32 slot = 0; slot < kPartySlotCount; ++slot) {
            // The kernel's gear-load task reads the model again and places it where it stood, as the objects count.
            if (slot != changing && isInGear(slot) && machine->kernel->partyCharacter(slot) <= kLastGearCharacter) {
                // Marks the slot's bit before its load is queued: slot 1 sets 0b010.
                machine->objects.reloadedGears = static_cast<u8>(machine->objects.reloadedGears | 1u << slot);
                queueGearModelLoad(*machine, slot);
            }
        }
        frame.state = 4;
        [[fallthrough]];
    }
    case 4:
        if (machine->objects.gearLoadsPending != 0)
            return ShowStepResult::Yield;
        transformMode = 0;
        return ShowStepResult::Done;
    default: return ShowStepResult::Done;
    }
}

// Starts an animation for an event and lets doneListener report on it. A negative number first
// lends the sprite the attack file and its sound set, which must happen before startAnimation.
// That is done once per attack file, until settleStep clears attackEffectsRegistered.
void BattleShow::playEventAnimation(u32 slot, s32 animation)
{
    SpriteObject* sprite = neededSprite(slot);
    if (!sprite)
        return;
    BattleSlots& slots = machine->slots;
    slots.actionNumber = 1;
    if (animation < 0 && !attackEffectsRegistered && attackFile) {
        const s32 effectSet = registerAttackEffects();
        sprite->alternativeFile = &attackFile->sprite;
        slots.extrasOf(*sprite).soundBank = effectSet;
    }
    startAnimation(*sprite, animation);
    hook(*sprite, doneListener);
    sprite->chainedAnimation = static_cast<s8>(animation == 1 ? 1 : -1);
}

// State 0 aims the attacker at its target, and state 1 plays animation argB. In argA the low byte
// is the attacker's slot and the next byte the target's: 0x502 is slot 2 attacking slot 5.
ShowStepResult BattleShow::eventAttack(ShowRoutineFrame& frame)
{
    const u32 slot = static_cast<u32>(frame.argA & 0xFF);
    const u32 targetSlot = static_cast<u32>((frame.argA >> 8) & 0xFF);
    if (frame.state != 0) {
        playEventAnimation(slot, frame.argB);
        return ShowStepResult::Done;
    }
    SpriteObject* sprite = neededSprite(slot);
    // Null if either sprite is missing, so one test covers both.
    SpriteObject* target = sprite ? neededSprite(targetSlot) : nullptr;
    if (!target)
        return ShowStepResult::Done;
    BattleSlots& slots = machine->slots;
    slots.targets[0] = target;
    // Keeps a second target of an earlier action from standing beside this one.
    slots.targets[1] = nullptr;
    sprite->target = target;
    // Positions carry 16 fraction bits and the angle is taken from whole units: 0x280000 becomes
    // 40.
    const s32 angle = angleToward(*sprite, target->x >> 16, target->z >> 16);
    machine->sprites.setFacing(*sprite, angle);
    machine->sprites.setMoveDirection(*sprite, angle);
    // A party member needs its attack file loaded before the animation; other slots go on to state
    // 1 at once.
    if (isPartySlot(slot))
        return push(frame, 1, ShowRoutineKind::LoadAttackFile, static_cast<s32>(slot));
    frame.state = 1;
    return ShowStepResult::Again;
}

// Runs an attack on everyone with effect argB from slot argA: cast and load, collect the targets,
// let pending work finish, then start the effect and wait for it.
ShowStepResult BattleShow::eventAllAttack(ShowRoutineFrame& frame)
{
    const u32 slot = static_cast<u32>(frame.argA);
    SpriteObject* sprite = neededSprite(slot);
    if (!sprite)
        return ShowStepResult::Done;
    BattleSlots& slots = machine->slots;
    switch (frame.state) {
    case 0:
        // Must be set before the push, because QueuedAnimation plays whatever number the sprite
        // holds. A sprite without a file of its own gets 0, which makes that routine only load the
        // effect.
        sprite->animation = sprite->primaryFile ? kCastAnimation : 0;
        // The arguments change places here: QueuedAnimation takes the effect first and the slot
        // second.
        return push(frame, 1, ShowRoutineKind::QueuedAnimation, frame.argB, frame.argA);
    case 1:
        slots.targetMask = 0xFFFF;
        slots.targetCount = collectTargets(slots.targetMask, slots.targets, sprite);
        // With no targets found the sprite aims at itself, so its target is never null.
        sprite->target = slots.targetCount != 0 ? slots.targets[0] : sprite;
        return push(frame, 2, ShowRoutineKind::WaitPending);
    case 2:
        startPending();
        // A bound effect goes on through stepListener. Otherwise a sprite with its own file plays
        // animation 18, unless the show has stopped.
        if (bindAttackEffect()) {
            hook(*sprite, stepListener);
        } else if (!hasStopped() && sprite->primaryFile) {
            startAnimation(*sprite, 18);
            machine->aimCamera(slots.targetMask);
        }
        return push(frame, 3, ShowRoutineKind::WaitPending);
    case 3: clearPending(); return ShowStepResult::Done;
    default: return ShowStepResult::Done;
    }
}

// Loads voice set argA, plays its variant argB and yields while the voice sounds. The set and the
// second bank are given up only after that. Without sound the files are still read, but there is
// nothing to wait for.
ShowStepResult BattleShow::voiceSet(ShowRoutineFrame& frame)
{
    SoundBridge* sound = machine->sound;
    if (frame.state != 0) {
        if (sound && sound->isEffectPlaying(voiceId))
            return ShowStepResult::Yield;
        if (sound) {
            sound->removeEffectSet(voiceSetFile.data());
            sound->releaseSecondBank();
        }
        return ShowStepResult::Done;
    }
    const u32 set = static_cast<u32>(frame.argA), variant = static_cast<u32>(frame.argB);
    if (!eventObjects || set >= kVoiceSetCount) {
        latchError(StopCode::ShowFault, "a battle event plays a voice set past the program's table");
        return ShowStepResult::Done;
    }
    // Frees the second bank before the variant's own bank is loaded into it below.
    machine->releaseSecondBank();
    Result<Bytes> first = readVoiceSetFile(*eventObjects, set);
    Result<Bytes> second = readVoiceSetVariant(*eventObjects, set, variant);
    if (first.failed() || second.failed()) {
        latchError(StopCode::BattleFileMissing, first.failed() ? first.error() : second.error());
        return ShowStepResult::Done;
    }
    // Kept in a member because the sound bridge gets the address of these bytes and the set is
    // removed by it in a later step; they must not move meanwhile.
    voiceSetFile = std::move(*first);
    // A file under 22 bytes is too short to take an id from, so its set id counts as 0.
    const u32 id = voiceSetFile.size() >= 22 ? u32{effectSetIdOf(voiceSetFile)} << 16 : 0;
    const u32 base = eventObjects->voiceSets[set] >> 16;
    // The high half of the table entry is the set's first voice. With set id 7, a high half of
    // 0x40 and variant 2, the voice is 0x70042.
    voiceId = id | (base + variant);
    if (sound) {
        sound->addEffectSet(voiceSetFile.data(), static_cast<u32>(voiceSetFile.size()));
        sound->loadSecondBankAtOwnAddress(second->data(), static_cast<u32>(second->size()));
        sound->playEffect(voiceId);
    }
    frame.state = 1;
    return ShowStepResult::Again;
}

// Puts object number object into event slot index, 0 to 15. Both reads come before the first
// change, so a failure latches an error and leaves the objects and the camera as they were.
void BattleShow::loadEventObject(u32 index, u32 object)
{
    if (index > 15 || !eventObjects) {
        latchError(StopCode::ShowFault, "a battle event loads an object past its records");
        return;
    }
    Result<Bytes> bytes = readBattleEventObject(*eventObjects, static_cast<s32>(object));
    if (bytes.failed()) {
        latchError(StopCode::BattleFileMissing, bytes.error());
        return;
    }
    Result<SpriteFile> sprite = readSpriteFileLenient(*bytes);
    if (sprite.failed()) {
        latchError(StopCode::BattleFileMissing, concat("battle event object ", object, ": ", sprite.error()));
        return;
    }
    purgeEventObjectFiles();
    auto file = std::make_unique<BattleSpriteFile>();
    file->sprite = std::move(*sprite);
    BattleSlots& slots = machine->slots;
    // The list and the new object go by the address of this sprite file. It stays valid when the
    // unique_ptr moves into eventObjectFiles below.
    slots.writableFiles.push_back(&file->sprite);
    SpriteObject& made = slots.makeFreeObject(file->sprite, {0, 0, 0});
    eventSprites[index] = &made;
    // eventSprite compares this id later to tell whether the object is still the one made here.
    eventSpriteIds[index] = made.ownerId();
    eventObjectFiles.push_back({std::move(file), static_cast<u16>(object)});
    // The camera is held while the object is up; dropEventObject gives it back.
    machine->camera.returnMode = 0;
    machine->camera.setMode(0);
    machine->camera.held = true;
}

} // namespace corvath
