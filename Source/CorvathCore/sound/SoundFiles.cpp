/*
 * Reads a whole disc file and hands its bytes to the parser for its kind; a failed read or parse
 * goes back to the caller as the result. For a song it also looks up a replacement recording and
 * attaches the decoded audio.
 */
#include "sound/SoundFiles.h"

#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"
#include "sound/music/MusicReplacements.h"
#include "sound/music/WaveFile.h"

namespace corvath {

Result<InstrumentBank> readSongBank(const DiscImage& disc, const DiscFileIndex& index, u32 directory, s32 file)
{
    CORVATH_TRY(bytes, readDiscFileOrFail(disc, index, directory, file, FileLength::Exact));
    return parseInstrumentBank(bytes);
}

Result<EffectFile> readEffectFile(const DiscImage& disc, const DiscFileIndex& index, u32 directory, s32 file)
{
    CORVATH_TRY(bytes, readDiscFileOrFail(disc, index, directory, file, FileLength::Exact));
    // The effect file keeps the bytes, so they are moved in, not copied.
    return parseSeds(std::move(bytes));
}

Result<SongSequence> readSongSequence(const DiscImage& disc, const DiscFileIndex& index, u32 directory, s32 file)
{
    CORVATH_TRY(bytes, readDiscFileOrFail(disc, index, directory, file, FileLength::Exact));
    CORVATH_TRY(sequence, parseSmds(bytes));
    // The key comes from the song's bytes, not from its place on the disc.
    CORVATH_TRY(replacement, disc.musicReplacement(songKeyOf(bytes)));
    if (replacement) {
        CORVATH_TRY(audio, readWave(*replacement));
        sequence.replacement = std::make_shared<WaveAudio>(std::move(audio));
    }
    return std::move(sequence);
}

} // namespace corvath
