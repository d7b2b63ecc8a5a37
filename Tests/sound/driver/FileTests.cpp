/*
 * Gives the sound file parsers and the loader of the driver's tables whole files, files with one
 * byte changed and mutated ones, and checks the sentence that names the fault. Small files come
 * from the sample writers, while the fixture further down reads songs and effects from a sample
 * disc. What the parsers accept is also played, on a SoundCore or a SoundRig, so the steps after
 * parsing meet the same data.
 */
#include "SoundRig.h"

#include "Game/Sounds.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "disc/files/GameDirectories.h"
#include "sound/ResidentSounds.h"
#include "sound/music/FieldSongTable.h"

#include <numeric>

namespace corvath::test {
namespace {

Bytes changed(Bytes file, size_t offset, u8 value)
{
    file.at(offset) = value;
    return file;
}

// The checksum is looked at before the version and the tables, so a changed file has to be
// balanced again for its own fault to be the one named.
Bytes balanced(Bytes file)
{
    sample::balanceEffectFile(file);
    return file;
}

TEST(SoundFiles, SayWhatIsWrongWithThem)
{
    const Bytes bank = sineBank();
    EXPECT_EQ(parseInstrumentBank(changed(bank, 0, 0)).error(), "wds file: not an instrument bank");
    // 48 bytes is the least header: 47 is refused, while 48 + 15 is taken and holds no instrument,
    // as 15 bytes do not make up a whole one.
    EXPECT_EQ(parseInstrumentBank(changed(bank, 16, 47)).error(), "wds file: the header runs past the file");
    EXPECT_EQ(parseInstrumentBank(changed(bank, 23, 255)).error(), "wds file: the sample data runs past the file");
    EXPECT_EQ(parseInstrumentBank(changed(bank, 16, 48 + 15))->instruments.size(), 0u);

    const Bytes song = sample::writeSong(
        {.tracks = {Track(), Track().op(Op::TimeSignature, 4, 4).end()}, .percussion = {{1, PercussionEntry{}}}});
    // Each file has one byte changed, so the sentence belongs to that byte. 33 tracks are refused
    // as a number; 32 pass that check and fail because the file is too short for their table.
    // Reverb types end at 9 and percussion keys at 95, so 10 and 96 are the first ones refused.
    const std::pair<Bytes, std::string> songs[] = {
        {changed(song, 0, 0), "not a sequence"},
        {changed(song, 20, 33), "33 tracks"},
        {changed(song, 20, 32), "the track table runs past the file"},
        {changed(song, 26, 10), "reverb type 10"},
        {changed(song, song.size() - 1, 0x91), "track 1 is not a whole command stream"},
        {changed(song, song.size() - 2, 0), "track 1 is not a whole command stream"},
        {changed(song, 21, 9), "the percussion table runs past the file"},
        {changed(song, 38, 96), "percussion key 96"},
    };
    for (const auto& [file, sentence] : songs)
        EXPECT_EQ(parseSmds(file).error(), "smds file: " + sentence);

    const Bytes effects = sample::writeEffectFile(0, 0, std::vector<sample::Effect>{{{Track(), Track().end()}}});
    const std::pair<Bytes, std::string> effectFiles[] = {
        {changed(effects, 0, 0), "not an effect file"},
        {changed(effects, 14, 1), "the checksum does not hold"},
        {balanced(changed(effects, 12, 0)), "an unknown version"},
        {balanced(changed(effects, 24, 99)), "the effect tables run past the file"},
        {balanced(changed(effects, 34, 99)), "channel 1 is not a whole command stream"},
    };
    for (const auto& [file, sentence] : effectFiles)
        EXPECT_EQ(parseSeds(file).error(), "seds file: " + sentence);
    // One entry for each channel: an empty stream and one that only ends are accepted but have
    // nothing to play.
    EXPECT_THAT(parseSeds(effects)->playable, ElementsAre(false, false));
}

TEST(SoundFiles, TheExecutableMustHoldKnownTables)
{
    const auto load = [](const DriverTables& tables) {
        sample::MemoryImage text(sample::kExecutableAddress);
        sample::placeDriverTables(text, tables);
        return loadSoundDriver(require(makeExeImage(sample::writeExecutable(text))));
    };
    DriverTables tables = driverTables();
    EXPECT_EQ(load(tables)->spu.reverbPresets[9].registers, tables.spu.reverbPresets[9].registers);
    // 0x0C sets bits 2 and 3 together, which no known octave byte does.
    tables.octaves[5] = 0x0C;
    EXPECT_EQ(load(tables).error(), "the sound driver's octave table is not the one this port knows");
    EXPECT_EQ(loadSoundDriver(ExeImage{}).error(), "the executable holds no sound driver");
}

TEST(SoundFiles, TheDriversTablesAreReadFromTheGamesOwnAddresses)
{
    // Two stretches of the executable filled with a pattern of the address (bits 2 and 3 never both set, so every
    // byte is a known octave byte): the tables from 0x80050824 to the pitch table's end, and from 0x80058E48 to the
    // reverb rows' end.
    const auto patternAt = [](u32 address) { return static_cast<u8>(address * 7 & 0x33); };
    const auto stretch = [&](u32 from, u32 to) {
        Bytes bytes;
        for (u32 address = from; address < to; ++address)
            bytes.push_back(patternAt(address));
        return bytes;
    };
    const auto half = [&](u32 address) { return static_cast<u16>(patternAt(address) | patternAt(address + 1) << 8); };
    sample::MemoryImage text(sample::kExecutableAddress);
    // The octave table's 128 bytes from 0x80050B78 run to 0x80050BF8, eight bytes into the pitch
    // table at 0x80050BF0. One unbroken pattern gives both tables the same bytes there. 6144 is 12
    // semitones of 256 steps of 2 bytes.
    text.place("the driver's tables", 0x80050824, stretch(0x80050824, 0x80050BF0 + 6144));
    text.place("the reverb tables", 0x80058E48, stretch(0x80058E48, 0x80058EC0 + 680));
    const DriverTables tables = require(loadSoundDriver(require(makeExeImage(sample::writeExecutable(text)))));

    for (u32 k = 0; k < 128; ++k) {
        EXPECT_EQ(tables.octaves[k], patternAt(0x80050B78 + k)) << k;
        EXPECT_EQ(tables.commandLengths[k], patternAt(0x80050824 + k)) << k;
    }
    for (u32 semitone = 0; semitone < 12; ++semitone)
        for (u32 fine = 0; fine < 256; fine += 51)
            EXPECT_EQ(tables.pitches[semitone][fine], half(0x80050BF0 + 2 * (256 * semitone + fine)));
    for (u32 type = 0; type < 10; ++type) {
        EXPECT_EQ(tables.reverbAreaSizes[type], half(0x800508E8 + 4 * type) | u32{half(0x800508EA + 4 * type)} << 16);
        // A register row is 68 bytes: 4 that are not compared here, then 32 registers of 2 bytes,
        // at offsets 4 to 66.
        const ReverbPreset& preset = tables.spu.reverbPresets[type];
        EXPECT_EQ(preset.start, half(0x80058E70 + 4 * type)) << type;
        EXPECT_EQ(preset.registers[0], half(0x80058EC0 + 68 * type + 4)) << type;
        EXPECT_EQ(preset.registers[31], half(0x80058EC0 + 68 * type + 66)) << type;
    }
    for (u32 k = 0; k < 8; ++k)
        EXPECT_EQ(tables.spu.initialBlock[k], half(0x80058E48 + 2 * k));
}

struct SampleSound : testing::Test {
    Bytes file(u32 directory, s32 number) const
    {
        return require(readDiscFileOrFail(disc.image, disc.index, directory, number, FileLength::Exact));
    }

