// The enemies' query instructions 0x40 to 0x68: whom to aim at, and how many stand where.
#include "battle/enemyscript/EnemyRequests.h"
#include "battle/session/BattleKernel.h"
#include "kernel/state/GameState.h"

#include <optional>

namespace corvath {

namespace {

using Query = void (*)(EnemyScriptRun&, const EnemyInstruction&);

constexpr u16 kCannotBeChosen = 0xC002; ///< In `status0`: down, out of the fight or not to be aimed at.
constexpr u16 kShielded = 0x0020;       ///< In `status5`: chosen only where the query allows it.
// Compared by number, not by mask: where the flag is a single bit, status0 is below it just when
// that bit and all bits above it are clear.
constexpr u16 kOutOfFight = static_cast<u16>(StatusBit::OutOfFight);
constexpr u8 kNone = 255;

enum class Side { Party, Enemies, All };

struct SlotRange {
    u32 first, end;
};

constexpr SlotRange range(Side side)
{
    switch (side) {
    case Side::Party: return {0, kPartySlotCount};
    case Side::Enemies: return {kFirstEnemySlot, kCombatantCount};
    default: return {0, kCombatantCount};
    }
}

// Leaves the hidden flag out, so that pickHiddenEnemy can ask for hidden fighters under the same
// status rules. A nonzero allow lets shielded fighters through but does not lift kCannotBeChosen.
bool isSelectableHidden(const BattleKernel& k, u32 s, u8 allow)
{
    const Combatant& c = k.combatants[s];
    return k.present[s] && !(c.status0 & kCannotBeChosen) && (allow != 0 || !(c.status5 & kShielded));
}

bool isSelectable(const BattleKernel& k, u32 s, u8 allow)
{
    return isSelectableHidden(k, s, allow) && !k.places[s].hidden;
}

// Does not consult status5, so a shielded fighter stands too.
bool isStanding(const BattleKernel& k, u32 s)
{
    return k.present[s] && !k.places[s].hidden && k.combatants[s].status0 < kOutOfFight;
}

bool isInGear(const BattleKernel& k, u32 s)
{
    return k.inGear(s);
}

u16 bit(u32 s)
{
    return static_cast<u16>(1u << s);
}

/// The place of the fighter that word variable `v` names; none and a fault when it names no fighter.
std::optional<u8> placeOfWord(EnemyScriptRun& r, u32 v)
{
    // Checked before it indexes places. The fault is recorded here, so callers just stop on an
    // empty result.
    const u32 s = r.combatantOfWord(v);
    if (s >= kCombatantCount) {
        r.kernel.fail(RulesFault::CombatantOutOfRange);
        return std::nullopt;
    }
    return r.kernel.places[s].position;
}

u8 ownPlace(const EnemyScriptRun& r)
{
    return r.kernel.places[r.combatant()].position;
}

/// Party slots drawn until one fits or all three were tried.
template <typename Fits>
u8 retryPick(BattleKernel& k, Fits&& fits)
{
    // One bit for each slot already tested, 0x7 being all three. Draws of 1, 1, 2 test slot 1,
    // skip the repeat and test slot 2, so the number of draws varies. A failed kernel ends the
    // loop as well.
    u8 tried = 0;
    while (tried != 0x7 && !k.failed()) {
        const u8 s = k.randomInRange(0, 2);
        if (s > 2 || tried & bit(s))
            continue;
        tried |= static_cast<u8>(bit(s));
        if (fits(s))
            return s;
    }
    return kNone;
}

/// One of the fitting fighters of `side`, drawn by its index in slot order.
template <typename Fits>
u8 listPick(BattleKernel& k, Side side, Fits&& fits)
{
    std::array<u8, kCombatantCount> list{};
    u8 count = 0;
    const SlotRange slots = range(side);
    for (u32 s = slots.first; s < slots.end; ++s)
        if (fits(s))
            list[count++] = static_cast<u8>(s);
    // Comes before the draw, as count - 1 would be 255 for an empty list. An empty list costs no
    // draw, a single candidate still costs one. With slots 4, 6 and 9 listed, a draw of 1 gives
    // slot 6.
    if (count == 0)
        return kNone;
    return list[k.randomInRange(0, static_cast<u8>(count - 1))];
}

/// The fitting fighter of `side` with the lowest value, the later one on equal values; `fallback` when none.
template <typename Fits, typename Value>
u8 lowest(const BattleKernel& k, Side side, u32 bound, u8 fallback, Fits&& fits, Value&& value)
{
    u8 best = fallback;
    // The bound is inclusive, and a value above it is never taken. The callers here pass 0 as
    // fallback, so when nobody qualifies their word gets slot 0's bit, 1, and not 0.
    u32 bestValue = bound;
    const SlotRange slots = range(side);
    for (u32 s = slots.first; s < slots.end; ++s) {
        if (fits(s) && value(s) <= bestValue) {
            best = static_cast<u8>(s);
            bestValue = value(s);
        }
    }
    (void)k;
    return best;
}

template <typename Fits>
u8 count(Side side, Fits&& fits)
{
    u8 n = 0;
    const SlotRange slots = range(side);
    for (u32 s = slots.first; s < slots.end; ++s)
        n = static_cast<u8>(n + (fits(s) ? 1 : 0));
    return n;
}

template <typename Fits>
u16 mask(Side side, Fits&& fits)
{
    u16 m = 0;
    const SlotRange slots = range(side);
    for (u32 s = slots.first; s < slots.end; ++s)
        if (fits(s))
            m |= bit(s);
    return m;
}

/// Word variable `v` becomes the bit of `s`, or stays 0 when nothing was chosen.
void setChoice(EnemyScriptRun& r, u32 v, u8 s)
{
    // kNone is no combatant's slot and so ends as 0; slot 2 ends as 0x0004.
    r.setWord(v, s < kCombatantCount ? bit(s) : 0);
}

enum class PlaceTest { Any, Same, Other };

/// Queries 0x40, 0x41, 0x43, 0x49 and 0x4A: a party slot drawn again and again.
template <PlaceTest kPlace, bool kInGear>
void pickMember(EnemyScriptRun& r, const EnemyInstruction& in)
{
    r.setWord(in.b1, 0);
    BattleKernel& k = r.kernel;
    const u8 place = ownPlace(r);
    setChoice(r, in.b1, retryPick(k, [&](u32 s) {
                  const bool samePlace = k.places[s].position == place;
                  // Gear has to match exactly: with kInGear false a member in gear is refused,
                  // unlike in pickByField, where false accepts both.
                  return isSelectable(k, s, in.b2) && isInGear(k, s) == kInGear &&
                         (kPlace == PlaceTest::Any || samePlace == (kPlace == PlaceTest::Same));
              }));
}

/// Queries 0x42 and 0x44: an enemy on foot drawn from a list.
template <PlaceTest kPlace>
void pickEnemy(EnemyScriptRun& r, const EnemyInstruction& in)
{
    r.setWord(in.b1, 0);
    BattleKernel& k = r.kernel;
    const u8 place = ownPlace(r);
    // The running fighter is not excluded, so the Same form can choose the very enemy that asks.
    setChoice(r, in.b1, listPick(k, Side::Enemies, [&](u32 s) {
                  const bool samePlace = k.places[s].position == place;
                  return isSelectable(k, s, in.b2) && samePlace == (kPlace == PlaceTest::Same) && !isInGear(k, s);
              }));
}

void soonestMember(EnemyScriptRun& r, const EnemyInstruction& in)
{
    r.setWord(in.b1, 0);
    BattleKernel& k = r.kernel;
    // Slot 0 competes only while its counter is under 256. With counters 300, 400 and 500 and all
    // three selectable, slot 1 wins although slot 0 is lower.
    const auto fits = [&](u32 s) { return isSelectable(k, s, in.b2) && (s != 0 || k.clock.counters[0] < 256); };
    setChoice(r, in.b1, lowest(k, Side::Party, 0xFFFF, 0, fits, [&](u32 s) { return k.clock.counters[s]; }));
}

void soonestOtherEnemy(EnemyScriptRun& r, const EnemyInstruction& in)
{
    r.setWord(in.b1, 0);
    BattleKernel& k = r.kernel;
    const auto fits = [&](u32 s) { return s != r.combatant() && isSelectable(k, s, in.b2); };
    // The bound passes over enemies whose counter is above 255. If that leaves none, the fallback
    // names slot 0, which is a party slot.
    setChoice(r, in.b1, lowest(k, Side::Enemies, 255, 0, fits, [&](u32 s) { return k.clock.counters[s]; }));
}

template <Side kSide, bool kGearOnly>
void weakest(EnemyScriptRun& r, const EnemyInstruction& in)
{
    r.setWord(in.b1, 0);
    BattleKernel& k = r.kernel;
    const auto fits = [&](u32 s) { return isSelectable(k, s, in.b2) && (!kGearOnly || isInGear(k, s)); };
    // Gear hit points decide for query 0x5A, party members in gear. Query 0x5B compares enemies in
    // gear by hp, and query 0x47 does the same for all members, in gear or not.
    const bool byGearHp = kSide == Side::Party && kGearOnly;
    setChoice(r, in.b1, lowest(k, kSide, 0xFFFFFFFF, 0, fits, [&](u32 s) {
                  return byGearHp ? k.combatants[s].gearHp : u32{k.combatants[s].hp};
              }));
}

void pickEnemyInGear(EnemyScriptRun& r, const EnemyInstruction& in)
{
    r.setWord(in.b1, 0);
    BattleKernel& k = r.kernel;
    setChoice(r, in.b1, listPick(k, Side::Enemies, [&](u32 s) { return isSelectable(k, s, in.b2) && isInGear(k, s); }));
}

// Here b2 is the place number itself. Hidden and shielded fighters are left out, as allow is 0.
template <Side kSide>
void countOnPlace(EnemyScriptRun& r, const EnemyInstruction& in)
{
    BattleKernel& k = r.kernel;
    r.setByte(in.b1, count(kSide, [&](u32 s) { return isSelectable(k, s, 0) && k.places[s].position == in.b2; }));
}

template <Side kSide>
void countOnPlaceOfWord(EnemyScriptRun& r, const EnemyInstruction& in)
{
    BattleKernel& k = r.kernel;
    // After a fault the byte variable keeps its old value.
    const auto place = placeOfWord(r, in.b2);
    if (!place)
        return;
    r.setByte(in.b1, count(kSide, [&](u32 s) { return isSelectable(k, s, 0) && k.places[s].position == *place; }));
}

void pathValue(EnemyScriptRun& r, const EnemyInstruction& in)
{
    const u8 from = ownPlace(r);
    const auto to = placeOfWord(r, in.b2);
    if (!to)
        return;
    // Both places index the 8 by 8 path table, so a place of 8 or more is a fault and the byte
    // stays unchanged.
    if (from >= kStagePositionCount || *to >= kStagePositionCount) {
        r.kernel.fail(RulesFault::PlacePastStage);
        return;
    }
    // The first cell of the path, or 255 where the path is empty and its end mark comes first.
    r.setByte(in.b1, r.kernel.stageLayout.paths[from][*to][0]);
}

void itemCount(EnemyScriptRun& r, const EnemyInstruction& in)
{
    const BattleItems& items = r.kernel.items;
    // An item that is not listed gives 0; of two entries with the same id the first counts.
    u8 n = 0;
    for (u32 i = 0; i < kBattleItemCount; ++i)
        if (items.ids[i] == in.b2) {
            n = items.counts[i];
            break;
        }
    r.setByte(in.b1, n);
}

// Searches both sides for character number b2. It goes by isStanding, so a shield does not keep a
// fighter from being chosen.
void pickByCharacter(EnemyScriptRun& r, const EnemyInstruction& in)
{
    r.setWord(in.b1, 0);
    BattleKernel& k = r.kernel;
    setChoice(r, in.b1,
              listPick(k, Side::All, [&](u32 s) { return isStanding(k, s) && k.combatants[s].character == in.b2; }));
}

// The status tests and b2's allowance still apply; the hidden test alone is turned round.
void pickHiddenEnemy(EnemyScriptRun& r, const EnemyInstruction& in)
{
    r.setWord(in.b1, 0);
    BattleKernel& k = r.kernel;
    setChoice(r, in.b1,
              listPick(k, Side::Enemies, [&](u32 s) { return isSelectableHidden(k, s, in.b2) && k.places[s].hidden; }));
}

void pickFallenMember(EnemyScriptRun& r, const EnemyInstruction& in)
{
    r.setWord(in.b1, 0);
    BattleKernel& k = r.kernel;
    // Of the three bits in kCannotBeChosen just 0x8000 may be set: 0x8001 fits, 0xC000 and 0x8002
    // do not. Nothing but status0 is asked.
    setChoice(r, in.b1, retryPick(k, [&](u32 s) { return (k.combatants[s].status0 & kCannotBeChosen) == 0x8000; }));
}

/// Queries 0x5C to 0x61: a fighter whose word field b1 shares a bit with word b3, into word b2.
template <Side kSide, u8 kAllow, bool kInGear>
void pickByField(EnemyScriptRun& r, const EnemyInstruction& in)
{
    // Cleared before b3 is read: if b2 and b3 name the same variable, the wanted bits are 0 and
    // nobody fits.
    r.setWord(in.b2, 0);
    BattleKernel& k = r.kernel;
    const u16 wanted = r.word(in.b3);
    setChoice(r, in.b2, listPick(k, kSide, [&](u32 s) {
                  return isSelectable(k, s, kAllow) && (!kInGear || isInGear(k, s)) &&
                         (combatantWordField(k, s, in.b1) & wanted) != 0;
              }));
}

// A b2 of 1 keeps those in gear, 2 those on foot, and other values keep both. Members 0 and 2
// standing give 0x0005.
template <Side kSide>
void standingMask(EnemyScriptRun& r, const EnemyInstruction& in)
{
    BattleKernel& k = r.kernel;
    r.setWord(in.b1, 0);
    r.setWord(in.b1, mask(kSide, [&](u32 s) {
                  const bool gear = isInGear(k, s);
                  return isStanding(k, s) && (in.b2 != 1 || gear) && (in.b2 != 2 || !gear);
              }));
}

template <Side kSide>
void standingOnPlaceOfWord(EnemyScriptRun& r, const EnemyInstruction& in)
{
    BattleKernel& k = r.kernel;
    // Cleared before b2 is looked up, so the word is 0 after a fault, and a query naming one
    // variable in both looks up a word of 0.
    r.setWord(in.b1, 0);
    const auto place = placeOfWord(r, in.b2);
    if (place)
        r.setWord(in.b1, mask(kSide, [&](u32 s) { return isStanding(k, s) && k.places[s].position == *place; }));
}

// Entries are indexed by opcode minus 0x40, so 0x29 of them reach 0x68. Entries 0x12, 0x22 and
// 0x23 stay null, which runEnemyQueryOps answers with false.
constexpr std::array<Query, 0x29> makeQueries()
{
    std::array<Query, 0x29> q{};
    q[0x00] = pickMember<PlaceTest::Any, false>;
    q[0x01] = pickMember<PlaceTest::Same, false>;
    q[0x02] = pickEnemy<PlaceTest::Same>;
    q[0x03] = pickMember<PlaceTest::Other, false>;
    q[0x04] = pickEnemy<PlaceTest::Other>;
    q[0x05] = soonestMember;
    q[0x06] = soonestOtherEnemy;
    q[0x07] = weakest<Side::Party, false>;
    q[0x08] = weakest<Side::Enemies, false>;
    q[0x09] = pickMember<PlaceTest::Same, true>;
    q[0x0A] = pickMember<PlaceTest::Any, true>;
    q[0x0B] = pickEnemyInGear;
    q[0x0C] = countOnPlace<Side::Party>;
    q[0x0D] = countOnPlace<Side::Enemies>;
    q[0x0E] = pathValue;
    q[0x0F] = countOnPlaceOfWord<Side::Party>;
    q[0x10] = countOnPlaceOfWord<Side::Enemies>;
    q[0x11] = itemCount;
    // Without a linked game the money reads as 0.
    q[0x13] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        r.setDword(in.b1, r.kernel.links.game ? r.kernel.links.game->money() : 0);
    };
    q[0x14] = pickByCharacter;
    q[0x15] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        r.setByte(in.b1, static_cast<u8>(r.kernel.action.outcomes[r.combatant()]));
    };
    q[0x16] = pickHiddenEnemy;
    q[0x17] = pickFallenMember;
    // Goes by status0 alone, where the enemies' count in the next entry also needs the fighter
    // present and not hidden.
    q[0x18] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        r.setByte(in.b1, count(Side::Party, [&](u32 s) { return r.kernel.combatants[s].status0 < kOutOfFight; }));
    };
    q[0x19] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        r.setByte(in.b1, count(Side::Enemies, [&](u32 s) { return isStanding(r.kernel, s); }));
    };
    q[0x1A] = weakest<Side::Party, true>;
    q[0x1B] = weakest<Side::Enemies, true>;
    q[0x1C] = pickByField<Side::Party, 0, false>;
    q[0x1D] = pickByField<Side::Enemies, 0, false>;
    q[0x1E] = pickByField<Side::Party, 0, true>;
    q[0x1F] = pickByField<Side::Enemies, 0, true>;
    // This entry and the next pass 1 for allow, so shielded fighters can be chosen.
    q[0x20] = pickByField<Side::Party, 1, false>;
    q[0x21] = pickByField<Side::Enemies, 1, true>;
    q[0x24] = [](EnemyScriptRun& r, const EnemyInstruction& in) { r.setWord(in.b1, bit(r.combatant())); };
    q[0x25] = standingMask<Side::Party>;
    q[0x26] = standingMask<Side::Enemies>;
    q[0x27] = standingOnPlaceOfWord<Side::Party>;
    q[0x28] = standingOnPlaceOfWord<Side::Enemies>;
    return q;
}

constexpr std::array<Query, 0x29> kQueries = makeQueries();
constexpr u8 kFirstQuery = 0x40;

} // namespace

// True means that the opcode has a query here, even if running it raised a fault: the fault stays
// in the kernel, so that is where to look for it. On false nothing has been changed. Opcode 0x4E,
// for instance, is index 0x0E and runs pathValue.
bool runEnemyQueryOps(EnemyScriptRun& run, const EnemyInstruction& instruction)
{
    const u32 index = instruction.opcode - u32{kFirstQuery};
    if (instruction.opcode < kFirstQuery || index >= kQueries.size() || !kQueries[index])
        return false;
    kQueries[index](run, instruction);
    return true;
}

} // namespace corvath
