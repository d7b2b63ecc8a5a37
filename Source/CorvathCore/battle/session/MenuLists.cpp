// The lists the ring opens: the battle's items, the member's Vidizes and his gear's specials. Each opens its
// panel a row a frame, moves its cursor, asks for the target of the entry confirmed, and hands the choice to the
// task that carries it out.
#include "battle/data/BattleProgramTables.h"
#include "battle/data/ItemRecord.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battle/session/CommandInput.h"
#include "battle/session/CommandLists.h"

#include <span>

namespace corvath {

namespace {

namespace Hud {
constexpr u8 TargetsListed = 8, TargetLocked = 9, ListRow = 13, ItemsTyped = 14, ItemsOpen = 15, ItemsShown = 16,
             VidizOpen = 17, VidizFrame = 18, VidizShown = 19, EntryChosen = 20, ListBack = 21, AskTarget = 22,
             ListClosed = 23, ListRowClosed = 24, SpecialsOpen = 25, SpecialsShown = 26, PartsHidden = 29;
} // namespace Hud

/// What makes one list differ from the others.
struct ListKind {
    ListShape shape;
    std::span<const u8> openingRows; ///< The panel's rows, one a frame.
    u8 withLastRow;                  ///< The HUD command sent with the last of them.
    u8 listMode;                     ///< What the HUD shows while the list is open.
    u8 chosenRow;                    ///< HUD command 20's second figure.
    u8 closedRows;                   ///< HUD command 24 for rows 0 up to this.
    TaskKind carriedOutBy;
    u8 follow; ///< The HUD command that follows the cursor, sent each frame the player browses.
};

constexpr u8 kItemRows[] = {0, 1};
constexpr u8 kVidizRows[] = {16, 17, 18, 19};
constexpr u8 kSpecialRows[] = {32, 33, 34};

constexpr ListKind kItems{{kBattleItemCount - 1, kBattleItemCount - 3, 2, 8, 13},
                          kItemRows,
                          Hud::TargetsListed,
                          2,
                          0,
                          2,
                          TaskKind::CarryOutItem,
                          Hud::ItemsShown};
constexpr ListKind kVidizes{{15, 13, 2, 8, 16},      kVidizRows,     Hud::VidizOpen, 1, 1, 4,
                            TaskKind::CarryOutVidiz, Hud::VidizShown};
constexpr ListKind kSpecials{{3, 3, 1, 4, 16},        kSpecialRows,      Hud::SpecialsOpen, 4, 2, 3,
                             TaskKind::CarryOutVidiz, Hud::SpecialsShown};

constexpr u32 kFirstVidizOnFoot = 22, kFirstVidizInGear = 21, kFirstSpecial = 37;
constexpr u8 kSpecialEntries = 16; ///< A special's chosen entry is its index past the Vidizes.
/// The command masks whose commands a gear's four specials need.
constexpr u8 kSpecialMasks[] = {13, 14, 15, 3};

/// The list task's states.
namespace State {
constexpr u8 Opened = 9, Browse = 10, AwaitTarget = 11, Close = 12, HandedOver = 13;
} // namespace State

bool isConfirm(u8 code)
{
    return code == MenuInput::Circle || code == MenuInput::Square || code == MenuInput::Triangle;
}

void buzz(BattleKernel& kernel)
{
    playStageSound(kernel, MenuSound::Locked);
}

void pointAtTarget(BattleKernel& kernel, u32 slot)
{
    const u8 target = kernel.input.firstTargets[slot];
    if (BattleStage* stage = kernel.links.stage) {
        const u16 bit = combatantBit(kernel, target);
        stage->frameSlots(bit);
        stage->markSlots(bit);
    }
}

bool inGear(const BattleKernel& kernel, u32 slot)
{
    return kernel.combatants[slot].presence.has(Presence::InGear);
}

/// What one list does with its entries.
struct ListRules {
    const ListKind& kind;
    /// The targeting word of the entry, when it may be chosen; none buzzes.
    std::optional<u16> (*accept)(BattleKernel& kernel, u32 slot, u8 entry);
    /// The chosen entry's price is paid and its number noted.
    void (*choose)(BattleKernel& kernel, u32 slot, u8 entry);
    /// The panel's last frames of opening, after its rows.
    void (*opened)(BattleKernel& kernel, u32 slot);
};

std::optional<u16> acceptItem(BattleKernel& kernel, u32, u8 entry)
{
    const u8 id = kernel.items.ids[entry];
    if (id == 0 || id >= kBattleItemCount)
        return std::nullopt;
    return itemRecordOf(kernel.items.table[id]).targeting;
}

void chooseItem(BattleKernel& kernel, u32, u8 entry)
{
    CommandInputState& input = kernel.input;
    input.chosenEntry = kernel.items.ids[entry];
    input.list.chosenRow = entry / 2;
    input.list.chosenColumn = entry % 2;
}

void itemsOpened(BattleKernel& kernel, u32 slot)
{
    // The HUD types the whole list into its cells, with a new menu, before it shows the list.
    constexpr u8 kNewMenu = 1;
    hudCommand(kernel, Hud::ItemsTyped, static_cast<u8>(slot), kNewMenu);
    hudCommand(kernel, Hud::ItemsOpen, static_cast<u8>(slot));
    kernel.input.listMode = kItems.listMode;
    hudCommand(kernel, Hud::ItemsShown, static_cast<u8>(slot));
}

const AttackRecord& vidizRecord(const BattleKernel& kernel, u32 slot, u8 entry)
{
    const u32 first = inGear(kernel, slot) ? kFirstVidizInGear : kFirstVidizOnFoot;
    return kernel.attacks[attackRecordIndex(slot, inGear(kernel, slot), first + entry)];
}

std::optional<u16> acceptVidiz(BattleKernel& kernel, u32 slot, u8 entry)
{
    const AttackRecord& record = vidizRecord(kernel, slot, entry);
    const Combatant& member = kernel.combatants[slot];
    const u16 learned = secondRecordWordOf(kernel, member.character, inGear(kernel, slot) ? 6 : 2);
    if (member.ep < record.cost || !(learned & (0x8000u >> entry)))
        return std::nullopt;
    return record.availability;
}

void chooseVidiz(BattleKernel& kernel, u32 slot, u8 entry)
{
    Combatant& member = kernel.combatants[slot];
    member.ep = static_cast<u16>(member.ep - vidizRecord(kernel, slot, entry).cost);
    kernel.input.chosenEntry = entry;
}

void vidizesOpened(BattleKernel& kernel, u32 slot)
{
    hudCommand(kernel, Hud::VidizFrame, static_cast<u8>(slot));
    kernel.input.listMode = kVidizes.listMode;
    hudCommand(kernel, Hud::TargetsListed, static_cast<u8>(slot));
    hudCommand(kernel, Hud::VidizShown, static_cast<u8>(slot));
}

const AttackRecord& specialRecord(const BattleKernel& kernel, u32 slot, u8 entry)
{
    return kernel.attacks[attackRecordIndex(slot, true, kFirstSpecial + entry)];
}

std::optional<u16> acceptSpecial(BattleKernel& kernel, u32 slot, u8 entry)
{
    const AttackRecord& record = specialRecord(kernel, slot, entry);
    const Combatant& member = kernel.combatants[slot];
    const bool known = (secondRecordWordOf(kernel, member.character, 26) & (0x8000u >> entry)) != 0 ||
                       kernel.isSpecialCommandUnlocked(slot, entry);
    const u16 needs = kernel.links.tables->commandMasks[kSpecialMasks[entry]];
    if (member.fuel < record.word32 || !known || (needs & member.commandFlags) != 0)
        return std::nullopt;
    return record.availability;
}

void chooseSpecial(BattleKernel& kernel, u32 slot, u8 entry)
{
    Combatant& member = kernel.combatants[slot];
    member.fuel = static_cast<u16>(member.fuel - specialRecord(kernel, slot, entry).word32);
    kernel.input.chosenEntry = static_cast<u8>(entry + kSpecialEntries);
}

void specialsOpened(BattleKernel& kernel, u32 slot)
{
    kernel.input.listMode = kSpecials.listMode;
    hudCommand(kernel, Hud::TargetsListed, static_cast<u8>(slot));
    hudCommand(kernel, Hud::SpecialsShown, static_cast<u8>(slot));
}

constexpr ListRules kItemRules{kItems, acceptItem, chooseItem, itemsOpened};
constexpr ListRules kVidizRules{kVidizes, acceptVidiz, chooseVidiz, vidizesOpened};
constexpr ListRules kSpecialRules{kSpecials, acceptSpecial, chooseSpecial, specialsOpened};

TaskStep browse(BattleKernel& kernel, CommandTask& task, const ListRules& rules, u32 slot)
{
    CommandInputState& input = kernel.input;
    if (isListScrolling(kernel))
        return TaskStep::Wait;
    const u8 code = input.inputCode;
    if (code <= MenuInput::Up) {
        moveListCursor(kernel, rules.kind.shape, code);
        return TaskStep::Wait;
    }
    if (code == MenuInput::Cross) {
        task.spare = 0;
        task.state = State::Close;
        return TaskStep::Wait;
    }
    if (!isConfirm(code))
        return TaskStep::Wait;
    const std::optional<u16> targeting = rules.accept(kernel, slot, input.list.entry);
    if (!targeting) {
        buzz(kernel);
        return TaskStep::Wait;
    }
    hudCommand(kernel, Hud::EntryChosen, static_cast<u8>(slot), rules.kind.chosenRow);
    hudCommand(kernel, Hud::AskTarget, static_cast<u8>(slot));
    task.state = State::AwaitTarget;
    // The target is chosen in list mode 0, so the list's words go with its hidden windows; a cancel gives the list
    // its mode back.
    kernel.input.listMode = 0;
    kernel.startTargetSelection(*targeting, static_cast<u8>(slot), 0);
    return TaskStep::Pushed;
}

TaskStep targetAnswered(BattleKernel& kernel, CommandTask& task, const ListRules& rules, u32 slot)
{
    if (kernel.targetChoice.chosen == 1) {
        // The entry acts on the one chosen, which becomes the member's target.
        kernel.input.firstTargets[slot] = kernel.targetChoice.current;
        rules.choose(kernel, slot, kernel.input.list.entry);
        task.spare = 1;
        task.state = State::Close;
        return TaskStep::Wait;
    }
    hudCommand(kernel, Hud::TargetLocked, static_cast<u8>(slot));
    hudCommand(kernel, Hud::ListBack, static_cast<u8>(slot));
    kernel.input.listMode = rules.kind.listMode;
    pointAtTarget(kernel, slot);
    task.state = State::Browse;
    return TaskStep::Wait;
}

TaskStep close(BattleKernel& kernel, CommandTask& task, const ListRules& rules, u32 slot)
{
    // The HUD draws a list while the mode names one, and stops at a closed menu; its frame, scroll marker and hand
    // stand until they are hidden.
    kernel.input.listMode = 0;
    hudCommand(kernel, Hud::PartsHidden, static_cast<u8>(slot));
    hudCommand(kernel, Hud::ListClosed, static_cast<u8>(slot));
    hudCommand(kernel, Hud::TargetLocked, static_cast<u8>(slot));
    for (u8 row = 0; row < rules.kind.closedRows; ++row)
        hudCommand(kernel, Hud::ListRowClosed, static_cast<u8>(slot), row);
    if (task.spare == 0)
        return TaskStep::Finished;
    task.state = State::HandedOver;
    return pushTask(kernel, rules.kind.carriedOutBy);
}

/// A list task: the panel's rows a frame each, then the browsing, the target, and the closing.
TaskStep runList(BattleKernel& kernel, CommandTask& task, const ListRules& rules)
{
    const u32 slot = kernel.input.partySlot;
    if (slot >= kPartySlotCount) {
        kernel.fail(RulesFault::CombatantOutOfRange);
        return TaskStep::Wait;
    }
    const std::span<const u8> rows = rules.kind.openingRows;
    if (task.state < rows.size()) {
        hudCommand(kernel, Hud::ListRow, static_cast<u8>(slot), rows[task.state]);
        if (++task.state == rows.size()) {
            hudCommand(kernel, rules.kind.withLastRow, static_cast<u8>(slot));
            task.state = State::Opened;
        }
        return TaskStep::Wait;
    }
    switch (task.state) {
    case State::Opened:
        rules.opened(kernel, slot);
        openList(kernel, rules.kind.shape);
        task.state = State::Browse;
        return TaskStep::Wait;
    case State::Browse: {
        const TaskStep step = browse(kernel, task, rules, slot);
        // The HUD moves its cursor, scroll and pointer only when told, so it is told every frame of browsing.
        if (task.state == State::Browse)
            hudCommand(kernel, rules.kind.follow, static_cast<u8>(slot));
        return step;
    }
    case State::AwaitTarget: return targetAnswered(kernel, task, rules, slot);
    case State::Close: return close(kernel, task, rules, slot);
    default: return TaskStep::Finished;
    }
}

} // namespace

TaskStep runItemList(BattleKernel& kernel, CommandTask& task)
{
    return runList(kernel, task, kItemRules);
}

TaskStep runVidizList(BattleKernel& kernel, CommandTask& task)
{
    return runList(kernel, task, kVidizRules);
}

TaskStep runGearSpecials(BattleKernel& kernel, CommandTask& task)
{
    return runList(kernel, task, kSpecialRules);
}

} // namespace corvath
