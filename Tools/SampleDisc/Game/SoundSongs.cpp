// The songs: a waltz for the morning, a march for the road, a fanfare, a fight's tune that goes round until the fight
// is over, a lament for a beaten party, and a chime for every other number.
#include "Game/Sounds.h"

namespace sample {

namespace {

using Op = SequenceOp;

// Composes the songs as sets of parallel tracks and picks one by its number. A song's first track
// carries the tempo and the time signature, its tune is written out as text, and in the longer
// songs the harps, strings and bass are generated bar by bar from one list of chords. Looping
// tracks go round independently of one another, so within a song their loops must come to the same
// length or the parts drift apart. A song may use only instruments that its bank holds.
constexpr u32 kEighth = 2 * Track::kSixteenth;
// The lengths in the tunes' text count sixteenths, so "/4" there is as long as this, and a note
// without a length takes the one before it.
constexpr u32 kQuarter = 2 * kEighth;

/// The notes of a bar: one for the bass, and three close together for the others.
struct Chord {
    u32 bass;
    // From low to high, and not always with the root lowest: the accompaniments pick them by
    // index.
    std::array<u32, 3> notes;
};

// The upper notes of these chords all lie between 54 and 66, so the harps and strings move by
// small steps from bar to bar while the bass takes the roots.
constexpr Chord kC{36, {55, 60, 64}};
constexpr Chord kD{38, {57, 62, 66}};
constexpr Chord kDMinor{38, {57, 62, 65}};
constexpr Chord kE{40, {56, 59, 64}};
constexpr Chord kEMinor{40, {55, 59, 64}};
constexpr Chord kF{41, {57, 60, 65}};
constexpr Chord kG{43, {55, 59, 62}};
constexpr Chord kAMinor{45, {57, 60, 64}};
constexpr Chord kBMinor{35, {54, 59, 62}};

// Holds no notes; the other tracks set no tempo of their own.
Track conductor(u8 tempo, u8 quartersPerBar)
{
    return Track().op(Op::Tempo, tempo).op(Op::TimeSignature, quartersPerBar, 4).end();
}

Track part(Instrument instrument, u8 volume, u8 pan)
{
    return Track().op(Op::Instrument, instrument).op(Op::Volume, volume).op(Op::Pan, pan).op(Op::ReverbOn);
}

Track lead(Instrument instrument, u8 volume)
{
    return part(instrument, volume, 60).op(Op::Vibrato, 9, 13, 16).op(Op::VibratoFade, 12);
}

/// A track that loops over the chords, with what `bar` writes for each.
Track accompany(Track track, std::span<const Chord> chords, auto bar)
{
    // Whatever the caller has already put in the track stays ahead of the loop point and is played
    // once. A rest there shifts the track for good: the morning's second harp stays an eighth
    // behind the first however often the song goes round.
    track.op(Op::LoopPoint);
    for (const Chord& chord : chords)
        bar(track, chord);
    return track.end();
}

Track pad(std::span<const Chord> chords, size_t chordNote, u32 barTicks, u8 pan)
{
    // The vibrato's rate differs with the chord note, 11 for the lowest and 13 for the highest, so
    // that two pads do not waver in step.
    return accompany(part(Instrument::Strings, 30, pan).op(Op::Vibrato, 11 + chordNote, 9, 0), chords,
                     [&](Track& track, const Chord& chord) { track.note(chord.notes[chordNote], barTicks); });
}

Song morning()
{
    constexpr std::array kBars{kG, kD, kEMinor, kBMinor, kC, kG, kAMinor, kD, kG, kD, kEMinor, kBMinor, kC, kG, kD, kG};
    Track tune = lead(Instrument::Flute, 84).op(Op::LoopPoint);
    tune.play("b4/6 c5/2 d5/4 | a4/8 f#4/4 | g4/4 b4 e5 | d5/12 | e5/6 d5/2 c5/4 | d5/4 b4 g4 | a4/4 c5/2 b4 a4 g4 |");
    tune.play("a4/8 r/4 | b4/6 d5/2 g5/4 | f#5/6 e5/2 d5/4 | e5/4 g5/2 f#5 e5/4 | d5/8 b4/4 | c5/2 d5 e5/4 g5 |");
    tune.play("d5/6 c5/2 b4/4 | a4/4 b4/2 a4 f#4/4 | g4/8 r/4").end();

    // A rest of 36 sixteenths is three bars of the waltz, so the bells sound in bars 4, 8, 12 and
    // 16, on notes of those bars' chords.
    Track bells = part(Instrument::Bell, 34, 96).op(Op::LoopPoint);
    bells.play("r/36 | r/4 f#5 b5 | r/36 | r/4 a5 d6 | r/36 | r/4 b5 f#5 | r/36 | r/4 d6 g6").end();

    // Two harps take the eighths in turn, so that each string rings on under the next.
    const auto onBeat = [](Track& track, const Chord& chord) {
        track.note(chord.notes[0], kQuarter).note(chord.notes[2], kQuarter).note(chord.notes[2], kQuarter);
    };
    // With this harp an eighth late, the two together climb and fall over the bar: on kG the first
    // plays 55, 62, 62 and this one 59, 67, 59, heard as 55, 59, 62, 67, 62, 59.
    const auto offBeat = [](Track& track, const Chord& chord) {
        track.note(chord.notes[1], kQuarter).note(chord.notes[0] + 12, kQuarter).note(chord.notes[1], kQuarter);
    };
    const auto bass = [](Track& track, const Chord& chord) { track.note(chord.bass, 3 * kQuarter); };

    return {.bankId = static_cast<u16>(BankId::Morning),
            .reverb = {.type = 5, .depth = 56},
            .tracks = {conductor(96, 3), tune, accompany(part(Instrument::Harp, 52, 34), kBars, onBeat),
                       accompany(part(Instrument::Harp, 44, 46).rest(kEighth), kBars, offBeat),
                       pad(kBars, 0, 3 * kQuarter, 24), pad(kBars, 2, 3 * kQuarter, 104),
                       accompany(part(Instrument::Bass, 76, 64).op(Op::ReverbOff), kBars, bass), bells}};
}

Song road()
{
    constexpr std::array kBars{kAMinor, kG, kF, kC, kDMinor, kAMinor, kF, kE};
    Track tune = lead(Instrument::Reed, 66).op(Op::LoopPoint);
    tune.play(
        "a4/3 b4/1 c5/2 e5 a5/6 e5/2 | g5/3 f5/1 e5/2 d5 b4/8 | c5/3 d5/1 e5/2 f5 a5/4 f5 | e5/6 d5/2 c5/6 r/2 |");
    tune.play("d5/3 e5/1 f5/2 a5 d5/4 f5 | e5/3 d5/1 c5/2 b4 a4/4 c5 | a4/2 c5 f5 e5 d5/4 c5 | b4/6 g#4/2 e4/4 r")
        .end();

    const auto plucks = [](Track& track, const Chord& chord) {
        for (const size_t note : {0, 2, 1, 2, 0, 2, 1, 2})
            track.note(chord.notes[note], kEighth);
    };
    const auto bass = [](Track& track, const Chord& chord) {
        track.note(chord.bass, 3 * kEighth).note(chord.bass, kEighth);
        // The seventh semitone above the bass is its fifth: 45 goes to 52 and back.
        track.note(chord.bass + 7, kQuarter).note(chord.bass, kQuarter);
    };

    // On the drum tracks C is the drum, D the snare and E the shaker. The last bar breaks off into a roll.
    Track drums = part(Instrument::Drum, 78, 64).op(Op::PercussionOn).op(Op::LoopPoint).op(Op::RepeatStart, 8);
    // The eighth pass leaves at the break, half way through its bar, and the roll below fills the
    // other half with 8 sixteenths. Seven bars and two halves make the eight that the chords last.
    drums.play("c3/4 d3").op(Op::RepeatBreak).play("c3/2 c3 d3/4").op(Op::RepeatEnd);
    drums.play("d3/2 d3/1 d3 d3/2 d3").end();
    Track shaker = part(Instrument::Shaker, 30, 64).op(Op::PercussionOn).op(Op::LoopPoint).op(Op::RepeatStart, 32);
    // A pass is one quarter, its first stroke the loudest, and 32 of them make the eight bars.
    shaker.velocity(100).play("e3/2").velocity(60).play("e3/1 e3").op(Op::RepeatEnd).end();

    // On a percussion track the written note chooses an entry of the table below, and the entry's
    // own note, 60 for all three, gives the pitch.
    const auto key = [](Instrument instrument, u8 pan) {
        return PercussionEntry{.instrument = static_cast<u8>(instrument), .note = 60, .pan = pan};
    };
    return {.bankId = static_cast<u16>(BankId::Road),
            .reverb = {.type = 3, .depth = 44},
            .tracks = {conductor(100, 4), tune, accompany(part(Instrument::Harp, 46, 36), kBars, plucks),
                       pad(kBars, 0, 4 * kQuarter, 20), pad(kBars, 1, 4 * kQuarter, 108),
                       accompany(part(Instrument::Bass, 78, 64).op(Op::ReverbOff), kBars, bass), drums, shaker},
            .percussion = {
                {48, key(Instrument::Drum, 64)}, {50, key(Instrument::Snare, 72)}, {52, key(Instrument::Shaker, 96)}}};
}

Song fanfare()
{
    // With no loop point the fanfare plays once. Its three parts all last 18 sixteenths, the last
    // two a rest so that the final notes are not cut off at the end.
    return {.bankId = static_cast<u16>(BankId::Shared),
            .reverb = {.type = 4, .depth = 56},
            .tracks = {conductor(112, 4), lead(Instrument::Reed, 72).play("d5/2 f#5/1 a5 g5/2 e5 a5/8 r/2").end(),
                       lead(Instrument::Flute, 60).play("a4/2 d5/1 f#5 e5/2 c#5 f#5/8 r/2").end(),
                       part(Instrument::Bass, 80, 64).play("d3/4 a2 d2/8 r/2").end()}};
}

/// Only the shared bank's instruments, since the field plays it with the bank that is always loaded.
Song skirmish()
{
    constexpr std::array kBars{kAMinor, kF, kG, kE, kAMinor, kF, kDMinor, kE};
    Track tune = lead(Instrument::Reed, 70).op(Op::LoopPoint);
    tune.play(
        "a4/2 a4 e5/4 d5/2 c5 b4 c5 | a4/2 a4 f5/4 e5/2 d5 c5 d5 | b4/2 b4 g5/4 f5/2 e5 d5 e5 | g#4/4 b4 e5/6 r/2 |");
    tune.play("a4/2 a4 e5/4 d5/2 c5 b4 c5 | f5/4 e5/2 d5 c5/4 a4 | d5/2 e5 f5 a5 g5/4 f5 | e5/4 b4/2 g#4 e4/6 r/2")
        .end();

    const auto plucks = [](Track& track, const Chord& chord) {
        for (const size_t note : {0, 1, 2, 1, 0, 1, 2, 1})
            track.note(chord.notes[note], kEighth);
    };
    const auto bass = [](Track& track, const Chord& chord) {
        // The octave leaps fall on the second and fourth beats: over kAMinor the bass goes 45, 45,
        // 57, 45, twice a bar.
        for (const u32 octave : {0, 0, 12, 0, 0, 0, 12, 0})
            track.note(chord.bass + octave, kEighth);
    };
    return {.bankId = static_cast<u16>(BankId::Shared),
            .reverb = {.type = 3, .depth = 40},
            .tracks = {conductor(138, 4), tune, accompany(part(Instrument::Harp, 44, 40), kBars, plucks),
                       pad(kBars, 0, 4 * kQuarter, 24), pad(kBars, 2, 4 * kQuarter, 104),
                       accompany(part(Instrument::Bass, 82, 64).op(Op::ReverbOff), kBars, bass)}};
}

/// Slow and low, over a bass that falls by steps from the tonic to the dominant, twice. Only the morning's
/// instruments, since the table gives the beaten party's song the morning's bank.
Song lament()
{
    constexpr Chord kDMinorLow{38, {50, 53, 57}};
    constexpr Chord kCLow{36, {48, 52, 55}};
    constexpr Chord kBFlatLow{34, {50, 53, 58}};
    constexpr Chord kALow{33, {49, 52, 57}};
    constexpr Chord kFOverC{36, {48, 53, 57}};
    constexpr Chord kGMinorOverBFlat{34, {50, 55, 58}};
    // The second half changes the harmony but keeps the bass at 38, 36, 34, 33, which is why its
    // middle chords stand over a note other than their root.
    constexpr std::array kBars{kDMinorLow, kCLow, kBFlatLow, kALow, kDMinorLow, kFOverC, kGMinorOverBFlat, kALow};

    Track tune = lead(Instrument::Flute, 80).op(Op::LoopPoint);
    tune.play("d5/8 c5/4 a4 | g4/6 a4/2 e4/8 | d4/4 f4 a#4/6 a4/2 | a4/4 g4/2 f4 e4/8 |");
    tune.play("f4/6 e4/2 d4/4 a4 | c5/8 a4/4 f4 | g4/6 a#4/2 a4/4 g4 | e4/6 d4/2 c#4/8").end();

    // A bell far off, once on each fall of the bass.
    Track bell = part(Instrument::Bell, 26, 92).op(Op::LoopPoint);
    bell.play("d4/16 r/48 | a3/16 r/48").end();

    const auto rocking = [](Track& track, const Chord& chord) {
        for (const size_t note : {0, 1, 2, 1})
            track.note(chord.notes[note], kQuarter);
    };
    const auto bass = [](Track& track, const Chord& chord) {
        track.note(chord.bass, 2 * kQuarter).note(chord.bass + 12, 2 * kQuarter);
    };

    return {.bankId = static_cast<u16>(BankId::Morning),
            .reverb = {.type = 5, .depth = 64},
            .tracks = {conductor(58, 4), tune, accompany(part(Instrument::Harp, 46, 40), kBars, rocking),
                       pad(kBars, 0, 4 * kQuarter, 24), pad(kBars, 2, 4 * kQuarter, 104),
                       accompany(part(Instrument::Bass, 80, 64).op(Op::ReverbOff), kBars, bass), bell}};
}

// Two notes a fifth apart, then an eighth's rest for the second to ring in; it does not loop.
Song chime(u32 root)
{
    Track bell = part(Instrument::Bell, 80, 64);
    bell.note(root, kEighth).note(root + 7, kEighth).rest(kEighth).end();
    return {.bankId = static_cast<u16>(BankId::Shared),
            .reverb = {.type = 4, .depth = 56},
            .tracks = {conductor(128, 4), bell}};
}

} // namespace

Song makeSong(u8 number)
{
    // The place in this list is the song's number, so a new song goes at the end, clear of the
    // battle's and the beaten party's numbers, which are looked at only after the list.
    constexpr std::array kComposed{morning, road, fanfare};
    // A chime's root is 67 plus the number's remainder by 12, so it stays within 67 to 78 and
    // numbers 12 apart sound alike; a remainder of 6 gives 73, then 80.
    Song song = number < kComposed.size()                       ? kComposed[number]()
                : number == static_cast<u8>(SongNumber::Battle) ? skirmish()
                : number == static_cast<u8>(SongNumber::Beaten) ? lament()
                                                                : chime(67 + number % 12);
    // The composing functions leave the id unset, as one chime serves many numbers.
    song.id = number;
    return song;
}

} // namespace sample
