// The running field: the loaded map, its state, and the state machine that steps it a frame at a time. When it needs
// another program or the Menu it leaves a request for its host and waits. Its operations lie in `runner/`, by topic.
#pragma once

#include "field/FieldLights.h"
#include "field/FieldRequest.h"
#include "field/FrameState.h"
#include "field/state/FieldState.h"
#include "kernel/ProgramRequest.h"
#include "kernel/pad/PadSample.h"
#include "kernel/state/GameState.h"

namespace corvath {

class FieldSpriteSystem;
class Kernel;
class SpriteDrawHooks;
struct FieldTickInput;
struct GameDisc;
struct MapArchive;
struct PlayerSettings;
struct SpriteFile;

struct EntryFlags {
    bool entryLoadedFromSave = false;
    bool entryFade = false;       ///< The previous picture fades away first.
    bool entryBlockInput = false; ///< After a save, the pad is ignored for a while and until it is let go.
};

/// Both are null in a game without sound.
struct FieldSoundLinks {
    FieldMusicService* music = nullptr;
    GameSoundService* soundService = nullptr;
};

/// The party as it went into the Menu.
struct MenuParty {
    PartySlots characters{};
    std::array<u8, kPartySize> riding{};
};

/// The level of a held picture at full brightness, 16.16.
inline constexpr s32 kFullFadeLevel = 128 << 16;

/// How long the steps of a sprite's script wait that take their length from the field.
inline constexpr s32 kOrdinarySpriteWait = 255;

class FieldRunner {
public:
    /// All that it is given outlives the runner.
    FieldRunner(Kernel& hostKernel, const GameDisc& gameDisc, PartySpriteFiles& partySprites,
                FieldSoundLinks soundLinks);
    FieldRunner(const FieldRunner&) = delete;
    FieldRunner& operator=(const FieldRunner&) = delete;
    ~FieldRunner();

    void applySettings(const PlayerSettings& settings);
    void setDiscNumber(u8 number);

    Outcome enterMapFresh(s32 map, EntryFlags flags);
    Outcome enterMapResuming(s32 map, const FieldReturnRecord& record, EntryFlags flags);

    /// How many samples the next frame takes.
    s32 frameLength() const;
    /// Runs the checks of a running frame from `point` on.
    Outcome continueChain(ChainPoint point);
    /// One tick of the world, with the lights and faults that follow from it.
    Outcome stepField(bool endsFrame, s32 spriteWait = kOrdinarySpriteWait);
    Outcome endFrame();
    /// The light record that another program hands back; the gears' lighting follows what is left valid.
    void takeLightRecord(const Matrix& record);

    void raiseRequest(const FieldRequest& wanted, ChainPoint resumeAt = ChainPoint::Controller);
    Outcome raiseDepartureRequest(FieldRequestKind kind);
    Outcome resumeAfterMenu(EntryMode gameMode);
    Outcome saveSnapshot(FieldBattleSnapshot& snapshot) const;
    FieldReturnRecord makeReturnRecord() const;

    Kernel& kernel;
    const DiscImage& disc;
    const DiscFileIndex& fileIndex;
    PartySpriteFiles& partySpriteFiles;
    const FieldSoundLinks sound;
    std::unique_ptr<FieldDiscFiles> fileReader;

    // The settings. Each map's state gets a copy of `options`.
    FieldOptions options;
    TextSpeed textSpeed = TextSpeed::Original;
    AutoAdvance autoAdvance = AutoAdvance::Off;
    s32 doorPause = 0; ///< In vertical blanks.
    bool partyChangeAnywhere = false;

    // The map. Every load replaces all of it.
    std::unique_ptr<MapArchive> mapArchive;
    std::unique_ptr<EventScriptImage> scriptImage;
    std::vector<SpriteFile> spriteFiles;
    std::unique_ptr<FieldSpriteSystem> spriteSystem;
    FieldState state;
    s32 mapLoadSerial = 0;
    FieldLights lights;
    std::shared_ptr<const FieldBattleSnapshot> battleSnapshot;

