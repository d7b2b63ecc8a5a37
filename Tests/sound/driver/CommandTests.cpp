/*
 * Feeds command bytes to the sound driver, ticks it, and reads the outcome from the channel, the
 * song or the SPU's registers. A table gives each command at least one short sequence with one
 * expected number, and its test also counts the commands covered. The tests after it follow
 * courses over several ticks, such as repeats, releases and legato. The last one checks the LFO's
 * waveforms on their own, without a driver.
 */
#include "SoundRig.h"

#include <set>

namespace corvath::test {
namespace {

struct Commands : testing::Test, SoundRig {
    /// The notes that a channel starts until it stops.
    std::vector<int> notesOf(const SoundChannel& channel)
    {
        std::vector<int> notes;
        // One sample every two ticks, so a track has to use notes of two ticks to show each of
        // them once. The limit of ten ends the loop for a track that never stops.
        for (; channel.isActive() && notes.size() < 10; tick(2))
            notes.push_back(channel.note);
        return notes;
    }
};

struct Seen {
    SoundRig& rig;
    const SoundChannel& channel;
    // Read from the rig when a Seen is made, so rig.song has to be set by then.
    const SongPlayer& song = *rig.song;
};

struct Case {
    /// Before a note 60 of 100 ticks on voice 1.
    Bytes commands;
    // A plain function pointer: a lambda without captures converts to it, so an observer can look
    // only at what Seen offers.
    s32 (*observe)(const Seen&);

