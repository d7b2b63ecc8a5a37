// The battle events' archive: for every scripted fight, the script image its machine runs and the message table
// its lines come from, with the player's text overrides laid over them.
#pragma once

#include "base/Result.h"
#include "text/overrides/OverriddenTable.h"

namespace corvath {

struct DiscImage;
struct DiscFileIndex;

/// How battle-event message windows count their widths.
enum class BattleTextMode : u8 { Disc, Modded, Translated };

struct BattleEventArchive {
    std::vector<Bytes> scripts;  ///< By event number.
    std::vector<Bytes> messages; ///< By event number, overrides applied.
    /// The disc's own table of each event whose table was overridden; empty for the others.
    std::vector<Bytes> discMessages;
    std::vector<OverriddenTable> overrides;
    BattleTextMode textMode = BattleTextMode::Disc;
};

/// The scripts and the disc's message tables; no overrides, text mode 0.
Result<BattleEventArchive> parseBattleEventArchive(ByteSpan file);

/// File 2 of directory 32, read, parsed, its text mode chosen and the player's overrides applied.
Result<BattleEventArchive> loadBattleEventArchive(const DiscImage& disc, const DiscFileIndex& index);

} // namespace corvath
