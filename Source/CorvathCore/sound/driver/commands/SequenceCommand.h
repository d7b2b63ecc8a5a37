// A command of a song track or an effect channel as it runs, and the families of commands that say what each
// opcode does, one file to a family.
#pragma once

#include "sound/driver/SoundDriverState.h"

#include <span>

namespace corvath {

/// A command that is being run, with its operands.
struct SequenceCommand {
    SoundDriverState& driver;
    SongPlayer& player;
    SoundChannel& channel;
    std::array<u8, 3> operand{};

    s32 signedOperand(size_t index) const { return wrap8(operand[index]); }
    void stop() const { stopChannel(driver, player, channel); }
};

using SequenceCommandHandler = void (*)(const SequenceCommand&);

struct SequenceCommandRow {
    SequenceOp op;
    SequenceCommandHandler run;
};

std::span<const SequenceCommandRow> flowCommands();
std::span<const SequenceCommandRow> playerCommands();
std::span<const SequenceCommandRow> voiceCommands();
std::span<const SequenceCommandRow> pitchVolumePanCommands();
std::span<const SequenceCommandRow> lfoCommands();

} // namespace corvath
