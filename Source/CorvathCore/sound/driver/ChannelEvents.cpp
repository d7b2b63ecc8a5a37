// A channel's walk through its stream: commands up to the next note or rest, the note itself, and its gate.
#include "sound/driver/SoundDriverState.h"

namespace corvath {

using enum ChannelState;

namespace {

/// A stream that runs this long without taking time is stopped.
constexpr int kEventBudget = 65536;
// Ends the walk through a loop that holds nothing that bears on the note.
constexpr int kLookAheadSteps = 65535;
constexpr u16 kGateNever = 0x7FFF;

/// Sets the instrument and the pan of the channel's key, and gives the note at which it plays.
u8 choosePercussion(const SongPlayer& player, SoundChannel& channel)
{
    const bool listed = player.sequence && channel.note < kPercussionKeys;
    const PercussionEntry entry = listed ? player.sequence->percussion[channel.note] : PercussionEntry{};
    channel.setInstrument(entry.instrument);
    channel.pan = wrap16(entry.pan << 8);
    return entry.note;
}

void readNote(const SongPlayer& player, SoundChannel& channel, bool keyOn)
{
    const u8 velocity = channel.position.next();
    const u8 key = channel.position.next();
    // A key byte of 100 is 5 x 19 + 5: semitone 5 above the octave base, for 64 ticks. With 95 the
    // code is 0, and a third byte gives the length.
    const u8 length = kNoteLengths[key % kNoteLengths.size()];
    channel.wait = length != 0 ? length : channel.position.next();
    channel.note = static_cast<u8>(key / kNoteLengths.size() + channel.octaveBase);
    if (!channel.state.has(FixedVelocity))
        channel.velocity = wrap16(velocity << 8);

    channel.output.envelope.releaseRate = channel.instrumentRelease;
    channel.output.changed.set(VoiceChange::Release);
    channel.pitch = channel.pitchOf(channel.state.has(Percussion) ? choosePercussion(player, channel) : channel.note);

    channel.state.set(NoteOn);
    channel.requests.set({ChannelRequest::Volume, ChannelRequest::Pitch});
    // Without a key-on the note before was not released, so the sounding voice takes the new pitch
    // and volume without a new attack.
    if (keyOn)
        channel.requests.set(ChannelRequest::KeyOn);
    if (channel.state.has(InstrumentChanged)) {
        channel.state.clear(InstrumentChanged);
        channel.output.changed = VoiceChange::Everything;
    }
}

/// Follows the stream's loop and repeats, changing nothing, to the first byte that bears on the sounding note: a
/// note's velocity, a rest, a hold or a legato switch. It gives an end command when there is none.
u8 lookAhead(const DriverTables& tables, const SoundChannel& channel)
{
    constexpr u8 kNothing = static_cast<u8>(SequenceOp::End);
    StreamPosition at = channel.position;
    int depth = channel.repeatDepth;

    // Every step counts, since the executable gives some opcodes a length of 0.
    for (int step = 0; step < kLookAheadSteps && !at.atEnd(); ++step) {
        const u8 byte = at.peek();
        if (byte < kFirstSequenceOp)
            return byte;
        const RepeatFrame* repeat = depth >= 0 ? &channel.repeats[depth] : nullptr;
        at.offset += tables.commandLengths[byte - kFirstSequenceOp];

        switch (SequenceOp{byte}) {
        case SequenceOp::Rest:
        case SequenceOp::Hold:
        case SequenceOp::LegatoOn:
        case SequenceOp::LegatoOff: return byte;
        // A loop point that was never set has an empty file, which ends the walk.
        case SequenceOp::End: at = channel.loop.point; break;
        case SequenceOp::RepeatEnd:
            if (!repeat)
                return kNothing;
            // At 0 this was the last pass, so the walk goes on behind the repeat, in the one
            // around it.
            if (repeat->count != 0)
                at = repeat->start;
            else
                --depth;
            break;
        case SequenceOp::RepeatBreak:
            if (!repeat)
                return kNothing;
            if (repeat->count == 0) {
                at = repeat->breakPoint;
                --depth;
            }
            break;
        default: break;
        }
    }
    return kNothing;
}

// Tie means that the note runs on into what follows without a release. A hold always ties; under
// legato so does anything but a rest or a legato switch, even the end of the stream.
void decideTie(const DriverTables& tables, SoundChannel& channel)
{
    const u8 next = lookAhead(tables, channel);
    const SequenceOp op{next};
    const bool endsTie = op == SequenceOp::Rest || op == SequenceOp::LegatoOn || op == SequenceOp::LegatoOff;
    channel.state.set(NextIsNote, next < kFirstSequenceOp);
    channel.state.set(Tie, op == SequenceOp::Hold || (channel.state.has(Legato) && !endsTie));
}

void setGate(SoundChannel& channel)
{
    s32 length = channel.wait + channel.gateAdjust;
    // An adjustment that eats the whole note is cut to what is left over: 12 ticks with -15 give
    // -3, which is kept as the adjustment, and the note lasts 9.
    if (length <= 0) {
        channel.gateAdjust = wrap8(length);
        length += channel.wait;
    }
    channel.wait = static_cast<u16>(length);

    if (channel.state.hasAny({Tie, GateExpired})) {
        channel.gate = kGateNever;
    } else if (channel.gateRatio == kGateWholeNote) {
        channel.gate = channel.wait;
    } else {
        // 24 ticks at a ratio of 8 sound for 12. A short note can round down to 0, as 10 ticks at
        // a ratio of 1 do, and is raised to 1.
        const s32 gate = channel.gateRatio == kGateAllButOneTick ? length - 1 : channel.gateRatio * length / 16;
        channel.gate = static_cast<u16>(gate == 0 ? 1 : gate);
    }
}

/// Portamento, swell and the LFOs begin anew with each note.
void startNoteShapes(SoundChannel& channel)
{
    // The pitch goes back to the previous note and slides from there. From 60 to 64 in 8 ticks the
    // step is 4 << 24 over 8, half a semitone a tick.
    if (channel.slides.has(ChannelSlide::Portamento) && channel.note != channel.previousNote) {
        const s32 distance = (channel.note - channel.previousNote) << 24;
        const u16 time = channel.portamentoTime;
        channel.slides.set(ChannelSlide::PitchSlide);
        channel.pitchSlide = {.step = time == 0 ? 0 : distance / time, .ticks = time};
        channel.pitch = channel.pitchOf(channel.previousNote);
    }
    channel.previousNote = channel.note;

    if (channel.slides.has(ChannelSlide::Swell)) {
        channel.slides.set(ChannelSlide::VolumeSlide);
        channel.volumeSlide = channel.swell;
        channel.volume = channel.swell.anchor << 16;
    }
    for (Lfo& lfo : channel.lfos) {
        if (lfo.enabled && lfo.restartsOnNote)
            lfo.restart();
    }
}

} // namespace

void stopChannel(SoundDriverState& driver, SongPlayer& player, SoundChannel& channel)
{
    // Pending key requests are dropped before the voice is given up. Clearing the state then makes
    // the channel inactive, which ends the loop in runChannelEvents.
    channel.requests.clear({ChannelRequest::KeyOn, ChannelRequest::KeyOff});
    driver.voices.releaseVoice(channel);
    channel.state = {};
    player.activeChannels &= ~(1u << channel.index);
}

// Works through events until one of them sets NoteOn or GateExpired, or the channel stops. Only
// then are the tie and the gate worked out, since the look-ahead starts from the position behind
// that event.
void runChannelEvents(SoundDriverState& driver, SongPlayer& player, SoundChannel& channel)
{
    // Read before the flags are cleared: it tells the next note whether to key on.
    const bool wasReleased = channel.state.has(GateExpired);
    channel.state.clear({NoteOn, Tie, GateExpired});

    bool noteStarted = false;
    for (int events = 0; channel.isActive() && !channel.state.hasAny({NoteOn, GateExpired}); ++events) {
        if (events == kEventBudget) {
            stopChannel(driver, player, channel);
        } else if (channel.position.peek() >= kFirstSequenceOp) {
            runSequenceCommand(driver, player, channel);
        } else {
            readNote(player, channel, wasReleased);
            noteStarted = true;
        }
    }
    if (!channel.isActive())
        return;

    // Comes before setGate, which reads the Tie flag set here.
    decideTie(driver.tables, channel);
    setGate(channel);
    // A hold goes on with the slides and LFOs it has.
    if (noteStarted)
        startNoteShapes(channel);
}

} // namespace corvath
