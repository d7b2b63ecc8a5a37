// What each command of a song track or an effect channel does.
#include "sound/driver/EffectFile.h"
#include "sound/driver/SoundDriverState.h"

#include <cstdlib>

namespace corvath {

namespace {

/// A command that is being run, with its operands.
struct Command {
    SoundDriverState& driver;
    SongPlayer& player;
    SoundChannel& channel;
    std::array<u8, 3> operand{};

    s32 signedOperand(size_t index) const { return wrap8(operand[index]); }
    void stop() const { stopChannel(driver, player, channel); }
};

using Handler = void (*)(const Command&);

constexpr u8 kNoFade = 255;

/// An LFO's delay operand counts this many driver ticks, and a song fade's this many.
constexpr u16 kLfoDelayUnit = 4;
constexpr s32 kSongFadeUnit = 32;

// Time and flow.

void rest(const Command& c)
{
    c.channel.state.set(ChannelState::GateExpired);
    c.channel.requests.set(ChannelRequest::KeyOff);
    c.channel.wait = c.operand[0];
}

void hold(const Command& c)
{
    c.channel.state.set(ChannelState::NoteOn);
    c.channel.wait = c.operand[0];
}

void loopPoint(const Command& c)
{
    ChannelLoop& loop = c.channel.loop;
    loop.point = c.channel.position;
    loop.octave = static_cast<u8>(c.channel.octaveBase);
    if (loop.count == 0)
        loop.pointPlayPosition = c.player.playPosition;
}

void loopPointIfVariant(const Command& c)
{
    if (c.operand[0] == c.player.loopVariant)
        loopPoint(c);
}

void end(const Command& c)
{
    ChannelLoop& loop = c.channel.loop;
    if (!loop.point.isSet())
        return c.stop();
    if (loop.count++ == 0)
        loop.loopBackPlayPosition = c.player.playPosition;
    c.channel.octaveBase = loop.octave;
    c.channel.position = loop.point;
}

void endIfSilent(const Command& c)
{
    if (!c.channel.hasVoice() || c.driver.spu.voiceEnvelopeLevel(c.channel.voice) == 0)
        c.stop();
}

void repeatStart(const Command& c)
{
    SoundChannel& channel = c.channel;
    if (channel.repeatDepth + 1 == std::ssize(channel.repeats))
        return c.stop();
    RepeatFrame& frame = channel.repeats[++channel.repeatDepth] = {};
    frame.count = c.operand[0] - 1;
    frame.octave = static_cast<u8>(channel.octaveBase);
    frame.start = channel.position;
}

void repeatEnd(const Command& c)
{
    SoundChannel& channel = c.channel;
    if (channel.repeatDepth < 0 || !channel.repeats[channel.repeatDepth].start.isSet())
        return c.stop();
    RepeatFrame& frame = channel.repeats[channel.repeatDepth];
    if (frame.count == 0) {
        --channel.repeatDepth;
        return;
    }
    --frame.count;
    frame.breakPoint = std::exchange(channel.position, frame.start);
    frame.octaveAtBreak = static_cast<u8>(std::exchange(channel.octaveBase, frame.octave));
}

void repeatBreak(const Command& c)
{
    SoundChannel& channel = c.channel;
    if (channel.repeatDepth < 0)
        return c.stop();
    const RepeatFrame& frame = channel.repeats[channel.repeatDepth];
    if (frame.count != 0)
        return;
    if (!frame.breakPoint.isSet())
        return c.stop();
    channel.octaveBase = frame.octaveAtBreak;
    channel.position = frame.breakPoint;
    --channel.repeatDepth;
}

// Effects. A command names those of the file with id 0.

EffectReference namedEffect(const Command& c)
{
    return c.operand[1] << 8 | c.operand[0];
}

void jumpToEffect(const Command& c)
{
    const EffectFile* file = nullptr;
    if (c.channel.effect >= 0 && effectFileId(c.channel.effect) != 0)
        file = c.driver.findEffectFile(effectFileId(c.channel.effect));
    else if (c.channel.effect >= 0 && !c.driver.effectFiles.empty())
        file = c.driver.effectFiles.front();

    const s32 entry = c.operand[2] + 2 * wrap16(namedEffect(c));
    if (!file || entry < 0 || entry >= std::ssize(file->playable) || !file->playable[entry])
        return c.stop();
    c.channel.position = {file->bytes, file->streamOffsets[entry] + EffectFile::kJumpSkips};
}

// The whole player.

void timeSignature(const Command& c)
{
    constexpr s32 kWholeNote = 192;
    SongClock& clock = c.player.clock;
    clock.beatsPerMeasure = c.operand[0];
    clock.beatUnit = c.operand[1];
    clock.beatCountdown = clock.ticksPerBeat = static_cast<u16>(divide(kWholeNote, clock.beatUnit));
}

void measure(const Command& c)
{
    SongClock& clock = c.player.clock;
    clock.measure = c.operand[0];
    clock.beat = c.operand[1];
    clock.beatCountdown = clock.ticksPerBeat;
}

void setTempo(const Command& c, s32 tempo)
{
    c.player.clock.tempo.value = tempo;
    c.player.clock.retime();
}

void slideTempo(const Command& c)
{
    Fade& tempo = c.player.clock.tempo;
    if (c.operand[0] != 0 && tempo.value != c.operand[1] << 16)
        tempo.slide(c.operand[1], c.operand[0]);
}

void tempoScale(const Command& c)
{
    if (c.operand[0] == 0)
        return;
    SongClock& clock = c.player.clock;
    const s32 scale = c.operand[0] * kOwnTempoScale;
    clock.tempoScale.value = scale << 16;
    clock.effectiveTempo = scale * clock.tempo.whole();
}

void songVolume(const Command& c)
{
    c.player.volume.value = c.operand[0] << 24;
    c.player.requestOfAll(ChannelRequest::Volume);
}

void fadeSongVolume(const Command& c)
{
    if (c.operand[0] != 0 && c.player.volume.value != c.operand[1] << 24)
        c.player.volume.slide(c.operand[1] << 8, c.operand[0] * kSongFadeUnit);
}

void reverbSettings(const Command& c)
{
    c.player.reverb = {c.player.reverb.type, c.operand[0], c.operand[1], c.operand[2]};
    c.driver.output.setReverb(
        {c.driver.output.reverb().type, wrap16(c.operand[0] << 8), c.signedOperand(1), c.signedOperand(2)});
}

// The voice and its modes.

void moveToVoice(const Command& c)
{
    // 24 leaves the channel without one.
    if (c.operand[0] > kSpuVoiceCount)
        return;
    c.driver.voices.releaseVoice(c.channel);
    c.channel.voice = c.operand[0];
    c.driver.voices.takeVoice(c.channel);
}

void setMode(const Command& c, VoiceMode mode, bool on)
{
    using enum VoiceChange;
    c.channel.output.modes.set(mode, on);
    c.channel.output.changed.set({PitchModulationMask, NoiseMask, ReverbMask});
}

template <bool On>
void pitchModulation(const Command& c)
{
    if (c.channel.voice % 2 == 1)
        setMode(c, VoiceMode::PitchModulation, On);
}

void startNoise(const Command& c, s32 clock)
{
    c.player.noiseClock = static_cast<u8>(clock);
    c.driver.spu.setNoiseClock(clock);
    setMode(c, VoiceMode::Noise, true);
}

void reverbOn(const Command& c)
{
    const bool keptDry = !c.driver.effectReverbAllowed || c.channel.state.has(ChannelState::NoEffectReverb);
    if (!c.player.effectPlayer || !keptDry)
        setMode(c, VoiceMode::Reverb, true);
}

void percussionOn(const Command& c)
{
    if (c.player.sequence && c.player.sequence->header.percussionCount > 0)
        c.channel.state.set(ChannelState::Percussion);
}

void adjustGate(const Command& c)
{
    c.channel.gateAdjust = c.operand[0] == 0 ? s8{0} : wrap8(c.channel.gateAdjust + c.operand[0]);
}

// The instrument and its envelope.

void bank(const Command& c)
{
    c.channel.bankId = c.operand[0];
    c.channel.bank = c.driver.bankForChannel(c.operand[0]);
}

void bankAndInstrument(const Command& c)
{
    bank(c);
    c.channel.setInstrument(c.operand[1]);
}

template <u8 InstrumentEnvelope::*Value, VoiceChange Change, size_t Operand = 0>
void envelope(const Command& c)
{
    c.channel.output.envelope.*Value = c.operand[Operand];
    c.channel.output.changed.set(Change);
}

void envelopeModes(const Command& c)
{
    envelope<&InstrumentEnvelope::attackMode, VoiceChange::WholeEnvelope, 0>(c);
    envelope<&InstrumentEnvelope::sustainMode, VoiceChange::WholeEnvelope, 1>(c);
    envelope<&InstrumentEnvelope::releaseMode, VoiceChange::WholeEnvelope, 2>(c);
}

void decayAndSustainLevel(const Command& c)
{
    envelope<&InstrumentEnvelope::decayRate, VoiceChange::Decay, 0>(c);
    envelope<&InstrumentEnvelope::sustainLevel, VoiceChange::SustainLevel, 1>(c);
}

void releaseRate(const Command& c)
{
    envelope<&InstrumentEnvelope::releaseRate, VoiceChange::Release>(c);
    c.channel.instrumentRelease = c.operand[0];
}

// Pitch, volume and pan.

void fineTune(const Command& c)
{
    c.channel.fineTune = wrap16(c.signedOperand(0) * 32);
    c.channel.requests.set(ChannelRequest::Pitch);
}

void addFineTune(const Command& c, s32 change)
{
    c.channel.fineTune = wrap16(c.channel.fineTune + change);
}

void slidePitch(const Command& c)
{
    const bool runs = c.operand[0] != 0 && c.operand[1] != 0;
    c.channel.slides.set(ChannelSlide::PitchSlide, runs);
    if (runs)
        c.channel.pitchSlide = {.step = (c.operand[1] << 24) / c.operand[0], .ticks = c.operand[0]};
}

void portamento(const Command& c)
{
    c.channel.portamentoTime = c.operand[0];
    c.channel.slides.set(ChannelSlide::Portamento, c.operand[0] != 0);
}

void setVolume(const Command& c, s32 volume)
{
    c.channel.volume = volume;
    c.channel.requests.set(ChannelRequest::Volume);
    c.channel.slides.clear({ChannelSlide::VolumeSlide, ChannelSlide::Swell});
}

void slideVolume(const Command& c)
{
    const s32 distance = (c.operand[1] << 24) - c.channel.volume;
    if (c.operand[0] == 0 || distance == 0)
        return;
    c.channel.volumeSlide = {.step = distance / c.operand[0], .ticks = c.operand[0]};
    c.channel.slides.set(ChannelSlide::VolumeSlide);
    c.channel.slides.clear(ChannelSlide::Swell);
}

void swell(const Command& c)
{
    const auto [from, ticks, to] = c.operand;
    const bool runs = ticks != 0 && from != to;
    c.channel.slides.set(ChannelSlide::Swell, runs);
    if (runs)
        c.channel.swell = {.step = ((to - from) << 24) / ticks, .ticks = ticks, .anchor = wrap16(from << 8)};
}

void setPan(const Command& c, s32 pan)
{
    c.channel.pan = wrap16(pan);
    c.channel.requests.set(ChannelRequest::Volume);
}

void slidePan(const Command& c)
{
    const s32 target = c.signedOperand(1) << 8;
    const s32 distance = target - (c.channel.pan >> 8 << 8);
    if (c.operand[0] == 0 || distance == 0)
        return;
    // The game as released ends on the distance, not on the target.
    const s16 last = wrap16(c.driver.fixes.panSlidesEndOnTarget ? target : distance);
    c.channel.panSlide = {.step = distance / c.operand[0], .ticks = c.operand[0], .anchor = last};
    c.channel.slides.set(ChannelSlide::PanSlide);
}

// LFOs. The first three have commands of their own, and each is numbered as its target is.

template <LfoTarget Target>
Lfo& lfoOf(const Command& c)
{
    return c.channel.lfos[static_cast<size_t>(Target)];
}

template <LfoTarget Target>
void startLfo(const Command& c, u8 form, u16 delay)
{
    const s32 depth = c.signedOperand(1);
    if (c.operand[0] == 0 || depth == 0)
        return;
    Lfo& lfo = lfoOf<Target>(c);
    lfo.setForm(form);
    lfo.setRateAndDepth(c.operand[0], Target == LfoTarget::Pitch ? depth * std::abs(depth) << 14 : depth << 24);
    lfo.target = Target;
    lfo.delay = delay;
    lfo.fadeStep = Lfo::kFullFade;
    lfo.enabled = true;
    lfo.restart();
}

template <LfoTarget Target>
void triangleLfo(const Command& c)
{
    const LfoWaveform waveform = Target == LfoTarget::Volume ? LfoWaveform::Triangle : LfoWaveform::CentredTriangle;
    startLfo<Target>(c, static_cast<u8>(waveform), c.operand[2] * kLfoDelayUnit);
}

template <LfoTarget Target>
void shapedLfo(const Command& c)
{
    startLfo<Target>(c, c.operand[2], 0);
}

template <LfoTarget Target>
void fadeInLfo(const Command& c)
{
    if (c.operand[0] != kNoFade)
        lfoOf<Target>(c).setFadeIn(c.operand[0]);
}

template <LfoTarget Target, bool On>
void switchLfo(const Command& c)
{
    lfoOf<Target>(c).enabled = On;
}

Lfo* numberedLfo(const Command& c)
{
    return c.operand[0] < c.channel.lfos.size() ? &c.channel.lfos[c.operand[0]] : nullptr;
}

void selectLfo(const Command& c)
{
    Lfo* lfo = numberedLfo(c);
    if (!lfo)
        return;
    c.channel.selectedLfo = c.operand[0];
    lfo->setForm(c.operand[1]);
    lfo->target = LfoTarget{c.operand[2]};
    lfo->enabled = false;
    lfo->fadeStep = Lfo::kFullFade;
    lfo->delay = 0;
}

void lfoRateAndDepth(const Command& c)
{
    c.channel.lfos[c.channel.selectedLfo].setRateAndDepth(c.operand[0], c.operand[1] << 24 | c.operand[2] << 16);
}

void lfoDelayAndFade(const Command& c)
{
    if (c.operand[1] == kNoFade)
        return;
    Lfo& lfo = c.channel.lfos[c.channel.selectedLfo];
    lfo.delay = c.operand[0] * kLfoDelayUnit;
    lfo.setFadeIn(c.operand[1]);
}

void lfoOn(const Command& c)
{
    if (Lfo* lfo = numberedLfo(c)) {
        lfo->restart();
        lfo->enabled = true;
    }
}

void lfoOff(const Command& c)
{
    if (Lfo* lfo = numberedLfo(c))
        lfo->enabled = false;
}

struct Row {
    SequenceOp op;
    Handler run;
};

using Op = SequenceOp;
using C = const Command&;

/// An opcode without a row does nothing.
constexpr Row kRows[] = {
    {Op::Rest, rest},
    {Op::Hold, hold},
    {Op::LoopPointIfVariant, loopPointIfVariant},
    {Op::End, end},
    {Op::LoopPoint, loopPoint},
    {Op::Octave, [](C c) { c.channel.octaveBase = c.operand[0] * kSemitonesPerOctave; }},
    {Op::OctaveUp, [](C c) { c.channel.octaveBase += kSemitonesPerOctave; }},
    {Op::OctaveDown, [](C c) { c.channel.octaveBase -= kSemitonesPerOctave; }},
    {Op::TimeSignature, timeSignature},
    {Op::RepeatStart, repeatStart},
    {Op::RepeatEnd, repeatEnd},
    {Op::RepeatBreak, repeatBreak},
    {Op::PlayEffect, [](C c) { playEffectOnAnyPair(c.driver, namedEffect(c), kFullSoundVolume << 8, kCentrePan); }},
    {Op::StopEffect, [](C c) { stopEffectChannels(c.driver, namedEffect(c)); }},
    {Op::JumpToEffect, jumpToEffect},
    {Op::Tempo, [](C c) { setTempo(c, c.operand[0] << 16); }},
    {Op::AddTempo, [](C c) { setTempo(c, c.player.clock.tempo.value + (c.signedOperand(0) << 16)); }},
    {Op::SlideTempo, slideTempo},
    {Op::Marker, [](C c) { c.player.marker = c.operand[0]; }},
    {Op::AddMarker, [](C c) { c.player.marker += c.operand[0]; }},
    {Op::SongVolume, songVolume},
    {Op::FadeSongVolume, fadeSongVolume},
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
    {Op::ReverbSettings, reverbSettings},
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
    {Op::FineTune, fineTune},
    {Op::AddFineTune, [](C c) { addFineTune(c, c.signedOperand(0) * 32); }},
    {Op::AddFinerTune, [](C c) { addFineTune(c, c.signedOperand(0) * 8); }},
    {Op::AddTuneWord, [](C c) { addFineTune(c, c.operand[0] << 8 | c.operand[1]); }},
    {Op::SlidePitch, slidePitch},
    {Op::ToggleEndlessSlide, [](C c) { c.channel.slides.toggle(ChannelSlide::EndlessPitchSlide); }},
    {Op::Portamento, portamento},
    {Op::VibratoFade, fadeInLfo<LfoTarget::Pitch>},
    {Op::Vibrato, triangleLfo<LfoTarget::Pitch>},
    {Op::ShapedVibrato, shapedLfo<LfoTarget::Pitch>},
    {Op::VibratoOn, switchLfo<LfoTarget::Pitch, true>},
    {Op::VibratoOff, switchLfo<LfoTarget::Pitch, false>},
    {Op::PitchSlideOff, [](C c) { c.channel.slides.clear(ChannelSlide::PitchSlide); }},
    {Op::Volume, [](C c) { setVolume(c, c.operand[0] << 24); }},
    {Op::AddVolume, [](C c) { setVolume(c, (c.channel.volume + (c.operand[0] << 24)) & 0x7FFFFFFF); }},
    {Op::SlideVolume, slideVolume},
    {Op::TremoloFade, fadeInLfo<LfoTarget::Volume>},
    {Op::Tremolo, triangleLfo<LfoTarget::Volume>},
    {Op::ShapedTremolo, shapedLfo<LfoTarget::Volume>},
    {Op::TremoloOn, switchLfo<LfoTarget::Volume, true>},
    {Op::TremoloOff, switchLfo<LfoTarget::Volume, false>},
    {Op::Pan, [](C c) { setPan(c, c.operand[0] << 8); }},
    {Op::AddPan, [](C c) { setPan(c, (c.channel.pan + (c.operand[0] << 8)) & 0x7FFF); }},
    {Op::SlidePan, slidePan},
    {Op::AutoPanFade, fadeInLfo<LfoTarget::Pan>},
    {Op::AutoPan, triangleLfo<LfoTarget::Pan>},
    {Op::ShapedAutoPan, shapedLfo<LfoTarget::Pan>},
    {Op::AutoPanOn, switchLfo<LfoTarget::Pan, true>},
    {Op::AutoPanOff, switchLfo<LfoTarget::Pan, false>},
    {Op::SelectLfo, selectLfo},
    {Op::LfoRateAndDepth, lfoRateAndDepth},
    {Op::LfoDelayAndFade, lfoDelayAndFade},
    {Op::LfoOn, lfoOn},
    {Op::LfoOff, lfoOff},
    {Op::Swell, swell},
    {Op::Measure, measure},
    {Op::BankAndInstrument, bankAndInstrument},
    {Op::TempoScale, tempoScale},
    {Op::Bank, bank},
    {Op::EndIfSilent, endIfSilent},
};

constexpr auto kHandlers = [] {
    std::array<Handler, 256> handlers{};
    for (const Row& row : kRows)
        handlers[static_cast<u8>(row.op)] = row.run;
    return handlers;
}();

} // namespace

void runSequenceCommand(SoundDriverState& driver, SongPlayer& player, SoundChannel& channel)
{
    Command command{driver, player, channel};
    const u8 opcode = channel.position.next();
    for (u8& operand : std::span(command.operand).first(sequenceOperandCount(opcode).value_or(0)))
        operand = channel.position.next();
    if (const Handler run = kHandlers[opcode])
        run(command);
}

} // namespace corvath
