// The battle's performance player: two stacks of cooperative routines that turn the rules' performance records and
// the battle events' operations into walks, animations, sequences, camera aims, effect files and voices. A
// routine never blocks; whatever takes time is waited for by yielding until the next frame.
#pragma once

#include "battle/data/BattleProgramTables.h"
#include "battle/session/BattleStage.h"
#include "battleview/files/BattleSpriteFile.h"
#include "graphics/sprite/SpriteHost.h"
#include "graphics/sprite/SpriteObject.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace corvath {

class BattleMachine;
class BattleShow;
struct BattleEventObjects;
struct PerformanceRecord;
enum class StopCode : u8;

/// The routines' kinds; a frame's `kind` is one of them.
enum class ShowRoutineKind : u8 {
    Root = 0,
    Playback = 1,
    RecordPerformance = 2,
    RecordStep = 3,
    PlaybackRecord = 4,
    WaitReaction = 5,
    Collapse = 6,
    WaitStances = 7,
    TurnShow = 8,
    PrepareNextTurn = 9,
    Settle = 10,
    AwaitImages = 11,
    WaitPending = 12,
    LoadAttackFile = 13,
    WaitObjects = 14,
    PlaybackStart = 15,
    HitNumbers = 16,
    ReturnToStances = 17,
    EndBattle = 18,
    RecordSpecial = 19,
    QueuedAnimation = 20,
    LoadEffectFile = 21,
    PartyFormSequence = 22,
    RefreshPartyGears = 23,
    EffectForPerformer = 24,
    ChangeForm = 25,
    SettleAndLoadBank = 26,
    EventAttack = 27,
    EventAllAttack = 28,
    VoiceSet = 29,
};
inline constexpr u8 kShowRoutineKinds = 30;

/// What one step of a routine tells the stack runner.
enum class ShowStepResult : u8 {
    Done = 0,   ///< Pop it and go on with the frame below.
    Pushed = 1, ///< It pushed a child: run the new top frame now.
    Again = 2,  ///< Run the top frame again now.
    Yield = 3,  ///< Stop running this stack until the show is called again.
};

/// One frame of a routine stack.
struct ShowRoutineFrame {
    u8 kind = 0;
    u8 state = 0; ///< 0 when pushed.
    s32 argA = 0;
    s32 argB = 0;
};

struct ShowRoutineStack {
    static constexpr s32 kDepth = 16;

    std::array<ShowRoutineFrame, kDepth> frames{};
    s32 count = 0; ///< The top frame is `frames[count - 1]`.
};

/// What a playback's performer is doing now.
namespace WalkMode {
constexpr u32 None = 0;
constexpr u32 Approaching = 2;
constexpr u32 AtTarget = 4;
constexpr u32 WalkingHome = 5;
constexpr u32 AlongRoute = 6;
constexpr u32 AwaitingEffect = 7;
constexpr u32 GearActs = 8;
constexpr u32 GearNextRecord = 9;
constexpr u32 Home = 10;
} // namespace WalkMode

/// An end-of-animation listener bound to the show.
class ShowListener : public SpriteScriptCallback {
public:
    enum class Kind : u8 { Step, Count, Done };

    ShowListener(BattleShow& show, Kind kind) : show_(show), kind_(kind) {}
    void scriptEvent(SpriteObject& object, u32 code) override;
    /// The sprite's animation script reached its end.
    void onAnimationEnd(SpriteObject& object);

private:
    BattleShow& show_;
    Kind kind_;
};

/// A battle event's object file, and the object number it was read as.
struct EventObjectFile {
    std::unique_ptr<BattleSpriteFile> file;
    u16 object = 0;
};

class BattleShow {
public:
    static constexpr s32 kNoSlot = -1;

    BattleShow();
    BattleShow(const BattleShow&) = delete;
    BattleShow& operator=(const BattleShow&) = delete;

    BattleMachine* machine = nullptr;
    ShowListener stepListener{*this, ShowListener::Kind::Step};
    ShowListener countListener{*this, ShowListener::Kind::Count};
    ShowListener doneListener{*this, ShowListener::Kind::Done};
    ShowRoutineStack mainStack;
    ShowRoutineStack requestStack;
    s32 collapsedCount = 0;
    bool playbackActive = false;
    u32 actorSlot = 0;
    u32 playbackSlot = 0;
    u32 walkMode = WalkMode::None;
    u32 waypointIndex = 1;
    u32 pendingSteps = 0;
    u32 endArgument = 0;
    s32 lastDistance = 0;
    bool animationDone = true;
    u32 arrivalCode = 0;
    bool objectRecordStarted = false;
    std::array<s32, 12> collapseSlots{};
    SpriteObject* playbackPerformer = nullptr;
    SpriteObject* playbackTarget = nullptr;
    SpriteObject* recordPerformer = nullptr;
    u32 reactionSlot = 0;
    u32 waitFrames = 0;
    std::array<s32, 3> hitNumbers{};

