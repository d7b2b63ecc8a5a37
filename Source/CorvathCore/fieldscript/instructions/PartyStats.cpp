// The hit points and EP of the party's members and of their gears.
#include "base/NoticeSet.h"
#include "fieldscript/run/Instruction.h"
#include "kernel/state/GameState.h"

#include <algorithm>

namespace corvath {

namespace {

/// A stat and the one that is its maximum.
struct Gauge {
    CharacterStat stat;
    CharacterStat maximum;
};

constexpr Gauge kHitPoints{CharacterStat::Hp, CharacterStat::MaxHp};
constexpr Gauge kEp{CharacterStat::Ep, CharacterStat::MaxEp};

// Makes the stat equal to its maximum, which also lowers one that stood above it.
void refill(GameState& game, u32 character, Gauge gauge)
{
    game.setCharacterStat(character, gauge.stat, game.characterStat(character, gauge.maximum));
}

// Covers every character in the table, not just the party. The gauge is a template argument so
// that each version has the plain handler signature that kRows needs.
template <Gauge Refilled>
void restoreAll(Instruction& in)
{
    GameState* const game = in.requireGameState();
    if (!game)
        return;
    for (u32 character = 0; character < kCharacterCount; ++character)
        refill(*game, character, Refilled);
    in.next();
}

void restoreCharacter(Instruction& in)
{
    GameState* const game = in.requireGameState();
    const s32 character = in.value(0);
    if (!game || !in.requireIndex(character, kCharacterCount))
        return;
    // Reached only with a valid index, so hit points and EP are refilled together or not at all.
    refill(*game, character, kHitPoints);
    refill(*game, character, kEp);
    in.next();
}

/// Calls `change(game, character, amount)`, which answers false after a fault, for the members that the flags
/// byte's low bits select: 0 all, else that party slot, counted from 1.
template <typename Change>
void changeSelectedMembers(const Instruction& in, Change change)
{
    GameState* const game = in.requireGameState();
    if (!game)
        return;
    const s32 amount = in.value(0);
    // Two bits are enough for the choice: 0 takes everyone, 2 takes slot 1 alone, 3 takes slot 2.
    const u32 selection = in.flagsByte() & 3;
    for (u32 slot = 0; slot < kPartySize; ++slot) {
        const u8 character = in.state.party.partyCharacters[slot];
        // Stops at the first fault without stepping on; members in earlier slots keep their
        // change. Empty slots are passed over, so choosing one does nothing and the script
        // continues.
        if ((selection == 0 || selection == slot + 1) && character != kNoCharacter && !change(*game, character, amount))
            return;
    }
    in.next();
}

/// Damage never kills.
s32 damaged(s32 points, s32 amount)
{
    // 30 points less 50 give 1. The floor also applies to a member at 0, whom damage of 0 or more
    // lifts to 1.
    return std::max(points - amount, 1);
}

template <CharacterStat Stat>
void drainParty(Instruction& in)
{
    changeSelectedMembers(in, [&](GameState& game, u32 character, s32 amount) {
        // A party slot may hold a number beyond the stat table, so it is checked before it is used
        // as an index.
        if (!in.requireIndex(character, kCharacterCount))
            return false;
        game.setCharacterStat(character, Stat, static_cast<u16>(damaged(game.characterStat(character, Stat), amount)));
        return true;
    });
}

// Raises the stat and caps it at the maximum: 90 plus 30 with a maximum of 100 gives 100.
void recoverParty(const Instruction& in, Gauge gauge)
{
    changeSelectedMembers(in, [&](GameState& game, u32 character, s32 amount) {
        if (!in.requireIndex(character, kCharacterCount))
            return false;
        const u16 raised = static_cast<u16>(game.characterStat(character, gauge.stat) + amount);
        game.setCharacterStat(character, gauge.stat, std::min(raised, game.characterStat(character, gauge.maximum)));
        return true;
    });
}

/// The game as released raises the EP here.
void recoverPartyHp(Instruction& in)
{
    // With the option off this does the same as recoverPartyEp.
    recoverParty(in, in.state.options.fixes.recoverPartyHpHealsHp ? kHitPoints : kEp);
}

void recoverPartyEp(Instruction& in)
{
    recoverParty(in, kEp);
}

/// `changed(hp, maximum, amount)` gives a gear's new hit points.
void changeSelectedGears(const Instruction& in, u32 (*changed)(u32, u32, s32))
{
    changeSelectedMembers(in, [&](GameState& game, u32 character, s32 amount) {
        const std::optional<u8> gear = game.gearOfCharacter(character);
        // No answer at all is a fault, while kNoGear is a normal case: that member is skipped and
        // the next ones still get their change.
        if (!gear)
            return in.state.raiseFault(FieldFault::IndexPastTable, character);
        if (*gear == kNoGear)
            return true;
        // The index check must stay in front, because the two optionals behind it are dereferenced
        // without a test. The result of setGearHp goes back as the answer that stops or continues
        // the loop.
        return in.requireIndex(*gear, kGearCount) &&
               game.setGearHp(*gear, changed(*game.gearHp(*gear), *game.gearMaxHp(*gear), amount));
    });
}

void addGearHp(Instruction& in)
{
    // 900 plus 200 with a maximum of 1000 gives 1000.
    changeSelectedGears(in, [](u32 hp, u32 maximum, s32 amount) { return std::min(hp + amount, maximum); });
}

void subGearHp(Instruction& in)
{
    // Shares the floor of 1 with the characters, so a gear is not brought to 0 here either. The
    // maximum plays no part.
    changeSelectedGears(in, [](u32 hp, u32, s32 amount) { return static_cast<u32>(damaged(hp, amount)); });
}

void restoreAllGears(Instruction& in)
{
    if (GameState* const game = in.requireGameState()) {
        game->copyGearRecordFields();
        in.next();
    }
}

template <CharacterStat Stat>
void getPartyStat(Instruction& in)
{
    const u8 slot = in.byte(1);
    if (slot >= kPartySize) {
        // A slot past the party is let through when the notice set accepts the report: nothing is
        // stored and the script goes on. Without a notice set, or when it declines, this is a
        // fault.
        NoticeSet* const notices = in.state.links.notices;
        if (!notices || !notices->report("a party slot past the three read"))
            return in.fault(FieldFault::IndexPastTable, slot);
    } else if (const u8 character = in.state.party.partyCharacters[slot]; character != kNoCharacter) {
        if (!in.requireIndex(character, kCharacterCount))
            return;
        if (const GameState* const game = in.requireGameState())
            in.store(0, game->characterStat(character, Stat));
    }
    in.next();
}

constexpr HandlerRow kRows[] = {
    {Opcode::RestoreAllHP, restoreAll<kHitPoints>},
    {Opcode::RestoreAllEP, restoreAll<kEp>},
    {Opcode::RestoreCharacter, restoreCharacter},
    {Opcode::DamagePartyHP, drainParty<CharacterStat::Hp>},
    {Opcode::DrainPartyEP, drainParty<CharacterStat::Ep>},
    {Opcode::RecoverPartyHP, recoverPartyHp},
    {Opcode::RecoverPartyEP, recoverPartyEp},
    {Opcode::AddGearHP, addGearHp},
    {Opcode::SubGearHP, subGearHp},
    {Opcode::RestoreAllGears, restoreAllGears},
    {Opcode::GetPartyHP, getPartyStat<CharacterStat::Hp>},
    {Opcode::GetPartyEP, getPartyStat<CharacterStat::Ep>},
};

} // namespace

// The table has static storage, so the rows stay valid after the call.
HandlerRows partyStatInstructions()
{
    return kRows;
}

} // namespace corvath
