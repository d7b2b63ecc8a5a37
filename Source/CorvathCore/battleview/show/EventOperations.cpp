// The battle events' operations that the show carries out, and the event's own sound set.
#include "battleview/BattleMachine.h"
#include "battleview/sound/SoundBridge.h"

namespace corvath {

namespace {

enum EventOperation : u8 {
    StartColourFade = 0,
    StartShake = 1,
    HoldCamera = 8,
    FirstMusicOperation = 9,
    LastMusicOperation = 12,
    SongVolume = 13,
    PlayEffect = 14,
    EffectVolume = 15,
    RestartAnimation = 17,
    DropEventSounds = 32,
};

} // namespace

void BattleShow::setEventObjects(const Bytes* objects)
{
    eventObjects = objects;
    if (objects && machine->sound)
        machine->sound->addEffectSet(objects->data(), static_cast<u32>(objects->size()));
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
        return effect | static_cast<u32>(machine->slots.soundBank) << 16;
    }
    if (!eventSoundSetActive || !eventObjects) {
        machine->latchStopCode(StopCode::NoEventEffects);
        return 0;
    }
    return effect | u32{eventSoundSetId()} << 16;
}

EventOpResult BattleShow::runEventOp(const HudEventOp& op)
{
    const auto& [a, b, c, d, e] = op.operands;
    const auto low = [](u16 value) { return static_cast<u8>(value & 0xFF); };
    SoundBridge* sound = machine->sound;
    switch (op.operation) {
    case StartColourFade: machine->colourFade.start(a, static_cast<u8>(b), low(c), low(d), low(e), 0); break;
    case StartShake:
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
            if (sound) {
                sound->stopEffectsOfSet(eventObjects->data(), static_cast<u32>(eventObjects->size()));
                sound->removeEffectSet(eventObjects->data());
            }
            eventSoundSetActive = false;
        }
        break;
    default:
        if (op.operation >= FirstMusicOperation && op.operation <= LastMusicOperation)
            machine->latchStopCode(StopCode::EventMusic);
        // The HUD's operations (26, 27, 29 to 31) go to the HUD, not here; the sequences, the event's sprites, the
        // camera's hold and the routines of the other operations join here with the show's routines.
        break;
    }
    return {};
}

} // namespace corvath
