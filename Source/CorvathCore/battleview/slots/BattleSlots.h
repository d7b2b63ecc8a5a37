// The battle's host of the sprite engine: the eleven battle slots' sprite objects, the current targets, the camera
// guides, the object handlers and the effect pools, and the scratch state of the battle's own script
// instructions. It lives inside the objects world for the whole of it, is prepared at each battle's start and
// cleared at its end.
#pragma once

#include "graphics/sprite/SpriteObject.h"

#include <array>
#include <vector>

namespace corvath {

class BattleCamera;
class BattleKernel;
class BattleNumbers;
class BattleServices;
class ColourFadeTask;
class LevelFadeTask;
class ShakeTask;
class SpriteEngine;
class StageFloor;
struct ArctangentTable;
struct GteContext;
struct SpriteFile;

inline constexpr u32 kBattleSlotCount = 11;
inline constexpr u32 kBattleTargetCount = 12;

/// The colour the battle screen is cleared with while its flag is set.
struct BattleBackgroundColour {
    u8 flag = 0;
    std::array<u8, 3> colour{};
};

class BattleSlots {
public:
    // Links; none is owned.
    SpriteEngine* engine = nullptr;
    u32* randomSeed = nullptr;
    const ArctangentTable* arctangents = nullptr;
    GteContext* screenState = nullptr;
    BattleKernel* kernel = nullptr;
    BattleCamera* camera = nullptr;
    StageFloor* stageFloor = nullptr;
    ColourFadeTask* colourFade = nullptr;
    ShakeTask* screenShake = nullptr;
    LevelFadeTask* levelFade = nullptr;
    BattleNumbers* numbers = nullptr;
    BattleServices* service = nullptr;

    // What the show and the scripts set.
    SpriteObject* actorObject = nullptr;
    SpriteObject* selectedObject = nullptr;
    s32 actionNumber = 0; ///< 1-based; 0 none.
    std::array<SpriteObject*, kBattleTargetCount> targets{};
    s32 targetCount = 0;
    u16 targetMask = 0;
    u8 scriptsEnded = 0;
    u32 effectVariant = 0;
    SpriteObject* lastPicked = nullptr;
    u8 loopFlag = 0;
    u8 voiceGate = 0;
    u16 voiceMask = 0;
    /// Its high byte is the HUD's suspended byte.
    u16 soundPreset = 0;
    u8 slotMark = 0;
    u8 effectMark = 0; ///< The second sound bank is in.
    SpriteScriptFile sharedScript;
    SpriteScriptFile otherScript;
    s32 soundBank = -1; ///< -1: none registered.
    std::vector<const SpriteFile*> writableFiles;
    std::array<SpriteObject*, kBattleSlotCount> slotObjects{};
    u8 paused = 0;
    u8 stageHidden = 0;
    BattleBackgroundColour backgroundColour;
    BattleBackgroundColour savedBackgroundColour;
    s32 drawBuffer = 0; ///< The frame parity.
    s32 specialFrameCredit = 0;
    s32 specialFrameCount = 0;
    s32 modelSerial = 0;
    s32 lastResult = 0;

    void beginBattle();
    void endBattle();
    /// A sprite object for a battle slot, a fresh one of `size` when it has none.
    SpriteObject* slotObjectOrNew(s32 slot, s32 size);
    bool spawnSlotSprite(const void* spawn, s32 first, s32 second);
    void swapAttachmentSlots(s32 a, s32 b);
    void showActionNumbers();
};

} // namespace corvath
