/*
 * Fills one SkirrowData from the disc and the executable, reader by reader, and hands it over once
 * the last has succeeded. A failure on the way returns at once, and the half-filled data is freed
 * with its unique_ptr.
 */
#include "arena/data/SkirrowData.h"

#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"

namespace corvath {

namespace {

Result<EffectFile> readSkirrowEffects(const DiscImage& disc, const DiscFileIndex& index)
{
    // Goes to the disc directly, so parseSeds gets the bytes without the unpacking of
    // readSkirrowFile. A missing record and a record that holds no file fail alike.
    const DiscFileRecord* record = index.find(kSkirrowDirectory, kSkirrowEffectsFile);
    if (!record || !record->holdsFile())
        return failure("the disc lacks Skirrow's effects");
    CORVATH_TRY(bytes, disc.readFileExact(*record));
    return parseSeds(std::move(bytes));
}

} // namespace

Result<std::unique_ptr<SkirrowData>> loadSkirrowData(const DiscImage& disc, const DiscFileIndex& index,
                                                     const ExeImage& executable, DiscRelease release)
{
    auto data = std::make_unique<SkirrowData>();
    CORVATH_ASSIGN(data->program, parseSkirrowProgram(disc, index, executable, release));
    CORVATH_ASSIGN(data->heightfield, readSkirrowHeightfield(disc, index));
    CORVATH_ASSIGN(data->gearTable, readSkirrowGearTable(disc, index));
    CORVATH_ASSIGN(data->messages, readSkirrowMessages(disc, index));
    CORVATH_ASSIGN(data->effects, readSkirrowEffects(disc, index));
    CORVATH_ASSIGN(data->drawingTables, readSkirrowDrawingTables(disc, index, release));
    CORVATH_ASSIGN(data->pictures, readSkirrowPictures(disc, index));
    return data;
}

} // namespace corvath
