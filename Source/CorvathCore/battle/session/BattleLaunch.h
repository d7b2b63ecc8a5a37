// What a battle is created from: the launch the Battle program builds from the request and the settings, and the
// references to the game's data, state and stage that the session keeps for the whole battle.
#pragma once

#include "base/Types.h"
#include "battle/session/BattleOptions.h"

#include <array>
#include <functional>
#include <optional>

namespace corvath {

class BattleStage;
class GameState;
class NoticeSet;
class Pad;
class StartTransition;
struct ArctangentTable;
struct BattleDataFile;
struct BattleEventArchive;
struct BattleProgramTables;
struct DiscFileIndex;
struct DiscImage;

struct BattleLaunch {
    std::array<u8, 32> setup{};
    /// 0, and 5 and above: the shattered screen; 1 to 4: the screen wave.
    u8 transitionKind = 0;
    /// The request's byte after the battle index in the field's place block.
    u8 requestExtra = 0;
    u8 alwaysOne = 1;
    /// The fixes, the mod rules flag, the balance and the auto advance, as the settings stood at the start.
    BattleOptions options{};
};

/// Nothing of it is owned; all of it outlives the battle.
struct BattleContext {
    const DiscImage* disc = nullptr;
    const DiscFileIndex* index = nullptr;
    GameState* game = nullptr;
    NoticeSet* warnings = nullptr;
    u32* randomSeed = nullptr;
    Pad* pad = nullptr;
    BattleStage* stage = nullptr;
    const BattleDataFile* dataFile = nullptr;
    const BattleProgramTables* tables = nullptr;
    ByteSpan growthTable;
    const BattleEventArchive* eventArchive = nullptr;
    const ArctangentTable* arctangent = nullptr;
    /// The game state's expansion mode is 2.
    bool expansionMode2 = false;
    /// What the presentation draws the start transition with; without it the session keeps the wave's timing.
    StartTransition* transition = nullptr;
    /// The active Disc 2 expansion's patch of an event's messages, given the table in use and the disc's own; none
    /// when no text of it goes on.
    std::function<std::optional<Bytes>(u8 event, ByteSpan table, ByteSpan discTable)> patchEventTexts;
};

} // namespace corvath
