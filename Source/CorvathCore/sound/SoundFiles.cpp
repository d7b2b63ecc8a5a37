#include "sound/SoundFiles.h"

#include "disc/DiscFileIndex.h"

namespace corvath {

Result<InstrumentBank> readSongBank(const DiscImage& disc, const DiscFileIndex& index, u32 directory, s32 file)
{
    CORVATH_TRY(bytes, readDiscFileOrFail(disc, index, directory, file, FileLength::Exact));
    return parseInstrumentBank(bytes);
}

Result<EffectFile> readEffectFile(const DiscImage& disc, const DiscFileIndex& index, u32 directory, s32 file)
{
    CORVATH_TRY(bytes, readDiscFileOrFail(disc, index, directory, file, FileLength::Exact));
    return parseSeds(std::move(bytes));
}

} // namespace corvath
