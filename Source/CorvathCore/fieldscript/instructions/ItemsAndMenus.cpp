// The party's items and money, and asking the frame driver for one of the Menu's screens.
#include "fieldscript/instructions/MapChanges.h"
#include "kernel/state/GameState.h"

#include <algorithm>

namespace corvath {

namespace {

// Item instructions turn their first operand into a `NamedItem`, which ties a kind and id to the
// game's inventory, and then count, add or remove through it. Money is changed directly in the
// game state. Menu instructions open nothing themselves: they leave a request in `state.menu` and
// raise `menuPending`, and `waitMenu` holds the script until that count is back at 0. The request
// and its argument are single fields, so a second request made before the first is taken replaces
// it, though both are counted.
constexpr u8 kMostOfAnItem = 99;
constexpr s32 kMostMoney = 9'999'999;

// Holds a reference to the game state, so it is made afresh for each instruction and not kept.
struct NamedItem {
    GameState& game;
    InventoryKind kind;
    u8 id;

    /// Null when the party has none.
    u8* count() const
    {
        const std::optional<size_t> slot = game.findItem(kind, id);
        // Items and counts are parallel, so the slot found by id also indexes the count. The
        // pointer leads into the inventory itself, and writing through it changes what the party
        // has.
        return slot ? &game.inventoryCounts(kind)[*slot] : nullptr;
    }
};

/// The first operand has the kind of inventory in its high byte. None after a fault.
std::optional<NamedItem> namedItem(const Instruction& in)
{
    GameState* const game = in.requireGameState();
    const s32 item = in.value(0);
    // The kind is checked before it is cast to the enum and used to choose an inventory.
    if (!game || !in.requireIndex(item >> 8, kInventoryKindCount))
        return std::nullopt;
    // 0x0105 is kind 1, id 5: the cast to `u8` drops the high byte.
    return NamedItem{*game, static_cast<InventoryKind>(item >> 8), static_cast<u8>(item)};
}

void getItemCount(Instruction& in)
{
    if (const std::optional<NamedItem> item = namedItem(in)) {
        const u8* const count = item->count();
        in.store(1, count ? *count : 0);
        in.next();
    }
}

void ifHasItem(Instruction& in)
{
    // `branch` stands in for `next` here, whichever way the test goes.
    if (const std::optional<NamedItem> item = namedItem(in))
        in.branch(item->count() != nullptr);
}

/// In a full inventory the item is lost.
void putIntoFreeSlot(const NamedItem& item)
{
    const std::span<u8> counts = item.game.inventoryCounts(item.kind);
    for (size_t slot = 0; slot < counts.size(); ++slot) {
        if (item.game.isFreeSlot(item.kind, slot)) {
            // The id and the count are written together, as a slot needs both; the count starts at
            // 1 for the item just given.
            item.game.inventoryItems(item.kind)[slot] = item.id;
            counts[slot] = 1;
            return;
        }
    }
}

void giveItem(Instruction& in)
{
    const std::optional<NamedItem> item = namedItem(in);
    if (!item)
        return;
    // An item not yet held takes a new slot. A held one goes from 98 to 99 and then stays there,
    // and the script goes on either way.
    if (u8* const count = item->count(); !count)
        putIntoFreeSlot(*item);
    else if (*count < kMostOfAnItem)
        ++*count;
    in.next();
}

void takeItem(Instruction& in)
{
    if (const std::optional<NamedItem> item = namedItem(in)) {
        item->game.removeOneItem(item->kind, item->id);
        in.next();
    }
}

void ifMoney(Instruction& in)
{
    if (const GameState* const game = in.requireGameState())
        in.branch(game->money() >= in.longWord(0));
}

/// A variable can hold a negative amount, so both limits hold for both instructions.
template <s32 Sign>
void changeMoney(Instruction& in)
{
    if (GameState* const game = in.requireGameState()) {
        // The sum is signed so that it can fall below zero before it is clamped: 100 less 150
        // gives -50, which is stored as 0.
        game->setMoney(static_cast<u32>(std::clamp(wrap32(game->money()) + Sign * in.value(0), 0, kMostMoney)));
        in.next();
    }
}

template <RequestedMenu Request>
void openMenu(Instruction& in)
{
    in.state.menu.menuRequest = Request;
    ++in.state.menu.menuPending;
    in.yield();
    // Called along with `yield`, so the turn ends but the script resumes behind this instruction
    // and does not ask twice.
    in.next();
}

template <RequestedMenu Request>
void openMenuFor(Instruction& in)
{
    in.state.menu.menuArg = in.lowByte(0);
    openMenu<Request>(in);
}

void openMainMenu(Instruction& in)
{
    // The argument comes from the menu state, as this instruction reads no operand.
    in.state.menu.menuArg = in.state.menu.mainMenuArg;
    openMenu<RequestedMenu::Main>(in);
}

void cdChangeMenu(Instruction& in)
{
    in.state.menu.menuArg = 1;
    openMenu<RequestedMenu::DiscChange>(in);
}

/// The operand is the entrance at which a game saved from there goes on.
void openMemberChange(Instruction& in)
{
    GameState* const game = in.requireGameState();
    if (!game)
        return;
    const u16 entrance = in.bits(0);
    // The same entrance goes to the field's variables, the game's variable and its place word,
    // which have to agree.
    in.state.variables[FieldVariable::Entrance] = entrance;
    game->setVariable(kEntranceVariable, entrance);
    game->setPlaceWord8992(entrance);
    openMenu<RequestedMenu::MemberChange>(in);
}

void memberChangeThenMap(Instruction& in)
{
    in.state.control.exitArea = FieldControl::kControlOff;
    // Notes the next map and entrance but leaves `mapChangePending` clear; the menu is the only
    // request raised here.
    setNextMap(in, 0, 1);
    openMenu<RequestedMenu::MemberChange>(in);
}

void waitMenu(Instruction& in)
{
    in.yield();
    in.waitUntil(in.state.menu.menuPending == 0);
}

// `OpenLoadGame` uses `openMenu` directly and so leaves `menuArg` as it was.
constexpr HandlerRow kRows[] = {
    {Opcode::GetItemCount, getItemCount},
    {Opcode::IfHasItem, ifHasItem},
    {Opcode::GiveItem, giveItem},
    {Opcode::TakeItem, takeItem},
    {Opcode::IfMoney, ifMoney},
    {Opcode::AddMoney, changeMoney<1>},
    {Opcode::SubMoney, changeMoney<-1>},
    {Opcode::OpenMainMenu, openMainMenu},
    {Opcode::OpenMemberChange, openMemberChange},
    {Opcode::OpenLoadGame, openMenu<RequestedMenu::LoadGame>},
    {Opcode::OpenNameEntry, openMenuFor<RequestedMenu::NameEntry>},
    {Opcode::OpenShop, openMenuFor<RequestedMenu::Shop>},
    {Opcode::OpenGearShop, openMenuFor<RequestedMenu::GearShop>},
    {Opcode::CdChangeMenu, cdChangeMenu},
    {Opcode::MemberChangeThenMap, memberChangeThenMap},
    {Opcode::WaitMenu, waitMenu},
};

} // namespace

HandlerRows itemAndMenuInstructions()
{
    return kRows;
}

} // namespace corvath