    // The frame driver.
    FrameState frameState = FrameState::EntryFadeIn;
    FramePhase framePhase = FramePhase::Ordinary;
    s32 countdown = 0;      ///< Frames left of a timed state; the transitions count it up.
    s32 entryFadeLevel = 0; ///< Of the held picture, 16.16.
    s32 fadeCount = 0;      ///< Frames of a Menu fade so far.
    MapTransition changeTransition = MapTransition::ZoomOut;
    EntryFlags entry;
    bool entryResumed = false;
    u32 savedFrameCounter = 0; ///< A pause does not count.
    SpriteDrawHooks* sceneDuringFrame = nullptr;

    // What passes between the runner and its host.
    FieldRequest request;
    ChainPoint resumeCode = ChainPoint::Controller;
    FieldRequest pendingMenuRequest;
    MenuParty menuPartyBytes;
    s32 movieFrame = 0;
    s16 viewAngle = 0; ///< How far the player has turned the free view.

    // The pad.
    s32 doorPauseLeft = 0;
    s32 inputHold = 0;
    bool inputBlockedUntilRelease = false;
    bool boardingLatch = false;

private:
    friend Outcome runFieldFrame(FieldRunner&, std::span<const PadSample>, SpriteDrawHooks*);

    // FieldInputFeed.cpp
    void feedSamples(std::span<const PadSample> samples);
    FieldTickInput makeTickInput();
    void readPad();
    /// Raises the restart when its buttons are held.
    bool takeSoftReset();

    // FrameDriver.cpp
    Outcome runState(std::span<const PadSample> samples);
    void haltFor(FrameState wait);
    Outcome goOnAfterHalt(ChainPoint point);
    Outcome checkSpriteFault() const;
    Outcome stepControllerWait();
    Outcome stepPaused();

    // FrameChain.cpp. Each check says whether the chain goes on.
    Result<bool> runChainPoint(ChainPoint point);
    bool checkController();
    bool checkPause();
    Result<bool> runTick();
    Result<bool> checkBattleAndMapChange();
    Result<bool> checkProgramExits();
    bool checkMapPicture();
    bool checkMovie();
    bool checkMenu();
    void checkMenuButton();

    // MapLoad.cpp
    Outcome loadMap(s32 map, FieldState* oldState, const FieldReturnRecord* record);
    Outcome readMapFiles(s32 map);
    void linkState(s32 map);
    Outcome createActors();
    Outcome loadPartySprites(const FieldReturnRecord* record);
    void makeFieldSpriteSystem(const std::array<u32, 2>& keptValues);
    std::array<u32, 2> spriteKeptValues() const;
    void applyOptions();

    // MapEntry.cpp. A record makes it a return from a battle.
    Outcome enterMap(s32 map, const FieldReturnRecord* record, EntryFlags flags);
    Outcome placeActors(s32 map, bool resume);
    Outcome finishEntry();
    Outcome stepEntryFadeIn();
    Outcome stepEntryFromPicture();
    void fadeHeldPicture(s32 step);

    // MapChange.cpp
    Outcome beginMapChange(bool& waiting);
    Outcome beginFadingChange(bool& waiting);
    Outcome beginHeldPictureChange(bool& waiting);
    Outcome stepMapChangeFadeOut();
    Outcome stepMapChangeTransition();
    Outcome finishMapChange();
    void completeMapChange();

    // MapPicture.cpp
    Outcome stepMapPicture();

    // MovieStates.cpp
    Outcome stepMovieStart();
    Outcome stepMovie(std::span<const PadSample> samples);
    Outcome runDuringMovie(std::span<const PadSample> samples);
    Outcome endMovie();

    // MenuFades.cpp
    void prepareMenu();
    Outcome stepMenuFade();
    Outcome refreshPartyAfterMenu();
};

/// One frame, on as many samples as `frameLength` asks for. `scene` is told of the sprites to draw, and may be null.
Outcome runFieldFrame(FieldRunner& runner, std::span<const PadSample> samples, SpriteDrawHooks* scene);

} // namespace corvath