    /// The file the current performer's attacks and effects come from, and whose it is.
    std::unique_ptr<BattleSpriteFile> attackFile;
    /// An effect file read before its images are placed.
    std::unique_ptr<BattleSpriteFile> pendingAttackFile;
    bool attackFileReady = false;
    /// Files no longer current that sprites may still show.
    std::vector<std::unique_ptr<BattleSpriteFile>> retiredAttackFiles;
    s32 attackFileSlot = kNoSlot;
    bool attackEffectsRegistered = false;

    u16 collapsedMask = 0;
    u32 endedAnimations = 0;
    u8 poseFlag = 0;
    u8 transformMode = 0;
    s16 pendingRequest = 0; ///< An effect request of the objects' sequences; 0 none.
    bool requestDone = false;
    /// The running battle event's objects; not owned.
    const BattleEventObjects* eventObjects = nullptr;
    bool eventSoundSetActive = false;
    std::array<SpriteObject*, 16> eventSprites{};
    std::array<u32, 16> eventSpriteIds{}; ///< The engine's id of each, which tells a pooled object made anew.
    std::vector<EventObjectFile> eventObjectFiles;
    Bytes voiceSetFile;
    u32 voiceId = 0;

    /// The characters' effect tables; none makes every effect code a stop.
    const CharacterEffectTable* effectTables = nullptr;

    /// The event effect set's id, the 16-bit value at its byte 20; 0 without one of 22 bytes or more.
    u16 eventSoundSetId() const;

    /// Every routine, the playback and the battle's files dropped, for a new battle.
    void reset();

    // The routine machine.
    /// Runs the main stack, a root routine at its bottom: true when it ran empty, false when a routine yielded.
    bool runMainRoutines();
    bool runRoutines(ShowRoutineStack& stack);
    bool runRequestRoutines();
    ShowStepResult runShowStep(ShowRoutineFrame& frame);
    /// Gives the caller its next state and pushes the child above it; false, with a stop, when there is no room.
    bool pushShowRoutine(ShowRoutineFrame& caller, u8 newState, ShowRoutineKind kind, s32 argA = 0, s32 argB = 0);
    /// `pushShowRoutine` as a step's answer: `Pushed`, or `Done` when the push failed.
    ShowStepResult push(ShowRoutineFrame& caller, u8 newState, ShowRoutineKind kind, s32 argA = 0, s32 argB = 0);
    void latchError(StopCode code, std::string message = {});
    bool hasStopped() const;

    // The entry operations: each pushes its routine on the request stack and runs that stack; true when it ran
    // empty.
    bool runRoutine(ShowRoutineKind kind, s32 argA = 0, s32 argB = 0);
    bool prepareNextTurn(s32 slot);
    bool showHit(u32 slot, const std::array<s32, 3>& numbers);
    bool returnToStances();
    bool settle();
    bool changeForm(s32 slot);
    bool endBattle(s32 how);
    void startPlayback(u8 flags, u32 slot, u8 tag, u8 endArgument);
    void endPlayback();

    // Records (the performance records the rules wrote for the action).
    /// The record at the slots' action number; record 0, with a stop, past the table.
    const PerformanceRecord& currentRecord();
    /// False when the record's actor has no sprite.
    bool selectRecordActor();
    void handleControlCode(SpriteObject& performer, u8 code);
    bool usesSecondAnimationSet(const SpriteObject& performer) const;
    /// The old performer goes back to its idle animation when `slot` takes over from it.
    void releasePerformer(u32 slot);

    // Walks and facing.
    void pickTargets(SpriteObject& performer);
    s32 collectTargets(u16 mask, std::array<SpriteObject*, 12>& list, SpriteObject* performer);
    void faceEachOther(SpriteObject& a, SpriteObject& b);
    void faceDefault(u32 slot);
    void startWalk(SpriteObject& performer, s32 animation);
    void nextWaypoint(SpriteObject& performer);
    void approachTarget(SpriteObject& performer, SpriteObject* target);
    void arrive(SpriteObject& performer, SpriteObject* target);

    // Stances.
    u8 stanceOf(u32 slot) const;
    /// The animation a stance stands for on `sprite`: its idle animation for stance animation 1.
    s32 stanceAnimationOf(u32 slot, const SpriteObject& sprite) const;
    void applyStance(u32 slot);
    void updateStatusMarks(SpriteObject& sprite, u32 slot);

    // The battle events.
    void setEventObjects(const BattleEventObjects* objects);
    EventOpResult runEventOp(const EventOpRecord& op);
    u32 eventEffectId(u16 effect, bool slotsBank);
    void loadEventObject(u32 index, u32 object);
    /// Event operation 16: the slot's sprite plays `animation` and tells the rules when it ends.
    void playEventAnimation(u32 slot, s32 animation);
    void dropEventObject(u32 index);
    /// Event sprite `index` while it is the object it was made as; none when its script ended it meanwhile.
    SpriteObject* eventSprite(u32 index) const;
    /// Operations 20 (a walk, with the arrival watch) and 21 (a run) toward `goal`.
    void walkEventSprite(SpriteObject& sprite, const ShortVector& goal, bool walks);

