/*
 * Checks the field's music from choosing a song to writing it out as a WAVE file. The fixture
 * starts one sound system on the sample disc, and its tests request songs through the player or
 * the music service, then render sample frames to move time on. Replacement files are matched to
 * songs by a key taken from the song's bytes on the disc, and the export puts the same key in its
 * file names. The tests outside the fixture feed the WAVE reader and the replacement listing
 * directly, with damaged input too.
 */
#include "Support/BootedGame.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "base/ByteWriter.h"
#include "exports/music/MusicExport.h"
#include "exports/music/SongRecorder.h"
#include "mods/AssetFolder.h"
#include "sound/GameSound.h"
#include "sound/SoundCore.h"
#include "sound/driver/SongPlayer.h"
#include "sound/music/FieldSongPlayer.h"
#include "sound/music/MusicReplacements.h"
#include "sound/music/WaveFile.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;
using testing::StartsWith;

// `player` refers into `sound`, so it must be declared after it, and `sound` must not be replaced
// while a test runs.
struct Music : testing::Test {
    // Returns interleaved stereo: sample frame n has its left sample at 2n and its right one at 2n
    // + 1.
    std::vector<s16> render(size_t frames)
    {
        std::vector<s16> out(2 * frames);
        sound->core()->render(out);
        return out;
    }

    // The key is the first 16 hex digits, or 64 bits, of the SHA-1 of the song's file. Songs take
    // every second file from 20 on: song 0 is file 20, song 1 is file 22.
    std::string keyOf(s32 song) const
    {
        const Bytes file = *readDiscFileOrFail(disc.image, disc.index, 28, 2 * song + 20, FileLength::Exact);
        return sha1Hex(sha1(file)).substr(0, 16);
    }

    sample::OpenedDisc disc = openSampleDisc();
    std::unique_ptr<GameSound> sound = startGameSound(disc.image).value();
    FieldSongPlayer& player = *sound->songPlayer();
    TemporaryFolder folder;
};

