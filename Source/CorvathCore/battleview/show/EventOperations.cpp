// The battle events' operations that the show carries out, and the event's own sound set.
#include "battle/data/BattleEventObjects.h"
#include "battleview/BattleMachine.h"
#include "battleview/objects/ObjectOperations.h"
#include "battleview/sound/SoundBridge.h"

#include <algorithm>

namespace corvath {

namespace {

// Carries out the records of battle events on the battle machine. runEventOp switches on the
// operation number: short operations act at once, while those that must wait for loading, movement
// or sound start a show routine through runRoutine. Effect operations get their ids from
// eventEffectId, which needs setEventObjects to have run first for the event's own set. The
// event's own objects are reached by index through eventSprite, which answers null once the sprite
// has gone, so a stale index does nothing.
enum EventOperation : u8 {
    StartColourFade = 0,
    StartShake = 1,
    PlaySequence = 2,
    PlaySignalledSequence = 3,
    SettleAndLoadBank = 4,
    LoadObject = 5,
    AnimateObject = 6,
    DropObject = 7,
    HoldCamera = 8,
    FirstMusicOperation = 9,
    LastMusicOperation = 12,
    SongVolume = 13,
    PlayEffect = 14,
    EffectVolume = 15,
    PerformAnimation = 16,
    RestartAnimation = 17,
    StopScript = 18,
    EndWait = 19,
    WalkTo = 20,
    RunTo = 21,
    Attack = 22,
    AttackEveryone = 23,
    Settle = 24,
    PlayVoice = 25,
    ClearDoneBytes = 28,
    DropEventSounds = 32,
};

/// Frames of the arrival watch that a walk of operation 20 starts.
constexpr s32 kArrivalFrames = 8;

} // namespace

// Keeps just the pointer, so the objects must outlive their use here. The sound bridge is given
// the address of the effect set's bytes, and DropEventSounds removes the set by that same address,
// so the bytes must not move in between.
void BattleShow::setEventObjects(const BattleEventObjects* objects)
{
    eventObjects = objects;
    if (objects && machine->sound)
        machine->sound->addEffectSet(objects->effectSet.data(), static_cast<u32>(objects->effectSet.size()));
    // Set for null objects too, which is why eventEffectId tests the pointer as well as this flag.
    eventSoundSetActive = true;
    machine->ensureSecondSoundBank();
}

/// The effect's id within the set that an operation names: the battle slots' bank, or the event's own set.
u32 BattleShow::eventEffectId(u16 effect, bool slotsBank)
{
    if (slotsBank) {
        if (machine->slots.soundBank < 0) {
            machine->latchStopCode(StopCode::NoStageEffectSet);
            return 0;
        }
        // The bank goes in the high half and the effect in the low half: effect 5 of bank 3 gives
        // 0x30005.
        return effect | static_cast<u32>(machine->slots.soundBank) << 16;
    }
    if (!eventSoundSetActive || !eventObjects) {
        machine->latchStopCode(StopCode::NoEventEffects);
        return 0;
    }
    return effect | u32{eventSoundSetId()} << 16;
}

EventOpResult BattleShow::runEventOp(const EventOpRecord& op)
{
    const auto& [a, b, c, d, e] = op.operands;
    const auto low = [](u16 value) { return static_cast<u8>(value & 0xFF); };
    SoundBridge* sound = machine->sound;
    switch (op.operation) {
    case StartColourFade: machine->colourFade.start(a, static_cast<u8>(b), low(c), low(d), low(e), 0); break;
    case StartShake:
        // The operands are unsigned 16-bit words, so the casts bring back negative amounts: 0xFFFE
        // becomes -2.
        machine->screenShake.start({static_cast<s16>(a), static_cast<s16>(b), static_cast<s16>(c)}, d);
        break;
    case HoldCamera:
        machine->camera.returnMode = 0;
        machine->camera.setMode(0);
        machine->camera.held = true;
        break;
    case RestartAnimation:
        if (SpriteObject* sprite = machine->slots.slotObject(a))
            machine->sprites.startAnimation(*sprite, sprite->animation);
        else
            machine->latchStopCode(StopCode::MissingSlotObject);
        break;
    case SongVolume:
        if (sound)
            sound->setSongVolume(a, b);
        break;
    case PlayEffect: {
        // The id is worked out before the test for sound, so a missing set latches its stop code
        // even in a battle without sound.
        const u32 id = eventEffectId(a, d != 0);
        if (sound)
            sound->playEffectWith(id, static_cast<s16>(b), static_cast<s16>(c));
        break;
    }
    case EffectVolume: {
        const u32 id = eventEffectId(a, c != 0);
        if (sound)
            sound->setEffectVolume(id, static_cast<s16>(b));
        break;
    }
    case DropEventSounds:
        if (eventObjects) {
            const Bytes& set = eventObjects->effectSet;
            if (sound) {
                // The effects are stopped while their set is still registered, then the set is
                // taken out by its address.
                sound->stopEffectsOfSet(set.data(), static_cast<u32>(set.size()));
                sound->removeEffectSet(set.data());
            }
            // eventObjects stays set, so later object loads and voice sets still find their
            // records, while eventEffectId refuses the event's own effects from here on.
            eventSoundSetActive = false;
        }
        break;
    case PlaySequence: playSequence(*machine, a, b, c); break;
    case PlaySignalledSequence: playSignalledSequence(*machine, a, b, c); break;
    case SettleAndLoadBank: runRoutine(ShowRoutineKind::SettleAndLoadBank); break;
    case LoadObject: loadEventObject(a, b); break;
    case AnimateObject:
        if (SpriteObject* sprite = eventSprite(a))
            startAnimation(*sprite, static_cast<s16>(b));
        break;
    case DropObject: dropEventObject(a); break;
    case PerformAnimation: playEventAnimation(a, static_cast<s16>(b)); break;
    case StopScript:
        if (SpriteObject* sprite = neededSprite(a)) {
            sprite->variables.setDelay(0);
            sprite->frame = 0;
            sprite->partCount = 0;
        }
        break;
    case EndWait:
        if (SpriteObject* sprite = neededSprite(a))
            sprite->variables.setDelay(0);
        break;
    case WalkTo:
    case RunTo:
        if (SpriteObject* sprite = neededSprite(a))
            walkEventSprite(*sprite, {static_cast<s16>(b), static_cast<s16>(c), static_cast<s16>(d)},
                            op.operation == WalkTo);
        break;
    // Packs the target's slot above the attacker's low byte, as eventAttack unpacks them: attacker
    // 2 and target 5 give 0x502.
    case Attack: runRoutine(ShowRoutineKind::EventAttack, b << 8 | a, static_cast<s16>(c)); break;
    case AttackEveryone: runRoutine(ShowRoutineKind::EventAllAttack, a, static_cast<s16>(c)); break;
    case Settle: runRoutine(ShowRoutineKind::Settle); break;
    case PlayVoice: runRoutine(ShowRoutineKind::VoiceSet, a, b); break;
    case ClearDoneBytes:
        for (u32 slot = 0; slot < kBattleSlotCount; ++slot)
            if (machine->objects.slots[slot].inUse)
                machine->objects.slots[slot].signalled = 0;
        break;
    default:
        if (op.operation >= FirstMusicOperation && op.operation <= LastMusicOperation)
            machine->latchStopCode(StopCode::EventMusic);
        // The HUD's operations (26, 27, 29 to 31) go to the HUD, not here.
        break;
    }
    return {};
}

// Undoes loadEventObject, the camera hold included. The camera is released even if other event
// objects remain, and an index whose sprite has already gone changes nothing.
void BattleShow::dropEventObject(u32 index)
{
    SpriteObject* sprite = eventSprite(index);
    if (!sprite)
        return;
    machine->slots.dropObject(*sprite);
    eventSprites[index] = nullptr;
    purgeEventObjectFiles();
    machine->camera.returnMode = 1;
    machine->camera.setMode(1);
    machine->camera.held = false;
}

// Answers the sprite only if the index is in range, the object still carries the owner id noted
// when it was loaded, and its task still runs. The id tells it from an object that has since been
// given to another owner.
SpriteObject* BattleShow::eventSprite(u32 index) const
{
    SpriteObject* sprite = index < eventSprites.size() ? eventSprites[index] : nullptr;
    if (!sprite || sprite->ownerId() != eventSpriteIds[index])
        return nullptr;
    const bool running = std::ranges::any_of(machine->sprites.tasks,
                                             [&](const SpriteTask& task) { return task.node.get() == sprite->node; });
    return running ? sprite : nullptr;
}

// A walk turns the sprite toward the goal, plays animation 2 and watches for arrival; a run plays
// animation 3 and leaves heading and facing as they were. Both report through doneListener.
void BattleShow::walkEventSprite(SpriteObject& sprite, const ShortVector& goal, bool walks)
{
    // Stored before the animation starts, so the goal is in place when the script begins.
    sprite.variables.setTargetPoint(goal);
    if (walks) {
        const s32 angle = angleToward(sprite, goal.x, goal.z);
        machine->sprites.setMoveDirection(sprite, angle);
        machine->sprites.setFacing(sprite, angle);
        startAnimation(sprite, 2);
        watchArrival(machine->slots, sprite, kArrivalFrames);
    } else {
        startAnimation(sprite, 3);
    }
    hook(sprite, doneListener);
}

} // namespace corvath
