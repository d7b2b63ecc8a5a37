// The running state of one entered world map scene: everything the tasks, the cutscenes, the drawing and the sound
// share while the loop runs. The runner owns it and builds a new one for every entry; the scene and the program
// tables it points into outlive it.
#pragma once

#include "graphics/sprite/SpriteEngine.h"
#include "graphics/sprite/SpriteFile.h"
#include "text/tables/MessageTable.h"
#include "text/window/MessageWindow.h"
#include "worldmap/camera/WorldMapCamera.h"
#include "worldmap/cutscenes/CutsceneScene.h"
#include "worldmap/scene/WorldMapEmitters.h"
#include "worldmap/scene/WorldMapModel.h"
#include "worldmap/scene/WorldMapScene.h"
#include "worldmap/tasks/TaskRoutines.h"
#include "worldmap/tasks/WorldMapTask.h"
#include "worldmap/terrain/TerrainView.h"
#include "worldmap/travel/EncounterCounter.h"
#include "worldmap/travel/ObstacleEntry.h"

#include <memory>
#include <optional>
#include <string>

namespace corvath {

class GameState;
struct SpriteObject;
class WorldMapSound;
struct ArctangentTable;
struct WorldMapProgramTables;
struct WorldMapDrawing;
struct WorldMapText;

/// Travel modes: on foot, in gears, aboard a vehicle.
enum class TravelMode : s32 { OnFoot = 1, InGears = 2, Aboard4 = 4, Aboard5 = 5, Aboard6 = 6, Aboard7 = 7 };

/// The world map's fixes, one byte each, in the order the program copies them.
enum class WorldMapFix : u8 { LandmarkBackAfterBattle, Scene14SweepHeard, Scene18EffectsWait, TreesInDepthOrder };

/// A position as tasks copy it: x, y, z in 20.12 and a fourth word.
using WorldPosition = std::array<s32, 4>;

struct WorldMapTrailEntry {
    WorldPosition position{};
    s16 facing = 0;
    s16 pad = 0;
};

static_assert(sizeof(WorldMapTrailEntry) == 20);

inline constexpr s32 kTrailLength = 32;
inline constexpr s32 kMarkRingLength = 16;

/// {x >> 12, value, z >> 12}.
struct GroundMark {
    u16 x = 0, value = 0, z = 0;
};

/// The trigger the party stands in, as the last look-up found it.
struct CurrentTrigger {
    s16 nameMessage = -1;   ///< wanted in the one-line name window, -1 none
    s16 windowMessage = -1; ///< wanted in the four-line window, -1 none
    TriggerRecord place;
    u8 present = 0;
    s32 kind = -1; ///< the list it came from, 4 for the vehicle places, -1 none
    s32 index = -1;
};

/// Fade quads and the pause: the world map's screen fade.
struct ScreenFade {
    s32 step = 0;
    s32 mode = 0;
    s32 shownMode = 0;
};

struct WorldMapPad {
    u16 held = 0;
    u16 pressed = 0;
    u16 third = 0;
    u8 stickX = 0x80;
    u8 stickY = 0x80;
    u16 word = 0;
};

/// `readAnalogStick`'s answer, the heading first.
struct WorldMapStick {
    std::array<u8, 8> result{};
    u8 active = 0;
};

struct ScreenWaver {
    std::array<u16, 192> rowRanges{};
    std::array<s16, 192> rowShifts{};
    u8 setUp = 0;
};

struct WorldMapState {
    WorldMapState(const WorldMapProgramTables& tables, WorldMapScene& scene);
    ~WorldMapState();
    WorldMapState(const WorldMapState&) = delete;
    WorldMapState& operator=(const WorldMapState&) = delete;

