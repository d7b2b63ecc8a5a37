// What the equipment screen's slots may take and how a change is tried on, put back and settled with the
// inventories, character 4's ammunition included; an item's three lines of description; and the figures a gear
// shows once its parts have changed. Everything works on the game state's records directly.
#include "gears/pilots/GearPartTables.h"
#include "kernel/state/GameState.h"
#include "menu/main/MainMenu.h"
#include "menu/main/status/PageLayout.h"
#include "menufiles/MenuFiles.h"
#include "text/tables/KernelNameTables.h"

#include <algorithm>
#include <bit>

namespace corvath {

namespace {

using namespace page_layout;

constexpr u8 kAmmunitionOwner = 4;
// Weapons and ammunition lie in one inventory. Ids below 50 are offered for the weapon slot, ids
// from 50 up for the ammunition slots.
constexpr u8 kFirstAmmunition = 50;
constexpr u8 kWeaponClasses = 5;
// Serves twice: as the charge of a fresh load, and as the count at which settleInventory steps in
// and sets the stack back to 99.
constexpr u8 kFullLoad = 100;
constexpr u8 kMostCarried = 99;
constexpr size_t kCandidateLimit = 200;
constexpr s32 kListRows = 8;
constexpr s32 kTextHeight = 13;

// Record bytes of a member's and of a gear's equipment groups.
constexpr size_t kMemberGroupA = 106, kMemberGroupB = 111, kMemberGroupC = 116;
// The gear's group C is read four bytes wide, 9 to 12, so its last byte is also the first of group
// A at 12. A write to group C has to stop after three bytes to stay out of the weapon.
constexpr size_t kGearGroupA = 12, kGearGroupB = 4, kGearGroupC = 9;
constexpr size_t kMemberGroup = 5, kGearGroup = 4;

// Index of the members' weapon texts in helpTexts. Accessories, gear weapons and gear parts follow
// at 5, 6 and 7.
constexpr size_t kWeaponHelp = 4;

/// The glyph of a blank, and of digit 0, in the Menu's game text.
constexpr u16 kBlankGlyph = 195;
// Digit d is glyph 16 + d, so 7 is glyph 23.
constexpr u16 kFirstDigitGlyph = 16;

/// What a candidate's record says about where it may go.
struct ItemRule {
    // Bit n set lets character n use the item, or gear n when it is a gear's item.
    u32 equipMask = 0;
    // The weapon slot takes classes 0 to 4. Ammunition has to carry the same class as the weapon
    // it is loaded for.
    u8 weaponClass = 0;
    // Two accessories or parts that share a bit here are not worn together. Zero excludes nothing.
    u16 exclusionMask = 0;
};

// Brings the fit of a member's weapon or accessory into the form shared with the gear records, so
// one filter serves the four kinds of item. A missing fit stays missing, and its item is then left
// out of the list.
std::optional<ItemRule> ruleOf(const std::optional<EquipmentFit>& fit)
{
    if (!fit)
        return std::nullopt;
    return ItemRule{.equipMask = fit->equipMask, .weaponClass = fit->weaponClass, .exclusionMask = fit->exclusionMask};
}

/// A gear item record lacks only when fewer than 16 of its 20 bytes lie in the section.
std::optional<ItemRule> gearWeapon(ByteSpan section, u8 id)
{
    // With 20 bytes to a record, id 3 starts at byte 60. A section of 76 bytes still yields it,
    // one of 75 does not.
    const size_t first = size_t{id} * sizeof(GearItemRecord);
    if (first + 16 > section.size())
        return std::nullopt;
    // Starts as zeros, so the last bytes of a record that the section cuts short read as 0 instead
    // of being left undefined.
    std::array<u8, sizeof(GearItemRecord)> bytes{};
    std::copy_n(section.begin() + static_cast<ptrdiff_t>(first), std::min(bytes.size(), section.size() - first),
                bytes.begin());
    const GearItemRecord record = std::bit_cast<GearItemRecord>(bytes);
    return ItemRule{.equipMask = record.equipMask, .weaponClass = record.weaponClass};
}

// Parts have no weapon class. The field keeps its 0, and the test for accessories and parts does
// not look at it.
std::optional<ItemRule> gearPart(const GearPartTables& tables, u8 id)
{
    const std::optional<FourthTablePart> part = tables.fourthTableEntry(id);
    if (!part)
        return std::nullopt;
    return ItemRule{.equipMask = part->equipMask, .exclusionMask = part->exclusionMask};
}

/// Takes one of `taken` and gives back one of `given` (0 for none), then tidies the counts.
void settleInventory(GameState& game, InventoryKind kind, u8 taken, u8 given)
{
    // Both spans point into the game state, so changes count at once. Entry k of one belongs to
    // entry k of the other.
    const std::span<u8> items = game.inventoryItems(kind);
    const std::span<u8> counts = game.inventoryCounts(kind);
    if (items.empty())
        return;
    // Taking comes before giving, and the id stays in its entry even at count 0. If the same item
    // is taken and given, a stack of 1 goes to 0 and back to 1 in place.
    if (taken != 0) {
        const auto at = std::find(items.begin(), items.end(), taken);
        // A damaged save can hold an item with no count: it is not taken below none.
        if (at != items.end() && counts[static_cast<size_t>(at - items.begin())] > 0)
            --counts[static_cast<size_t>(at - items.begin())];
    }
    if (given != 0) {
        auto at = std::find(items.begin(), items.end(), given);
        // A stack already there grows by one. Otherwise the first free entry, marked by id 0,
        // becomes a stack of one.
        if (at != items.end()) {
            ++counts[static_cast<size_t>(at - items.begin())];
        } else if ((at = std::find(items.begin(), items.end(), u8{0})) != items.end()) {
            *at = given;
            counts[static_cast<size_t>(at - items.begin())] = 1;
        }
    }
    // Tidying comes last, once both changes are in: an entry with no count loses its id and
    // becomes free, and a count that has reached 100 goes back to 99, which the list can show in
    // two digits.
    for (size_t k = 0; k < items.size(); ++k) {
        if (counts[k] == 0)
            items[k] = 0;
        if (counts[k] >= kFullLoad)
            counts[k] = kMostCarried;
    }
}

// Ammunition uses this too, as it is kept among the weapons.
InventoryKind weaponsOf(bool isGear)
{
    return isGear ? InventoryKind::GearWeapons : InventoryKind::Weapons;
}

size_t ammunitionByte(bool isGear)
{
    return isGear ? kGearGroupB : kMemberGroupB;
}

} // namespace

// Leads from a party slot to the character in it, then to his record or to that of his gear, and
// returns a pointer into the live record, so a write through it takes effect at once. Null means
// no game state, an empty party slot, or a member without a gear. The offset itself is not
// checked, so callers pass those of the equipment groups.
u8* MainMenu::equipmentByte(s32 slot, bool isGear, size_t offset)
{
    GameState* game = services.gameState;
    const u8 character = partySlots[static_cast<size_t>(slot)];
    if (!game || character >= kCharacterCount)
        return nullptr;
    if (!isGear)
        return reinterpret_cast<u8*>(&game->character(character)) + offset;
    const std::optional<u8> gear = gearOfSlot(slot);
    return gear ? reinterpret_cast<u8*>(&game->gear(*gear)) + offset : nullptr;
}

// Answers for a record offset what snapshotEquipment saved there. For a member, offset 117 is the
// second byte of group C, which starts at 116. An offset outside the three groups, such as 8 on a
// gear, gives 0.
u8 MainMenu::equipmentSnapshotByte(bool isGear, size_t offset) const
{
    const auto pick = [&](const std::array<u8, 5>& group, size_t first) {
        const size_t width = isGear ? kGearGroup : kMemberGroup;
        return offset >= first && offset < first + width ? std::optional(group[offset - first]) : std::nullopt;
    };
    const EquipmentSnapshot& s = equipmentSnapshot;
    // Group A is tried first. On a gear, offset 12 falls in A and C alike, but both copies were
    // read from the same byte.
    for (const auto& [group, first] : {std::pair{&s.groupA, isGear ? kGearGroupA : kMemberGroupA},
                                       std::pair{&s.groupB, isGear ? kGearGroupB : kMemberGroupB},
                                       std::pair{&s.groupC, isGear ? kGearGroupC : kMemberGroupC}}) {
        if (const std::optional<u8> byte = pick(*group, first))
            return *byte;
    }
    return 0;
}

// Saves what is worn and the figures as last computed, before candidates are tried on. The figures
// are copied, not worked out here. restoreEquipment, equipCandidate and the candidate list all
// take the old items from this copy, since the record itself may hold an item that is only being
// tried.
void MainMenu::snapshotEquipment(s32 slot, bool isGear)
{
    attributeSnapshot = attributeValues;
    const size_t width = isGear ? kGearGroup : kMemberGroup;
    const std::array<std::pair<std::array<u8, 5>*, size_t>, 3> groups{{
        {&equipmentSnapshot.groupA, isGear ? kGearGroupA : kMemberGroupA},
        {&equipmentSnapshot.groupB, isGear ? kGearGroupB : kMemberGroupB},
        {&equipmentSnapshot.groupC, isGear ? kGearGroupC : kMemberGroupC},
    }};
    for (const auto& [group, first] : groups) {
        for (size_t k = 0; k < width; ++k) {
            // A byte that cannot be reached is saved as 0, the same as an empty slot.
            const u8* byte = equipmentByte(slot, isGear, first + k);
            (*group)[k] = byte ? *byte : 0;
        }
    }
}

// Undoes a preview by writing the saved bytes back. The attribute figures are left as they are, so
// the caller has to recompute them afterwards.
void MainMenu::restoreEquipment(s32 slot, bool isGear)
{
    const size_t width = isGear ? kGearGroup : kMemberGroup;
    // Group C gets three bytes back, one for each accessory or part slot. The fourth saved byte is
    // no slot of its own, and on a gear it is the weapon's byte.
    const std::array<std::tuple<const std::array<u8, 5>*, size_t, size_t>, 3> groups{{
        {&equipmentSnapshot.groupA, isGear ? kGearGroupA : kMemberGroupA, width},
        {&equipmentSnapshot.groupB, isGear ? kGearGroupB : kMemberGroupB, width},
        {&equipmentSnapshot.groupC, isGear ? kGearGroupC : kMemberGroupC, 3},
    }};
    for (const auto& [group, first, count] : groups) {
        for (size_t k = 0; k < count; ++k) {
            if (u8* byte = equipmentByte(slot, isGear, first + k))
                *byte = (*group)[k];
        }
    }
}

/// The record byte that a slot of a page changes, or none.
static std::optional<size_t> equipTarget(s32 equipSlot, s32 page, bool isGear)
{
    // The ammunition slots are consecutive bytes: slot 2 of a member is 111 + 2 = 113, slot 3 of a
    // gear is 4 + 3 = 7.
    if (page == 1)
        return ammunitionByte(isGear) + static_cast<size_t>(equipSlot);
    if (equipSlot == 0)
        return isGear ? kGearGroupA : kMemberGroupA;
    // Accessory slots count from 1, so the base is one less than the start of group C: slot 1 of a
    // gear is byte 9, slot 3 of a member is byte 118.
    if (equipSlot >= 1 && equipSlot <= 3)
        return static_cast<size_t>(equipSlot) + (isGear ? 8 : 115);
    return std::nullopt;
}

// Tries a candidate on by writing its id into the live record, without touching the inventories.
// snapshotEquipment has to run first, or the old item is lost. Afterwards equipCandidate settles
// the change or restoreEquipment takes it back.
void MainMenu::previewCandidate(s32 slot, s32 equipSlot, s32 row, s32 scroll, s32 page, bool isGear)
{
    const std::optional<size_t> target = equipTarget(equipSlot, page, isGear);
    const size_t index = static_cast<size_t>(row + scroll);
    // Rows past the last candidate lie inside the array and hold id 0, so moving onto one empties
    // the slot for the time being.
    if (!target || index >= candidateIds.size())
        return;
    if (u8* byte = equipmentByte(slot, isGear, *target))
        *byte = candidateIds[index];
}

// Settles a change that previewCandidate has already written: the new item is read from the
// record, the old one from the snapshot, and the inventories are adjusted to match. Returns 1 when
// a weapon was confirmed for character 4, which tells the screen to go on to his ammunition, and 0
// otherwise.
u8 MainMenu::equipCandidate(s32 slot, s32 equipSlot, s32 page, bool isGear)
{
    GameState* game = services.gameState;
    const std::optional<size_t> target = equipTarget(equipSlot, page, isGear);
    u8* byte = target ? equipmentByte(slot, isGear, *target) : nullptr;
    if (!game || !byte)
        return 0;
    const u8 chosen = *byte;
    if (page == 1) {
        const u8 old = equipmentSnapshot.groupB[static_cast<size_t>(equipSlot)];
        // Confirming an empty row cancels the change: the old ammunition goes back into the slot
        // and the inventory stays as it was.
        if (chosen == 0) {
            *byte = old;
            return 0;
        }
        if (services.menuFixes.ammunitionKept) {
            exchangeAmmunition(slot, isGear, equipSlot, chosen, old);
            return 0;
        }
        const u8 charge = game->ammunitionCharge(isGear, chosen).value_or(0);
        game->setAmmunitionCharge(isGear, chosen, kFullLoad);
        settleInventory(*game, weaponsOf(isGear), chosen, charge >= kFullLoad ? old : 0);
        return 0;
    }
    // Unlike a weapon, an accessory or part may be taken off. With id 0 chosen, nothing leaves the
    // inventory and the old item returns to it.
    if (equipSlot >= 1) {
        const u8 old = equipmentSnapshot.groupC[static_cast<size_t>(equipSlot - 1)];
        settleInventory(*game, isGear ? InventoryKind::GearParts : InventoryKind::Accessories, chosen, old);
        return 0;
    }
    const u8 old = equipmentSnapshot.groupA[0];
    // A weapon can be exchanged but not removed, so an empty row puts the old one back.
    if (chosen == 0) {
        *byte = old;
        return 0;
    }
    // Confirming the weapon already worn takes and gives the same id, which leaves its count
    // unchanged.
    settleInventory(*game, weaponsOf(isGear), chosen, old);
    return partySlots[static_cast<size_t>(slot)] == kAmmunitionOwner ? 1 : 0;
}

// A charge belongs to the item id, not to the slot, so slots loaded with the same item share it,
// and one unit of the inventory stands behind them. Going from item 52 with charge 30 to item 55
// with charge 0 returns one 52, takes one 55 and sets the charge of 55 to 100. The new id is
// already in the slot when this runs and must not be 0.
void MainMenu::exchangeAmmunition(s32 slot, bool isGear, s32 equipSlot, u8 newItem, u8 oldItem)
{
    GameState& game = *services.gameState;
    const u8 oldCharge = game.ammunitionCharge(isGear, oldItem).value_or(0);
    // The old unit goes back if it still has charge and no other slot is using it. A spent one is
    // gone, and one loaded elsewhere stays in use.
    const u8 given =
        oldItem != newItem && oldItem != 0 && oldCharge != 0 && !isInOtherAmmoSlot(slot, isGear, equipSlot, oldItem)
            ? oldItem
            : 0;
    u8 taken = 0;
    // An empty charge means a new unit has to be opened, even when the same item was loaded
    // before: confirming a spent 52 over itself takes one 52 and fills it.
    if (game.ammunitionCharge(isGear, newItem).value_or(0) == 0) {
        game.setAmmunitionCharge(isGear, newItem, kFullLoad);
        taken = newItem;
    } else if (newItem != oldItem && !isInOtherAmmoSlot(slot, isGear, equipSlot, newItem)) {
        // A unit with charge left leaves the inventory and keeps that charge. If it is already
        // loaded in this slot or another, nothing is taken.
        taken = newItem;
    }
    settleInventory(game, weaponsOf(isGear), taken, given);
}

// The slot being changed is left out because it already holds the tried-on item and would match
// itself. An item of 0 would match an empty slot, so exchangeAmmunition does not ask about one.
bool MainMenu::isInOtherAmmoSlot(s32 slot, bool isGear, s32 equipSlot, u8 item)
{
    for (s32 k = 0; k < 4; ++k) {
        const u8* byte = equipmentByte(slot, isGear, ammunitionByte(isGear) + static_cast<size_t>(k));
        if (k != equipSlot && byte && *byte == item)
            return true;
    }
    return false;
}

// Follows a weapon change of character 4: the first ammunition slot is emptied and its item
// returned to the weapons inventory, so the player chooses ammunition anew for the new weapon. The
// item's charge is not touched.
void MainMenu::unloadFirstAmmoSlot(s32 slot, bool isGear)
{
    u8* byte = equipmentByte(slot, isGear, ammunitionByte(isGear));
    if (!byte || !services.gameState)
        return;
    const u8 item = *byte;
    *byte = 0;
    if (item == 0)
        return;
    GameState& game = *services.gameState;
    const std::span<u8> items = game.inventoryItems(weaponsOf(isGear));
    const std::span<u8> counts = game.inventoryCounts(weaponsOf(isGear));
    bool found = false;
    for (size_t k = 0; k < items.size(); ++k) {
        if (items[k] == item) {
            // Added up in 32 bits and then capped, so a stack of 99 stays at 99.
            counts[k] = static_cast<u8>(std::min<u32>(u32{counts[k]} + 1, kMostCarried));
            found = true;
        }
    }
    if (found)
        return;
    if (const auto at = std::find(items.begin(), items.end(), u8{0}); at != items.end()) {
        *at = item;
        counts[static_cast<size_t>(at - items.begin())] = 1;
    }
}

// Filters the inventory down to what the slot may take, then draws the names and counts of the
// eight rows visible at this scroll. Returns the largest scroll. It compares with the snapshot and
// not with the record, as the record may hold a candidate while the list scrolls. The snapshot
// therefore has to belong to this member before the list is used.
s32 MainMenu::buildEquipmentCandidates(s32 slot, s32 scroll, s32 equipSlot, s32 page, bool isGear)
{
    GameState* game = services.gameState;
    const u8 character = partySlots[static_cast<size_t>(slot)];
    // Cleared in full, so that entries past the new count read as id 0, which drawing and preview
    // take as an empty row.
    candidateIds.fill(0);
    candidateCounts.fill(0);
    if (!game || !menuFiles || character >= kCharacterCount)
        return 0;
    const std::optional<u8> gear = gearOfSlot(slot);
    const bool accessory = page == 0 && equipSlot >= 1;
    const bool ammunition = page == 1;
    const InventoryKind kind =
        accessory ? (isGear ? InventoryKind::GearParts : InventoryKind::Accessories) : weaponsOf(isGear);
    const size_t limit = accessory ? (isGear ? 150 : 200) : 100;
    // This lambda hides the function of the same name, hence the corvath:: prefix in the calls to
    // it.
    const auto ruleOf = [&](u8 id) -> std::optional<ItemRule> {
        if (accessory)
            return isGear ? gearPart(gearParts, id) : corvath::ruleOf(menuFiles->equipment.accessoryFit(id));
        return isGear ? gearWeapon(menuFiles->dataSection43, id) : corvath::ruleOf(menuFiles->equipment.weaponFit(id));
    };
    // Each ammunition slot is matched with the weapon byte at the same index. If that weapon has
    // no record, no ammunition is offered.
    std::optional<ItemRule> reference;
    if (ammunition)
        reference = ruleOf(equipmentSnapshot.groupA[static_cast<size_t>(equipSlot)]);
    u16 replaced = 0;
    u16 worn = 0;
    if (accessory) {
        // An id without a record counts as having no exclusions.
        const auto exclusion = [&](u8 id) { return ruleOf(id).value_or(ItemRule{}).exclusionMask; };
        replaced = exclusion(equipmentSnapshot.groupC[static_cast<size_t>(equipSlot - 1)]);
        for (size_t k = 0; k < 3; ++k)
            worn = static_cast<u16>(worn | exclusion(equipmentSnapshot.groupC[k]));
    }
    // For accessories and parts, entry 0 is left at id 0 as the choice that takes the item off.
    // Weapons and ammunition have no such entry.
    size_t count = accessory ? 1 : 0;
    const ByteSpan items = game->inventoryItems(kind);
    const ByteSpan counts = game->inventoryCounts(kind);
    for (size_t k = 0; k < std::min(limit, items.size()) && count < kCandidateLimit; ++k) {
        const u8 id = items[k];
        const std::optional<ItemRule> rule = ruleOf(id);
        if (!rule)
            continue;
        // A missing gear becomes 32, which the next test turns away before the shift, as shifting
        // a 32-bit mask by 32 is undefined. With mask 0x0A, character 3 passes: 0x0A >> 3 is 1,
        // and its low bit is set.
        const u32 fitter = isGear ? (gear ? *gear : 32u) : character;
        if (fitter >= 32 || !(rule->equipMask >> fitter & 1))
            continue;
        bool taken = false;
        // Say the three slots have masks 1, 2 and 0, and the one with 1 is being changed, so worn
        // is 3. A candidate with mask 1 passes because it replaces its rival, one with 2 is
        // refused because of the other slot, and one with 4 or 0 passes.
        if (accessory)
            taken =
                (rule->exclusionMask & replaced) != 0 || rule->exclusionMask == 0 || (rule->exclusionMask & worn) == 0;
        else if (ammunition)
            taken = id >= kFirstAmmunition && reference && rule->weaponClass == reference->weaponClass;
        else
            taken = id < kFirstAmmunition && rule->weaponClass < kWeaponClasses;
        if (!taken)
            continue;
        candidateIds[count] = id;
        candidateCounts[count] = counts[k];
        ++count;
    }

    const s32 table =
        accessory ? (isGear ? kGearPartNames : kAccessoryNames) : (isGear ? kGearWeaponNames : kWeaponNames);
    for (s32 r = 0; r < kListRows; ++r) {
        const size_t index = static_cast<size_t>(scroll + r);
        const size_t row = static_cast<size_t>(r);
        // The row stays hidden unless it is drawn below, which covers both unused rows and the
        // entry for taking an item off.
        equipmentRowShown[row] = 0;
        const u8 id = index < candidateIds.size() ? candidateIds[index] : 0;
        if (id == 0 || !services.text.nameTables)
            continue;
        // Name and count are drawn into this one image and uploaded together, so it is cleared
        // once, before the first of them.
        std::fill(textImageMedium.pixels.begin(), textImageMedium.pixels.end(), u16{0});
        TextSprite& name = equipmentRowNames[row];
        TextSprite& number = equipmentRowCounts[row];
        name.width = static_cast<u8>(
            renderTextImage(textLineMedium, textImageMedium, services.text.nameTables->message(table, id), 0));
        const u8 held = candidateCounts[index];
        // Below 10 the tens place is a blank: 7 gives glyphs 195 and 23, 42 gives 20 and 18.
        const std::array<u16, 2> codes{held < 10 ? kBlankGlyph : static_cast<u16>(kFirstDigitGlyph + held / 10),
                                       static_cast<u16>(kFirstDigitGlyph + held % 10)};
        codeBuffer.clear();
        encodeTextCodes(services.text, codes, codeBuffer);
        codeBuffer.push_back(0);
        number.width = static_cast<u8>(renderTextImage(textLineMedium, textImageMedium, codeBuffer, 1));
        // Two rows share one band of 13 lines, even rows at 384 and odd ones at 408. Row 5 goes to
        // 408, 154.
        textImageMedium.rect = VramRect::of(r % 2 == 0 ? 384 : 408, 128 + kTextHeight * (r / 2), 40, kTextHeight);
        loadImage(textImageMedium, SourceKind::Text);
        name.setCellShaded(r, 128, 0x81);
        number.setCellShaded(r, 128, 0x82);
        setQuadCorners(name.front.corners, 168, 18 + kTextHeight * r, name.width, kTextHeight);
        setQuadCorners(number.front.corners, 268, 18 + kTextHeight * r, number.width, kTextHeight);
        name.flip(*this);
        number.flip(*this);
        equipmentRowShown[row] = 1;
    }
    buildNameQuad(equipmentNameQuad, slot, 0, isGear);
    equipmentListShown = 1;
    // With 11 candidates, the entry for taking off included, the list scrolls by up to 3. With 8
    // or fewer it does not scroll.
    return std::max<s32>(static_cast<s32>(count) - kListRows, 0);
}

// Describes either the item in the live record or the candidate under the cursor, depending on
// `equipped`. Without an item or menu files the description is hidden.
void MainMenu::drawItemDescription(s32 equipSlot, s32 row, s32 scroll, s32 page, bool isGear, bool equipped, s32 slot)
{
    u8 item = 0;
    if (equipped) {
        const std::optional<size_t> target = equipTarget(equipSlot, page, isGear);
        const u8* byte = target ? equipmentByte(slot, isGear, *target) : nullptr;
        item = byte ? *byte : 0;
    } else if (const size_t index = static_cast<size_t>(row + scroll); index < candidateIds.size()) {
        item = candidateIds[index];
    }
    if (item == 0 || !menuFiles) {
        descriptionShown = 0;
        return;
    }
    const bool accessory = page == 0 && equipSlot >= 1;
    // Gives 4 for a member's weapon, 5 for an accessory, 6 for a gear's weapon and 7 for a part.
    // Ammunition counts as a weapon here.
    const size_t help = kWeaponHelp + (isGear ? 2 : 0) + (accessory ? 1 : 0);
    const MessageTable& table = menuFiles->helpTexts[help];
    // These places carry on the list's pattern of two to a band, as rows 8, 9 and 10 would, so the
    // description does not overwrite the rows' images.
    constexpr std::array<std::pair<s32, s32>, 3> kImages{{{384, 180}, {408, 180}, {384, 193}}};
    // An item owns three messages in a row: item 12 has 36, 37 and 38.
    for (s32 line = 0; line < 3; ++line) {
        TextSprite& sprite = descriptionLines[static_cast<size_t>(line)];
        std::fill(textImageMedium.pixels.begin(), textImageMedium.pixels.end(), u16{0});
        sprite.width =
            static_cast<u8>(renderTextImage(textLineMedium, textImageMedium, table.message(3 * s32{item} + line), 0));
        const auto [x, y] = kImages[static_cast<size_t>(line)];
        textImageMedium.rect = VramRect::of(x, y, 40, kTextHeight);
        loadImage(textImageMedium, SourceKind::Text);
        sprite.setCellShaded(8 + line, 128, 0x81);
        setQuadCorners(sprite.front.corners, 16, 150 + 16 * line, sprite.width, kTextHeight);
        sprite.flip(*this);
    }
    descriptionShown = 1;
}

// Works the gear out again from its current parts and items, then gathers the seven figures for
// the attribute bars. It writes to the live gear record, so after a candidate is tried on or put
// back it has to run again.
void MainMenu::recomputeGearView(s32 slot)
{
    GameState* game = services.gameState;
    const std::optional<u8> gearIndex = gearOfSlot(slot);
    if (!game || !gearIndex || !menuFiles)
        return;
    const u32 g = *gearIndex;
    const ByteSpan items = menuFiles->dataSection43;
    recomputeGearForPilot(*game, g, gearParts);
    applyGearItemEntries(*game, g, items);
    // Indexed by gear: gear 2 passes its parts on to gear 10, for instance. Gears from 7 up have
    // no entry and skip this step.
    constexpr std::array<s32, 7> kSecondForm{1, 15, 10, 11, 12, 13, 14};
    if (g < kSecondForm.size()) {
        const u32 second = static_cast<u32>(kSecondForm[g]);
        GearRecord& from = game->gear(g);
        GearRecord& to = game->gear(second);
        // Copied before the recompute below, so that it works with the new parts.
        to.fourthParts = from.fourthParts;
        recomputeGearForPilot(*game, second, gearParts);
        // Gears 4 and 5 hand on items as well: 4 the main item alone, 5 also one carried item and
        // two extra ones. These have to be in place before the item entries are applied.
        if (g == 4 || g == 5) {
            to.mainItem = from.mainItem;
            if (g == 5) {
                to.carried13[2] = from.carried13[2];
                to.extraItemA = from.extraItemA;
                to.extraItemC = from.extraItemC;
            }
            applyGearItemEntries(*game, second, items);
        }
    }
    if (game->progressFlags() & kProgressCopiedToTen)
        gearParts.setPilot(9, 10);
    GearRecord& gear = game->gear(g);
    // Gear 7 takes its figures from character 7 instead of from parts: a stats[0] of 120 gives
    // 6000 hp. This replaces what the recompute left and has to come before the figures below are
    // read.
    if (g == 7) {
        const CharacterRecord& seven = game->character(7);
        gear.hp = 50u * seven.stats[0];
        gear.maxHp = 50u * seven.stats[1];
        gear.thirdPartBytes[0] = static_cast<u8>(seven.bonuses.attack + seven.attack);
        gear.defence = static_cast<u16>(12 * (seven.bonuses.defence + seven.defence));
        gear.armour = static_cast<u16>(6 * (seven.bonuses.etherDefence + seven.etherDefence));
        gear.agility = static_cast<u8>(seven.bonuses.agility + seven.agility);
    }
    // A pilot outside the character range means there is none, and his share of the third figure
    // is then 0.
    const u8 pilot = gearParts.pilots[g];
    const CharacterRecord* pilotRecord = pilot < kCharacterCount ? &game->character(pilot) : nullptr;
    const auto byteAt = [&](size_t offset) { return reinterpret_cast<const u8*>(&gear)[offset]; };
    s32 d = byteAt(18);
    // 6554 / 65536 is about a tenth, so this takes six tenths of the sum in whole numbers: 50
    // gives 30, and 7 gives 4.
    if (g == 5 || g == 13)
        d = ((byteAt(18) + byteAt(34)) * 6 * 6554) >> 16;
    attributeValues[0] = static_cast<u16>((byteAt(86) + byteAt(116)) * byteAt(60) + d);
    attributeValues[1] = static_cast<u16>(gear.totalOfByte13 + gear.defence);
    const u32 pilotTerm = pilotRecord ? u32{pilotRecord->bonuses.etherDefence} + pilotRecord->etherDefence : 0;
    attributeValues[2] = static_cast<u16>(pilotTerm + gear.totalOfByte14 + gear.armour);
    attributeValues[3] = static_cast<u8>(byteAt(77) + byteAt(159));
    attributeValues[4] = static_cast<u8>(byteAt(152) - byteAt(74));
    attributeValues[5] = static_cast<u8>(byteAt(84) + byteAt(158));
    // No gear figure goes here. It is zeroed so that no earlier value stays in the bars' data.
    attributeValues[6] = 0;
}

} // namespace corvath
