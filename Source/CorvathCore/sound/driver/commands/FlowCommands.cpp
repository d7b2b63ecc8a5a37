// The commands that wait, end, loop, repeat and change the octave, and those that start, stop or jump into effects.
#include "sound/driver/EffectFile.h"
#include "sound/driver/commands/SequenceCommand.h"

namespace corvath {
namespace {

void rest(const SequenceCommand& c)
{
    c.channel.state.set(ChannelState::GateExpired);
    c.channel.requests.set(ChannelRequest::KeyOff);
    c.channel.wait = c.operand[0];
}

void hold(const SequenceCommand& c)
{
    // Asks for no key-off, unlike `rest`, so a note that is sounding goes on through the wait.
    c.channel.state.set(ChannelState::NoteOn);
    c.channel.wait = c.operand[0];
}

void loopPoint(const SequenceCommand& c)
{
    ChannelLoop& loop = c.channel.loop;
    loop.point = c.channel.position;
    // The octave is stored with the position, because a jump back must restore the octave that the
    // notes there were written for.
    loop.octave = static_cast<u8>(c.channel.octaveBase);
    // Once the channel has looped, the recorded play position stays that of the first pass.
    if (loop.count == 0)
        loop.pointPlayPosition = c.player.playPosition;
}

void loopPointIfVariant(const SequenceCommand& c)
{
    // A track can hold several such points, and only those with the player's number take effect.
    if (c.operand[0] == c.player.loopVariant)
        loopPoint(c);
}

void end(const SequenceCommand& c)
{
    ChannelLoop& loop = c.channel.loop;
    // Without a loop point the track is over. With one, the first arrival also records the play
    // position, and later ones just count.
    if (!loop.point.isSet())
        return c.stop();
    if (loop.count++ == 0)
        loop.loopBackPlayPosition = c.player.playPosition;
    c.channel.octaveBase = loop.octave;
    c.channel.position = loop.point;
}

void endIfSilent(const SequenceCommand& c)
{
    // The ownerless case is tested first, because the envelope can be read only for a valid voice
    // number.
    if (!c.channel.hasVoice() || c.driver.spu.voiceEnvelopeLevel(c.channel.voice) == 0)
        c.stop();
}

void repeatStart(const SequenceCommand& c)
{
    SoundChannel& channel = c.channel;
    // A depth of -1 means that no repeat is open. When the last frame is in use, one more repeat
    // stops the channel instead of writing past the array.
    if (channel.repeatDepth + 1 == std::ssize(channel.repeats))
        return c.stop();
    // Clearing the frame removes the break point of an earlier repeat at this depth, which
    // `repeatBreak` would otherwise jump to.
    RepeatFrame& frame = channel.repeats[++channel.repeatDepth] = {};
    // Counts the jumps back that are left: an operand of 3 gives 2, so the section plays three
    // times.
    frame.count = c.operand[0] - 1;
    frame.octave = static_cast<u8>(channel.octaveBase);
    frame.start = channel.position;
}

void repeatEnd(const SequenceCommand& c)
{
    SoundChannel& channel = c.channel;
    if (channel.repeatDepth < 0 || !channel.repeats[channel.repeatDepth].start.isSet())
        return c.stop();
    RepeatFrame& frame = channel.repeats[channel.repeatDepth];
    // The last pass is done, so the frame is closed and reading goes on behind the repeat.
    if (frame.count == 0) {
        --channel.repeatDepth;
        return;
    }
    --frame.count;
    // While jumping back, keeps the position and octave from the end of the repeat for
    // `repeatBreak`.
    frame.breakPoint = std::exchange(channel.position, frame.start);
    frame.octaveAtBreak = static_cast<u8>(std::exchange(channel.octaveBase, frame.octave));
}

void repeatBreak(const SequenceCommand& c)
{
    SoundChannel& channel = c.channel;
    if (channel.repeatDepth < 0)
        return c.stop();
    const RepeatFrame& frame = channel.repeats[channel.repeatDepth];
    // Leaves the repeat only in its last pass. With an operand of 2 the count is 1 at first and
    // the break is ignored; `repeatEnd` lowers it to 0 and stores the break point, and the second
    // pass leaves here. With an operand of 1 no break point exists yet, and the channel stops.
    if (frame.count != 0)
        return;
    if (!frame.breakPoint.isSet())
        return c.stop();
    channel.octaveBase = frame.octaveAtBreak;
    channel.position = frame.breakPoint;
    --channel.repeatDepth;
}

// Effects. A command names those of the file with id 0.

EffectReference namedEffect(const SequenceCommand& c)
{
    // The low byte comes first: operands 0x34 and 0x12 name effect 0x1234.
    return c.operand[1] << 8 | c.operand[0];
}

void jumpToEffect(const SequenceCommand& c)
{
    const EffectFile* file = nullptr;
    // An effect from a file with another id than 0 jumps within its own file, and others use the
    // file registered first. A channel that plays no effect finds no file and is stopped below.
    if (c.channel.effect >= 0 && effectFileId(c.channel.effect) != 0)
        file = c.driver.findEffectFile(effectFileId(c.channel.effect));
    else if (c.channel.effect >= 0 && !c.driver.effectFiles.empty())
        file = c.driver.effectFiles.front();

    // Each effect has two entries, and the third operand is added to the first: effect 3 with
    // operand 1 gives entry 7. The sum can be negative or too large, so it is checked before use.
    const s32 entry = c.operand[2] + 2 * wrap16(namedEffect(c));
    if (!file || entry < 0 || entry >= std::ssize(file->playable) || !file->playable[entry])
        return c.stop();
    c.channel.position = {file->bytes, file->streamOffsets[entry] + EffectFile::kJumpSkips};
}

using Op = SequenceOp;
using C = const SequenceCommand&;

constexpr SequenceCommandRow kRows[] = {
    {Op::Rest, rest},
    {Op::Hold, hold},
    {Op::LoopPointIfVariant, loopPointIfVariant},
    {Op::End, end},
    {Op::LoopPoint, loopPoint},
    {Op::Octave, [](C c) { c.channel.octaveBase = c.operand[0] * kSemitonesPerOctave; }},
    {Op::OctaveUp, [](C c) { c.channel.octaveBase += kSemitonesPerOctave; }},
    {Op::OctaveDown, [](C c) { c.channel.octaveBase -= kSemitonesPerOctave; }},
    {Op::RepeatStart, repeatStart},
    {Op::RepeatEnd, repeatEnd},
    {Op::RepeatBreak, repeatBreak},
    {Op::PlayEffect, [](C c) { playEffectOnAnyPair(c.driver, namedEffect(c), kFullSoundVolume << 8, kCentrePan); }},
    {Op::StopEffect, [](C c) { stopEffectChannels(c.driver, namedEffect(c)); }},
    {Op::JumpToEffect, jumpToEffect},
    {Op::EndIfSilent, endIfSilent},
};

} // namespace

// The table has static storage, so the span stays valid after the return.
std::span<const SequenceCommandRow> flowCommands()
{
    return kRows;
}

} // namespace corvath
