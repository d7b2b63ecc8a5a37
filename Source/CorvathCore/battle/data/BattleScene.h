// A battle scene as its file gives it: the eight enemy kinds that can fight in it, their scripts and texts.
#pragma once

#include "base/Result.h"
#include "battle/session/Combatant.h"

namespace corvath {

struct DiscImage;
struct DiscFileIndex;

/// Scene N is file 2N + 2 of this directory.
inline constexpr u32 kBattleSceneDirectory = 13;
/// Where the enemy kinds' 368-byte records start, and the least a scene file holds.
inline constexpr u32 kSceneEnemiesOffset = 50;
inline constexpr u32 kSceneMinimumSize = kSceneEnemiesOffset + 8 * kGameCombatantSize;
/// The 16-bit offset of the scene's message table; 0 means none.
inline constexpr u32 kSceneMessagesOffset = 48;
/// An enemy kind's script opens with four 16-bit entry offsets.
inline constexpr u32 kEnemyScriptHeaderSize = 8;

struct BattleScene {
    Bytes bytes;
    std::array<Combatant, 8> enemies;
    std::array<u16, 8> scriptOffsets; ///< From the file's start.

    /// Word `i` of enemy kind `kind`'s script header: where its entry `i` starts, counted from its script.
    u16 enemyWord(u32 kind, u32 i) const;
};

/// Reads scene `scene` from the disc, mended where the released disc needs it and with the player's texts laid over.
Result<BattleScene> loadBattleScene(const DiscImage& disc, const DiscFileIndex& index, u32 scene);

Result<BattleScene> parseBattleScene(Bytes bytes);

/// Appends the player's texts for the scene's enemies to its file and points the file at them.
void applySceneTextMod(const DiscImage& disc, u32 scene, Bytes& bytes);

/// The exact bytes of a battle file, or the sentence naming the file the disc lacks.
Result<Bytes> readBattleFile(const DiscImage& disc, const DiscFileIndex& index, u32 directory, s32 file);

} // namespace corvath
