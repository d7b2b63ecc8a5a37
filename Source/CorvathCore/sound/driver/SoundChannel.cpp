/*
 * Keeps the playing state of one channel, and records what must change as flags in `requests` and
 * `output.changed` instead of writing to the sound unit. begin resets the channel and selects
 * instrument 0; from then on advance moves the slides and counts down to the key-off and the next
 * event, while modulate sums the LFOs afresh. The code that updates voices acts on the flags.
 */
#include "sound/driver/SoundChannel.h"

namespace corvath {

namespace {

/// Gives whether the slide goes on.
bool slideToAnchor(s16& value, Slide& slide)
{
    // The last tick stores the anchor itself, so rounding in the step leaves no error: from 0 to
    // 100 in 3 ticks at step 33 gives 33, 66, 100. Ticks must be at least 1, as 0 would wrap.
    const bool running = --slide.ticks != 0;
    value = running ? wrap16(value + slide.step) : slide.anchor;
    return running;
}

} // namespace

bool SoundChannel::holdsNote() const
{
    using enum ChannelState;
    return state.hasAll({ChannelOn, NoteOn}) && !state.hasAny({GateExpired, Percussion, Muted});
}

void SoundChannel::begin(StreamPosition start, const BankSlot* startBank, u8 startBankId)
{
    // Whatever is not copied below returns to its default, slides, LFOs and loop points included.
    SoundChannel fresh;
    fresh.state = {ChannelState::ChannelOn, ChannelState::GateExpired};
    fresh.requests = ChannelRequest::Volume;
    fresh.index = index;
    fresh.voice = voice;
    fresh.priority = priority;
    fresh.priorityClass = priorityClass;
    fresh.group = group;
    fresh.effect = effect;
    fresh.startTick = startTick;
    fresh.position = start;
    fresh.bank = startBank;
    fresh.bankId = startBankId;
    *this = fresh;
    if (bank)
        setInstrument(0);
}

void SoundChannel::setInstrument(u8 number)
{
    instrument = number;
    // Tracks stay with the music volume; an effect channel changes group with its bank's flag.
    if (group != VolumeGroup::Music)
        group = bank && bank->flagged ? VolumeGroup::Voices : VolumeGroup::Effects;
    findSampleAddresses();

    const InstrumentRecord record = bank ? bank->instruments[instrument] : InstrumentRecord{};
    output.envelope = record.envelope();
    instrumentRelease = output.envelope.releaseRate;
    tuning = record.tuning;
    state.set(ChannelState::InstrumentChanged);
}

void SoundChannel::findSampleAddresses()
{
    output.startAddress = output.loopAddress = 0;
    if (!bank)
        return;
    const InstrumentRecord& record = bank->instruments[instrument];
    output.startAddress = bank->address + record.start * kSoundRamUnit;
    // The game leaves the bank's address out here. Its samples loop all the same, by their own loop-start flags.
    output.loopAddress = (record.start + record.loopStart) * kSoundRamUnit;
}

// The caller must see that `wait` is not 0. With wait 48 and gate 47, the 47th tick brings wait to
// 1 and gate to 0, so the quick release is set in the same tick as the key-off.
void SoundChannel::advance()
{
    advanceSlides();
    if (--wait == 1 && state.has(ChannelState::NextIsNote)) {
        output.envelope.releaseRate = kQuickRelease;
        output.changed.set(VoiceChange::Release);
    }
    if (--gate == 0) {
        state.set(ChannelState::GateExpired);
        requests.set(ChannelRequest::KeyOff);
    }
}

void SoundChannel::advanceSlides()
{
    using enum ChannelSlide;
    // Asked before the slides move, because a slide clears its flag on its last step, and that
    // step must be heard too.
    if (slides.hasAny({VolumeSlide, PanSlide, VelocitySlide}))
        requests.set(ChannelRequest::Volume);

    if (slides.has(VolumeSlide)) {
        volume += volumeSlide.step;
        slides.set(VolumeSlide, --volumeSlide.ticks != 0);
    }
    if (slides.has(PitchSlide)) {
        pitch += pitchSlide.step;
        requests.set(ChannelRequest::Pitch);
        // An endless slide does not count its ticks, so it goes on until its flag is cleared
        // elsewhere.
        if (!slides.has(EndlessPitchSlide))
            slides.set(PitchSlide, --pitchSlide.ticks != 0);
    }
    if (slides.has(PanSlide))
        slides.set(PanSlide, slideToAnchor(pan, panSlide));
    if (slides.has(VelocitySlide))
        slides.set(VelocitySlide, slideToAnchor(velocity, velocitySlide));
}

void SoundChannel::modulate(LfoRandom& random)
{
    modulation = {};
    for (Lfo& lfo : lfos) {
        const std::optional<s32> wave = lfo.enabled ? lfo.step(random) : std::nullopt;
        // An LFO with a target beyond Pan has still been stepped, but adds nothing to these sums.
        if (!wave || lfo.target > LfoTarget::Pan)
            continue;
        const bool bendsPitch = lfo.target == LfoTarget::Pitch;
        s16& sum = bendsPitch ? modulation.pitch : lfo.target == LfoTarget::Volume ? modulation.volume : modulation.pan;
        // Only the high half of the wave counts, rounded down: 0x18000 adds 1, and -0x8000 adds
        // -1.
        sum = wrap16(sum + (*wave >> 16));
        requests.set(bendsPitch ? ChannelRequest::Pitch : ChannelRequest::Volume);
    }
}

} // namespace corvath
