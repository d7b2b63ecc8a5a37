// What each command of a song track or an effect channel does: the opcodes' table, gathered from the families.
#include "sound/driver/commands/SequenceCommand.h"

namespace corvath {
namespace {

/// An opcode without a row does nothing.
std::array<SequenceCommandHandler, 256> gatherHandlers()
{
    std::array<SequenceCommandHandler, 256> handlers{};
    for (const auto family : {flowCommands, playerCommands, voiceCommands, pitchVolumePanCommands, lfoCommands}) {
        for (const SequenceCommandRow& row : family())
            handlers[static_cast<u8>(row.op)] = row.run;
    }
    return handlers;
}

} // namespace

void runSequenceCommand(SoundDriverState& driver, SongPlayer& player, SoundChannel& channel)
{
    static const std::array<SequenceCommandHandler, 256> kHandlers = gatherHandlers();
    SequenceCommand command{driver, player, channel};
    const u8 opcode = channel.position.next();
    for (u8& operand : std::span(command.operand).first(sequenceOperandCount(opcode).value_or(0)))
        operand = channel.position.next();
    if (const SequenceCommandHandler run = kHandlers[opcode])
        run(command);
}

} // namespace corvath
