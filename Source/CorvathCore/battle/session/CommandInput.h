// The party's command input: a stack of up to four tasks that a member's turn steps once a frame. The bottom
// task runs the command ring; confirming a command pushes its task, which waits, finishes or pushes another.
#pragma once

#include "base/Flags.h"
#include "base/Types.h"

namespace corvath {

class BattleKernel;
struct CommandTask;

/// What a task answers.
enum class TaskStep : u8 {
    Wait = 0,     ///< Again next frame.
    Finished = 1, ///< Popped; the task below goes on in the same frame.
    Pushed = 2,   ///< The new top runs at once.
};

/// The kinds of command task.
enum class TaskKind : u8 {
    CommandFlow = 1,
    AutoAction = 2,
    ComboInput = 3,
    GearAttack = 4,
    ItemList = 5,
    VidizList = 6,
    GearSpecials = 7,
    DaravuvadChain = 8,
    TargetChoice = 9,
    CarryOutVidiz = 10,
    CarryOutItem = 11,
    GunnerPanelOn = 12,
    GunnerPanelOff = 13,
    AttackTarget = 14,
    CallGear = 15,
    Wait = 16,
};

/// The frame's menu input codes.
namespace MenuInput {
inline constexpr u8 Right = 0, Down = 1, Left = 2, Up = 3;
inline constexpr u8 Circle = 4, Cross = 5, Square = 6, Triangle = 7;
inline constexpr u8 None = 8, L2 = 12, Select = 13, Start = 14;
inline constexpr u8 Blocked = 255;
} // namespace MenuInput

/// The battle's menu sounds.
namespace MenuSound {
inline constexpr u8 Cursor = 76, Confirm = 77, Cancel = 78, Locked = 79, RingOpens = 90;
} // namespace MenuSound

void startCommandInput(BattleKernel& kernel, u32 slot);
void startAutoAction(BattleKernel& kernel, u32 slot);
/// True while no fault is set and a task is left.
bool stepCommandInput(BattleKernel& kernel, u8 inputCode);
void runCommandTasks(BattleKernel& kernel);
/// The menu sound of a code the pad gave, and the code the menus see.
u8 filterMenuInput(BattleKernel& kernel, u8 code);

TaskStep pushTask(BattleKernel& kernel, TaskKind kind);
TaskStep pushWait(BattleKernel& kernel, u8 frames);
/// 1 << i for fighters 0 to 15, 0x8000 >> (i - 16) for 16 to 31, 0 for 255; anything else is fault 17.
u16 combatantBit(BattleKernel& kernel, u32 combatant);
void menuSound(BattleKernel& kernel, u8 sound);
/// One of the HUD's commands, when there is a stage.
void hudCommand(BattleKernel& kernel, u8 command, u8 a = 0, u8 b = 0);
/// The member's saved points; when they change his panel lays its figures out again, as it does for his hit points.
void setSavedPoints(BattleKernel& kernel, u32 slot, u8 points);
/// The member's turn panels close with his ring, which the HUD then draws no more.
void leaveSlot(BattleKernel& kernel, u8 slot);
void playStageSound(BattleKernel& kernel, u8 sound);

/// The record at the queue's count closes the member's input.
void closeInput(BattleKernel& kernel, u32 slot);
/// The 16-bit word at byte `k` of the character's second record, as the menus read it: the learned daravuvads
/// (byte 0) only as many as his growth row lists.
u16 secondRecordWordOf(BattleKernel& kernel, u8 character, u32 k);
/// Each hidden enemy of `mask` gets a record that shows it before the action lands.
void revealTargets(BattleKernel& kernel, u8 actor, u16 mask);
/// Every record of the queue is made ready for `actor` against `target`.
void resetActionQueue(BattleKernel& kernel, u8 actor, u8 target);

/// What a hit tells the input.
enum class HitFlag : u8 {
    Daravuvad = 0x01,
};
/// One hit of `cost` points (a level in a gear) on the member's target, resolved and queued for the show.
Flags<HitFlag> queueHit(BattleKernel& kernel, u32 slot, u8 cost, bool allAtOnce);

/// The ring command that an accepted attack press leaves: the attack's input again (5 on foot, 25 in a gear), or,
/// when the ring had just been shown (the HUD draws it), the same input as 100 or 101, which fades the ring first.
u8 ringCommandAfterPress(const BattleKernel& kernel, bool inGear);
/// Once an input: the member's target becomes the cursor's, and the record that opens his attack is placed.
void lockTarget(BattleKernel& kernel, u32 slot);
/// Unless the target is locked, the cursor's target is shown with the directions that would move it; true when
/// the gunner's panel was pushed to open first.
bool showTargetChoices(BattleKernel& kernel, u32 slot);
/// While the target is free, a direction moves it.
void moveTarget(BattleKernel& kernel, u32 slot, u8 code);

/// The member takes a free gear position and his gear is pushed onto the stage.
void startGearCall(BattleKernel& kernel, u32 slot);
/// Once the stage has played the gear's arrival: the member fights in it, and his turn is done.
void finishGearCall(BattleKernel& kernel, u32 slot);

TaskStep runCommandFlow(BattleKernel& kernel, CommandTask& task);
TaskStep runAttackTarget(BattleKernel& kernel, CommandTask& task);
/// The attack inputs on foot and in a gear read one frame's press a run and end, unless a hit waits for the next
/// frame; the ring pushes them again each frame, so it sees between two runs when the show blocks the input.
TaskStep runComboInput(BattleKernel& kernel, CommandTask& task);
TaskStep runCarryOutVidiz(BattleKernel& kernel, CommandTask& task);
TaskStep runAutoAction(BattleKernel& kernel, CommandTask& task);
TaskStep runTargetSelection(BattleKernel& kernel, CommandTask& task);
TaskStep runGearAttack(BattleKernel& kernel, CommandTask& task);
TaskStep runItemList(BattleKernel& kernel, CommandTask& task);
TaskStep runVidizList(BattleKernel& kernel, CommandTask& task);
TaskStep runGearSpecials(BattleKernel& kernel, CommandTask& task);
TaskStep runDaravuvadChain(BattleKernel& kernel, CommandTask& task);
TaskStep runCarryOutItem(BattleKernel& kernel, CommandTask& task);
TaskStep runCallGear(BattleKernel& kernel, CommandTask& task);

} // namespace corvath