    /// Nine ticks into that note.
    s32 expected;
};

// Variadic, so that an expression with commas in it still arrives whole.
#define SEE(...) [](const Seen& s) -> s32 { return __VA_ARGS__; }

// What is left after the shift counts 256 to a semitone, so an unchanged note 60 reads as 60 *
// 256.
constexpr auto kPitch = SEE(s.channel.pitch >> 16);
constexpr auto kVolume = SEE(s.channel.volume >> 24);
constexpr auto kPan = SEE(s.channel.pan >> 8);
constexpr auto kWait = SEE(s.channel.wait);
constexpr auto kTempo = SEE(s.song.clock.effectiveTempo);
// Each voice has 16 bytes of registers, so voice 1 starts at 0x10 and its two envelope words are
// at 0x18 and 0x1A.
constexpr auto kAdsrLow = SEE(s.rig.read(0x18));
constexpr auto kAdsrHigh = SEE(s.rig.read(0x1A));
constexpr auto kPitchWave = SEE(s.channel.modulation.pitch);
constexpr auto kVolumeWave = SEE(s.channel.modulation.volume);
constexpr auto kPanWave = SEE(s.channel.modulation.pan);
constexpr auto kEffects = SEE(s.rig.driver.effectVoiceMask(kAnyEffect));

// Each expected value holds nine ticks into the note. A plain note of 100 ticks has 100 - 9 = 91
// left; after a rest of 4 it started later and has 95. Gate 8 makes half of 100, and 50 - 9 = 41.
// Octave 3 raised twice and lowered once is 4, so the note is 4 * 12 = 48. Volume 100 plus 40
// wraps at 128 and gives 12. Four open repeats are accepted, and a fifth stops the channel.
const Case kCases[] = {
    {{0x8A, 0x8F, 0xBD, 0xBE, 0xF5, 0x8E, 1, 2, 3, 0xBC, 1, 2, 3}, kWait, 91},
    {{0x80, 4}, kWait, 95},
    {{0x81, 20}, kWait, 11},
    {{0x8D, 0}, SEE(s.channel.loop.point.isSet()), true},
    {{0x8D, 1}, SEE(s.channel.loop.point.isSet()), false},
    {{0x91, 0x90}, SEE(s.channel.isActive()), false},
    {{0x94, 3, 0x95, 0x95, 0x96}, SEE(s.channel.note), 48},
    {{0x97, 2, 64}, SEE(s.song.clock.measure * 10 + s.song.clock.beat), 22},
    {{0xF9, 7, 3}, SEE(s.song.clock.measure * 10 + s.song.clock.beat), 73},
    {{0x98, 2, 0x98, 2, 0x98, 2, 0x98, 2}, SEE(s.channel.isActive()), true},
    {{0x98, 2, 0x98, 2, 0x98, 2, 0x98, 2, 0x98, 2}, SEE(s.channel.isActive()), false},
    {{0x99}, SEE(s.channel.isActive()), false},
    {{0x98, 1, 0x9A}, SEE(s.channel.isActive()), false},
    {{0x9C, 0, 0, 0}, kEffects, 0x1000},
    {{0x9C, 0, 0, 0, 0x9D, 0, 0}, kEffects, 0},
    {{0x9E, 0, 0, 0}, SEE(s.channel.note), 72},
    {{0x9E, 0, 0, 1}, SEE(s.channel.isActive()), false},
    {{0xA0, 102, 0xA1, 10}, kTempo, 112 * 256},
    {{0xA2, 2, 200}, kTempo, 200 * 256},
    {{0xA0, 50, 0xFD, 2}, kTempo, 50 * 512},
    {{0xA4, 5, 0xA5, 3}, SEE(s.song.marker), 8},
    {{0xA6, 64, 0xA7, 1, 32}, SEE(s.song.volume.value >> 24), 55},
    {{0xA9, 8}, SEE(s.channel.gate), 41},
    {{0xAA, 20}, SEE(s.rig.read(20 * 16 + 4)), 0x1000},
    {{0xAC, 1}, kPitch, 72 * 256},
    {{0xAD, 9, 0xAD, 0, 0xAD, 5, 0xAD, 0xFF}, kWait, 95},
    {{0xAE}, SEE((s.channel.pitch >> 16) + (s.channel.pan >> 8)), 62 * 256 + 9},
    {{0xAE, 0xAF}, kPitch, 60 * 256},
    {{0xB0}, SEE(s.channel.gate), 0x7FFF - 9},
    {{0xB0, 0xB1}, SEE(s.channel.gate), 90},
    {{0xB2}, SEE(s.rig.read(0x190)), 2},
    {{0xB2, 0xB3}, SEE(s.rig.read(0x190)), 0},
    {{0xAA, 2, 0xB2}, SEE(s.rig.read(0x190)), 0},
    {{0xB4, 60, 0xB5, 9}, SEE((s.rig.read(0x1AA) & 0x3F00) | s.rig.read(0x194)), 0x502},
    {{0xB6}, SEE(s.rig.read(0x194)), 2},
    {{0xB6, 0xB7}, SEE(s.rig.read(0x194)), 0},
    {{0xB8, 0x30, 9, 127}, SEE(s.rig.read(0x184) + s.rig.read(0x1CE)), 0x3000 + 0x8100},
    {{0xBA}, SEE(s.rig.read(0x198)), 2},
    {{0xBA, 0xBB}, SEE(s.rig.read(0x198)), 0},
    {{0xC2, 9, 0xC0}, kAdsrLow, 0x000F},
    {{0xC1, 5, 3, 7}, SEE(s.rig.read(0x18) + s.rig.read(0x1A)), 0x800F + 0x5FE9},
    {{0xC2, 0x12, 0xC3, 3, 0xC6, 4, 0xC8, 5}, kAdsrLow, 0x9234},
    {{0xC7, 5, 6}, kAdsrLow, 0x0056},
    {{0xC4, 1, 0xC5, 2, 0xC9, 7, 0xCA, 7}, kAdsrHigh, 0xC062},
    {{0xD0, 0xFF, 0xD1, 2, 0xD2, 1, 0xD3, 1, 2}, kPitch, 60 * 256 - 32 + 64 + 8 + 258},
    {{0xD4, 4, 0xFE}, kPitch, 58 * 256},
    {{0xD4, 2, 2, 0xD5}, kPitch, 69 * 256},
    {{0xD4, 4, 2, 0xDC}, kPitch, 60 * 256},
    {{0xD6, 20}, kPitch, 27 * 256},
    {{0xD8, 16, 20, 0}, kPitchWave, 50},
    {{0xD8, 16, 20, 2}, kPitchWave, 10},
    {{0xD8, 16, 20, 0, 0xD7, 7}, kPitchWave, 15},
    {{0xD9, 16, 0xEC, 0, 0xDB, 0xDA}, kPitchWave, -100},
    {{0xD9, 16, 20, 0, 0xDB}, kPitchWave, 0},
    {{0xE4, 16, 20, 0}, kVolumeWave, 2560},
    {{0xE5, 16, 4, 0, 0xE3, 7, 0xE7, 0xE6}, kVolumeWave, 320},
    {{0xE5, 16, 4, 0, 0xE7}, kVolumeWave, 0},
    {{0xEC, 16, 20, 0}, kPanWave, 2560},
    {{0xED, 16, 4, 0, 0xEB, 7, 0xEF, 0xEE}, kPanWave, 320},
    {{0xED, 16, 4, 0, 0xEF}, kPanWave, 0},
    {{0xF0, 3, 0, 2, 0xF1, 16, 4, 0, 0xF2, 1, 7, 0xF6, 3}, kPanWave, 192},
    {{0xF0, 3, 0, 2, 0xF1, 16, 4, 0, 0xF6, 3, 0xF7, 3}, kPanWave, 0},
    {{0xE0, 100, 0xE1, 40}, kVolume, 12},
    {{0xE0, 100, 0xE2, 4, 20}, kVolume, 20},
    {{0xF8, 10, 20, 50}, kVolume, 28},
    {{0xE8, 100, 0xE9, 40}, kPan, 12},
    {{0xEA, 4, 100}, kPan, 100},
    {{0xFC, 5, 1}, SEE(s.channel.bankId + s.channel.tuning), 5 + 12 * 256},
    {{0xFE, 6}, SEE(s.channel.bankId), 6},
    {{0xFF}, SEE(s.channel.isActive()), false},
};

TEST(CommandTable, EveryCommandHasItsEffect)
{
    std::set<u8> covered;
    for (const Case& test : kCases) {
        Bytes file = sample::writeSong({.reverb = {.type = 7},
                                        .tracks = {Track(), Track(), Track().end()},
                                        .percussion = {{60, {.instrument = 1, .note = 50, .pan = 9}}}});
        // The third track's end command is the last byte of the file, so inserting before it puts
        // the commands into that track. The next line uses the same place again, which puts the
        // note after them.
        file.insert(file.end() - 1, test.commands.begin(), test.commands.end());
        file.insert(file.end() - 1, {100, 0, 100});
        // Steps from command to command over the operands, so an operand is never counted as
        // covered. In 0xD4, 4, 0xFE the last byte is an operand; 0xFE counts through a row of its
        // own.
        for (size_t at = 0; at < test.commands.size(); at += 1 + sequenceOperandCount(test.commands[at]).value())
            covered.insert(test.commands[at]);

        SoundRig rig;
        // Gives the rows with 0x9C and 0x9E an effect 0 to start, whose note 72 they can
        // recognise. There is no effect 1, and the row that asks for it expects a stopped channel.
        rig.addEffects({{{Track().op(Op::SlideVolume, 0, 0).note(72, 200).end()}}});
        rig.song = &rig.play(require(parseSmds(file)));
        // Lets the song advance one tick with each tick of the driver, whatever its own tempo. The
        // eleven ticks below then reach the ninth tick of the note.
        rig.song->clock.effectiveTempo = SongClock::kSequencerTick;
        rig.song->clock.tempo = Fade::at(256);
        rig.tick(11);
        EXPECT_EQ(test.observe({rig, rig.song->channels()[2]}), test.expected) << testing::PrintToString(test.commands);
    }
    // Dropping the last row that uses a command makes this fail, as does adding a row for a
    // command not yet counted.
    EXPECT_EQ(covered.size(), 97u);
}

TEST_F(Commands, ThreeRepeatsWithABreakPlayTheHeadThriceAndTheTailTwice)
{
    // The break leaves the loop on the third pass, so 74 is skipped there and 40 follows at once.
    Track track = Track().op(Op::RepeatStart, 3).note(60, 2).op(Op::RepeatBreak).note(74, 2).op(Op::RepeatEnd);
    EXPECT_THAT(notesOf(play(track.note(40, 2).end())), ElementsAre(60, 74, 60, 74, 60, 40));
}

TEST_F(Commands, AReleaseQuickensOneTickBeforeTheNextNoteEvenAcrossALoop)
{
    const SoundChannel& channel = play(Track().op(Op::LoopPoint).note(60, 8).end());
    // The note lasts 8 ticks. After 6 the rate is still 9, the seventh tick sets 6, and with the
    // eighth the track has jumped to its loop point and the repeated note has 9 again.
    tick(6);
    EXPECT_EQ(channel.output.envelope.releaseRate, 9);
    tick();
    EXPECT_EQ(channel.output.envelope.releaseRate, 6);
    tick();
    EXPECT_EQ(channel.output.envelope.releaseRate, 9);
    EXPECT_EQ(channel.loop.count, 1);
}

TEST_F(Commands, LegatoChangesPitchWithoutAKeyOn)
{
    play(Track().op(Op::LegatoOn).note(60, 4).note(72, 4).end());
    tick();
    // Clears what the first note wrote. Six ticks in, note 72 is playing, and a register that is
    // still 0 shows that it wrote no key-on.
    unit.writeSpuRegister(spu::kKeyOn, 0);
    tick(5);
    EXPECT_EQ(read(spu::kPitch), 0x2000);
    EXPECT_EQ(read(spu::kKeyOn), 0);
}

TEST_F(Commands, WithoutItsFixAPanSlideEndsOnTheDistance)
{
    driver.setFixes({.panSlidesEndOnTarget = false});
    const SoundChannel& channel = play(Track().op(Op::SlidePan, 4, 100).note(60, 50).end());
    tick(5);
    // The pan starts at 64 and the distance to 100 is 36, which is where the slide ends. The
    // table's row with operands 4 and 100 runs with the fix and expects 100.
    EXPECT_EQ(channel.pan, 36 << 8);
}

TEST(LookAhead, EndsOnACommandOfLengthZero)
{
    DriverTables tables = driverTables();
    // With every length at zero, a look ahead that steps by these lengths would never move on. The
    // test passes only if the ticks return and the song stops.
    tables.commandLengths = {};
    Spu unit;
    SoundDriver driver = createSoundDriver(unit, tables, {});
    const auto song = require(parseSmds(sample::writeSong({.tracks = {Track().note(60, 2).note(72, 2).end()}})));
    SongPlayer& player = *driver.addSong(song);
    driver.playSong(player, 127, 0);
    for (int tick = 0; tick < 20; ++tick)
        driver.tick();
    EXPECT_FALSE(player.playing);
}

TEST(Lfo, EachWaveformHasItsShape)
{
    // Each call starts with a new Lfo and a new LfoRandom, so the random forms draw the same
    // numbers every time. The full fade step keeps the swing from growing in slowly, and 99 stands
    // for a step that yields no value.
    const auto wave = [](u8 form, s32 swing) {
        Lfo lfo{.fadeStep = Lfo::kFullFade};
        LfoRandom random;
        lfo.setForm(form);
        lfo.setRateAndDepth(3, swing);
        lfo.restart();
        std::vector<s32> values;
        for (int n = 0; n < 10; ++n)
            values.push_back(lfo.step(random).value_or(99));
        return values;
    };
    // Rate 3 makes each phase three steps long. Ten values cover a whole period of six and the
    // start of the next.
    EXPECT_THAT(wave(0, 6), ElementsAre(6, 6, 6, 0, 0, 0, 6, 6, 6, 0));
    EXPECT_THAT(wave(1, 6), ElementsAre(6, 6, 6, -6, -6, -6, 6, 6, 6, -6));
    EXPECT_THAT(wave(2, 6), ElementsAre(2, 4, 6, 4, 2, 0, 2, 4, 6, 4));
    EXPECT_THAT(wave(3, 6), ElementsAre(2, 4, 6, 4, 2, 0, -2, -4, -6, -4));
    // Forms 4 and 5 start anew every three steps. With a swing of 6 they climb by 3 and by 6.
    EXPECT_THAT(wave(4, 6), ElementsAre(0, 3, 6, 0, 3, 6, 0, 3, 6, 0));
    EXPECT_THAT(wave(5, 6), ElementsAre(0, 6, 12, 0, 6, 12, 0, 6, 12, 0));
    EXPECT_THAT(wave(8, 6), testing::Each(99));

    LfoRandom random;
    std::vector<s32> drawn(6);
    std::ranges::generate(drawn, [&] { return random.next(); });
    // Worked out: the first XOR gives 0xBEC45678, shifted right by 15 it is 0x17D88, XOR 0x5678
    // makes 0x12BF0, and the mask leaves 0x2BF0.
    EXPECT_EQ(drawn[0], ((0x12345678 ^ 0xACF00000) >> 15 ^ 0x5678) & 0x7FFF);
    // A swing of 1 << 15 passes a 15-bit draw through unscaled. The value changes after three
    // steps, from the second draw to the sixth, which is why six are drawn above.
    EXPECT_EQ(wave(6, 1 << 15)[2], drawn[1]);
    EXPECT_EQ(wave(6, 1 << 15)[3], drawn[5]);
    // Form 7 swings to both sides of zero, so half the range is taken off the draw: results run
    // from -16384 to 16383.
    EXPECT_EQ(wave(7, 1 << 14)[3], drawn[1] - (1 << 14));
}

} // namespace
} // namespace corvath::test
