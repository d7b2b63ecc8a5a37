/*
 * Answers what the battle objects ask about the fight and about one another. Rules data is read as
 * one flat run of bytes, slot records of 28 bytes followed by queue records of 72, or from a
 * fighter's layout, where only some bytes are kept. A read that falls outside raises a fault on
 * the objects and returns nothing, so callers must test the result. The remaining functions work
 * on the slots themselves: they pick stance animations and sound sets, resolve slot codes, measure
 * and swap objects, and take one-time requests.
 */
#include "battleview/objects/RulesReads.h"

#include "base/ByteReader.h"
#include "battle/session/BattleKernel.h"
#include "battleview/BattleMachine.h"
#include "battleview/objects/ObjectOperations.h"

#include <algorithm>
#include <bit>

namespace corvath {

namespace {

/// The fighter layout's bytes that the port keeps where key events may read them.
/// Bytes 32 to 36, 112 and 113 are kept too, but no key event may read them.
constexpr std::array<std::pair<u16, u16>, 25> kKeptLayoutBytes{{
    {0, 4},     {8, 12},    {16, 20},   {24, 28},   {40, 103},  {111, 111}, {114, 114}, {122, 157}, {160, 161},
    {166, 168}, {171, 171}, {180, 185}, {188, 193}, {196, 201}, {220, 235}, {238, 238}, {240, 248}, {250, 251},
    {256, 269}, {272, 281}, {288, 317}, {320, 323}, {328, 329}, {332, 346}, {348, 361},
}};

bool isKeptLayoutByte(u32 l)
{
    // Both ends of a range belong to it: 103 is kept and 104 is not.
    return std::ranges::any_of(kKeptLayoutBytes,
                               [&](const auto& range) { return l >= range.first && l <= range.second; });
}

const ObjectSlot* slotInUse(const BattleMachine& machine, u32 slot)
{
    if (slot >= kObjectSlotCount || machine.objects.slots[slot].inUse != 1)
        return nullptr;
    return &machine.objects.slots[slot];
}

/// A little-endian value of `width` bytes of the fighter's layout; none where one of them is not kept.
std::optional<u32> layoutValue(const Combatant& fighter, u32 at, u32 width)
{
    // The lowest byte comes first, so 0x34 then 0x12 gives 0x1234. One missing byte voids the
    // whole value instead of giving a partial one.
    u32 value = 0;
    for (u32 i = 0; i < width; ++i) {
        const std::optional<u8> byte = fighter.layoutByte(at + i);
        if (!byte)
            return std::nullopt;
        value |= u32{*byte} << (8 * i);
    }
    return value;
}

std::optional<AnimationHeader> animationOf(BattleMachine& machine, const SequencePack* pack, s32 animation)
{
    if (!machine.objects.isPackLoaded(pack))
        return std::nullopt;
    const std::optional<u32> offset = pack->pack->tableEntryOffset(animation);
    // An entry that points at the bank's own start stands for no animation.
    if (!offset || *offset == pack->pack->bankOffset)
        return std::nullopt;
    return machine.objects.readAnimationHeader({pack->pack, *offset});
}

/// Chooses the fighter's stance and keeps it as the slot's size byte; false when the fighter cannot be read.
bool chooseStance(BattleMachine& machine, ObjectSlot& slot)
{
    const Combatant* fighter = combatantForRead(machine, slot.ownSlot, "the stance");
    if (!fighter)
        return false;
    // Values that cannot be read count as 0, which makes the tests below come out as not set and
    // not low.
    const u32 gearFlags = layoutValue(*fighter, 288, 2).value_or(0);
    const u32 gearHp = layoutValue(*fighter, 260, 4).value_or(0);
    const u32 gearMaxHp = layoutValue(*fighter, 264, 4).value_or(0);
    const bool byte54Bit0 = (fighter->layoutByte(54).value_or(0) & 1) != 0;
    const bool gearFlag10 = (gearFlags & 0x400) != 0;
    // Below an eighth of the maximum: with 8000, 999 is low and 1000 is not. A maximum under 8
    // divides to 0, so such a fighter is not low.
    const bool lowOnHp = gearHp < gearMaxHp / 8 && !byte54Bit0;
    const bool battle328 = fighter->layoutByte(328).value_or(0) == 4;
    // The first match wins: 27 needs both byte 328 at 4 and flag 0x100. Otherwise a fighter that
    // is not low, or whose slot lacks flag 0x80, takes stance 1, unless flag 0x400 leaves the
    // stance as it is. The rest take 6.
    if (battle328 && (slot.flags & 0x100) != 0)
        slot.stance = 27;
    else if (!lowOnHp || (slot.flags & 0x80) == 0) {
        if ((slot.flags & 0x400) == 0)
            slot.stance = 1;
    } else if (!byte54Bit0)
        slot.stance = 6;
    // The top bit travels with the stance and is split off again by stanceAnimation: 6 becomes
    // 134, read back as stance 6 with hold set.
    if (gearFlag10)
        slot.stance |= 0x80;
    return true;
}

} // namespace

std::optional<u8> readRulesByte(const BattleKernel& kernel, u32 n)
{
    // The quotient picks the record and the remainder the byte in it: byte 66 is byte 10 of place
    // 2.
    if (n < kSlotRecordsSize)
        return kernel.places[n / 28].gameByte(n % 28);
    if (n < kRulesRecordsSize)
        return kernel.queue[(n - kSlotRecordsSize) / 72].gameByte((n - kSlotRecordsSize) % 72);
    return std::nullopt;
}

std::optional<ShortVector> readSlotPlace(BattleMachine& machine, s32 slot)
{
    // Refused before the conversion to unsigned below, which would turn it into a huge number.
    if (slot < 0) {
        machine.objects.raiseFault("the objects read the place of slot ", slot, ", before the slot records");
        return std::nullopt;
    }
    std::array<u8, 6> bytes{};
    for (u32 i = 0; i < bytes.size(); ++i) {
        // The place is six bytes from byte 10 of a slot record. A slot number past the places runs
        // on into the queue records, and only the end of those raises the fault.
        const std::optional<u8> byte =
            machine.kernel ? readRulesByte(*machine.kernel, 28 * static_cast<u32>(slot) + 10 + i) : std::nullopt;
        if (!byte) {
            machine.objects.raiseFault("the objects read the place of slot ", slot,
                                       ", past the performance records after the slot records");
            return std::nullopt;
        }
        bytes[i] = *byte;
    }
    const auto half = [&](u32 at) { return static_cast<s16>(bytes[at] | bytes[at + 1] << 8); };
    // The bytes hold x, z and y in that order, so the last two change places here.
    return ShortVector{half(0), half(4), half(2)};
}

std::optional<u8> readSlotGroup(BattleMachine& machine, u32 slot)
{
    if (slot >= kCombatantCount || !machine.kernel) {
        machine.objects.raiseFault("the objects read the group of slot ", slot, ", past the slot records");
        return std::nullopt;
    }
    return machine.kernel->places[slot].position;
}

std::optional<u8> readGroupCount(BattleMachine& machine, u32 slot)
{
    const std::optional<u8> position = readSlotGroup(machine, slot);
    if (!position)
        return std::nullopt;
    // The position picks an occupancy entry, of which only 0 to 7 are accepted. The slot itself
    // needs no further test, since readSlotGroup has already passed it.
    if (*position >= 8) {
        machine.objects.raiseFault("the objects read the count of group ", *position, ", past the occupancy");
        return std::nullopt;
    }
    const CombatantPlace& place = machine.kernel->places[slot];
    return machine.kernel->occupancy.entries[PlaceOccupancy::entryOf(*position, place.enemyFlag != 0, true)].count;
}

std::optional<u8> readAttackResult(BattleMachine& machine, u32 slot)
{
    const s64 record = s64{machine.currentAttack()} - 1;
    // Attacks count from 1, and each record holds a result byte per slot: attack 3 and slot 2 give
    // 144 + 332 + 2 = 478. The sum is signed and 64 bits wide, so a negative one is caught before
    // the cast.
    const s64 n = 72 * record + 332 + slot;
    const std::optional<u8> result = n >= 0 && n < kRulesRecordsSize && machine.kernel
                                         ? readRulesByte(*machine.kernel, static_cast<u32>(n))
                                         : std::nullopt;
    if (!result)
        machine.objects.raiseFault("the objects read the result of record ", record, ", past the records");
    return result;
}

// The filter's bits name results to refuse, and 0 accepts any result that can be read. Filter 0x09
// refuses results 0 to 3 and accepts 4 and 5. Results above 5 pass only with filter 0.
bool attackResultMatches(BattleMachine& machine, u32 slot, u8 filter)
{
    const std::optional<u8> result = readAttackResult(machine, slot);
    if (!result)
        return false;
    if (filter == 0)
        return true;
    switch (*result) {
    case 0:
    case 1: return (filter & 0x01) == 0;
    case 2:
    case 3: return (filter & 0x08) == 0;
    case 4: return (filter & 0x04) == 0;
    case 5: return (filter & 0x02) == 0;
    default: return false;
    }
}

std::optional<u8> nextRecordCode(BattleMachine& machine, u32 record)
{
    // Records with code 247 are passed over until another code turns up. The result is capped at
    // 254, so a stored 255 comes back as 254.
    for (u32 r = record; machine.kernel && r < kActionQueueSize; ++r) {
        const u8 code = machine.kernel->queue[r].performance;
        if (code != 247)
            return std::min<u8>(code, 254);
    }
    machine.objects.raiseFault("the objects look for a record's code past the records");
    return std::nullopt;
}

u16 actionFlagWord(const BattleMachine& machine)
{
    return machine.kernel ? machine.kernel->action.revivedMask : 0;
}

const Combatant* combatantForRead(BattleMachine& machine, u32 slot, std::string_view description)
{
    if (slot >= kCombatantCount || !machine.kernel) {
        machine.objects.raiseFault("the objects read ", description, " of slot ", slot, ", past the combatants");
        return nullptr;
    }
    return &machine.kernel->combatants[slot];
}

std::optional<u8> readKeyEventByte(BattleMachine& machine, u32 slot, s32 byte)
{
    // The offset counts from byte 257 of the slot's 368-byte record and may run into later
    // fighters: 0 reads byte 257 of this one, and 111 gives 368, byte 0 of the next. Anything
    // under -257 would lie before this fighter and is turned into a slot number that raises the
    // fault.
    const s64 t = s64{byte} + 257;
    const s64 fighter = t < 0 ? -1 : slot + t / 368;
    // The second remainder keeps the result within 0 to 367 for a negative t as well.
    const u32 l = static_cast<u32>(((t % 368) + 368) % 368);
    const Combatant* combatant =
        combatantForRead(machine, fighter < 0 ? kCombatantCount : static_cast<u32>(fighter), "a gear effect's byte");
    if (!combatant)
        return std::nullopt;
    const std::optional<u8> value = isKeptLayoutByte(l) ? combatant->layoutByte(l) : std::nullopt;
    if (!value)
        machine.objects.raiseFault("key event 1 reads byte ", l,
                                   " of a combatant's record, which the port does not "
                                   "keep");
    return value;
}

// Code 255 chooses the stance afresh from the fighter's state, 254 repeats the one stored in the
// slot, and any other code is the stance itself, without hold. An empty result means there is no
// animation to play; not every such case raises a fault.
std::optional<AnimationHeader> stanceAnimation(BattleMachine& machine, ObjectSlot& slot, u8 code, bool& hold)
{
    hold = false;
    s32 stance = code;
    if (code == 255 && !chooseStance(machine, slot))
        return std::nullopt;
    if (code >= 254) {
        stance = slot.stance & 0x7F;
        hold = (slot.stance & 0x80) != 0;
    }
    // Numbers below 64 lie in the slot's own pack and the rest in its extension, counted from 64:
    // stance 70 is the extension's entry 6. An extension that is not ready yet gives nothing.
    if (stance < 64)
        return slot.ownAnimations != 0 ? animationOf(machine, slot.ownPack, stance) : std::nullopt;
    if (!slot.extensionPack || slot.extensionReady != 1)
        return std::nullopt;
    return animationOf(machine, slot.extensionPack, stance - 64);
}

// The set's number goes in the upper half of the word for the own and extension packs: 0x0012
// gives 0x00120000. A kind outside 0 to 3 gets the fixed word 3 and so does not fault.
std::optional<u32> soundSetWord(BattleMachine& machine, const ObjectSlot& slot, s32 kind)
{
    std::optional<u32> word;
    if (kind == 0)
        word = machine.stageEffectSetWord();
    else if (kind == 1) {
        if (machine.objects.isPackLoaded(slot.ownPack)) {
            const MotionPack& pack = *slot.ownPack->pack;
            // The number is the two bytes at 20 and 21 of the container, so 22 bytes must be
            // there; the 64-bit sum cannot wrap.
            if (u64{pack.soundStart} + 22 <= pack.bytes.size())
                word = u32{loadAt<u16>(pack.bytes, pack.soundStart + 20)} << 16;
        }
    } else if (kind == 2) {
        if (slot.extensionEffectSetKnown != 0)
            word = u32{static_cast<u16>(slot.extensionEffectSet)} << 16;
    } else if (kind == 3)
        word = machine.eventEffectSetWord();
    else
        word = 3;
    if (!word)
        machine.objects.raiseFault("object ", slot.ownSlot, " plays sound set ", kind, ", which it has none of");
    return word;
}

// Codes without a case are slot numbers as they stand, unlike follow codes, which are one higher.
// Code 255 uses the machine's present marks.
u8 resolveSlotCode(const BattleMachine& machine, const ObjectSlot& slot, u8 code)
{
    switch (code) {
    // The second and first sub-object of the slot: for slot 1, code 247 gives 16 and code 248
    // gives 15.
    case 247: return static_cast<u8>(2 * slot.ownSlot + 14);
    case 248: return static_cast<u8>(2 * slot.ownSlot + 13);
    case 249:
    case 253: return slot.ownSlot;
    case 250: return static_cast<u8>(kStageModelSlot);
    case 252: return slot.ownerSlot;
    case 254: return static_cast<u8>(machine.objects.chosenSlot);
    case 255: return firstMarkedSlot(machine);
    default: return code;
    }
}

u8 firstMarkedSlot(const BattleMachine& machine)
{
    // Only the lowest 13 marks count, so the result is 0 to 12: marks 0x0018 give slot 3.
    const u32 marks = machine.objects.slotMarks & 0x1FFFu;
    return marks == 0 ? kNoMarkedSlot : static_cast<u8>(std::countr_zero(marks));
}

s32 objectHeight(const BattleMachine& machine, u32 n)
{
    const ObjectSlot* slot = slotInUse(machine, n);
    if (!slot || slot->bones.empty())
        return 0;
    // Both scales count 4096 as 1.0, and each product is shifted back before the next: height 200
    // with bone scale 4096 and slot scale 2048 gives 2048, then 100.
    return (s32{slot->height} * ((s32{slot->root().scale.y} * slot->scale) >> 12)) >> 12;
}

s32 objectRadius(const BattleMachine& machine, u32 n)
{
    const ObjectSlot* slot = slotInUse(machine, n);
    if (!slot || slot->bones.empty())
        return 0;
    // The radius comes from one axis only, and the half size and the root's scale must be taken
    // along the same one.
    const bool alongX = (slot->flags & static_cast<u16>(ObjectFlag::FootprintAlongX)) != 0;
    const s32 half = alongX ? slot->shadowHalfWidth : slot->shadowHalfDepth;
    const s32 scale = alongX ? slot->root().scale.x : slot->root().scale.z;
    return (half * ((scale * slot->scale) >> 12)) >> 12;
}

void setSizeByte(BattleMachine& machine, u32 n, u8 value)
{
    if (slotInUse(machine, n))
        machine.objects.slots[n].stance = value;
}

void swapObjects(BattleMachine& machine, u32 a, u32 b)
{
    const auto inUse = [&](u32 n) { return n < kObjectSlotCount && machine.objects.slots[n].inUse != 0; };
    if (!inUse(a) || !inUse(b)) {
        machine.objects.raiseFault("objects ", a, " and ", b, " swap places, one of them missing");
        return;
    }
    // Set before the swap, so the flags travel with the objects: the one that was in b is active
    // once it stands in a, and the other is inactive in b.
    machine.objects.slots[a].active = 0;
    machine.objects.slots[b].active = 1;
    std::swap(machine.objects.slots[a], machine.objects.slots[b]);
    machine.swapSlotValues(static_cast<s32>(a), static_cast<s32>(b));
}

u32 slotNumberOfState(const BattleMachine& machine, const ObjectSlot& slot)
{
    const auto& slots = machine.objects.slots;
    // A state inside the table is numbered by its address, which holds even after a swap has
    // carried ownSlot along. A state kept elsewhere has only its ownSlot to go by.
    if (&slot >= slots.data() && &slot < slots.data() + slots.size())
        return static_cast<u32>(&slot - slots.data());
    return slot.ownSlot;
}

bool anyCombatantBusy(const BattleMachine& machine)
{
    // Only the combatants' slots at the front of the table are asked, so a busy sub-object or
    // clone does not count.
    return std::any_of(machine.objects.slots.begin(), machine.objects.slots.begin() + kCombatantCount,
                       [](const ObjectSlot& slot) { return slot.inUse == 1 && slot.busy != 0; });
}

bool anyCombatantExtension(const BattleMachine& machine)
{
    return std::any_of(machine.objects.slots.begin(), machine.objects.slots.begin() + kCombatantCount,
                       [](const ObjectSlot& slot) { return slot.inUse == 1 && slot.extensionPack; });
}

void unloadCombatantExtensions(BattleMachine& machine)
{
    // Slots without an extension are passed over, so this can be called when none is loaded.
    for (u32 n = 0; n < kCombatantCount; ++n)
        if (ObjectSlot& slot = machine.objects.slots[n]; slot.inUse == 1 && slot.extensionPack)
            unloadExtension(machine, slot);
}

bool takeGearPlacedFlag(BattleMachine& machine)
{
    // Reading clears the flag, so one placing is reported once and a second call gives false until
    // it is set again.
    return std::exchange(machine.objects.gearPlaced, u8{0}) != 0;
}

bool takeSettleRequest(BattleMachine& machine)
{
    // Cleared by the read as well, so a caller that drops the result loses the request.
    return std::exchange(machine.objects.settleRequest, u8{0}) != 0;
}

} // namespace corvath
