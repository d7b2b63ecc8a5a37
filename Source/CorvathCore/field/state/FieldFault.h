// Where the game as released would misbehave on a script, the field notes a fault and stops with a
// sentence that says where and why.
#pragma once

#include "base/Types.h"

#include <string>

namespace corvath {

struct FieldState;

/// Each comment gives the code and what its argument is.
enum class FieldFault : u8 {
    None,
    UnknownOpcode,         ///< 1: the opcode, or 0xFE00 | its second byte.
    PcOutsideBytecode,     ///< 2: the pc.
    NoSuchActor,           ///< 3: the actor.
    BadVariable,           ///< 4: the address.
    NoSuchZone,            ///< 5: the zone.
    ReadPastBytecode,      ///< 6: the offset.
    NoFloor,               ///< 7: the layer or triangle.
    SquareRootRange,       ///< 8: the value.
    IndexPastTable,        ///< 9: the index.
    EncounterSchedule,     ///< 10: the count.
    NoMusic,               ///< 11: the song.
    NoGameState,           ///< 12
    NoSpriteSystem,        ///< 13: the actor.
    NoSuchSprite,          ///< 14: the file or party slot.
    NoGearModel,           ///< 15: the actor.
    GearSlotPastFour,      ///< 16: the slot.
    JointSlotPastModule,   ///< 17: the slot.
    PlatformWithoutModel,  ///< 18: the actor.
    WindowWithoutPlace,    ///< 19: the message.
    NoPartySpriteFiles,    ///< 20
    PartySpriteUnreadable, ///< 21: the file, or 0 for all.
    OpcodeAfterInit,       ///< 22: the second byte.
    ActorWithoutSprite,    ///< 23: the actor.
    ScrollerSize,          ///< 24: bands << 16 | width.
    ImageUnreadable,       ///< 25: the file, or 0 when none are attached.
    ImageNotHeld,          ///< 26: the row.
    MarkerMisuse,          ///< 27: the marker.
    ModelNotFlatTextured,  ///< 28: the actor.
    NoSuchLayer,           ///< 29: the layer.
    SoundBankSlot,         ///< 30: the slot.
    SoundBankUnreadable,   ///< 31: directory << 16 | file.
    SoundBankUpload,       ///< 32
};

std::string describeFieldFault(const FieldState& state, FieldFault code, u32 argument);

/// The same behind the map, the current actor, the pc and the opcode.
std::string formatFieldFault(const FieldState& state, u32 pc, FieldFault code, u32 argument);

/// Clears the state's fault and gives its sentence.
std::string takeFieldFault(FieldState& state);

} // namespace corvath
