// Writes the battle's files: the data file of attack, item and weapon records, the growth table, scene files,
// stage layouts and the battle events' archive.
#pragma once

#include "base/Types.h"

#include <array>

namespace sample {

using namespace corvath;

/// The kernel's forms of the records: 36-byte attacks and 10-byte items, which the file spreads over 40 and 16.
struct BattleDataContent {
    std::array<Bytes, 11> characterAttacks; ///< Up to 38 records of 36 bytes each.
    std::array<Bytes, 19> gearAttacks;      ///< Up to 41 each.
    Bytes enemyAttacks;                     ///< Up to 98.
    Bytes items;                            ///< Up to 48 of 10 bytes.
    std::array<u8, 48> ammunitionElements{};
    // The HUD's sections, unpacked; one left empty holds eight zeros.
    Bytes hudSheet;
    Bytes hudImages;
    Bytes itemHelp;
    Bytes faces;
    Bytes battleMessages;
};

Bytes writeBattleDataFile(const BattleDataContent& content);

/// The growth table as its file holds it: section 1 of a sectioned file.
Bytes writeGrowthTableFile(ByteSpan table);

/// One enemy kind of a scene: its 368-byte record and its script (four entry offsets, then the code).
struct SceneEnemy {
    Bytes record;
    Bytes script;
};

/// Up to eight kinds; a kind left out has no script of its own and shares the first's.
Bytes writeBattleSceneFile(const std::vector<SceneEnemy>& enemies, ByteSpan messages);

/// The 836-byte layout behind its file's 4-byte head.
Bytes writeStageLayoutFile(ByteSpan layout);

/// Each event's script image and message table, each packed.
Bytes writeBattleEventArchive(const std::vector<std::pair<Bytes, Bytes>>& events);

} // namespace sample
