/*
 * Builds the fighters of a battle in the kernel from the game state, the battle data file and the
 * scene, in three phases run by setupCombatants. Phase 0 picks the party and loads its records and
 * attacks; phase 1 places both sides on the stage, loads the enemies and derives the members'
 * stats; phase 2 takes the items and settles turn order, first targets and commands. Each phase
 * reads what the earlier ones left in the kernel, so they must run in ascending order. A fault
 * raised on the way stops the remaining steps of phases 0 and 1, and later calls then do nothing.
 * Some steps also write to the game state itself, such as the inventory caps and a few lasting
 * flags.
 */
#include "battle/session/CombatantSetup.h"

#include "base/ByteReader.h"
#include "battle/data/BattleDataFile.h"
#include "battle/data/BattleProgramTables.h"
#include "battle/data/BattleScene.h"
#include "battle/session/BattleKernel.h"
#include "kernel/state/Attributes.h"
#include "kernel/state/GameState.h"

#include <algorithm>
#include <cstring>

namespace corvath {

namespace {

// The mark of a slot without a fighter. It lies above kLastCharacter, so a range test on the
// character number skips empty slots too.
constexpr u8 kEmpty = 127;
constexpr u8 kLastCharacter = 10;
constexpr u8 kLastGear = 18;
constexpr u8 kCompanion = 10;
constexpr u8 kCompanionGear = 17;
constexpr u8 kLastCharacterNumber = 50;
/// The battle's item table holds a record for each id from 0 to 47: item 48 has none, and choosing it would read past
/// the table, which stops the battle (fault 4). The battle's list leaves it out.
constexpr u8 kLastBattleItem = 47;
constexpr u8 kFirstSecondKindItem = 50;
constexpr u8 kLastSecondKindItem = 72;
constexpr u8 kInventoryCountCap = 99;
constexpr u8 kFreeEntry = 0;
// One byte short of the full block, here and in the two sizes below, so the last byte of the last
// record keeps what the kernel already held.
constexpr u32 kPartyAttackBytes = kPartyAttackCount * kAttackRecordSize - 1;
constexpr u32 kGearAttackBytes = kGearAttackCount * kAttackRecordSize - 1;
constexpr u32 kEnemyMoveBytes = kEnemyMoveCount * kAttackRecordSize - 1;

// What the game keeps of the ninth character's raise, once per game, in a byte of the state block.
constexpr u32 kNineRaisedByte = 9045;
constexpr u8 kNineRaisedBit = 0x80;
constexpr u16 kNineRaisedStory = 231;

bool isStandIn(u8 character)
{
    return character == 9 || character == 10;
}

/// Copies `length` bytes of `source` from `offset` over the kernel's attack records from `first` on.
void copyAttacks(BattleKernel& kernel, u32 first, const Bytes& source, u64 offset, u32 length)
{
    // The room is counted from the first record to the end of the kernel's table. A block that the
    // source does not wholly hold, or that would run past the table, is left out entirely and
    // without a fault.
    const u64 room = (kAttackRecordCount - first) * u64{kAttackRecordSize};
    if (!spanHolds(source, offset, length) || length > room)
        return;
    std::memcpy(static_cast<void*>(&kernel.attacks[first]), source.data() + offset, length);
}

// The result points into the source's own bytes, so it is good only as long as they are; a record
// past the end gives null.
const AttackRecord* fileAttack(const Bytes& source, u64 offset)
{
    return spanHolds(source, offset, kAttackRecordSize) ? reinterpret_cast<const AttackRecord*>(source.data() + offset)
                                                        : nullptr;
}

bool replacesPerformance(const AttackRecord* record)
{
    // With this bit set, the low byte of the record's availability is read as a performance number
    // in place of the record's index.
    return record && (record->resistSelector & 1);
}

/// A standing-in character plays the performances of the one he stands for.
void buildPerformanceRemap(BattleKernel& kernel, u32 slot, u8 character, const BattleDataFile& data)
{
    // The low byte of the switches makes character 9 stand for 2, and the next byte makes 10 stand
    // for 6.
    const u32 switches = kernel.characterSwitches();
    CharacterForms forms;
    forms.nineAsTwo = (switches & 0xFF) != 0;
    forms.tenAsSix = (switches & 0xFF00) != 0;
    const u8 base = forms.baseCharacter(character);
    PerformanceRemap& remap = kernel.remaps[slot];
    remap.present = base != character;
    if (!remap.present)
        return;
    // Numbers that none of the character's own records claims play as themselves.
    for (u32 i = 0; i < remap.entries.size(); ++i)
        remap.entries[i] = static_cast<u8>(i);
    // Counting down lets the lowest record win when two of the character's records share a
    // performance number, because its entry is written last. The counter is signed so that the
    // loop can end below zero.
    for (s32 k = kPartyAttackCount - 1; k >= 0; --k) {
        const AttackRecord* theirs = fileAttack(
            data.characterAttacks, base * u64{BattleDataFile::kCharacterRecordsSize} + k * kAttackRecordSize);
        const AttackRecord* own = fileAttack(
            data.characterAttacks, character * u64{BattleDataFile::kCharacterRecordsSize} + k * kAttackRecordSize);
        const u8 value = replacesPerformance(theirs) ? static_cast<u8>(theirs->availability) : static_cast<u8>(k);
        const u8 index = replacesPerformance(own) ? static_cast<u8>(own->availability) : static_cast<u8>(k);
        // If the character's own record 5 carries performance 60 and the other's record 5 carries
        // none, entry 60 becomes 5. A record missing from the file counts as carrying none.
        remap.entries[index] = value;
    }
}

/// The party's bytes, reordered as the player ordered the party unless the battle fixes its members.
PartySlots partyBytes(const BattleKernel& kernel, bool& reordered)
{
    const GameState& game = *kernel.links.game;
    // The player's order applies only with all three conditions met; otherwise the game's own
    // slots are used as they stand. The caller keeps the flag, since gameSlotOf needs it to find a
    // member's slot again.
    reordered = kernel.party.startedByBattle == 1 && game.partyOrder.count != 0 && !kernel.setup.blocksPartyOrder();
    return reordered ? reorderParty(game.partyOrder, game.party()) : game.party();
}

std::array<u8, 3> fightingCharacters(const BattleKernel& kernel, const PartySlots& bytes)
{
    // The first slot's character leads, without the high bit of his byte, and character 10 fills
    // both other slots, whether or not he has joined.
    if (kernel.party.fixedCompanionBattle)
        return {static_cast<u8>(bytes[0] & 0x7F), kCompanion, kCompanion};
    const GameState& game = *kernel.links.game;
    // A character must have joined and be available; the mask leaves the bits of characters 0 to
    // 10. The test for bytes below 16 keeps the shift in range and drops empty slots.
    const u32 allowed = game.joinedCharacters() & game.availableCharacters() & 0x7FF;
    std::array<u8, 3> characters{kEmpty, kEmpty, kEmpty};
    u32 count = 0;
    for (const u8 byte : bytes)
        if (byte < 16 && (allowed & 1u << byte))
            characters[count++] = byte;
    return characters;
}

// Loads one member: his record and his gear's are joined into one layout and unpacked, then his
// attacks on foot and in the gear are copied. The range checks come before the numbers are used as
// indices into the game's records and the file's blocks.
void setUpMember(BattleKernel& kernel, u32 slot, u8 character, const BattleDataFile& data)
{
    if (character > kLastCharacter) {
        kernel.fail(RulesFault::CharacterOrGearPastTable);
        return;
    }
    GameState& game = *kernel.links.game;
    GameCombatant fighter{};
    fighter.character = game.character(character);
    const u8 gearByte = fighter.character.gear;
    // A member without a gear still gets the figures and attacks of gear 0, while his own record
    // goes on saying that he has none.
    u8 gear = gearByte == kNoGear ? 0 : gearByte;
    if (gearByte != kNoGear && gearByte > kLastGear) {
        kernel.fail(RulesFault::CharacterOrGearPastTable);
        return;
    }
    // The companions ride gear 17 whatever their record says. Only the local copy changes, so the
    // game's record keeps its gear. This has to come before the gear's record and attacks are
    // fetched.
    if (kernel.party.fixedCompanionBattle && slot != 0) {
        gear = kCompanionGear;
        fighter.character.gear = kCompanionGear;
    }
    fighter.gear = game.gear(gear);
    kernel.combatants[slot] = unpackCombatant(fighter);
    copyAttacks(kernel, attackRecordIndex(slot, false, 0), data.characterAttacks,
                character * u64{BattleDataFile::kCharacterRecordsSize}, kPartyAttackBytes);
    copyAttacks(kernel, attackRecordIndex(slot, true, 0), data.gearAttacks,
                gear * u64{BattleDataFile::kGearRecordsSize}, kGearAttackBytes);
    buildPerformanceRemap(kernel, slot, character, data);
}

void setUpParty(BattleKernel& kernel, const BattleDataFile& data)
{
    bool reordered = false;
    const PartySlots bytes = partyBytes(kernel, reordered);
    // Set before fightingCharacters, which reads it to choose between the fixed companions and the
    // player's party.
    kernel.party.fixedCompanionBattle = kernel.setup.flags.has(BattleFlag::FixedCompanions);
    kernel.party.characters = fightingCharacters(kernel, bytes);
    kernel.party.reordered = reordered;
    for (u32 slot = 0; slot < kPartySlotCount && !kernel.failed(); ++slot)
        if (kernel.party.characters[slot] != kEmpty)
            setUpMember(kernel, slot, kernel.party.characters[slot], data);
    if (kernel.failed())
        return;
    // The enemies' moves are one block for the whole battle, stored from the first enemy slot's
    // records on.
    copyAttacks(kernel, attackRecordIndex(kFirstEnemySlot, false, 0), data.enemyAttacks, 0, kEnemyMoveBytes);
    for (u32 i = 0; i < kBattleItemCount; ++i)
        if (spanHolds(data.items, u64{i} * kItemRecordSize, kItemRecordSize))
            std::memcpy(kernel.items.table[i].data(), data.items.data() + i * kItemRecordSize, kItemRecordSize);
    if (spanHolds(data.ammunitionElements, 0, kAmmunitionElementCount))
        std::memcpy(kernel.items.ammunitionElements.data(), data.ammunitionElements.data(), kAmmunitionElementCount);
}

/// The slot of the game's own party that holds the member, whose riding byte he takes.
u32 gameSlotOf(const BattleKernel& kernel, u32 slot)
{
    if (!kernel.party.reordered)
        return slot;
    const PartySlots bytes = kernel.links.game->party();
    // With the game's party 0, 2, 5 reordered to 5, 0, 2, battle slot 0 holds character 5 and
    // yields game slot 2. A member not found there falls back to his battle slot.
    for (u32 s = 0; s < kPartySlotCount; ++s)
        if ((bytes[s] & 0x7F) == kernel.party.characters[slot])
            return s;
    return slot;
}

void setUpRiding(BattleKernel& kernel)
{
    for (u32 i = 0; i < kCombatantCount; ++i) {
        CombatantPlace& place = kernel.places[i];
        place.hidden = 0;
        place.enemyFlag = 0;
        if (kernel.party.fixedCompanionBattle)
            place.inGear = 1;
        else if (isPartySlot(i))
            place.inGear = kernel.links.game->partySlotInGear(gameSlotOf(kernel, i));
    }
}

// The kind byte holds two things: its low seven bits are the kind, and the bit taken by
// EnemyKindBit::InGear tells whether the enemy rides. The kind's range is not checked here but in
// setUpEnemy.
void setUpEnemyPlace(BattleKernel& kernel, u32 k)
{
    const u32 slot = kFirstEnemySlot + k;
    const u8 kindByte = kernel.setup.enemyKinds[k];
    const u8 kind = kindByte & 0x7F;
    CombatantPlace& place = kernel.places[slot];
    place.id = kind;
    if (kind == kNoEnemy) {
        kernel.combatants[slot].hp = 0;
        kernel.combatants[slot].maxHp = 0;
        place.hidden = 0;
        place.inGear = 0;
        kernel.present[slot] = 0;
        // Outside the values 1 to 8 that the scene's kinds 0 to 7 give, so an empty place matches
        // none of them.
        kernel.enemyScripts.kindPlusOne[k] = 128;
        return;
    }
    const u8 flags = kernel.setup.enemyFlags[k];
    place.enemyFlag = flags & static_cast<u8>(EnemySetupFlag::Further);
    place.position = kernel.setup.enemyPlaces[k] & 0x7F;
    place.hidden = flags & static_cast<u8>(EnemySetupFlag::Hidden);
    place.inGear = kindByte & static_cast<u8>(EnemyKindBit::InGear);
    kernel.present[slot] = 1;
    kernel.enemyScripts.kindPlusOne[k] = static_cast<u8>(kind + 1);
}

void occupyPlaces(BattleKernel& kernel)
{
    // The counts are built up from zero, and a fighter's count so far becomes his occupant number.
    // Places, riding bytes and presence must be settled before this runs.
    kernel.occupancy = {};
    for (u32 i = 0; i < kCombatantCount; ++i) {
        if (!kernel.present[i])
            continue;
        CombatantPlace& place = kernel.places[i];
        const u32 p = place.position;
        // The setup's place can be as high as 127 after masking, so it is checked before it
        // indexes the occupancy and the stage layout.
        if (p > 7) {
            kernel.fail(RulesFault::PlacePastStage);
            return;
        }
        const bool party = isPartySlot(i);
        const bool inGear = place.inGear != 0;
        PlaceOccupancy::Entry& entry = kernel.occupancy.entries[PlaceOccupancy::entryOf(p, !party, inGear)];
        // A gear takes its position alone: the entry is set to one occupant, not counted up.
        if (inGear) {
            place.occupant = 0;
            entry = {1, 0x01};
            place.placement = party ? kernel.stageLayout.gearPlacement(p) : kernel.stageLayout.gearPlacementB(p);
            continue;
        }
        // The third fighter on foot at a position finds a count of 2, becomes occupant 2 and sets
        // bit 0x04, which leaves the occupants at 0x07 and the count at 3.
        const u8 n = entry.count;
        place.occupant = n;
        entry.occupants |= static_cast<u8>(1u << n);
        entry.count = static_cast<u8>(n + 1);
        place.placement = party ? kernel.stageLayout.placement(p, n) : kernel.stageLayout.placementB(p, n);
    }
}

// Loads an enemy's record and script entry points from the scene. Two enemies of the same kind
// each get a copy of the record and a bank of their own.
void setUpEnemy(BattleKernel& kernel, u32 k, const BattleScene& scene)
{
    const u32 slot = kFirstEnemySlot + k;
    EnemyScriptState& scripts = kernel.enemyScripts;
    scripts.standsAside[k] = 0;
    const u8 kind = kernel.setup.enemyKinds[k] & 0x7F;
    if (kind == kNoEnemy) {
        kernel.combatants[slot] = {};
        scripts.hasEntry2[k] = 0;
        scripts.hasEntry3[k] = 0;
        return;
    }
    if (kind > 7) {
        kernel.fail(RulesFault::EnemyKindPastScene);
        return;
    }
    kernel.combatants[slot] = scene.enemies[kind];
    ScriptBank& bank = scripts.banks[k];
    for (u32 j = 0; j < 4; ++j) {
        // The words count from the start of the kind's script: a script at 0x200 and a word of
        // 0x30 give entry 0x230. The first two entries are taken as they are; for the other two,
        // 0xFFFF means absent, and the bank's entry is left alone.
        const u16 word = scene.enemyWord(kind, j);
        if (j < 2 || word != 0xFFFF)
            bank.entries[j] = scene.scriptOffsets[kind] + u32{word};
    }
    bank.variables.fill(0);
    // Whoever runs the scripts must ask these flags first, as an absent entry's offset in the bank
    // was not written.
    scripts.hasEntry2[k] = scene.enemyWord(kind, 2) != 0xFFFF;
    scripts.hasEntry3[k] = scene.enemyWord(kind, 3) != 0xFFFF;
}

void setUpPlacesAndEnemies(BattleKernel& kernel, const BattleScene& scene)
{
    GameState& game = *kernel.links.game;
    game.headerWord = 0;
    for (u32 s = 0; s < kPartySlotCount; ++s)
        kernel.places[s].id = kernel.party.characters[s];
    // Comes before the members' positions, which depend on riding, and before the enemies' places,
    // which set their own riding bytes over it.
    setUpRiding(kernel);
    kernel.battleOver = 0;
    kernel.clock.turnFinished = 0;
    for (u32 s = 0; s < kPartySlotCount; ++s) {
        kernel.present[s] = kernel.places[s].id != kEmpty;
        // A member in a gear stands at the position of his slot number, and one on foot where the
        // setup puts him.
        kernel.places[s].position =
            kernel.places[s].inGear ? static_cast<u8>(s) : static_cast<u8>(kernel.setup.partyPlaces[s] & 0x7F);
    }
    for (u32 k = 0; k < kEnemySlotCount; ++k)
        setUpEnemyPlace(kernel, k);
    occupyPlaces(kernel);
    if (kernel.failed())
        return;
    kernel.clock.working = {};
    kernel.enemyScripts.scriptBytes = scene.bytes; // The scene outlives the battle, as the scripts read it.
    for (u32 k = 0; k < kEnemySlotCount && !kernel.failed(); ++k)
        setUpEnemy(kernel, k, scene);
    if (!kernel.failed())
        finishCombatantSetup(kernel);
}

/// The item lists of the battle: ids and counts of one inventory kind within a range of ids.
template <size_t Size>
u32 takeItems(ByteSpan ids, ByteSpan counts, u8 first, u8 last, std::array<u8, Size>& outIds,
              std::array<u8, Size>& outCounts)
{
    // Entries are packed from the front and taking stops when the list is full: ids 0, 5, 48, 12
    // with the range 1 to 47 give 5 and 12. The counts are read by the same index, so they must be
    // at least as long as the ids.
    u32 taken = 0;
    for (size_t i = 0; i < ids.size() && taken < Size; ++i)
        if (ids[i] >= first && ids[i] <= last) {
            outIds[taken] = ids[i];
            outCounts[taken] = counts[i];
            ++taken;
        }
    return taken;
}

/// Only the first kind's counts are held to 99; the second kind keeps its own. An entry with none left becomes
/// item 0, the mark of a free entry that the results' drops look for.
void capItems(GameState& game)
{
    // These are views of the game's inventory, so the cap and the freed entries outlast the
    // battle.
    std::span<u8> counts = game.inventoryCounts(InventoryKind::Items);
    std::span<u8> ids = game.inventoryItems(InventoryKind::Items);
    for (size_t i = 0; i < counts.size(); ++i) {
        counts[i] = std::min(counts[i], kInventoryCountCap);
        if (counts[i] == 0)
            ids[i] = kFreeEntry;
    }
}

void setUpItems(BattleKernel& kernel)
{
    GameState& game = *kernel.links.game;
    BattleItems& items = kernel.items;
    // Capped first, so that entries with a count of 0 have become item 0 and fall below the range
    // taken here.
    capItems(game);
    // takeItems writes only the entries it fills, so the rest must be emptied beforehand.
    items.ids.fill(0);
    items.counts.fill(0);
    items.secondIds.fill(0);
    items.secondCounts.fill(0);
    takeItems(game.inventoryItems(InventoryKind::Items), game.inventoryCounts(InventoryKind::Items), 1, kLastBattleItem,
              items.ids, items.counts);
    items.idsCopy = items.ids;
    takeItems(game.inventoryItems(InventoryKind::Weapons), game.inventoryCounts(InventoryKind::Weapons),
              kFirstSecondKindItem, kLastSecondKindItem, items.secondIds, items.secondCounts);
}

void drawRandomOrder(BattleKernel& kernel)
{
    u32 drawn = 0;
    u32 seen = 0;
    // Draws until each of the eleven slots has its bit, which makes 0x7FF. Repeats are thrown
    // away, so the number of random draws varies from battle to battle.
    while (seen != (1u << kCombatantCount) - 1) {
        const u8 slot = kernel.randomInRange(0, kCombatantCount - 1);
        if (seen & 1u << slot)
            continue;
        seen |= 1u << slot;
        kernel.clock.randomOrder[drawn++] = slot;
    }
    kernel.clock.randomOrder[kCombatantCount] = 0;
}

void levelTurnCounters(BattleKernel& kernel)
{
    for (u32 e = kFirstEnemySlot; e < kCombatantCount; ++e)
        if (kernel.present[e] && (kernel.combatants[e].guardFlags & 0x0200)) {
            // An enemy with this bit starts at the lowest count, and its armed counter is set to
            // match.
            kernel.clock.counters[e] = 1;
            kernel.clock.armedCounters[e] = 1;
        }
    u16 lowest = 0xFFFF;
    for (u32 i = 0; i < kCombatantCount; ++i)
        if (kernel.present[i])
            lowest = std::min(lowest, kernel.clock.counters[i]);
    // Shifts the counts so that the lowest becomes 1 and the distances stay: 40, 25 and 31 become
    // 16, 1 and 7. Absent slots neither set the lowest nor move.
    for (u32 i = 0; i < kCombatantCount; ++i)
        if (kernel.present[i])
            kernel.clock.counters[i] = static_cast<u16>(kernel.clock.counters[i] - lowest + 1);
}

void giveCommandWords(BattleKernel& kernel, u32 slot)
{
    Combatant& member = kernel.combatants[slot];
    CommandWords& words = kernel.input.commandWords[slot];
    const std::array<u16, 16>& masks = kernel.links.tables->commandMasks;
    // A word keeps the part of its command's mask that the member's flags hold, and is 0 for a
    // command he lacks entirely.
    for (u32 j = 0; j < words.size(); ++j)
        words[j] = masks[j] & member.commandFlags;
    // Forcing writes both the word and the member's flags, so the two go on agreeing.
    const auto force = [&](u32 j) {
        words[j] = masks[j];
        member.commandFlags |= masks[j];
    };
    if (member.gearNumber == kNoGear || kernel.setup.flags.has(BattleFlag::ForceCommand14))
        force(14);
    if (kernel.setup.flags.has(BattleFlag::ForceCommand15))
        force(15);
}

void setUpItemsAndOrder(BattleKernel& kernel)
{
    setUpItems(kernel);
    kernel.clock.working[1] = 0;
    // The counters must be started before levelTurnCounters, which would otherwise shift values
    // that are then replaced.
    kernel.startTurnCounters();
    drawRandomOrder(kernel);
    levelTurnCounters(kernel);
    if (kernel.setup.flags.has(BattleFlag::EventBattle))
        kernel.party.eventBattle = 1;
    for (u32 s = 0; s < kPartySlotCount; ++s) {
        const u8 character = kernel.party.characters[s];
        if (character > kLastCharacter)
            continue;
        kernel.states[s].attackPointsPerTurn = kernel.links.game->sideRecord(character).attackPointsPerTurn;
        kernel.chooseFirstTarget(s);
        giveCommandWords(kernel, s);
    }
    for (u32 e = kFirstEnemySlot; e < kCombatantCount; ++e)
        kernel.chooseFirstTarget(e);
}

// The party's stats, step by step.

MemberBaseStats baseStatsOf(const Combatant& c, u8 character)
{
    MemberBaseStats base;
    base.words60 = {c.words60[0], c.words60[1]};
    base.maxHp = c.maxHp;
    base.maxEp = c.maxEp;
    // Character 4 takes his attack from two weapon values and leaves out his own attack base. The
    // sum is cut to a byte, so 200 and 100 would give 44.
    base.attack = static_cast<u8>(character == 4 ? c.attackA + c.equipment[2].attackValue : c.attackBase + c.attackA);
    base.hit = c.hitValue;
    base.defence = static_cast<u8>(c.defence + c.bonuses.defenceBase);
    base.evade = c.evadeValue;
    base.etherSkill = c.etherSkill;
    base.etherDefence = c.etherDefence;
    base.agility = c.agility;
    return base;
}

void addBonuses(Combatant& c, bool alternative)
{
    // Sums wrap at 256; only agility is held to a limit afterwards.
    const auto add = [](u8& stat, u32 bonus) { stat = static_cast<u8>(stat + bonus); };
    add(c.attackBase, c.bonuses.attack + (alternative ? c.alternativeBonuses[0] : 0));
    add(c.defence, c.bonuses.defence + (alternative ? c.alternativeBonuses[1] : 0));
    add(c.agility, c.bonuses.agility + (alternative ? c.alternativeAgilityBonus : 0));
    add(c.etherSkill, c.bonuses.ether + (alternative ? c.alternativeBonuses[2] : 0));
    add(c.etherDefence, c.bonuses.etherDefence + (alternative ? c.alternativeBonuses[3] : 0));
    add(c.hitValue, c.bonuses.hit);
    add(c.evadeValue, c.bonuses.evade);
    c.guardFlags = 0;
    c.agility = std::min<u8>(c.agility, 16);
    // The quarter is taken after the bonuses: a hit value of 40 with a bonus of 10 becomes 50,
    // then 62.
    if (c.reactionFlags & 0x0100) {
        add(c.hitValue, c.hitValue / 4);
        add(c.evadeValue, c.evadeValue / 4);
    }
}

void boostPool(u16& value, u16& maximum, u8 steps, u16 cap)
{
    // Worked out from the old maximum and added to both values, so it has to precede their change.
    // With 180 of 200 and 3 steps the boost is 30, giving 210 of 230. The cap holds even with no
    // steps, so a larger value is cut down to it.
    const u32 boost = u32{maximum} * steps / 20;
    value = static_cast<u16>(std::min<u32>(value + boost, cap));
    maximum = static_cast<u16>(std::min<u32>(maximum + boost, cap));
}

void addGearParts(Combatant& c)
{
    c.battleByte344 = 5;
    c.battleByte345 = 5;
    c.attackLevel = 0;
    c.gearDefence = static_cast<u16>(c.gearDefence + c.gearPartBonuses[0]);
    c.gearArmour = static_cast<u16>(c.gearArmour + c.gearPartBonuses[1]);
    c.gearWord268 = static_cast<u16>(c.gearWord268 + c.gearPartBonuses[2] + c.gearPartBonuses[3]);
    c.gearGuard = static_cast<u8>(c.gearGuard + c.gearPartBytes[0]);
    // The part's byte can lower the accuracy: 10 plus 0xFE is cut back to a signed byte as 8.
    c.gearAccuracy = static_cast<s8>(c.gearAccuracy + c.gearPartBytes[1]);
    c.gearAgility = static_cast<u8>(c.gearAgility + c.gearPartBytes[2] - c.gearPartByte238);
    c.etherAmp = static_cast<u8>(c.etherAmp + c.gearPartBytes[8]);
}

// The groups are tested from the highest level down, so the best one learned decides: 0x0480 has
// bits of the second and third groups and gives 2.
u8 gearAttackLevelMaximum(u16 gearAttacks)
{
    if (gearAttacks & 0x0070)
        return 3;
    if (gearAttacks & 0x0380)
        return 2;
    if (gearAttacks & 0x1C00)
        return 1;
    return 0;
}

/// The seventh character fights as a gear of his own: his gear's figures come from his own.
void makeOwnGear(Combatant& c)
{
    // Uses the figures after bonuses and boosts, so 300 of 400 hit points make 15000 of 20000.
    // Defence, armour and agility are replaced here, which drops what addGearParts added to them.
    c.gearHp = u32{c.hp} * 50;
    c.gearMaxHp = u32{c.maxHp} * 50;
    c.gearPowerMul = c.attackBase;
    c.gearDefence = static_cast<u16>(c.defence * 12);
    c.gearArmour = static_cast<u16>(c.etherDefence * 6);
    c.gearAgility = c.agility;
    // Adds to the immunities already held; the member's own 0x2000 brings the further bit 0x1000.
    c.gearImmune |= (c.immune2 & 0x2000) ? 0x13C4 : 0x03C4;
}

bool nineRaised(const GameState& game)
{
    return game.block()[kNineRaisedByte] & kNineRaisedBit;
}

void markNineRaised(GameState& game)
{
    // The block is changed in a full copy and handed back whole, so every other byte returns as it
    // was.
    std::array<u8, kStateBlockSize> bytes;
    std::ranges::copy(game.block(), bytes.begin());
    bytes[kNineRaisedByte] |= kNineRaisedBit;
    game.setBlock(bytes);
}

void deriveMember(BattleKernel& kernel, u32 s, u8 character)
{
    GameState& game = *kernel.links.game;
    Combatant& c = kernel.combatants[s];
    kernel.action.user = static_cast<u8>(s);
    kernel.action.gearUser = static_cast<u8>(s);
    if (isStandIn(character)) {
        game.character(character).kind = character;
        c.character = character;
    } else if (c.character > kLastCharacterNumber) {
        kernel.fail(RulesFault::ReadPastTable);
        return;
    }
    // Taken before the bonuses, which are added in place on the next line and could not be told
    // apart afterwards.
    kernel.baseStats[s] = baseStatsOf(c, character);
    addBonuses(c, kernel.options.alternativeRules);
    boostPool(c.hp, c.maxHp, c.bonuses.hpBoost, 999);
    boostPool(c.ep, c.maxEp, c.bonuses.epBoost, 99);
    addGearParts(c);

    const u8 ratio = c.gearRepairRate();
    if (ratio != 0 && c.gearNumber != kLastGear) {
        // The repair amount for gear attack 37, rounded down to a multiple of ten: with 8000
        // maximum hit points and a ratio of 3, 800 * 6 / 9 is 533, then 532, stored as 530. Gear
        // 18 and a ratio of 0 leave the record's own value.
        u32 t = ((c.gearMaxHp / 10) * ratio * 2) / 9;
        t &= ~1u;
        kernel.attacks[attackRecordIndex(s, true, 37)].word32 = static_cast<u16>(t / 10 * 10);
    }
    CharacterSideRecord& side = game.sideRecord(character);
    c.attackLevelMax = gearAttackLevelMaximum(side.learned(Learned::GearAttacks));
    c.gearByte226 = static_cast<u8>(c.gearByte250 + c.gearByte280);
    c.gearPowerAdd = c.gearByte226;
    for (u32 k = 0; k < kPartyAttackCount; ++k) {
        AttackRecord& record = kernel.attacks[attackRecordIndex(s, false, k)];
        // Costs are changed in the kernel's records, which phase 0 filled from the file, so a
        // second pass would adjust costs already adjusted.
        record.cost = adjustStatByStatus(record.cost, c.innate7, c.reactionFlags);
    }
    for (u32 k = 0; k < 42; ++k) {
        AttackRecord& record = kernel.attacks[attackRecordIndex(s, true, k)];
        record.cost = adjustStatByStatus(record.cost, c.innate7, c.reactionFlags);
    }
    // Written to the game's own record, so it outlasts the battle. The bit lies outside the groups
    // that gearAttackLevelMaximum tests, so the maximum set above would not differ.
    if (c.level >= 50)
        side.learned(Learned::GearAttacks) |= 0x0008;
    if (character == 7)
        makeOwnGear(c);
    if (c.gearNumber == 15) {
        // The two masks together are 0x8FFF, so only the bits 0x7000 are cleared: 0xF234 becomes
        // 0x8234.
        side.flagWord = static_cast<u16>((side.flagWord & 0x00FF) | (side.flagWord & 0x8F00));
        if (kernel.isSpecialCommandUnlocked(s, 1))
            kernel.attacks[attackRecordIndex(s, true, 38)].word32 = 0;
    }
    // Comes after the general steps because it replaces their results, the attack level maximum
    // among them. The flag word it sets is character 3's, whoever the member is.
    if (c.gearNumber == kLastGear) {
        c.commandFlags = 0x0238;
        c.fuel = 9900;
        c.maxFuel = 9900;
        c.attackLevelMax = 0;
        game.sideRecord(3).flagWord = 0x8000;
    }
    // Done by the first member derived once the story has come this far; the mark keeps later
    // members and battles from repeating it. It changes the game's record, not a fighter already
    // unpacked in phase 0.
    if (game.variable(kStoryVariable) >= kNineRaisedStory && !nineRaised(game)) {
        game.character(9).weaponIndex = 39;
        game.character(9).weapon.power = 30;
        markNineRaised(game);
    }
}

} // namespace

// Bonuses and parts are added to the fighters in place, so this must run once on freshly loaded
// records; another run would add them again.
void deriveMemberStats(BattleKernel& kernel)
{
    for (u32 s = 0; s < kPartySlotCount; ++s)
        if (kernel.party.characters[s] != kEmpty)
            deriveMember(kernel, s, kernel.party.characters[s]);
    kernel.party.presentCount = static_cast<u8>(
        std::ranges::count_if(kernel.party.characters, [](u8 character) { return character != kEmpty; }));
}

// Replaces derived figures of slots 1 and 2, so it has to follow deriveMemberStats. Slot 0 keeps
// his own.
void setFixedCompanions(BattleKernel& kernel)
{
    for (u32 s = 1; s < kPartySlotCount; ++s) {
        Combatant& c = kernel.combatants[s];
        c.hp = 100;
        c.maxHp = 100;
        c.hitValue = 20;
        c.evadeValue = 15;
        c.commandFlags = 0x1FBF;
        c.attackLevelMax = 0;
    }
}

void finishCombatantSetup(BattleKernel& kernel)
{
    deriveMemberStats(kernel);
    if (kernel.party.fixedCompanionBattle)
        setFixedCompanions(kernel);
    for (u32 i = 0; i < kCombatantCount; ++i) {
        const bool rides = kernel.places[i].id != kEmpty && kernel.places[i].inGear != 0;
        kernel.states[i].gearState = rides ? CombatantState::InGear : CombatantState::OnFoot;
        // Only members have the bit set or cleared from their place; an enemy keeps the presence
        // byte of its scene record.
        if (isPartySlot(i))
            kernel.combatants[i].presence.set(Presence::InGear, rides);
    }
    for (u32 s = 0; s < kPartySlotCount; ++s) {
        const Combatant& c = kernel.combatants[s];
        // Level 45 with a second value of 3 is stored as 0x032D.
        kernel.states[s].savedWord = static_cast<u16>(c.level | c.level99 << 8);
    }
}

void setupCombatants(BattleKernel& kernel, u32 phase, const BattleDataFile& data, const BattleScene& scene)
{
    // A kernel that has already failed is left as it is, so a caller may run the phases in a row
    // and look for the fault at the end. Phases other than 0 to 2 do nothing.
    if (kernel.failed())
        return;
    switch (phase) {
    case 0: setUpParty(kernel, data); break;
    case 1: setUpPlacesAndEnemies(kernel, scene); break;
    case 2: setUpItemsAndOrder(kernel); break;
    default: break;
    }
}

} // namespace corvath
