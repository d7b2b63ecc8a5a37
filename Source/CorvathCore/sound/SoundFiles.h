// Reads the driver's files from the disc.
#pragma once

#include "sound/driver/EffectFile.h"
#include "sound/driver/InstrumentBank.h"
#include "sound/driver/SongSequence.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;

Result<InstrumentBank> readSongBank(const DiscImage& disc, const DiscFileIndex& index, u32 directory, s32 file);
Result<EffectFile> readEffectFile(const DiscImage& disc, const DiscFileIndex& index, u32 directory, s32 file);

/// With the player's replacement for it, if there is one. A replacement that cannot be played fails the read.
Result<SongSequence> readSongSequence(const DiscImage& disc, const DiscFileIndex& index, u32 directory, s32 file);

} // namespace corvath