    const sample::OpenedDisc disc = openSampleDisc();
};

TEST_F(SampleSound, SongsAndEffectsAreHeardAndDoNotClip)
{
    SoundCore core(require(loadSoundDriver(disc.executable)));
    const ResidentSounds resident = require(loadResidentSounds(core, disc.image, disc.index));
    const auto peak = [&](size_t frames) {
        std::vector<s16> out(2 * frames);
        core.render(out);
        return std::ranges::max(out);
    };

    ASSERT_TRUE(lockSoundDriver(core)->addEffectFile(resident.effects));
    // The common effects, and the Menu's cues past them; the numbers between are left silent.
    std::vector<u16> heard(sample::makeEffects().size() - 1);
    // The list is one shorter than the effects because number 0 is left out: the numbers run from
    // 1.
    std::iota(heard.begin(), heard.end(), u16{1});
    heard.push_back(sample::kTakesEffectCue);
    for (auto cue = static_cast<u16>(sample::MenuCue::ScreenIn); cue <= static_cast<u16>(sample::MenuCue::Opens); ++cue)
        heard.push_back(cue);
    // Opens has to be the file's last number, or effects past it would go unheard here.
    ASSERT_EQ(resident.effects.volumes.size(), static_cast<size_t>(sample::MenuCue::Opens) + 1);
    for (const u16 effect : heard) {
        lockSoundDriver(core)->playEffectInSlot(0, effect);
        EXPECT_GT(peak(20000), 400) << effect;
    }
    lockSoundDriver(core)->stopAllEffects();

    // Each song with the bank that the song table gives it, and a time in which it goes round once.
    struct Looping {
        sample::SongNumber number;
        s32 bank;
        int seconds;
    };
    for (const auto& [number, bank, seconds] :
         {Looping{sample::SongNumber::Morning, 0, 30}, Looping{sample::SongNumber::Road, 1, 30},
          Looping{sample::SongNumber::Beaten, 0, 36}}) {
        const SongSequence song = require(parseSmds(file(kSongDirectory, songSequenceFile(static_cast<s32>(number)))));
        BankSlot* const instruments = lockSoundDriver(core)->loadBank(
            require(readSongBank(disc.image, disc.index, kSongDirectory, songBankFile(bank))));
        ASSERT_TRUE(instruments);
        SongPlayer& player = *lockSoundDriver(core)->addSong(song);
        lockSoundDriver(core)->playSong(player, 127, 0);
        EXPECT_THAT(peak(88200), testing::AllOf(testing::Gt(6000), testing::Lt(30000))) << static_cast<int>(number);

        // Tracks of unequal length would drift apart.
        const SoundDriverLock driver = lockSoundDriver(core);
        // Nothing is rendered in this loop, so the play position is moved by hand, one for each
        // driver tick. The difference of two positions reached here is then a length in ticks, and
        // 240 ticks are about a second.
        for (int tick = 0; tick < 240 * seconds; ++tick, ++player.playPosition)
            driver->tick();
        const auto length = [](const ChannelLoop& loop) { return loop.loopBackPlayPosition - loop.pointPlayPosition; };
        // Channel 0 is passed over, and channel 1 is the measure for the rest. A track whose loop
        // point came at another position is held only to the count: once round, no more and no
        // less.
        for (const SoundChannel& track : player.channels().subspan(1)) {
            // One track starts an eighth late, which is counted in frames here.
            if (track.loop.pointPlayPosition == player.channels()[1].loop.pointPlayPosition) {
                EXPECT_EQ(length(track.loop), length(player.channels()[1].loop))
                    << static_cast<int>(number) << ", " << int{track.index};
            }
            EXPECT_EQ(track.loop.count, 1);
        }
        // The song goes before the bank it plays from, and both go before `song` ends with this
        // round.
        driver->removeSong(player);
        driver->unloadBank(*instruments);
    }
}

TEST_F(SampleSound, DamagedFilesAreRefusedOrPlayedSafely)
{
    // Returns true so that it can close the comma expressions below, whose value is whether the
    // file was accepted.
    const auto run = [](SoundRig& rig) {
        rig.tick(300);
        rig.render(200);
        return true;
    };
    const auto playBank = [&](const Bytes& bytes) {
        const auto bank = parseInstrumentBank(bytes);
        SoundRig rig;
        // The rig comes with a bank 0, which has to go first so that the drone is played from the
        // damaged one.
        rig.driver.unloadBank(*rig.driver.findBank(0));
        return bank.ok() && (rig.driver.loadBank(*bank), rig.play(drone(60)), run(rig));
    };
    const auto playSong = [&](const Bytes& bytes) {
        auto song = parseSmds(bytes);
        SoundRig rig;
        return song.ok() && (rig.play(std::move(*song)), run(rig));
    };
    const auto playEffects = [&](const Bytes& bytes) {
        // Without a new checksum a mutation would stop at that check, and the tables and commands
        // behind it would not be reached.
        const auto effects = parseSeds(balanced(bytes));
        if (effects.failed())
            return false;
        SoundRig rig;
        rig.driver.addEffectFile(*effects);
        for (u16 slot = 0; slot < 16; slot += 2)
            rig.driver.playEffectInSlot(slot, effectReference(effects->id(), 3 + slot / 2));
        return run(rig);
    };
    // A count above zero shows that some mutated files were accepted and played, not that all were
    // turned away.
    EXPECT_GT(forEachMutation(sineBank(), playBank), 0);
    EXPECT_GT(forEachMutation(file(28, 22), playSong), 0);
    EXPECT_GT(forEachMutation(file(4, 168), playEffects), 0);
}

} // namespace
} // namespace corvath::test
