// The key events of an object's animation: records tied to its frames that start sprite effects, point lights,
// trails, sounds, the attack's effect, bone visibility, the targets' reactions and palette animations.
#include "battleview/BattleMachine.h"
#include "battleview/files/StageRecord.h"
#include "battleview/objects/ObjectOperations.h"
#include "battleview/objects/RulesReads.h"
#include "battleview/slots/SlotSpriteSpawn.h"
#include "battleview/stage/StageFloor.h"

namespace corvath {

namespace {

/// A key event's fields, read through the runtime's checked reads.
struct KeyEvent {
    BattleMachine& machine;
    // Offsets count from the record's start: its frame fills bytes 0 and 1 and its kind byte 2, so
    // operands begin at byte 3.
    const MotionCursor& at;

    u8 byte(u32 offset) const { return machine.objects.readPackByte(at, offset); }
    s16 half(u32 offset) const { return static_cast<s16>(machine.objects.readPackHalf(at, offset)); }
    ShortVector triple(u32 offset) const { return machine.objects.readPackTriple(at, offset); }
};

/// An event's length; none ends the step's events.
using Length = std::optional<u32>;

/// The object's place that a sprite effect starts from: a bone of the object itself or of the first marked slot's
/// object, or that slot's place when it holds none. None when the place cannot be read.
std::optional<ShortVector> effectPlace(const KeyEvent& event, ObjectSlot& slot, bool fromMarked, u8 marked)
{
    BattleMachine& machine = event.machine;
    const bool markedHere = marked < kObjectSlotCount && machine.objects.slots[marked].inUse != 0;
    const ObjectSlot& reference = fromMarked && markedHere ? machine.objects.slots[marked] : slot;
    const u8 bone = event.byte(5);
    Matrix matrix = reference.root().local;
    // Bone 0, or a number past the object's bones, leaves the root's own matrix in use.
    if (bone != 0 && bone < reference.bones.size())
        matrix = composeMatrix(matrix, reference.bones[bone].world);
    if (fromMarked && !markedHere) {
        // The place's coordinates are taken as unsigned, as the original stores them into the matrix's words.
        const std::optional<ShortVector> place = readSlotPlace(machine, marked);
        if (!place)
            return std::nullopt;
        // Just the translation changes: the rotation is still that of the event's own object, so
        // the offset turns with that object while starting from the slot's place.
        matrix.t = {static_cast<u16>(place->x), static_cast<u16>(place->y), static_cast<u16>(place->z)};
    }
    return toShortVector(rotateTranslate(matrix, event.triple(6)));
}

/// Mode 1 puts the effect on the object's floor, mode 2 on the floor under the stage's effect point.
void placeOnFloor(BattleMachine& machine, const ObjectSlot& slot, u8 mode, ShortVector& point)
{
    // Mode 1 swaps the height and keeps x and z; mode 2 replaces the whole point first. Other
    // modes leave it alone.
    if (mode == 1) {
        point.y = slot.floorHeight;
    } else if (mode == 2 && machine.objects.stageRecord) {
        point = machine.objects.stageRecord->position1244();
        if (machine.objects.floor)
            machine.objects.floor->heightAt(point, machine.objects.floor->findCellLinear(point));
    }
}

// Skips the record by returning its length when the attack's result does not match; an unreadable
// byte or place returns none and ends the step's events.
Length spriteEffect(const KeyEvent& event, ObjectSlot& slot)
{
    constexpr u32 kLength = 20;
    BattleMachine& machine = event.machine;
    const u8 filter = event.byte(4);
    const u8 placement = event.byte(12);
    s32 value = event.byte(3);
    if ((filter & 0x80) != 0) {
        const std::optional<u8> byte = readKeyEventByte(machine, slot.ownSlot, value);
        if (!byte)
            return std::nullopt;
        // The byte looked up moves the entry on, counted from 1: 10 with a byte of 3 gives 12, and
        // 0 with a byte of 0 gives -1.
        value += *byte - 1;
    }
    const u8 marked = firstMarkedSlot(machine);
    const bool fromMarked = (filter & 0x80) != 0 || (placement & 0x80) != 0;
    const bool standsIn = marked >= kObjectSlotCount || machine.objects.slots[marked].inUse == 0;
    // The unsigned test catches a negative entry, as -1 becomes 0xFFFF. With no marked object in
    // use, such an effect is skipped.
    if (fromMarked && standsIn && static_cast<u16>(value) >= 0x8000)
        return kLength;
    std::optional<ShortVector> point = effectPlace(event, slot, fromMarked, marked);
    if (!point)
        return std::nullopt;
    placeOnFloor(machine, slot, placement & 0x7F, *point);
    // A nonzero byte 13 takes the angle as it stands; otherwise it is relative to the root's turn
    // about y.
    const s16 angle = event.byte(13) != 0 ? event.half(14) : wrap16(event.half(14) + slot.root().angles.y + 1024);
    // The scale has 8 fractional bits: a size of 1000 stays 1000 at scale 256 and becomes 500 at
    // 128.
    const s16 size = wrap16((s32{event.half(16)} * slot.scale) >> 8);
    if (!attackResultMatches(machine, marked, filter))
        return machine.objects.faulted() ? std::nullopt : Length(kLength);
    // useGround looks at the whole placement byte, so its bit 7 sets it even when the mode is 0.
    machine.addSpriteObject({.scriptReference = event.byte(18),
                             .entry = value,
                             .placement = *point,
                             .angle = angle,
                             .scale = size,
                             .objectSlot = slot.ownSlot,
                             .bone = event.byte(5),
                             .attach = event.byte(19),
                             .point = event.triple(6),
                             .useGround = placement != 0});
    return kLength;
}

// Putting a light out takes 6 bytes and setting one takes 18. A light past 1 faults in the first
// case and is skipped in the second.
Length pointLight(const KeyEvent& event, ObjectSlot& slot)
{
    BattleObjects& objects = event.machine.objects;
    const u8 light = event.byte(3);
    if (event.byte(4) == 0) {
        if (light > 1) {
            objects.raiseFault("key event 2 puts out point light ", light, ", past the two");
            return std::nullopt;
        }
        objects.pointLights[light].strength = 0;
        return 6;
    }
    if (light > 1)
        return 18;
    ObjectPointLight& record = objects.pointLights[light];
    record.followedSlot = event.byte(5) != 0 ? u16{0xFFFF} : slot.ownSlot;
    record.followedBone = event.byte(6);
    // A light's colour fills column light + 1, so column 0 is left alone. Each byte is shifted by
    // 4 bits: 255 is stored as 4080.
    for (size_t row = 0; row < 3; ++row)
        objects.colourMatrix.m[row][light + 1u] = static_cast<s16>(event.byte(7 + static_cast<u32>(row)) << 4);
    record.offset = event.triple(10);
    record.strength = event.half(16);
    return 18;
}

// Byte 4 starts the trail (28 bytes) or stops it (6 bytes); an index past the object's trails
// skips the record at the matching length.
Length trail(const KeyEvent& event, ObjectSlot& slot, u8 kind)
{
    const u8 index = event.byte(3);
    const bool starts = event.byte(4) != 0;
    if (index >= slot.trails.size())
        return starts ? 28 : 6;
    TrailEmitter& emitter = slot.trails[index];
    // Cleared before either branch, so a stop, and a start that fails on its life, both leave the
    // emitter with no bone.
    emitter.bone = -1;
    if (!starts)
        return 6;
    const u8 life = event.byte(7);
    if (life == 0) {
        event.machine.objects.raiseFault("a trail starts with no life, which its fade divides by");
        return std::nullopt;
    }
    emitter.flag = event.byte(26);
    emitter.counter = TrailEmitter::kRecordOnly;
    emitter.bone = event.byte(5);
    emitter.mode = static_cast<u8>(kind - 3);
    emitter.pointA = event.triple(14);
    emitter.pointB = event.triple(20);
    emitter.ringIndex = 0;
    emitter.interval = std::min<u8>(event.byte(6), 7);
    emitter.life = life;
    emitter.currentSegment = -1;
    // Colours carry 6 fractional bits, and the fade is the drop per unit of life: from 255 to 0
    // over 10, the colour starts at 16320 and the fade is 1632. A channel that brightens gets a
    // negative fade.
    for (u32 channel = 0; channel < 3; ++channel) {
        const s32 start = event.byte(8 + channel), end = event.byte(11 + channel);
        emitter.colour[channel] = static_cast<u16>(start << 6);
        emitter.fade[channel] = wrap16(((start - end) << 6) / life);
    }
    return 28;
}

Length sound(const KeyEvent& event, ObjectSlot& slot)
{
    BattleMachine& machine = event.machine;
    if (!attackResultMatches(machine, firstMarkedSlot(machine), event.byte(4)))
        return machine.objects.faulted() ? std::nullopt : Length(8);
    const u8 mode = event.byte(7);
    // The stage's echo kind: its own echo effect beside a sound of mode 1; kind 3 softens or shifts the sound.
    const s32 echo = machine.objects.stageRecord ? machine.objects.stageRecord->sequenceFlag() : 0;
    // This extra effect comes before the event's own and takes its set from argument 1, not from
    // byte 5.
    if (mode == 1 && echo != 0) {
        const std::optional<u32> own = soundSetWord(machine, slot, 1);
        if (!own)
            return std::nullopt;
        machine.playEffect({static_cast<s32>(static_cast<u32>(echo + 10) | *own)});
    }
    const std::optional<u32> set = soundSetWord(machine, slot, event.byte(5));
    if (!set)
        return std::nullopt;
    // Echo kind 3 in mode 2 plays the effect 8 further on, so 5 becomes 13, and keeps the full
    // volume; in other modes the effect stays and the volume drops.
    const u32 base = *set + (echo == 3 && mode == 2 ? 8 : 0);
    // The factor is 73500 / 131072, about 0.56: a loudness of 100 becomes 56.
    const s32 volume = mode != 2 && echo == 3 ? (slot.loudness * 73500) >> 17 : slot.loudness;
    const auto play = [&](u8 effect) {
        machine.playEffect({static_cast<s32>(base + effect)});
        machine.setEffectVolume({static_cast<s32>(base + effect), volume});
    };
    play(event.byte(3));
    // Zero means no second effect, while the first is played even when its byte is 0.
    if (event.byte(6) != 0)
        play(event.byte(6));
    return 8;
}

Length boneVisibility(const KeyEvent& event, ObjectSlot& slot)
{
    const u8 bone = event.byte(4);
    if (bone >= slot.bones.size()) {
        event.machine.objects.raiseFault("key event 7 shows bone ", bone, ", which its object does not have");
        return std::nullopt;
    }
    slot.bones[bone].visible = (event.byte(5) & 1) != 0;
    return 6;
}

/// The reaction sequence for a result: none above 5.
u8 reactionFor(const KeyEvent& event, u8 result, bool showsHits)
{
    // Results 0 and 1 share a sequence picked by showsHits, and 2 and 3 share byte 9. A returned 0
    // makes the caller pass the target over.
    if (result <= 1)
        return event.byte(showsHits ? 6 : 5);
    if (result <= 3)
        return event.byte(9);
    if (result == 4)
        return event.byte(8);
    return result == 5 ? event.byte(7) : 0;
}

// Starts a reaction on the slots from 0 to 12 marked in this object's marks. The chosen slot and
// the marks are saved first, and the loop is left by break, not return, so that they are put back
// on every way out.
Length reactions(const KeyEvent& event, ObjectSlot& slot)
{
    BattleMachine& machine = event.machine;
    BattleObjects& objects = machine.objects;
    const u16 keptChosen = objects.chosenSlot, keptMarks = objects.slotMarks;
    // A 16-bit mark: a chosen slot past 15 marks no one.
    const u16 reacting = static_cast<u16>(objects.chosenSlot < 16 ? 1u << objects.chosenSlot : 0u);
    const u32 own = slotNumberOfState(machine, slot);
    Length length = 10;
    for (u32 i = 0; i <= 12 && !objects.faulted(); ++i) {
        if ((slot.marks >> i & 1) == 0)
            continue;
        // A reaction started in an earlier turn may have freed this object, which `slot` still
        // refers to, so its own slot is looked at again before a target is handled.
        if (own >= kObjectSlotCount || objects.slots[own].inUse == 0) {
            objects.raiseFault("an object is freed while its key event starts its targets' reactions");
            break;
        }
        const std::optional<u8> result = readAttackResult(machine, i);
        if (!result) {
            length = std::nullopt;
            break;
        }
        const bool inUse = i < kObjectSlotCount && objects.slots[i].inUse != 0;
        const bool showsHits = inUse && (objects.slots[i].flags & 2) != 0;
        const u8 sequence = reactionFor(event, *result, showsHits);
        if (sequence == 0 || !attackResultMatches(machine, i, event.byte(3)) || !inUse)
            continue;
        // A target with flag bit 1 set goes through startReaction whatever byte 4 says; for the
        // others a nonzero byte 4 passes this object's number along as well.
        if (showsHits || event.byte(4) == 0)
            startReaction(machine, static_cast<s32>(i), reacting, sequence);
        else
            startReactionOf(machine, static_cast<s32>(own), static_cast<s32>(i), reacting, sequence);
    }
    objects.chosenSlot = keptChosen;
    objects.slotMarks = keptMarks;
    return objects.faulted() ? std::nullopt : length;
}

/// The palette animation's description, read as the record lays it out: positions, sizes and rate, the mode, the
/// first source's place, then divisor and start.
ClutAnimationSpec paletteSpec(const KeyEvent& event, const ObjectSlot& slot)
{
    // Bit 7 is not part of the kind: paletteAnimation reads it as the order to shift places by the
    // slot's VRAM place.
    const u8 kind = event.byte(6) & 0x7F;
    const u8 source = event.byte(5);
    // 0x700 sets the three hold bits whatever the record says. A target index past the object's
    // animations falls back to VRAM, so no record reaches the collector.
    ClutAnimationSpec spec{.kind = kind,
                           .mode = static_cast<u32>(event.byte(18) | 0x700),
                           .target = source >= slot.clutAnimations.size() ? kClutToVram : static_cast<s16>(source),
                           .matrixSource = kind > 3,
                           .firstSource = {event.byte(19), event.byte(20), 0},
                           .x = event.half(8),
                           .y = event.half(10),
                           .width = event.half(12),
                           .rows = event.half(14),
                           .rate = event.half(16),
                           .divisor = event.half(22),
                           .start = event.half(24),
                           .curve = smallIndexOrZero(event.byte(7))};
    // The second source's first two values stay 0, so the shift in paletteAnimation turns them
    // into the palette's own place.
    spec.secondSource[2] = static_cast<u16>(event.half(26));
    return spec;
}

Length paletteAnimation(const KeyEvent& event, ObjectSlot& slot)
{
    BattleMachine& machine = event.machine;
    const u8 index = event.byte(3);
    // A stop is a 6-byte record and faults on an index past the object's animations; a start is 28
    // bytes and is skipped on one.
    if (event.byte(4) == 0) {
        if (index >= slot.clutAnimations.size()) {
            machine.objects.raiseFault("key event 9 stops CLUT animation ", index, ", past its object's");
            return std::nullopt;
        }
        stopClutAnimation(machine, slot.clutAnimations[index]);
        return 6;
    }
    if (index >= slot.clutAnimations.size())
        return 28;
    ClutAnimationSpec spec = paletteSpec(event, slot);
    if ((event.byte(6) & 0x80) != 0) {
        // Met without a VRAM place, the record counts as one of an unknown kind, as the original reads it.
        if (slot.vramPlace.imageX < 0)
            return 0;
        spec.x = wrap16(spec.x + slot.vramPlace.paletteX);
        spec.y = wrap16(spec.y + slot.vramPlace.paletteY);
        // A source's values are a place to shift just when its fill mode is 1, so each source's
        // own nibble is tested.
        if ((spec.mode & 0x0F) == 1) {
            spec.firstSource[0] = static_cast<u16>(spec.firstSource[0] + slot.vramPlace.paletteX);
            spec.firstSource[1] = static_cast<u16>(spec.firstSource[1] + slot.vramPlace.paletteY);
        }
        if ((spec.mode & 0xF0) == 0x10) {
            spec.secondSource[0] = static_cast<u16>(spec.secondSource[0] + slot.vramPlace.paletteX);
            spec.secondSource[1] = static_cast<u16>(spec.secondSource[1] + slot.vramPlace.paletteY);
        }
    }
    startClutAnimation(machine, slot.clutAnimations[index], spec);
    return 28;
}

// Each handler returns the bytes its record takes, which is how the caller finds the next one.
Length runEvent(const KeyEvent& event, ObjectSlot& slot)
{
    switch (const u8 kind = event.byte(2)) {
    case 1: return spriteEffect(event, slot);
    case 2: return pointLight(event, slot);
    case 3:
    case 4: return trail(event, slot, kind);
    case 5: return sound(event, slot);
    case 6: event.machine.startAttackEffect(); return 4;
    case 7: return boneVisibility(event, slot);
    case 8: return reactions(event, slot);
    case 9: return paletteAnimation(event, slot);
    // Length 0 leaves the cursor on this record while the caller still counts it as done, so it is
    // met again until the count reaches keyEventCount and ends the loop.
    default: return 0;
    }
}

} // namespace

// Runs the events due on the object's key frame in stored order, then moves the frame on by one. A
// negative keyFrame means there is nothing to run.
void updateObjectEffects(BattleMachine& machine, u32 n)
{
    BattleObjects& objects = machine.objects;
    if (n >= kObjectSlotCount || objects.slots[n].inUse == 0 || objects.slots[n].keyFrame < 0)
        return;
    ObjectSlot& slot = objects.slots[n];
    while (slot.keyDoneCount < slot.keyEventCount && !objects.faulted()) {
        // Events are stored in frame order: one for a frame already passed holds the rest until they loop.
        if (objects.readPackHalf(slot.keyCursor) != static_cast<u16>(slot.keyFrame))
            break;
        // The event holds its cursor by reference, so this copy keeps its reads on the record even
        // if the handler changes the slot's cursor.
        const MotionCursor at = slot.keyCursor;
        const Length length = runEvent({machine, at}, slot);
        // Leaves before the cursor, the count or the frame moves on.
        if (objects.faulted() || !length)
            return;
        if (slot.inUse == 0) {
            objects.raiseFault("an object is freed while its key events run");
            return;
        }
        slot.keyCursor = slot.keyCursor + *length;
        ++slot.keyDoneCount;
    }
    if (objects.faulted())
        return;
    slot.keyFrame = wrap16(slot.keyFrame + 1);
    // A negative loop frame never loops. With one of 30, frames 0 to 29 run, then the frame
    // returns to 0. Count and cursor are reset together, as the count says how many records have
    // been passed.
    if (slot.keyLoopFrame >= 0 && slot.keyFrame >= slot.keyLoopFrame) {
        slot.keyFrame = 0;
        slot.keyDoneCount = 0;
        slot.keyCursor = slot.keyStreamStart;
    }
}

} // namespace corvath
