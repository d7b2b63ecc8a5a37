// What the arena reads once, when the kernel boots a disc, and keeps for the rest of the run: the program's tables,
// the heightfield, the gear table, the messages, the effects, the drawing tables and the pictures. Nothing writes
// it after the boot.
#pragma once

#include "arena/data/SkirrowArchive.h"
#include "arena/data/SkirrowHeightfield.h"
#include "arena/data/SkirrowPictures.h"
#include "arena/data/SkirrowProgramTables.h"
#include "sound/driver/EffectFile.h"

#include <memory>

namespace corvath {

struct ExeImage;

struct SkirrowData {
    SkirrowProgramTables program;
    SkirrowHeightfield heightfield;
    SkirrowGearTable gearTable{};
    SkirrowMessages messages;
    EffectFile effects;
    SkirrowDrawingTables drawingTables;
    SkirrowPictures pictures;
};

/// Reads them in that order, each reader's first failure ending it. `release` is the release whose tables hold.
Result<std::unique_ptr<SkirrowData>> loadSkirrowData(const DiscImage& disc, const DiscFileIndex& index,
                                                     const ExeImage& executable, DiscRelease release);

} // namespace corvath
