// The commands that set the whole song player: its time, tempo, volume and reverb.
#include "sound/driver/commands/SequenceCommand.h"

namespace corvath {
namespace {

/// A song fade's operand counts this many driver ticks.
constexpr s32 kSongFadeUnit = 32;

void timeSignature(const SequenceCommand& c)
{
    constexpr s32 kWholeNote = 192;
    SongClock& clock = c.player.clock;
    clock.beatsPerMeasure = c.operand[0];
    clock.beatUnit = c.operand[1];
    // A beat unit of 4 gives 48 ticks to the beat. The countdown is filled as well, so the new
    // signature begins with a whole beat.
    clock.beatCountdown = clock.ticksPerBeat = static_cast<u16>(divide(kWholeNote, clock.beatUnit));
}

void measure(const SequenceCommand& c)
{
    SongClock& clock = c.player.clock;
    clock.measure = c.operand[0];
    clock.beat = c.operand[1];
    // Starts the named beat in full, whatever was left of the one before.
    clock.beatCountdown = clock.ticksPerBeat;
}

void setTempo(const SequenceCommand& c, s32 tempo)
{
    c.player.clock.tempo.value = tempo;
    // The clock runs on an effective tempo derived from this value, so it has to be worked out
    // again after a direct change.
    c.player.clock.retime();
}

void slideTempo(const SequenceCommand& c)
{
    Fade& tempo = c.player.clock.tempo;
    // A slide to the present tempo, or one without time, is ignored. The comparison uses 16
    // fraction bits, while `slide` takes the whole number.
    if (c.operand[0] != 0 && tempo.value != c.operand[1] << 16)
        tempo.slide(c.operand[1], c.operand[0]);
}

void tempoScale(const SequenceCommand& c)
{
    // Zero would make the effective tempo 0, so the old scale is kept instead.
    if (c.operand[0] == 0)
        return;
    SongClock& clock = c.player.clock;
    const s32 scale = c.operand[0] * kOwnTempoScale;
    clock.tempoScale.value = scale << 16;
    // Applied at once with the whole part of the tempo, so the scale takes effect without waiting
    // for a tempo change.
    clock.effectiveTempo = scale * clock.tempo.whole();
}

void songVolume(const SequenceCommand& c)
{
    c.player.volume.value = c.operand[0] << 24;
    // Each voice's volume includes the song's, so all channels have to work theirs out again.
    c.player.requestOfAll(ChannelRequest::Volume);
}

void fadeSongVolume(const SequenceCommand& c)
{
    // The target is shifted by 8 for `slide` but by 24 for the comparison, as the stored value has
    // 16 fraction bits more. An operand of 2 for the time makes the fade last 64 driver ticks.
    if (c.operand[0] != 0 && c.player.volume.value != c.operand[1] << 24)
        c.player.volume.slide(c.operand[1] << 8, c.operand[0] * kSongFadeUnit);
}

void reverbSettings(const SequenceCommand& c)
{
    // The player keeps the raw operands, while the output gets the first scaled by 256 and the
    // other two as signed numbers. Both keep the reverb type they had.
    c.player.reverb = {c.player.reverb.type, c.operand[0], c.operand[1], c.operand[2]};
    c.driver.output.setReverb(
        {c.driver.output.reverb().type, wrap16(c.operand[0] << 8), c.signedOperand(1), c.signedOperand(2)});
}

using Op = SequenceOp;
using C = const SequenceCommand&;

// `AddTempo` reads its operand as signed, so 0xFE slows the song by 2.
constexpr SequenceCommandRow kRows[] = {
    {Op::TimeSignature, timeSignature},
    {Op::Tempo, [](C c) { setTempo(c, c.operand[0] << 16); }},
    {Op::AddTempo, [](C c) { setTempo(c, c.player.clock.tempo.value + (c.signedOperand(0) << 16)); }},
    {Op::SlideTempo, slideTempo},
    {Op::Marker, [](C c) { c.player.marker = c.operand[0]; }},
    {Op::AddMarker, [](C c) { c.player.marker += c.operand[0]; }},
    {Op::SongVolume, songVolume},
    {Op::FadeSongVolume, fadeSongVolume},
    {Op::ReverbSettings, reverbSettings},
    {Op::Measure, measure},
    {Op::TempoScale, tempoScale},
};

} // namespace

std::span<const SequenceCommandRow> playerCommands()
{
    return kRows;
}

} // namespace corvath
