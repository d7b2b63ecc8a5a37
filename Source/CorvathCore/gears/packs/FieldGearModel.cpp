/*
 * Loads one field gear model by its number: it finds two neighbouring files in the disc's index,
 * reads both whole and hands them to the pack parsers. The motion file comes first and the model
 * pack directly behind it, so model 3 takes files 1728 and 1729.
 */
#include "gears/packs/FieldGearModel.h"

#include "disc/files/DiscFileIndex.h"
#include "disc/files/GameDirectories.h"
#include "disc/image/DiscImage.h"

namespace corvath {

Result<LoadedGearModel> loadFieldGearModel(const DiscImage& disc, const DiscFileIndex& index, u32 model)
{
    if (model >= kFieldGearModelCount)
        return failure("there is no gear model ", model);
    const std::string name = concat("gear model ", model);
    const DiscFileRecord* const motionRecord = index.find(kFieldDirectory, fieldGearMotionFile(model));
    const DiscFileRecord* const modelRecord = index.find(kFieldDirectory, fieldGearMotionFile(model) + 1);
    if (!motionRecord || !modelRecord)
        return failure(name, "'s files are not on the disc");

    Result<Bytes> motionFile = disc.readFile(*motionRecord);
    const Result<Bytes> modelFile = disc.readFile(*modelRecord);
    if (motionFile.failed() || modelFile.failed())
        return failure(name, "'s files cannot be read");
    CORVATH_TRY(pack, parseGearModelPack(*modelFile).withContext(name));
    // Moved, since the motion pack keeps the file's bytes; the model pack is parsed from a view.
    CORVATH_TRY(motionPack, parseMotionPack(std::move(*motionFile)).withContext(name));
    return LoadedGearModel{std::move(pack), std::move(motionPack)};
}

} // namespace corvath
