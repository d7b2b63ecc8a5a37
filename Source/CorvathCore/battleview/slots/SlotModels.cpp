// TMD models that 3-D sprite objects take out of their script files, and the numbers of an action.
#include "battleview/slots/SlotModels.h"

#include "battle/session/BattleKernel.h"
#include "battleview/files/TmdObject.h"
#include "battleview/show/BattleNumbers.h"
#include "battleview/slots/BattleSlots.h"
#include "graphics/sprite/SpriteEngine.h"
#include "graphics/sprite/SpriteFile.h"

#include <algorithm>

namespace corvath {

namespace {

// Both numbers serve only to tell setFault which instruction failed.
constexpr u32 kAttachInstruction = 243;
constexpr u32 kNumbersInstruction = 139;

/// From the instruction to the object entry that its distance names.
constexpr u32 kEntryLead = 13;

/// The entry's byte whose top bit marks its vertices as scaled.
constexpr u32 kScaledMark = 25;
constexpr u8 kScaledBit = 0x80;
// Three 16-bit coordinates fill the first six bytes; the scaling leaves the last two alone.
constexpr u32 kVertexSize = 8;

// Matches by address and hands back a pointer that allows writing, or null when the file is not
// among the slots' writable ones.
SpriteFile* writableFile(BattleSlots& slots, const SpriteFile* file)
{
    const auto found = std::ranges::find(slots.writableFiles, file);
    return found == slots.writableFiles.end() ? nullptr : *found;
}

} // namespace

bool scaleTmdVertices(BattleSlots& slots, const SpriteFile* file, u32 entry)
{
    const u64 mark = u64{entry} + kScaledMark;
    // Tested before the writable lookup, so an entry already marked succeeds without write access.
    if (SpriteBytes(file).byte(mark) & kScaledBit)
        return true;
    SpriteFile* writable = writableFile(slots, file);
    Bytes empty;
    Bytes& bytes = writable ? writable->bytes : empty;
    const SpriteBytes reader(bytes);
    // The table's offset counts from the entry, not from the file's start: entry 256 with offset
    // 64 puts it at 320. The 64-bit sums cannot wrap.
    const u64 table = u64{entry} + reader.longWord(entry);
    const u64 count = reader.longWord(u64{entry} + 4);
    // The table's place and length come from the file: both must lie inside it before anything is written.
    if (!writable || mark >= bytes.size() || table + count * kVertexSize > bytes.size()) {
        slots.engine->setFault(SpriteFault::Unsupported, kAttachInstruction);
        return false;
    }
    // Nothing can fail from here on, so mark and vertices change together and a second call cannot
    // scale by 64.
    bytes[mark] |= kScaledBit;
    for (u64 at = table; at < table + count * kVertexSize; at += kVertexSize) {
        for (u64 value = at; value < at + 6; value += 2) {
            // Keeps the low 16 bits, stored low byte first: 100 becomes 800, written as 0x20,
            // 0x03.
            const u16 scaled = static_cast<u16>(reader.word(value) * 8);
            bytes[value] = static_cast<u8>(scaled);
            bytes[value + 1] = static_cast<u8>(scaled >> 8);
        }
    }
    return true;
}

void attachTmdModel(BattleSlots& slots, SpriteObject& object, u32 pc, s32 distance)
{
    SpriteEngine& engine = *slots.engine;
    if (!object.transformable)
        return engine.setFault(SpriteFault::Unsupported, kAttachInstruction);
    BattleObjectExtras& extras = slots.extrasOf(object);
    if (distance == 0) {
        extras.modelFile = nullptr;
        extras.modelEntry = 0;
        extras.anchorTable = 0;
        return;
    }
    // Signed 64-bit arithmetic lets a distance point backwards: pc 1000 and distance -200 give
    // entry 813.
    const u32 entry = static_cast<u32>(static_cast<s64>(pc) + distance + kEntryLead);
    const SpriteFile* file = object.animFile;
    SpriteFile* writable = writableFile(slots, file);
    // A failure has already set the fault, and the object keeps its former model.
    if (object.stepScale != 0 && !scaleTmdVertices(slots, file, entry))
        return;
    extras.modelFile = file;
    extras.modelEntry = entry;
    const u8 blend = object.blend;
    if (blend != 0 && (!writable || !setTmdBlendRate(writable->bytes, entry, blend)))
        return engine.setFault(SpriteFault::Unsupported, kAttachInstruction);
    // Attaching the same entry again still takes a new number.
    extras.modelNumber = ++slots.modelSerial;
    extras.anchorTable = 0;
    if (object.type == SpriteType::Parts)
        extras.paletteSlot = 0;
}

void BattleSlots::showActionNumbers()
{
    // Actions count from 1, so action 3 reads queue[2]. A number past the queue's end shows
    // nothing and sets no fault.
    if (actionNumber < 1)
        return engine->setFault(SpriteFault::Unsupported, kNumbersInstruction);
    if (numbers && kernel && size_t(actionNumber - 1) < kernel->queue.size())
        numbers->showAllSlotNumbers(kernel->queue[size_t(actionNumber - 1)], slotObjects, actorObject);
}

} // namespace corvath
