// The one record that holds the whole rules state of a running battle. The session owns it; every rule works
// on it, and the presentation reads it and answers through the few operations named here. It is never copied.
#pragma once

#include "battle/actions/ActionRegisters.h"
#include "battle/actions/GearTurnFigures.h"
#include "battle/data/AttackRecord.h"
#include "battle/data/BattleSetupFields.h"
#include "battle/data/StageLayout.h"
#include "battle/enemyscript/EnemyScriptState.h"
#include "battle/events/ScriptMachineState.h"
#include "battle/results/BattleRewards.h"
#include "battle/results/OutcomeRecord.h"
#include "battle/results/ResultSteps.h"
#include "battle/session/BattleOptions.h"
#include "battle/session/Combatant.h"
#include "battle/session/CommandInputState.h"
#include "battle/session/HudKernelBytes.h"
#include "battle/session/RulesFault.h"
#include "battle/session/TurnClock.h"
#include "battle/session/TurnSteps.h"

namespace corvath {

class BattleStage;
class GameState;
class StepWatch;
class NoticeSet;
struct ArctangentTable;
struct BattleScriptContext;
struct OverriddenTable;
struct BattleProgramTables;

inline constexpr u32 kBattleItemCount = 48;

/// What the kernel points at; nothing of it is owned.
struct BattleKernelLinks {
    GameState* game = nullptr;
    u32* randomSeed = nullptr; ///< Shared with the other programs.
    NoticeSet* warnings = nullptr;
    BattleStage* stage = nullptr;
    const BattleProgramTables* tables = nullptr;
    ByteSpan growthTable;
    const ArctangentTable* arctangent = nullptr;
    StepWatch* watch = nullptr; ///< Told of each step the machines take; none in a game.
};

struct PartyHeader {
    u8 fixedCompanionBattle;
    u8 eventBattle;
    u8 requestExtra;
    u8 startedByBattle;           ///< The launch's constant 1.
    std::array<u8, 3> characters; ///< kNoEnemy (127) for an empty slot.
    u8 presentCount;
    u8 reordered; ///< Phase 0 put the party in the player's order.
};

struct BattleItems {
    std::array<std::array<u8, 10>, kBattleItemCount> table;
    std::array<u8, kBattleItemCount> ammunitionElements;
    std::array<u8, kBattleItemCount> ids; ///< 1 to 47.
    std::array<u8, kBattleItemCount> counts;
    std::array<u8, kBattleItemCount> idsCopy;
    std::array<u8, kBattleItemCount> secondIds; ///< 50 to 72.
    std::array<u8, kBattleItemCount> secondCounts;
};

/// The kernel bytes that the presentation sets.
struct PresentationBytes {
    /// The fighters the show has laid down by a performance, whom its collapses leave alone; a fallen enemy whose
    /// bit is set still counts as standing.
    u16 keepStandingMask;
    u8 adjacentPerformance; ///< 1: the performer acts from beside its target.
    u8 hudReady;
    u8 frameReady;
    /// The slots the camera frames as the battle begins; no rule of the game sets it, so it stays 0.
    u16 startShot;
    /// Cleared whenever a number pops up over a fighter; nothing reads it.
    u8 numberShown;
};

class BattleKernel {
public:
    BattleKernel();
    ~BattleKernel();
    BattleKernel(const BattleKernel&) = delete;
    BattleKernel& operator=(const BattleKernel&) = delete;

    // The error byte.
    bool failed() const { return fault != RulesFault::None; }
    /// Keeps the first fault only.
    void fail(RulesFault code);

    // The shared random numbers, in the game's order of draws.
    s32 draw();
    /// One draw reduced to 0 to 99.
    u8 rollPercent();
    u8 randomInRange(u8 low, u8 high);
    /// A 16-bit draw from `low` to `high`: no draw when they are equal, `low` is 0xFFFF or `high` is 0, and the
    /// whole draw when the range is wider than it.
    u16 randomWordInRange(u16 low, u16 high);

    // Accessors of the command input and the HUD.
    u32 characterSwitches() const;
    u8 partyCharacter(u32 combatant) const;
    bool isSpecialCommandUnlocked(u32 slot, u32 command) const;
    u16 maskByLearnedCount(u8 character, u16 mask) const;

    // Applying what an action did.
    void commitOutcome(u32 record);
    void applyAmounts(u32 record);
    void clearShownAmounts();
    void applyTurnEndStatus(u32 combatant);

    // The turn clock and the first targets.
    /// The counter for `slot`'s next turn: its agility less the action's cost, less a draw of 0 to 7.
    u16 turnDelay(u32 slot);
    void startTurnCounters();
    bool canTarget(u32 actor, u32 target) const;
    /// The fighters of the other side that `slot` can aim at, those on its own position first and the weakest
    /// of them in front; the first of them, or 255.
    u8 buildTargetList(u32 slot);
    void chooseFirstTarget(u32 slot);
    /// The fighter turns toward `target`: he faces left when it stands left of him (a missing target stands at 12).
    void faceTarget(u32 slot, u8 target);

