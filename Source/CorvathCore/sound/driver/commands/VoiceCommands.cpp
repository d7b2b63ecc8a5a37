// The commands that set a channel's voice and its modes, its notes' gate, and its instrument and envelope.
#include "sound/driver/commands/SequenceCommand.h"

namespace corvath {
namespace {

// Gives the channel another voice, or none. A number above 24 is ignored before anything is
// released, so the channel keeps the voice it had.
void moveToVoice(const SequenceCommand& c)
{
    // 24 leaves the channel without one.
    if (c.operand[0] > kSpuVoiceCount)
        return;
    // The old voice is let go while the channel still carries its number, and the new one is
    // claimed only once the number has changed. Swapping these steps would hand releaseVoice the
    // wrong voice.
    c.driver.voices.releaseVoice(c.channel);
    c.channel.voice = c.operand[0];
    c.driver.voices.takeVoice(c.channel);
}

// Changes one mode but marks all three masks as changed, whichever mode it was and even if its
// value stays the same.
void setMode(const SequenceCommand& c, VoiceMode mode, bool on)
{
    using enum VoiceChange;
    c.channel.output.modes.set(mode, on);
    c.channel.output.changed.set({PitchModulationMask, NoiseMask, ReverbMask});
}

template <bool On>
void pitchModulation(const SequenceCommand& c)
{
    // Only odd voices take the command. On an even one, and on 24, which is no voice, both the on
    // and the off form leave modes and change marks alone.
    if (c.channel.voice % 2 == 1)
        setMode(c, VoiceMode::PitchModulation, On);
}

void startNoise(const SequenceCommand& c, s32 clock)
{
    // Kept in the player, not the channel, because AddNoiseClock counts on from the last clock
    // that any of the player's channels set.
    c.player.noiseClock = static_cast<u8>(clock);
    c.driver.spu.setNoiseClock(clock);
    setMode(c, VoiceMode::Noise, true);
}

void reverbOn(const SequenceCommand& c)
{
    // Only an effect player can be refused: the driver's setting or the channel's own flag is then
    // enough to keep it dry. Other players get reverb regardless.
    const bool keptDry = !c.driver.effectReverbAllowed || c.channel.state.has(ChannelState::NoEffectReverb);
    if (!c.player.effectPlayer || !keptDry)
        setMode(c, VoiceMode::Reverb, true);
}

void percussionOn(const SequenceCommand& c)
{
    // Without a sequence, or with one that has no percussion entries, the flag stays as it was, so
    // the command is no error.
    if (c.player.sequence && c.player.sequence->header.percussionCount > 0)
        c.channel.state.set(ChannelState::Percussion);
}

void adjustGate(const SequenceCommand& c)
{
    // Adjustments add up, and 0 clears them: 5 and then 3 give 8, and a following 0 gives 0 rather
    // than 8.
    c.channel.gateAdjust = c.operand[0] == 0 ? s8{0} : wrap8(c.channel.gateAdjust + c.operand[0]);
}

void bank(const SequenceCommand& c)
{
    c.channel.bankId = c.operand[0];
    c.channel.bank = c.driver.bankForChannel(c.operand[0]);
}

void bankAndInstrument(const SequenceCommand& c)
{
    // The bank has to be in place first, as setInstrument is given just a number and works on the
    // channel as it then stands.
    bank(c);
    c.channel.setInstrument(c.operand[1]);
}

// Writes one envelope field from one operand and marks the matching change. Field, mark and
// operand are template arguments, so each instance has the plain signature that a table row takes.
template <u8 InstrumentEnvelope::*Value, VoiceChange Change, size_t Operand = 0>
void envelope(const SequenceCommand& c)
{
    c.channel.output.envelope.*Value = c.operand[Operand];
    c.channel.output.changed.set(Change);
}

// Marks the whole envelope for each of its three modes, where the single-mode commands mark only
// attack, sustain or release.
void envelopeModes(const SequenceCommand& c)
{
    envelope<&InstrumentEnvelope::attackMode, VoiceChange::WholeEnvelope, 0>(c);
    envelope<&InstrumentEnvelope::sustainMode, VoiceChange::WholeEnvelope, 1>(c);
    envelope<&InstrumentEnvelope::releaseMode, VoiceChange::WholeEnvelope, 2>(c);
}

void decayAndSustainLevel(const SequenceCommand& c)
{
    envelope<&InstrumentEnvelope::decayRate, VoiceChange::Decay, 0>(c);
    envelope<&InstrumentEnvelope::sustainLevel, VoiceChange::SustainLevel, 1>(c);
}

void releaseRate(const SequenceCommand& c)
{
    envelope<&InstrumentEnvelope::releaseRate, VoiceChange::Release>(c);
    // The rate is also kept outside the output envelope. ReleaseMode does not touch this copy.
    c.channel.instrumentRelease = c.operand[0];
}

using Op = SequenceOp;
using C = const SequenceCommand&;

// AddNoiseClock wraps within 0 to 63: a clock of 60 with 10 added gives 70, which becomes 6.
constexpr SequenceCommandRow kRows[] = {
    {Op::GateRatio, [](C c) { c.channel.gateRatio = c.operand[0]; }},
    {Op::Voice, moveToVoice},
    {Op::Instrument, [](C c) { c.channel.setInstrument(c.operand[0]); }},
    {Op::AdjustGate, adjustGate},
    {Op::PercussionOn, percussionOn},
    {Op::PercussionOff, [](C c) { c.channel.state.clear(ChannelState::Percussion); }},
    {Op::LegatoOn, [](C c) { c.channel.state.set(ChannelState::Legato); }},
    {Op::LegatoOff, [](C c) { c.channel.state.clear(ChannelState::Legato); }},
    {Op::PitchModulationOn, pitchModulation<true>},
    {Op::PitchModulationOff, pitchModulation<false>},
    {Op::NoiseClock, [](C c) { startNoise(c, c.operand[0]); }},
    {Op::AddNoiseClock, [](C c) { startNoise(c, (c.player.noiseClock + c.operand[0]) & 63); }},
    {Op::NoiseOn, [](C c) { setMode(c, VoiceMode::Noise, true); }},
    {Op::NoiseOff, [](C c) { setMode(c, VoiceMode::Noise, false); }},
    {Op::ReverbOn, reverbOn},
    {Op::ReverbOff, [](C c) { setMode(c, VoiceMode::Reverb, false); }},
    {Op::ResetInstrument, [](C c) { c.channel.setInstrument(c.channel.instrument); }},
    {Op::EnvelopeModes, envelopeModes},
    {Op::AttackRate, envelope<&InstrumentEnvelope::attackRate, VoiceChange::Attack>},
    {Op::DecayRate, envelope<&InstrumentEnvelope::decayRate, VoiceChange::Decay>},
    {Op::SustainRate, envelope<&InstrumentEnvelope::sustainRate, VoiceChange::Sustain>},
    {Op::ReleaseRate, releaseRate},
    {Op::SustainLevel, envelope<&InstrumentEnvelope::sustainLevel, VoiceChange::SustainLevel>},
    {Op::DecayAndSustainLevel, decayAndSustainLevel},
    {Op::AttackMode, envelope<&InstrumentEnvelope::attackMode, VoiceChange::Attack>},
    {Op::SustainMode, envelope<&InstrumentEnvelope::sustainMode, VoiceChange::Sustain>},
    {Op::ReleaseMode, envelope<&InstrumentEnvelope::releaseMode, VoiceChange::Release>},
    {Op::BankAndInstrument, bankAndInstrument},
    {Op::Bank, bank},
};

} // namespace

std::span<const SequenceCommandRow> voiceCommands()
{
    // The rows have static storage, so the span stays valid after the return.
    return kRows;
}

} // namespace corvath
