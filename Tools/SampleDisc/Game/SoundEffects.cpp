// The resident effects. A sequencer tick of an effect lasts about 10 ms.
#include "Game/Sounds.h"

namespace sample {

namespace {

using Op = SequenceOp;

// Builds the effects as short sequencer tracks, one or two channels to an effect, in a table
// indexed by sound number. A helper opens a track with its instrument and volume, the effect adds
// its notes, and where it is to stop, a closing rest comes before the end. The resident table
// starts as the plain one and is lengthened to take the menu's cues.
Track on(Instrument instrument, u8 volume = 127)
{
    return Track().op(Op::Instrument, instrument).op(Op::Volume, volume);
}

/// A channel that ends cuts its note short, so it rests first.
Track ringOut(Track track, u32 ticks = 12)
{
    return track.rest(ticks).end();
}

// The delay sets one channel behind another: in Sound::Treasure, at 16 ticks a note and a delay of
// 8, the two channels' notes fall in turn at 0, 8, 16, 24, 32 and 40.
Track bells(std::initializer_list<u32> notes, u32 ticksEach, u32 delay = 0)
{
    Track track = on(Instrument::Bell, 90).op(Op::ReverbOn).rest(delay);
    for (const u32 note : notes)
        track.note(note, ticksEach);
    return ringOut(track, 90);
}

Track gust()
{
    Track track = on(Instrument::Strings, 0).op(Op::NoiseClock, 50).op(Op::AutoPan, 60, 30, 0);
    // The rise to 36 takes 60 of the note's 70 ticks, and the hold lasts the 110 that the fall to
    // 0 takes, so one tick of rest is enough at the end.
    return ringOut(track.op(Op::SlideVolume, 60, 36).note(60, 70).op(Op::SlideVolume, 110, 0).op(Op::Hold, 110), 1);
}

/// A tone whose pitch jumps at random.
Track bubbles(u32 note, u8 rate)
{
    constexpr u8 kCentredRandomAcrossNotes = 0x17;
    Track track = on(Instrument::Flute, 18).op(Op::ShapedVibrato, rate, 90, kCentredRandomAcrossNotes);
    // The end goes back to the loop point, so the sound runs on and needs no rest to ring out.
    return track.op(Op::Tremolo, rate / 2, 110, 0).op(Op::ReverbOn).op(Op::LoopPoint).note(note, 200).end();
}

} // namespace

std::vector<Effect> makeEffects()
{
    std::vector<Effect> effects(static_cast<size_t>(Sound::Count));
    const auto set = [&](Sound sound, Track first, Track second = {}) {
        effects[static_cast<size_t>(sound)].channels = {std::move(first), std::move(second)};
    };
    set(Sound::Cursor, ringOut(on(Instrument::Harp, 90).note(84, 4)));
    set(Sound::Confirm, ringOut(on(Instrument::Harp).note(79, 5).note(86, 10), 30));
    set(Sound::Cancel, ringOut(on(Instrument::Harp).note(74, 5).note(67, 10), 30));
    set(Sound::Refused, ringOut(on(Instrument::Reed, 80).note(45, 18)), ringOut(on(Instrument::Reed, 80).note(46, 18)));
    set(Sound::Footstep, ringOut(on(Instrument::Shaker, 70).note(40, 10)));
    set(Sound::Chime, bells({79}, 50), bells({86}, 50, 10));
    set(Sound::Wind, gust());
    set(Sound::Door, ringOut(on(Instrument::Reed, 44).op(Op::SlidePitch, 26, 5).op(Op::Tremolo, 3, 90, 0).note(50, 26)),
        ringOut(on(Instrument::Drum).op(Op::ReverbOn).rest(28).note(64, 20)));
    set(Sound::Treasure, bells({72, 79, 88}, 16), bells({76, 84, 91}, 16, 8));
    set(Sound::Brook, bubbles(81, 11), bubbles(88, 15));
    return effects;
}

std::vector<Effect> makeResidentEffects()
{
    std::vector<Effect> effects = makeEffects();
    // The numbers between are silent.
    effects.resize(static_cast<size_t>(MenuCue::Opens) + 1);
    // The cue is an unchecked index: none may lie above MenuCue::Opens, which sets the table's
    // size, and one that repeats a Sound's number replaces that effect.
    const auto set = [&](auto cue, Track first, Track second = {}) {
        effects[static_cast<size_t>(cue)].channels = {std::move(first), std::move(second)};
    };
    // A bright rising pair of bells, as hit points come back.
    set(kTakesEffectCue, bells({76, 83, 88}, 6), bells({79, 86, 91}, 6, 4));
    // A screen's sweeps are over before it has finished turning.
    set(MenuCue::ScreenIn, ringOut(on(Instrument::Harp, 70).note(72, 3).note(76, 3).note(79, 3).note(84, 4)));
    set(MenuCue::ScreenOut, ringOut(on(Instrument::Harp, 70).note(84, 3).note(79, 3).note(76, 3).note(72, 4)));
    set(MenuCue::PanelsIn, ringOut(on(Instrument::Bell, 56).note(88, 4), 20));
    set(MenuCue::Opens, ringOut(on(Instrument::Harp, 84).note(79, 4).note(86, 8), 20),
        ringOut(on(Instrument::Harp, 60).rest(4).note(91, 8), 20));
    return effects;
}

} // namespace sample
