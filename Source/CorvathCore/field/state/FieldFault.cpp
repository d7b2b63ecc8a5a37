/*
 * Turns a fault code and its single 32-bit argument into a sentence for a person to read. The
 * switch in describeFieldFault holds the wording for each code; formatFieldFault puts the place in
 * front of that wording, and takeFieldFault uses it on the fault stored in the state, which it
 * clears. Some sentences also quote the state as it is at the time of the call, such as the zone
 * count, the bytecode's size or the gear module's own message, so ask for them while the map that
 * faulted is still in place.
 */
#include "field/state/FieldFault.h"

#include "base/Strings.h"
#include "field/map/EventScriptImage.h"
#include "field/state/FieldState.h"
#include "gears/module/GearModule.h"

#include <utility>

namespace corvath {
namespace {

// Without a script image this gives an empty span. Its size of 0 then fails every `pc < size`
// test, so callers need no null check of their own.
ByteSpan bytecodeOf(const FieldState& state)
{
    return state.map.scriptImage ? state.map.scriptImage->bytecode() : ByteSpan{};
}

/// The game's own words for a byte that no instruction of its own answers to. The released game leaves 17 opcodes
/// without a handler, so a map's bytecode that holds one stops the field with this sentence, exactly as there.
std::string describeMissingHandler(bool extended, u32 opcode, std::string_view when)
{
    // The mask drops the 0xFE00 that marks an extended opcode: 0xFE4A leaves 4A, which follows
    // "opcode FE ". `when` is joined on as it stands, so it must bring its own leading space.
    return concat(extended ? "opcode FE " : "opcode ", hexUpper(opcode & 0xFF, 2), " is not implemented", when);
}

} // namespace

std::string describeFieldFault(const FieldState& state, FieldFault code, u32 argument)
{
    // Two signed readings of the same argument, for codes whose number may be negative. 0xFFFFFFFF
    // reads as -1 in both, while 0x0000FFFF is 65535 in `whole` and -1 in `low`, which looks at
    // the bottom 16 bits alone.
    const auto whole = static_cast<s32>(argument);
    const auto low = static_cast<s16>(argument);
    switch (code) {
    case FieldFault::None: break;
    // A plain opcode is at most 0xFF and an extended one at least 0xFE00, so the size of the
    // argument tells them apart.
    case FieldFault::UnknownOpcode: return describeMissingHandler(argument > 0xFF, argument, "");
    case FieldFault::PcOutsideBytecode:
        return concat("the pc ", hexUpper(argument, 4), " is outside the ", bytecodeOf(state).size(), "-byte bytecode");
    case FieldFault::NoSuchActor: return concat("actor ", argument, " has no script state");
    case FieldFault::BadVariable: return concat("variable address ", hexUpper(argument, 4), " is past the variables");
    case FieldFault::NoSuchZone:
        return concat("zone ", argument, " is past the map's ", state.map.zones.size(), " zones");
    case FieldFault::ReadPastBytecode:
        return concat("it reads the bytecode at ", hexUpper(argument, 4), ", past its end");
    case FieldFault::NoFloor:
        return concat("the map's walkmesh does not hold the actor's floor (layer or triangle ", low, ")");
    case FieldFault::SquareRootRange:
        return concat("the square root of ", hexUpper(argument, 8), " lies outside libgte's table");
    case FieldFault::IndexPastTable: return concat("index ", whole, " is past the table the instruction reads");
    case FieldFault::EncounterSchedule:
        return "the encounters asked for cannot all fall on different ticks of their period";
    case FieldFault::NoMusic: return "it asks for a song, and no field music is attached";
    case FieldFault::NoGameState: return "it reads the game's state, and none is attached";
    case FieldFault::NoSpriteSystem:
        return concat("actor ", argument, " needs a sprite, and no actor model system is attached");
    case FieldFault::NoSuchSprite: return concat("there is no sprite for file or party slot ", argument);
    case FieldFault::NoGearModel:
        // The module's own fault says more, where it has one.
        if (state.gearModels.gearModule && state.gearModels.gearModule->faulted())
            return *state.gearModels.gearModule->fault;
        // Reached when no gear module is attached, or when it has no fault of its own to quote.
        return concat("actor ", argument,
                      "'s gear has no model loaded, where the original works on the gears' module's memory as it is");
    case FieldFault::GearSlotPastFour:
        return concat("gear slot ", argument,
                      " is past the four the field's gear arrays hold, which the original overruns");
    case FieldFault::JointSlotPastModule:
        return concat("a point on a joint of gear slot ", argument,
                      ", past the gears' module's slots, whose table the original reads past");
    case FieldFault::PlatformWithoutModel:
        return concat("platform actor ", argument,
                      " has no model to stand on, or is attached to an actor the map does not have");
    case FieldFault::WindowWithoutPlace:
        return concat(
            "message ", argument,
            "'s window is placed by no band and no x of the script's, where the original reads a stale stack word");
    case FieldFault::NoPartySpriteFiles: return "it loads the party's sprite files, and none are attached";
    case FieldFault::PartySpriteUnreadable:
        return argument == 0 ? "the party's sprite files cannot be read into their buffers"
                             : concat("the party's sprite file 4/", argument, " cannot be read into its buffer");
    // Here the argument is the second byte alone, without 0xFE00, so the size test used for
    // UnknownOpcode would take it for a plain opcode. Hence the fixed `true`.
    case FieldFault::OpcodeAfterInit: return describeMissingHandler(true, argument, " once the map's init is over");
    case FieldFault::ActorWithoutSprite: return concat("actor ", argument, " has no sprite");
    case FieldFault::ScrollerSize:
        // Two numbers share the argument: 0x00020040 is 2 bands of 64 texels.
        return concat("a VRAM scroller of ", argument >> 16, " bands ", argument & 0xFFFF,
                      " texels wide, which the original divides by zero or cannot allocate");
    case FieldFault::ImageUnreadable:
        return argument == 0 ? "it reads an image, and no files are attached"
                             : concat("the image file 4/", argument, " cannot be read as a TIM");
    case FieldFault::ImageNotHeld:
        return concat("it uses an image or CLUT rows it has not read or has given up, or a row past them (", whole,
                      ")");
    case FieldFault::MarkerMisuse:
        return concat("screen marker ", whole,
                      " is used before the markers are made, after they are given up, past the 33 or twice in a tick, "
                      "where the original writes memory it does not own or hangs");
    case FieldFault::ModelNotFlatTextured:
        return concat(
            "actor ", argument,
            " has no model of flat-textured polygons alone, whose texture coordinates the original's scroll assumes");
    case FieldFault::NoSuchLayer:
        return concat("the actor is placed on walkmesh layer ", low,
                      ", which the map does not have: the original takes its height and floor normal from stale stack");
    case FieldFault::SoundBankSlot:
        return concat(
            "sound bank slot ", whole,
            " is not the gear battles' bank's, where the original unloads no bank or one behind the music's back");
    case FieldFault::SoundBankUnreadable:
        // Packed likewise, directory above file: 0x0004000A reads as 4/10.
        return concat("sound bank file ", argument >> 16, "/", low, " cannot be read");
    case FieldFault::SoundBankUpload: return "no sound bank was read for the upload, or it does not fit in sound RAM";
    }
    // None breaks out to here, as does a value without a case. The switch has no default label, so
    // compilers that check enum switches can point out a new code that lacks its sentence.
    return "no fault";
}

// Gives, for instance, "field map 12, actor 3, pc 1A2C, opcode FE 4A: " and then the reason. Code
// and argument come from the caller; the fault stored in the state is neither read nor cleared.
std::string formatFieldFault(const FieldState& state, u32 pc, FieldFault code, u32 argument)
{
    std::string text =
        concat("field map ", state.map.mapNumber12, ", actor ", state.run.currentActorIndex, ", pc ", hexUpper(pc, 4));
    // The pc may itself be what is wrong, as with PcOutsideBytecode; the opcode is then left out
    // instead of being read past the end.
    if (const ByteSpan bytecode = bytecodeOf(state); pc < bytecode.size()) {
        text += concat(", opcode ", hexUpper(bytecode[pc], 2));
        // An extended prefix can be the very last byte; the second byte is then given as 0.
        if (bytecode[pc] == kExtendedPrefix)
            text += concat(' ', hexUpper(pc + 1 < bytecode.size() ? bytecode[pc + 1] : 0, 2));
    }
    return concat(text, ": ", describeFieldFault(state, code, argument));
}

std::string takeFieldFault(FieldState& state)
{
    // The exchange hands over the old code and leaves None, so a second call gives "no fault".
    // `faultArgument` keeps its old value, which means nothing once the code is None.
    return describeFieldFault(state, std::exchange(state.faultCode, FieldFault::None), state.faultArgument);
}

} // namespace corvath
