// The world map as its program sees it: the kernel's parts it works with, the scene and the running state of the
// place entered, the phase of its loop, and the request it leaves for the program after a frame.
#pragma once

#include "field/map/VelkFieldSprite.h"
#include "graphics/sprite/SpriteFile.h"
#include "kernel/GameDisc.h"
#include "kernel/pad/PadSample.h"
#include "kernel/state/CharacterForms.h"
#include "worldmap/WorldMapState.h"
#include "worldmap/WorldMapText.h"
#include "worldmaprunner/WorldMapKeptState.h"

#include <memory>
#include <optional>
#include <span>

namespace corvath {

struct CutsceneScene;
struct DiscFileIndex;
struct DiscImage;
class Kernel;
struct TextAssets;

enum class WorldMapPhase : u8 { NotEntered, Running, PauseBegun, Paused, PauseEnding, Ended };

enum class WorldMapRequestKind : u8 { None, Field, Battle, Menu, Restart };

/// What the world map asks of its program after a frame.
struct WorldMapRequest {
    WorldMapRequestKind kind = WorldMapRequestKind::None;
    u8 keptByte = 0;
    TriggerRecord place; ///< the place record it leaves by, for the field
    u8 formation = 0;    ///< the battle setup among the 16
    u8 spare = 0;
    s32 encounterRegion = 0;
    u8 nextProgram = 0; ///< 1 the Field, 2 the Battle
    std::shared_ptr<WorldMapKeptState> kept;
};

/// What the party's sprites were last shown for.
struct PartySpriteRecord {
    std::array<u8, 3> order{255, 255, 255};
    CharacterForms forms{};
    /// Character 0's alternate sprite, taken from the field, read at most once.
    std::optional<VelkFieldSprite> alternate;
    bool alternateTried = false;
    u8 extraRows = 0; ///< character 0's alternate sprite is shown; its picture goes into the extra rows
    u32 generation = 0;
};

struct WorldMapRunner {
    /// The parts of the kernel the world map works with, and the settings it copies.
    WorldMapRunner(Kernel& kernel, GameDisc disc, const WorldMapProgramTables& tables,
                   std::shared_ptr<WorldMapKeptState> kept, WorldMapSound* sound);
    ~WorldMapRunner();
    WorldMapRunner(const WorldMapRunner&) = delete;
    WorldMapRunner& operator=(const WorldMapRunner&) = delete;

    Kernel& kernel;
    const DiscImage& discImage;
    const DiscFileIndex& fileIndex;
    const WorldMapProgramTables& programTables;
    GameState& gameState;
    WorldMapText text;
    std::shared_ptr<WorldMapKeptState> keptForBattle;
    WorldMapSound* sound = nullptr;
    std::array<u8, 4> fixFlags{1, 1, 1, 1};
    bool spriteFramesFix = false;
    EncounterRate encounterRate = EncounterRate::Original;
    u8 carriedMapFlag = 0;
    std::unique_ptr<WorldMapScene> scene;
    std::unique_ptr<WorldMapState> state;
    const CutsceneScene* cutscene = nullptr; ///< the entered cutscene's record, none while travelling
    u32 openingBlend = 2;
    WorldMapPhase phase = WorldMapPhase::NotEntered;
    u8 inPause = 0;
    u8 frameProduced = 0;
    WorldMapRequest request;
    PartySpriteRecord partySprites;
    u32 pauseFrameCounter = 0;
    u8 pauseFromPad = 0; ///< 1: no controller on port 1 paused it; 0: Start did
    u8 menuFlagAtRequest = 0;
    /// The routines the state's slots run; the game's own unless a test lends others.
    const WorldMapRoutineTable* routines = &worldMapRoutines();
    /// Cutscene routines a test lends, found before the scenes' own.
    CutsceneRoutines cutsceneRoutines;

    /// 2 vertical blanks while running, 1 in the pause.
    s32 frameLength() const { return phase == WorldMapPhase::Running ? 2 : 1; }
    /// Whether the world map plays one of its cutscenes.
    bool playsCutscene() const { return state && state->inCutscene; }

    Outcome resetSpritesAndEmitters();
    void feedPadSamples(std::span<const PadSample> samples);
    void readPad();
    Outcome resumeAfterPause();
    void toggleGears();
    Outcome checkExits();
    Outcome returnFromMenu();
    /// Whether a save state may be taken now, and the world map's place written into its copy of the game.
    bool canSaveState() const;
    void storeSavePlace(GameState& copy) const;

    /// The riding words of the game state take the party slots' riding bytes.
    void saveRidingWords();
    /// Start newly pressed or no controller: the pause may begin only while the world map stands idle.
    bool mayPause() const;
    void beginPause(u8 fromPad);
};

/// Reads the scene the game state asks for and builds the state, so that the first frame finds phase 1.
Outcome enterWorldMap(WorldMapRunner& runner);

/// None for a vehicle type the world map has no mode for.
std::optional<s32> travelModeFor(const GameState& game, bool vehicleAway);

/// The runner's frame, with the drawing object as its drawer.
Outcome stepWorldMap(WorldMapRunner& runner, std::span<const PadSample> samples, WorldMapDrawing* drawer);
Outcome updateWorldMapFrame(WorldMapRunner& runner, std::span<const PadSample> samples);
Outcome leaveWorldMap(WorldMapRunner& runner);

// The party's sprites, from directory 36.
Result<SpriteFile> readWorldMapSpriteFile(const WorldMapRunner& runner, s32 file);
Outcome loadPartySprites(WorldMapRunner& runner);
Outcome refreshPartySprites(WorldMapRunner& runner);

// The loop start, and what it keeps for a battle.
void startWorldMapSound(WorldMapRunner& runner, s32 baseFile, bool fromBattle);
void startWorldMapLoop(WorldMapRunner& runner);
std::shared_ptr<WorldMapKeptState> makeWorldMapKeptState(const WorldMapRunner& runner);

/// Among the scene's story places, the first that holds the view focus and names the story value.
void findPlaceByStory(WorldMapState& state, u16 story);

} // namespace corvath