    const WorldMapProgramTables* programTables;
    WorldMapScene* scene;
    TerrainView terrain;
    GameState* gameState = nullptr;
    u32* seed = nullptr;
    const ArctangentTable* arctangent = nullptr;
    WorldMapText* text = nullptr;
    std::array<u8, 4> fixes{1, 1, 1, 1};
    WorldMapTaskSlots tasks{};
    std::vector<WorldMapModel> models;
    s32 fifthModelOffset = -1;
    WorldMapEmitters emitters; ///< with the particle pool, which the game calls the shape block
    std::array<DriftObject, kDriftObjectCount> driftObjects{};
    ScreenWaver waver;
    SpriteEngine sprites;
    std::vector<std::unique_ptr<SpriteObject>> spriteObjects;
    std::array<std::array<u16, 4>, kWorldMapTaskSlots> creationWords{};
    std::array<std::optional<SpriteFile>, 6> partySprites; ///< party slots 0 to 2, then their gears
    std::array<u8, 3> gearShown{255, 255, 255};
    MessageWindow nameWindow{32, 1};
    MessageWindow messageWindow{32, 4};
    s32 travelMode = 0;
    WorldPosition viewFocus{};
    u16 viewFocusFacing = 0;
    WorldPosition startPosition{};
    s32 startFacing = 0;
    s32 entranceWord = 0;
    s32 sceneNumber = 0;
    s32 placeIndex = 0; ///< place map & 0x3FFF minus 1024
    s32 returnFromBattle = 0;
    s32 noPlaceUpdate = 0;
    WorldMapCamera camera;
    /// 20.12: the point a cutscene's camera eases its focus towards. The game's state record leaves it unnamed.
    std::array<s32, 3> focusGoal{};
    std::array<WorldMapTrailEntry, kTrailLength> trail{};
    u16 trailIndex = 0;
    std::array<std::array<s16, 2>, 32> landmarkDirections{};
    ObstacleList obstacles;
    u16 touchResult = 0; ///< code in the low byte, owner slot in the high byte
    WorldPosition outPosition{};
    std::array<GroundMark, kMarkRingLength> marks{};
    CurrentTrigger trigger;
    EncounterCounter encounters;
    s32 fading = 0;
    s32 menuRequest = 0;
    s32 l2r2NewlyHeld = 0, l2r2Held = 0, l2r2HeldAtCheck = 0;
    s32 playerControl = 0; ///< 0 ends the loop
    s32 exitCode = 0;      ///< 0 the field, 1 a battle
    s32 frameParity = 0;
    s32 frameClock = 0; ///< 64 more every scene frame; also the sea's wave phase
    s32 partyCount = 0;
    ScreenFade fade;
    u8 inCutscene = 0;
    u8 treesHidden = 0;
    /// Set for the frame in which a cutscene moves the camera at once: the trees are then looked for round the view
    /// focus, not round the blocks that the last frame's ground covered.
    u8 blockRecentre = 0;
    s32 era = 0;
    u8 vehicleAway = 0;
    u8 worldMapFlag = 0;
    s32 markIndex = 0;
    WorldMapPad pad;
    u8 analogMovement = 0;
    WorldMapStick stick;
    std::vector<s32> spriteDelaysToRestore;
    u8 restoreSkip = 0; ///< set by a slowed walk: this frame keeps the members' stretched sprite paces
    std::optional<MessageTable> sceneMessages;
    s32 fadeLevel = -1; ///< the fade quad's grey level, -1 none
    u8 overlay = 0;
    s32 frameMarks = 0;
    std::array<s32, kWorldMapTaskSlots> spriteDepths{};
    std::optional<std::string> fault;
    s32 drawnScreenCentreY = 0;
    WorldMapDrawing* drawer = nullptr; ///< the drawing object during a tick
    WorldMapSound* sound = nullptr;
    /// The routines the slots run; the game's own unless a test lends others.
    const WorldMapRoutineTable* routines = &worldMapRoutines();
    /// Cutscene routines a test lends, found before the scenes' own.
    CutsceneRoutines lentCutsceneRoutines;

    /// Replaces any sentence there is.
    template <typename... Pieces>
    void setFault(const Pieces&... pieces)
    {
        fault = concat(pieces...);
    }
    bool faulted() const { return fault.has_value(); }
    /// The sentence, which the state keeps.
    Outcome takeFault() const;

    // The task slots; the routines live in their families' files.
    void spawnWorldMapTask(u8 startRoutine, u8 runRoutine);
    void runWorldMapTasks();
    u16 dispatchWorldMapTask(s32 slot, u8 routine);
    void restartWorldMapTask(u8 routine, s32 slot);
    bool signalWorldMapTask(s32 slot, u16 value);

    // What every routine family asks of the state.
    u8 partyMember(s32 i) const;
    u8 partyMemberInGear(s32 i) const;
    void setPartyMemberInGear(s32 i, u8 riding);
    std::optional<u8> gearOfCharacter(u32 character) const;
    u16 gameWord(size_t offset) const;
    void setGameWord(size_t offset, u16 value);
    u16 vehicleWord() const;
    void setFocus(const WorldMapTask& task);
    void resetTrail(const WorldPosition& position, s16 facing);
    void pushTrail(const WorldMapTask& task);
    void pushMark(u16 value, const WorldPosition& position);
    void checkTriggers(const WorldMapTask& task, s32 list);
    /// Dust under the task on ground of kind 3: its emitter group starts there, or stops elsewhere.
    void groundEffect(s32 group, const WorldMapTask& task);
    SpriteObject* taskSprite(const WorldMapTask& task) const;
    s32 taskAnimation(const WorldMapTask& task) const;
    void startTaskAnimation(const WorldMapTask& task, s32 animation);
    void createTaskSprite(s32 slot, const SpriteFile& file, u32 baseOffset, std::array<u16, 4> words, s32 animation,
                          s32 scale);
    void playSong(s32 song);
    void setSongVolume(s32 level, s32 ticks);
    void playEffect(s32 effect);
    void syncPartyGear();
    void resetEncounters();
};

} // namespace corvath