// A request only marks a song as pending; startRequested makes it play. Song 1 pushes out resident
// bank 1, so going back to song 0 has to restore both the bank and the position, 20,000 sample
// frames in.
TEST_F(Music, AnInterruptedSongIsResumedAndTheSharedBankComesBack)
{
    FieldMusicService& music = *sound->fieldMusic();
    EXPECT_FALSE(music.requestSong(73));
    EXPECT_TRUE(music.requestSong(0) && music.isStartPending() && !music.isPlaying());
    ASSERT_OK(music.startRequested());
    EXPECT_GT(std::ranges::max(render(20'000)), 500);

    EXPECT_TRUE(*player.switchToSong(1));
    EXPECT_FALSE(sound->residentEffects().banks[1]);
    player.setRequestedSong(0);
    music.enterField(false);
    ASSERT_OK(music.startRequested());
    EXPECT_EQ(player.current()->playPosition, 20'000);
    EXPECT_TRUE(sound->residentEffects().banks[1]);
    EXPECT_EQ(player.restartSong(73).error(), "the field has no song 73");
}

// The settings are applied through the kernel of a game booted on the same sound, and must arrive
// in both the driver and the player.
TEST_F(Music, SilentStartsAndTheSettingsAreObeyed)
{
    ASSERT_OK(player.requestSongWithSilence(0, true));
    EXPECT_EQ(std::ranges::max(render(20'000)), 0);

    BootedGame game(disc, sound.get());
    PlayerSettings settings;
    settings.sound.output = SoundOutput::Mono;
    settings.fix.sound.silentStartOnlyForItsSong = false;
    game.kernel->applySettings(settings);
    EXPECT_EQ(lockSoundDriver(*sound->core())->outputMode(), OutputMode::Mono);
    EXPECT_FALSE(player.silentStartOnlyForItsSong);
}

// Reading takes the old bank 3 out of the resident effects and holds the new one; loading uses up
// what is held, so a second load returns false. File 20 is song 0's by the sum in keyOf, and must
// neither be read as a bank nor leave one to load.
TEST_F(Music, TheExtraBankIsSwappedInTwoSteps)
{
    GameSoundService& service = *sound->gameSoundService();
    EXPECT_TRUE(service.readExtraBank(28, 19));
    EXPECT_FALSE(sound->residentEffects().banks[3]);
    EXPECT_TRUE(service.loadHeldBank());
    EXPECT_FALSE(service.loadHeldBank());
    EXPECT_FALSE(service.readExtraBank(28, 20) || service.loadHeldBank());
}

TEST_F(Music, AReplacementPlaysInPlaceOfItsSongWithItsLoop)
{
    // Samples 0 to 999 are +8,000, the loop from 1,000 to 1,999 is -8,000, and the tail from 2,000
    // is +8,000 again. The sign alone therefore tells which part is heard.
    WaveAudio audio{44'100, 1, std::vector<s16>(3000, 8000), 1000, 2000, true};
    std::fill_n(&audio.samples[1000], 1000, -8000);
    const std::string name = concat("song-", keyOf(0), ".WAV");
    folder.write("music/b/" + name, *writeWave(audio));
    // These carry the same file name but no valid audio, so choosing one of them in place of the
    // copy in music/b would make the song fail to start.
    for (const char* ignored : {"music/c/", "music/original/", "music/.a/"})
        folder.write(ignored + name, "no music");
    // A bad file does not stop the listing; its error comes only when song 1 is started.
    folder.write(concat("music/", keyOf(1), ".wav"), "no music");

    const auto assets = openAssetFolder(folder.path(), "usa.disc1", disc.image, disc.index).value();
    assets->setMusicReplacements(*listMusicReplacements(folder / "music"));
    assets->setExternal(true);
    disc.image.externalAssets = assets;
    ASSERT_OK(player.restartSong(0));
    // Index 1,000 is the left sample of frame 500, inside the positive opening. The next 100
    // frames cover the change of sign, after which 20,000 frames must all stay negative: some
    // twenty rounds of the loop, with neither the opening nor the tail.
    EXPECT_GT(render(1000)[1000], 1000);
    render(100);
    EXPECT_LT(std::ranges::max(render(20'000)), -1000);
    EXPECT_EQ(player.restartSong(1).error(), "Music replacement is not a RIFF WAVE file.");
}

TEST_F(Music, ASongThatEndsIsRecordedForTwoSecondsMore)
{
    const auto recorder = SongRecorder::start(*sound, 2).value();
    while (player.current()->playing)
        ASSERT_FALSE(*recorder->record(1024));
    // Moves the ended song to 10 seconds at 44,100 Hz. Two seconds more make 441,000 + 88,200 =
    // 529,200 sample frames, so the recorder must stop short of the 600,000 asked for. The size is
    // doubled for the two channels.
    player.current()->playPosition = 441'000;
    EXPECT_TRUE(*recorder->record(600'000));
    EXPECT_EQ(recorder->audio().samples.size(), 2u * 529'200);
    EXPECT_FALSE(recorder->audio().hasLoop);
}

// The digests were recorded from the sound unit's frame-by-frame mixer before its loops were restructured for speed,
// so they stand outside that rewrite: each song, to the end of its loop or two seconds past its end, sample for
// sample.
TEST_F(Music, EachSongKeepsItsSamples)
{
    const std::array<const char*, 3> digests{"6944a479833fc1ba47ff2cf0a0d2efb6d4271d6b",
                                             "b019d37e4f5770495599cd20831e862427312d33",
                                             "9434f2aee2d33905b1a08b0be6b9b45ff002a9fc"};
    for (s32 song = 0; song < 3; ++song) {
        const auto recorder = SongRecorder::start(*sound, song).value();
        while (!*recorder->record(32'768)) {
        }
        const std::vector<s16>& samples = recorder->audio().samples;
        // The digest covers the samples as they lie in memory, so the expected values hold for one
        // byte order only.
        const ByteSpan bytes(reinterpret_cast<const u8*>(samples.data()), samples.size() * sizeof(s16));
        EXPECT_EQ(sha1Hex(sha1(bytes)), digests[song]) << song << ": " << samples.size();
    }
}

TEST_F(Music, TheExportWritesALoopAndSkipsWhatIsThere)
{
    const auto nameOf = [&](s32 song) { return formatText("original/song-%02d-%s.wav", song, keyOf(song).c_str()); };
    // Only song 0 is left to write, which keeps the test short; songs already there still count
    // towards the 73 done.
    for (s32 song = 1; song < 73; ++song)
        folder.write(nameOf(song), "mine");
    const auto job = startMusicExport(disc.image, disc.index, folder.path()).value();
    while (!*job->exportNext(32'768)) {
    }
    EXPECT_EQ(job->progress().songsDone, 73);
    EXPECT_EQ(readText(folder / nameOf(1)), "mine");

    const WaveAudio audio = *readWave(readBytes(folder / nameOf(0)));
    // loopEnd counts sample frames while samples holds two values for each, hence the half: the
    // file stops exactly where its loop ends.
    EXPECT_TRUE(audio.hasLoop && audio.loopEnd == audio.samples.size() / 2);
    // A reader from outside the program must find the same length, so ffprobe has to be installed
    // where this test runs.
    EXPECT_EQ(folder.run("ffprobe -v error -show_entries stream=sample_rate,channels,duration_ts -of csv " + nameOf(0)),
              concat("stream,44100,2,", audio.loopEnd, "\n"));
}

TEST_F(Music, TheExportWritesNothingThroughALink)
{
    const fs::path outside = folder / "outside";
    const std::string song = formatText("song-00-%s.wav", keyOf(0).c_str());
    // A linked music folder, a linked "original", and a song's name that links out to a file not there yet.
    const std::pair<std::string, const char*> links[]{
        {"music", "asset folder changed its resolved location"},
        {"music/original", "asset paths cannot contain symbolic links"},
        {"music/original/" + song, "asset paths cannot contain symbolic links"},
    };
    for (const auto& [link, sentence] : links) {
        // remove_all deletes a link itself and does not follow it, so `outside` needs its own
        // removal to start each case empty.
        fs::remove_all(folder / "music");
        fs::remove_all(outside);
        fs::create_directories(outside);
        fs::create_directories((folder / link).parent_path());
        if (link.ends_with(".wav"))
            fs::create_symlink(outside / song, folder / link);
        else
            fs::create_directory_symlink(outside, folder / link);
        const auto job = startMusicExport(disc.image, disc.index, folder / "music").value();
        // Starting the job must succeed even with the link in place; the refusal comes from
        // exportNext. The loop tests ok() before it reads the value, since a failed result has
        // none.
        Result<bool> done = false;
        while (done.ok() && !*done)
            done = job->exportNext(32'768);
        ASSERT_TRUE(done.failed()) << link;
        EXPECT_THAT(done.error(), StartsWith(sentence)) << link;
        EXPECT_TRUE(fs::is_empty(outside)) << link;
    }
}

TEST(WaveFile, DamageIsNamed)
{
    const Bytes file = *writeWave({8000, 2, std::vector<s16>(8), 1, 4, true});
    // 44 bytes lead up to the samples, 16 hold four stereo frames, and 68 are the sampler chunk: 8
    // of header, 36 of fields and 24 for one loop.
    ASSERT_EQ(file.size(), 44u + 16 + 68);
    // Each case overwrites four bytes at an offset. The RIFF size at 4 is 120 when whole, so 121
    // runs past the file. At 20 the low half is the format and the high half the channels: 0x60001
    // is PCM with six. The loop's end at 116 is inclusive, so with four frames 3 is the last valid
    // value, and 0xFFFFFFFF would wrap to 0 when one is added. No loops at all, 0 at 96, is valid
    // and gives an empty error.
    const std::tuple<size_t, u32, const char*> cases[]{
        {4, 121, "WAVE file ends before its RIFF data."},
        {4, 4, "WAVE music lacks a format or complete sample frames."},
        {4, 8, "WAVE file has an incomplete chunk header."},
        {20, 0x2FFFE, "Music replacements require 16-bit integer PCM WAVE."},
        {20, 0x60001, "WAVE music must be mono or stereo at 8,000 to 192,000 Hz with valid PCM alignment."},
        {64, 61, "WAVE chunk extends beyond its RIFF data."},
        {96, 2, "WAVE sampler loop table is incomplete."},
        {96, 0, ""},
        {108, 1, "WAVE music supports one infinite forward loop without a fractional endpoint."},
        {116, 4, "WAVE sampler loop lies outside the sample data."},
        {116, 0xFFFFFFFF, "WAVE sampler loop ends beyond the sample data."},
    };
    for (const auto& [offset, value, sentence] : cases) {
        Bytes changed = file;
        storeAt<u32>(changed, offset, value);
        EXPECT_EQ(readWave(changed).error(), sentence);
    }
    // No particular outcome is asked of these damaged copies; the reader just has to return for
    // each of them.
    forEachMutation(file, [](const Bytes& bytes) { return readWave(bytes).ok(); });
}

TEST(MusicReplacements, DamagedNamesAreListedOrLeftOut)
{
    const TemporaryFolder folder;
    const Bytes wave = *writeWave({44'100, 1, std::vector<s16>(8), 0, 0, false});
    // Tells whether a valid wave stored under the given name gets listed. Bytes that cannot form a
    // file name, and a listing that fails, count as not listed; whatever is listed must also be
    // readable by its key.
    const auto list = [&](ByteSpan bytes) {
        // Without this, a file from an earlier name would still be listed and hide that the
        // present one was left out.
        std::filesystem::remove_all(folder / "music");
        const std::optional<std::string> name = fileNameOf(bytes);
        if (!name)
            return false;
        folder.write(std::filesystem::path("music/b") / *name, wave);
        const Result<std::shared_ptr<const MusicReplacementMap>> listed = listMusicReplacements(folder / "music");
        if (listed.failed())
            return false;
        for (const auto& [key, path] : **listed)
            EXPECT_OK(readMusicReplacement(**listed, key)) << path;
        return !(*listed)->empty();
    };
    const std::string name = "song-01-0123456789abcdef.wav";
    // The undamaged name must be listed first, or the mutations below would prove nothing.
    ASSERT_TRUE(list(asBytes(name)));
    EXPECT_GT(forEachMutation(asBytes(name), list, {.cases = 200, .seed = 21}), 0);
}

} // namespace
// Only the 16 hex digits before the extension make the key, read as one 64-bit number. The text in
// front is free, and the 07 of an exported name plays no part.
TEST(MusicReplacements, TheModdingGuidesNameAndTheExportsNameGiveTheKey)
{
    const TemporaryFolder folder;
    const Bytes wave = *writeWave({44'100, 1, std::vector<s16>(8), 0, 0, false});
    folder.write("music/harbour-0123456789abcdef.wav", wave);
    folder.write("music/b/song-07-fedcba9876543210.wav", wave);
    const auto listed = *listMusicReplacements(folder / "music");
    EXPECT_EQ(*listed, (MusicReplacementMap{{0x0123456789abcdef, folder / "music/harbour-0123456789abcdef.wav"},
                                            {0xfedcba9876543210, folder / "music/b/song-07-fedcba9876543210.wav"}}));
}

} // namespace corvath::test