    // The attack and effect files.
    /// The battle slots' scripts or any sprite object still refer to the file or one of its section sprites.
    bool isFileInUse(const BattleSpriteFile& file) const;
    /// The attack file's sections go to the battle slots and the sound bridge; the last effect set's id, or -1.
    s32 registerAttackEffects();
    /// The acting performer takes the attack file's effect: true when it plays the effect itself, false when an
    /// effect object spawned from it does (or nothing could be bound).
    bool bindAttackEffect();
    void retireAttackFile();
    /// Destroys the retired files that nothing uses any more, keeping the others in order.
    void purgeRetiredFiles();
    /// Destroys the event objects' files that no sprite, script or pending image uses any more, and takes them off
    /// the writable files, so that an event that opens and closes its objects over and over holds no more than it
    /// shows.
    void purgeEventObjectFiles();
    /// The file and its section sprites join the files that scripts may use.
    void addWritable(BattleSpriteFile& file);

    // What the routines share.
    SpriteObject* slotSprite(u32 slot) const;
    /// The slot's sprite, or none with stop code 7.
    SpriteObject* neededSprite(u32 slot);
    bool isWithdrawn(u32 slot) const;
    bool isInGear(u32 slot) const;
    void startAnimation(SpriteObject& sprite, s32 animation);
    void startIdle(SpriteObject& sprite);
    /// The listener goes, so that the sprite plays its idle animation at its end again.
    static void removeListener(SpriteObject& sprite);
    static void hook(SpriteObject& sprite, ShowListener& listener) { sprite.scriptCallback = &listener; }
    static bool liesDown(const SpriteObject& sprite);
    static bool animationAsksForSecondSet(const SpriteObject& sprite);
    /// The integer angle from `from` toward the point (x, z).
    s32 angleToward(const SpriteObject& from, s32 x, s32 z) const;
    void clearPending();
    void startPending();

    // The routines, by kind.
    ShowStepResult root(ShowRoutineFrame& frame);
    ShowStepResult playback(ShowRoutineFrame& frame);
    ShowStepResult recordPerformance(ShowRoutineFrame& frame);
    ShowStepResult recordStep(ShowRoutineFrame& frame);
    ShowStepResult playbackRecord(ShowRoutineFrame& frame);
    ShowStepResult waitReaction(ShowRoutineFrame& frame);
    ShowStepResult collapse(ShowRoutineFrame& frame);
    ShowStepResult waitStances(ShowRoutineFrame& frame);
    ShowStepResult turnShow(ShowRoutineFrame& frame);
    ShowStepResult prepareNextTurnStep(ShowRoutineFrame& frame);
    ShowStepResult settleStep(ShowRoutineFrame& frame);
    ShowStepResult awaitImages(ShowRoutineFrame& frame);
    ShowStepResult waitPending(ShowRoutineFrame& frame);
    ShowStepResult loadAttackFile(ShowRoutineFrame& frame);
    ShowStepResult waitObjects(ShowRoutineFrame& frame);
    ShowStepResult playbackStart(ShowRoutineFrame& frame);
    ShowStepResult hitNumbersStep(ShowRoutineFrame& frame);
    ShowStepResult returnToStancesStep(ShowRoutineFrame& frame);
    ShowStepResult endBattleStep(ShowRoutineFrame& frame);
    ShowStepResult recordSpecial(ShowRoutineFrame& frame);
    ShowStepResult queuedAnimation(ShowRoutineFrame& frame);
    ShowStepResult loadEffectFile(ShowRoutineFrame& frame);
    ShowStepResult partyFormSequence(ShowRoutineFrame& frame);
    ShowStepResult refreshPartyGears(ShowRoutineFrame& frame);
    ShowStepResult effectForPerformer(ShowRoutineFrame& frame);
    ShowStepResult changeFormStep(ShowRoutineFrame& frame);
    ShowStepResult settleAndLoadBank(ShowRoutineFrame& frame);
    ShowStepResult eventAttack(ShowRoutineFrame& frame);
    ShowStepResult eventAllAttack(ShowRoutineFrame& frame);
    ShowStepResult voiceSet(ShowRoutineFrame& frame);

private:
    /// The playback's fields as a battle or a playback starts them; no playback runs.
    void restartPlaybackState();
    bool pushEntry(ShowRoutineKind kind, s32 argA, s32 argB);
    ShowStepResult performRecordCode(ShowRoutineFrame& frame, SpriteObject& performer, u8 code);
    ShowStepResult performAction(ShowRoutineFrame& frame, SpriteObject& performer, u8 code);
    void walkHome(ShowRoutineFrame& frame);
    bool takeArrival(ShowRoutineFrame& frame, SpriteObject& performer);
    ShowStepResult watchDistance(SpriteObject& performer);
};

} // namespace corvath