    // The turns.
    /// The forced actor, or the first ready fighter in the random order from the rotating start.
    void pickNextActor();
    /// One frame of the turn counters, while no turn runs.
    void tickTurnCounters();
    /// True while the turn goes on.
    bool stepTurn(u8 inputCode);
    void rearmActor();
    /// The party members whom the action brought back get their armed counters again.
    void rearmFlaggedMembers();
    /// The nearest entry of the target list from `current` in direction `direction` (0 right, 1 down, 2 left,
    /// 3 up), or `current` itself.
    u8 targetInDirection(u8 current, u8 direction);
    /// Pushes the target choice onto the command tasks.
    void startTargetSelection(u16 flags, u8 actingSlot, u8 listMode);

    // Around a party member's show routine, for the show.
    bool prepareShowRoutine();
    void finishShowRoutine();

    /// The 16-bit word at byte `k` of character `character`'s second record in the game state; 0 and fault 12
    /// past the state block.
    u16 secondRecordWord(u32 character, u32 k);

    // The results.
    void prepareResults();
    /// One frame of the tally; true when it moved.
    bool tallyStep();
    void finishTally();
    void playFanfareOnce();
    void writeBackBattleItems();
    void applyDrops();
    OutcomeRecord outcomeRecord() const;

    // The presentation's answers.
    void signalScriptContext(u8 context);
    void clearPendingPerformance(u8 context);

    // The battle-event scripts: `runBattleScripts` advances the mode these start.
    /// Keeps the image and its messages for the loads to come, and asks for a load.
    void startEventScripts(ScriptImage image, ByteSpan messages, u8 textMode, const OverriddenTable* overrides);
    void startScriptRun();
    void startScriptClose();
    /// Once a battle frame: the scripts' timers and the confirm of their messages.
    void tickScriptFrame(bool confirm);
    /// The closing events: `runClosingEvents` goes on every frame until it answers false.
    void beginClosingEvents();
    bool runClosingEvents();

    // What the scripts' instructions share.
    /// Byte or word `k` past `pc` of the code; 0 and fault 21 past the image.
    u8 scriptByte(u32 pc, u32 k);
    u16 scriptWord(u32 pc, u32 k);
    /// Decodes the `n` operand words after the opcode at `pc` into `script.operands`.
    void readScriptOperands(u32 pc, u32 n);
    /// The fighter an actor id names: 16 and up an enemy, below it the party slot of that character, else 0.
    u8 actorSlot(u16 id) const;
    /// False, with fault 11, past the eleven fighters.
    bool checkCombatant(u32 slot);
    void sendEventOp(u8 op, std::span<const u16> arguments);
    s32 startScriptEntry(u32 caller, u32 pc);
    s32 awaitScriptEntry(u32 caller, u32 pc, bool untilEnded);
    s32 showEventMessage(u16 message, u8 speaker, u8 flags);
    void moveContextFirst(u32 context);
    void placeConfirmCursor();
    /// The leader goes back onto the stage in his gear, and then stands in it.
    void reenterLeader();
    void settleLeader();

    bool inGear(u32 combatant) const { return places[combatant].inGear != 0; }
    /// The stage still plays what the rules asked of it.
    bool isStageBusy() const;

    BattleKernelLinks links;
    BattleSetupFields setup{};
    StageLayout stageLayout{};
    PartyHeader party{};
    std::array<Combatant, kCombatantCount> combatants{};
    std::array<CombatantPlace, kCombatantCount> places{};
    std::array<u8, kCombatantCount> present{};
    std::array<CombatantState, kCombatantCount> states{};
    PlaceOccupancy occupancy{};
    std::array<MemberBaseStats, kPartySlotCount> baseStats{};
    std::array<u16, kPartySlotCount> savedCommandFlags{};
    EnemyScriptState enemyScripts{};
    ScriptMachineState script{};
    ClosingDriver closing{};
    EndRequests endRequests{};
    BattleOptions options{};
    CommandInputState input{};
    std::array<AttackRecord, kAttackRecordCount> attacks{};
    std::array<PerformanceRemap, kPartySlotCount> remaps{};
    BattleItems items{};
    TurnClock clock{};
    TargetList targets{};
    TargetSelection targetChoice{};
    TurnSteps turn{};
    ActionRegisters action{};
    ShownTotals shown{};
    std::array<u8, kCombatantCount> affected{};
    u8 itemRecovery = 0; ///< While an item's result is committed: a recovery heals the rider in a gear.
    std::array<PerformanceRecord, kActionQueueSize> queue{};
    u32 queueCount = 0;
    GearTurnFigures gearTurn{};
    /// Taken off a member's gear agility at the battle's start, each against one of his gear's part bytes. No
    /// rule of the game sets them, so they stay 0.
    std::array<u8, 4> gearAgilityParts{};
    BattleRewards rewards{};
    ResultSteps results{};
    u16 standingMask = 0;
    PresentationBytes presentation{};
    HudKernelBytes hudBytes{};
    u8 battleOver = 0;
    u8 endCode = 0; ///< 0 while the battle goes on; 1 won, 64 escaped, 129 lost.
    RulesFault fault = RulesFault::None;
};

} // namespace corvath
