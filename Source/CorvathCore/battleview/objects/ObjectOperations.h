// What moves the battle's objects: their sequences started, queued and run, the frame's update of every object
// (motion, floor, pushing apart, bones, channels, key events, riding and following), and the models made from
// packs, for gears, the special model and the extensions. All of it works on the objects world and, once a fault
// is latched, does nothing.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleMachine;
struct BattleStageData;
struct Matrix;
struct ShortVector;
struct ObjectSlot;
struct SequenceStep;
struct SequencePack;

/// Sequence numbers from this one run from the owner's extension.
inline constexpr s32 kFirstExtensionSequence = 80;
/// Instructions one run may execute before it counts as hung.
inline constexpr u32 kRunInstructionLimit = 65536;
/// Sequences started from inside running ones, one within the other.
inline constexpr u32 kSequenceDepthLimit = 64;

// Sequences.

/// Runs sequence `sequence` of the model that slot `owner` holds on slot `performer`, or queues it while the
/// performer holds its queue. Free or past slots are ignored.
void startSequence(BattleMachine& machine, s32 performer, s32 owner, s32 sequence);
void playSequence(BattleMachine& machine, s32 slot, u16 marks, s32 sequence);
void playSignalledSequence(BattleMachine& machine, s32 slot, u16 marks, s32 sequence);
/// The chosen slot and the marks are put back afterwards.
void startReaction(BattleMachine& machine, s32 slot, u16 marks, s32 sequence);
void startReactionOf(BattleMachine& machine, s32 owner, s32 slot, u16 marks, s32 sequence);
/// A form change, on the party slots other than `performer`, in order: their form sequence 5 starts, whether it still
/// runs, and their objects are released.
void playPartyFormSequence(BattleMachine& machine, u32 performer);
void releasePartyObjects(BattleMachine& machine, u32 performer);
bool isPartyFormBusy(const BattleMachine& machine, u32 performer);
/// Starts what the object's queue holds, taken from `slot`'s record as each is started.
void startQueuedSequences(BattleMachine& machine, SequenceStep& step, ObjectSlot& slot, u32 count);
/// The record of a slot in use; none for a free one, and a fault past the 32.
ObjectSlot* slotRecord(BattleMachine& machine, u32 slot);
/// `eventBits` is -1 on a start.
void runSequence(BattleMachine& machine, u32 slot, s32 eventBits, s32 steps, s32 extra);

// The frame's update.

/// `extra` frames beyond one stand behind this frame; `parity` is the frame's bit.
void updateObjects(BattleMachine& machine, const Matrix& view, s32 extra, u8 parity);
/// The object steps `updateObjects` takes for `extra`, carrying the remainder over.
s32 takeObjectSteps(BattleMachine& machine, s32 extra);
void settleOnFloor(BattleMachine& machine, ObjectSlot& slot);
/// The floor's height under `point`, searched from the triangle `hint`, which keeps the triangle found. Where no
/// triangle lies under it the point's own height stands.
s16 floorHeightAt(BattleMachine& machine, s16& hint, ShortVector point);
void pushOut(BattleMachine& machine, u32 slot, s32 x, s32 z, s32 radius);
void followTarget(BattleMachine& machine, ObjectSlot& slot);
void rideHost(BattleMachine& machine, ObjectSlot& slot);
s32 targetDistance(BattleMachine& machine, ObjectSlot& slot);
/// Runs the key events of one step of the object's animation.
void updateObjectEffects(BattleMachine& machine, u32 slot);

// Models.

/// The stage's model in slot 31, its bones placed by the stage, running the record's sequence 0.
void makeStageModel(BattleMachine& machine, const BattleStageData& stage);
/// Makes an object from a model pack's and a motion pack's bytes; `flags` bit 0 shares the last made model,
/// bit 1 keeps this one for the next, bit 2 takes the last motion pack again for the same bytes.
void makeObjectFromPacks(BattleMachine& machine, s32 slot, u8 flags, ByteSpan motion, ByteSpan model, s16 textureX,
                         s16 textureY, s16 paletteRow);
/// Makes party slot `slot`'s object from the gear models read for it, in the first free of three VRAM places.
void placeGearModel(BattleMachine& machine, u32 slot);
/// Makes the special model when `sequence` is 2, then plays the sequence on slot 11.
void makeSpecialModel(BattleMachine& machine, s32 sequence, u16 marks);
/// Attaches sequence extension `file` of directory 42 to the object, not yet placed.
void loadExtensionFile(BattleMachine& machine, ObjectSlot& slot, s32 file);
void placeExtensionImages(BattleMachine& machine, ObjectSlot& slot);
void unloadExtension(BattleMachine& machine, ObjectSlot& slot);

} // namespace corvath
