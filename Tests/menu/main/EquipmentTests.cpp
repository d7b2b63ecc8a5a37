// The equipment screen and its rules: which items a slot may take, trying one on, settling the inventories and
// character 4's ammunition.
#include "base/ByteWriter.h"
#include "menu/main/MenuRig.h"

#include <cstring>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvath::test {
namespace {

using ::testing::ElementsAre;

// One row of a made-up equipment table. Bit n of the mask lets character n use the item, so 0x0013
// stands for characters 0, 1 and 4. The defaults let a weapon leave out its exclusion bits.
struct Fit {
    u16 mask;
    u8 weaponClass = 0;
    u16 exclusion = 0;
};

/// 16-byte records with the fields the rules read; a record for every id up to the last.
Bytes equipmentTable(const std::map<u8, Fit>& fits)
{
    ByteWriter out;
    // The map is sorted, so its last key is the highest id. An empty map has no last key to read
    // and still yields the one blank record for id 0.
    const u8 last = fits.empty() ? 0 : fits.rbegin()->first;
    // Ids missing from the map keep an all-zero record, so a lookup by id lands right: with 52 as
    // the highest id there are 53 records. The counter is wider than the ids because a u8 could
    // never pass a last id of 255.
    for (u32 id = 0; id <= last; ++id) {
        const size_t start = out.size();
        out.fill(16);
        if (const auto it = fits.find(static_cast<u8>(id)); it != fits.end()) {
            out.writeAt<u16>(start, it->second.mask);
            out.writeAt<u8>(start + 6, it->second.weaponClass);
            out.writeAt<u16>(start + 14, it->second.exclusion);
        }
    }
    return out.take();
}

// Replaces the whole inventory: both arrays are cleared first, then filled from the front in the
// order given. That order matters, since the tests pick candidates by position. The number of
// entries is not checked against the size of the inventory.
void setInventory(GameState& game, InventoryKind kind, std::initializer_list<std::pair<u8, u8>> entries)
{
    std::span<u8> items = game.inventoryItems(kind);
    std::span<u8> counts = game.inventoryCounts(kind);
    std::fill(items.begin(), items.end(), u8{0});
    std::fill(counts.begin(), counts.end(), u8{0});
    size_t k = 0;
    for (const auto& [item, count] : entries) {
        items[k] = item;
        counts[k++] = count;
    }
}

// Lists the entries in inventory order with the gaps closed up, so a freed entry simply
// disappears. Only the id decides: an entry with an id and a count of 0 would still be listed.
std::vector<std::pair<u8, u8>> heldItems(const GameState& game, InventoryKind kind)
{
    std::vector<std::pair<u8, u8>> held;
    const ByteSpan items = game.inventoryItems(kind);
    const ByteSpan counts = game.inventoryCounts(kind);
    for (size_t k = 0; k < items.size(); ++k) {
        if (items[k] != 0)
            held.emplace_back(items[k], counts[k]);
    }
    return held;
}

/// A party of characters 0, 1 and 4: 4 is the one with ammunition.
struct EquipRig : MenuRig {
    static constexpr u8 kGunner = 4;

    // 0x13 has bits 0, 1 and 4 set, the same three characters that are put in the party below.
    explicit EquipRig(bool ammunitionKept = false) : MenuRig({}, 0x13)
    {
        parts.services.menuFixes.ammunitionKept = ammunitionKept;
        // The menu is built anew after the setting is made, so that the setting is already in
        // place when the constructor runs.
        menu = std::make_unique<MainMenu>(parts.services, MenuRequest{});
        menu->windowsOn = 1;
        // Party slots are not character numbers: character 4 stands in slot 2, which is why the
        // tests pass 2 to the menu for him.
        parts.game.setParty({0, 1, kGunner});
        parts.files.equipment.weapons = equipmentTable({
            {1, {0x0013, 1}},
            {2, {0x0013, 1}},
            {3, {0x0002, 1}}, // not for character 0
            {4, {0x0013, 5}}, // of no weapon class
            {50, {0x0010, 1}},
            {51, {0x0010, 1}},
            {52, {0x0010, 2}}, // for another class of weapon
        });
        // Accessories 1 and 2 share an exclusion bit, 3 has one of its own and 4 has none, so 4
        // can be worn beside any of them.
        parts.files.equipment.accessories = equipmentTable({
            {1, {0x0001, 0, 0x0001}},
            {2, {0x0001, 0, 0x0001}},
            {3, {0x0001, 0, 0x0002}},
            {4, {0x0001, 0, 0x0000}},
        });
        menu->setUpParty();
    }

    CharacterRecord& record(u8 character) { return parts.game.character(character); }
    // The first `count` ids, whether or not the list is that long. Tests ask for more than they
    // expect so that the zeros after the last candidate are checked too.
    std::vector<u8> candidates(size_t count) const
    {
        return {menu->candidateIds.begin(), menu->candidateIds.begin() + static_cast<ptrdiff_t>(count)};
    }
};

TEST(EquipmentRules, AWeaponSlotTakesFittingWeaponsAndAnAmmunitionSlotAmmunitionOfItsWeaponsClass)
{
    EquipRig rig;
    // For character 0, weapon 3 fails on its mask and weapon 4 on its class, while 50 to 52 carry
    // only character 4's bit. That leaves 1 and 2.
    setInventory(rig.parts.game, InventoryKind::Weapons, {{1, 1}, {2, 3}, {3, 1}, {4, 1}, {50, 5}, {51, 2}, {52, 1}});
    rig.record(0).weaponIndex = 1;
    // The snapshot comes before the list is built, as in the other tests here; restoreEquipment
    // later goes back to what was worn at this point.
    rig.menu->snapshotEquipment(0, false);
    EXPECT_EQ(rig.menu->buildEquipmentCandidates(0, 0, 0, 0, false), 0);
    EXPECT_THAT(rig.candidates(4), ElementsAre(1, 2, 0, 0));
    // The counts run parallel to the candidate ids: index 1 is weapon 2, held three times.
    EXPECT_EQ(rig.menu->candidateCounts[1], 3);

    // Weapon 1 is of class 1, so 50 and 51 fit and 52, of class 2, does not. Weapons 1 and 2 also
    // have class 1 and character 4's bit, yet the ammunition page leaves them out.
    rig.record(EquipRig::kGunner).weaponIndex = 1;
    rig.menu->snapshotEquipment(2, false);
    rig.menu->buildEquipmentCandidates(2, 0, 0, 1, false);
    EXPECT_THAT(rig.candidates(3), ElementsAre(50, 51, 0));
}

TEST(EquipmentRules, AnAccessoryListStartsEmptyAndKeepsTwoWornAccessoriesApart)
{
    EquipRig rig;
    setInventory(rig.parts.game, InventoryKind::Accessories, {{2, 1}, {3, 1}, {4, 1}});
    struct Case {
        std::array<u8, 3> worn;
        // Slot 0 is the weapon, so accessory slots 1 to 3 stand for indices 0 to 2 of `worn`.
        s32 equipSlot;
        std::vector<u8> expected;
    };
    // A candidate is kept out when it shares a bit with an accessory in another slot. With 1 and 3
    // worn and slot 3 being filled, bits 0x0001 and 0x0002 are both taken, so 2 and 3 drop out and
    // only 4 remains after the empty entry.
    const std::vector<Case> cases{
        // Accessory 2 shares its bit with the one it replaces, so the other worn 1 does not keep it out.
        {{1, 1, 0}, 1, {0, 2, 3, 4}},
        {{1, 1, 0}, 3, {0, 3, 4}},
        {{1, 3, 0}, 3, {0, 4}},
        {{0, 0, 0}, 1, {0, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        rig.record(0).accessoryIndices = c.worn;
        rig.menu->snapshotEquipment(0, false);
        rig.menu->buildEquipmentCandidates(0, 0, c.equipSlot, 0, false);
        // Zero is both the leading empty entry and the filler after the list, so one id more than
        // expected is compared to prove that the list ends there.
        EXPECT_EQ(rig.candidates(c.expected.size() + 1), [&] {
            std::vector<u8> ids = c.expected;
            ids.push_back(0);
            return ids;
        }()) << c.equipSlot;
    }
}

TEST(EquipmentRules, ConfirmingSettlesTheInventoryAndTheEmptyEntryTakesAnAccessoryOff)
{
    EquipRig rig;
    // The weapon worn goes back onto 99, which stays 99; the one taken is used up and its entry freed.
    setInventory(rig.parts.game, InventoryKind::Weapons, {{2, 1}, {1, 99}});
    rig.record(0).weaponIndex = 1;
    rig.menu->snapshotEquipment(0, false);
    rig.menu->buildEquipmentCandidates(0, 0, 0, 0, false);
    // Candidates follow inventory order, so candidate 0 is weapon 2. Trying it on writes the
    // character's record at once; the inventory is settled only by equipCandidate.
    rig.menu->previewCandidate(0, 0, 0, 0, 0, false);
    EXPECT_EQ(rig.record(0).weaponIndex, 2);
    EXPECT_EQ(rig.menu->equipCandidate(0, 0, 0, false), 0);
    EXPECT_THAT(heldItems(rig.parts.game, InventoryKind::Weapons), ElementsAre(std::pair<u8, u8>{1, 99}));

    rig.record(0).accessoryIndices = {1, 0, 0};
    setInventory(rig.parts.game, InventoryKind::Accessories, {{3, 1}});
    rig.menu->snapshotEquipment(0, false);
    rig.menu->buildEquipmentCandidates(0, 0, 1, 0, false);
    // The accessory list is 0, 3, so candidate 0 is the empty entry and trying it on clears the
    // first accessory.
    rig.menu->previewCandidate(0, 1, 0, 0, 0, false);
    rig.menu->equipCandidate(0, 1, 0, false);
    EXPECT_EQ(rig.record(0).accessoryIndices[0], 0);
    // Accessory 1 had no entry to go back to, so it gets a new one with a count of 1; 3 was not
    // chosen and keeps its count.
    EXPECT_THAT(heldItems(rig.parts.game, InventoryKind::Accessories),
                ElementsAre(std::pair<u8, u8>{3, 1}, std::pair<u8, u8>{1, 1}));
}

TEST(EquipmentRules, AnEntryThatCountsNoneIsNotTakenBelowNone)
{
    // A damaged save can list a weapon with no count; taking it must not wrap the count round to a full stack.
    EquipRig rig;
    setInventory(rig.parts.game, InventoryKind::Weapons, {{2, 0}});
    rig.record(0).weaponIndex = 1;
    rig.menu->snapshotEquipment(0, false);
    rig.menu->buildEquipmentCandidates(0, 0, 0, 0, false);
    rig.menu->previewCandidate(0, 0, 0, 0, 0, false);
    rig.menu->equipCandidate(0, 0, 0, false);
    // heldItems goes by id, so this also shows that the entry of weapon 2 was cleared rather than
    // left behind with a count of 0.
    EXPECT_THAT(heldItems(rig.parts.game, InventoryKind::Weapons), ElementsAre(std::pair<u8, u8>{1, 1}));
}

TEST(EquipmentRules, ANewWeaponOfCharacterFourIsReportedAndACancelPutsTheOldOneBack)
{
    EquipRig rig;
    setInventory(rig.parts.game, InventoryKind::Weapons, {{2, 1}});
    for (const u8 character : {u8{0}, EquipRig::kGunner}) {
        const s32 slot = character == 0 ? 0 : 2;
        rig.record(character).weaponIndex = 1;
        rig.menu->snapshotEquipment(slot, false);
        rig.menu->buildEquipmentCandidates(slot, 0, 0, 0, false);
        rig.menu->previewCandidate(slot, 0, 0, 0, 0, false);
        rig.menu->restoreEquipment(slot, false);
        EXPECT_EQ(rig.record(character).weaponIndex, 1);
        // The candidate list outlives the cancel, so the same candidate can be tried on again
        // without a new snapshot or list.
        rig.menu->previewCandidate(slot, 0, 0, 0, 0, false);
        // The same change of weapon returns 1 for character 4 and 0 for character 0.
        EXPECT_EQ(rig.menu->equipCandidate(slot, 0, 0, false), character == EquipRig::kGunner ? 1 : 0);
        // Confirming used up weapon 2 and put weapon 1 in the inventory. The next character needs
        // 2 to be candidate 0 again.
        setInventory(rig.parts.game, InventoryKind::Weapons, {{2, 1}});
    }
}

TEST(EquipmentRules, AmmunitionBelowAFullLoadGivesNothingBackUnlessItIsKept)
{
    struct Case {
        // The charge of 51, the ammunition being loaded, not that of 50, which is being replaced.
        // A full load is 100.
        u8 newCharge;
        std::vector<std::pair<u8, u8>> after;
    };
    // Loading 51 in place of 50: a full load of 51 gives 50 back; a partial one loses it.
    for (const Case& c : {Case{40, {{51, 1}}}, Case{100, {{51, 1}, {50, 1}}}}) {
        // A new rig for each case keeps the charges and inventory of one from reaching the next.
        EquipRig rig;
        GameState& game = rig.parts.game;
        setInventory(game, InventoryKind::Weapons, {{51, 2}});
        rig.record(EquipRig::kGunner).weaponIndex = 1;
        rig.record(EquipRig::kGunner).firstPairedWeaponIndex = 50;
        game.setAmmunitionCharge(false, 51, c.newCharge);
        rig.menu->snapshotEquipment(2, false);
        rig.menu->buildEquipmentCandidates(2, 0, 0, 1, false);
        rig.menu->previewCandidate(2, 0, 0, 0, 1, false);
        rig.menu->equipCandidate(2, 0, 1, false);
        // Either way 51 ends up full, so a load of 40 is topped up at the cost of the 50 it
        // replaces.
        EXPECT_EQ(game.ammunitionCharge(false, 51), 100);
        EXPECT_EQ(heldItems(game, InventoryKind::Weapons), c.after) << int{c.newCharge};
    }
}

TEST(EquipmentRules, KeptAmmunitionInTwoSlotsIsTakenOnceAndGivenBackWhenNoSlotHoldsIt)
{
    EquipRig rig(true);
    GameState& game = rig.parts.game;
    CharacterRecord& gunner = rig.record(EquipRig::kGunner);
    setInventory(game, InventoryKind::Weapons, {{51, 3}, {50, 1}});
    gunner.weaponIndex = 1;
    gunner.firstPairedWeaponIndex = 50;
    // This is the second ammunition slot, so 50 now stands in both slots while the inventory holds
    // one more.
    gunner.carried112[0] = 50;
    // Each ammunition slot takes the class of the weapon byte beside its own in the first group.
    gunner.carried107[0] = 1;
    game.setAmmunitionCharge(false, 50, 100);
    game.setAmmunitionCharge(false, 51, 0);

    // One whole change of ammunition in the order the menu needs: snapshot, list, try on, confirm.
    // The snapshot is taken again each time because the load before has changed what is worn.
    const auto load = [&](s32 ammoSlot) {
        rig.menu->snapshotEquipment(2, false);
        rig.menu->buildEquipmentCandidates(2, 0, ammoSlot, 1, false);
        rig.menu->previewCandidate(2, ammoSlot, 0, 0, 1, false); // candidate 0 is 51
        rig.menu->equipCandidate(2, ammoSlot, 1, false);
    };
    load(0);
    // 50 still stands in the second slot, so it stays out; 51 had no load, so it is taken and filled.
    EXPECT_THAT(heldItems(game, InventoryKind::Weapons),
                ElementsAre(std::pair<u8, u8>{51, 2}, std::pair<u8, u8>{50, 1}));
    EXPECT_EQ(game.ammunitionCharge(false, 51), 100);
    // Now 51 is already loaded and charged, so its count stays at 2. The last slot holding 50 has
    // let it go, so 50 rises from 1 to 2.
    load(1);
    EXPECT_THAT(heldItems(game, InventoryKind::Weapons),
                ElementsAre(std::pair<u8, u8>{51, 2}, std::pair<u8, u8>{50, 2}));
}

TEST(EquipmentRules, UnloadingTheFirstAmmunitionSlotGivesItBackOnlyWhenItHeldSomething)
{
    EquipRig rig;
    GameState& game = rig.parts.game;
    setInventory(game, InventoryKind::Weapons, {{51, 99}});
    // The slot is still empty here, so nothing may be added to the inventory.
    rig.menu->unloadFirstAmmoSlot(2, false);
    EXPECT_THAT(heldItems(game, InventoryKind::Weapons), ElementsAre(std::pair<u8, u8>{51, 99}));
    rig.record(EquipRig::kGunner).firstPairedWeaponIndex = 51;
    // The slot is emptied even though the stack of 51 is already at 99 and cannot grow.
    rig.menu->unloadFirstAmmoSlot(2, false);
    EXPECT_EQ(rig.record(EquipRig::kGunner).firstPairedWeaponIndex, 0);
    EXPECT_THAT(heldItems(game, InventoryKind::Weapons), ElementsAre(std::pair<u8, u8>{51, 99}));
    rig.record(EquipRig::kGunner).firstPairedWeaponIndex = 50;
    rig.menu->unloadFirstAmmoSlot(2, false);
    EXPECT_THAT(heldItems(game, InventoryKind::Weapons),
                ElementsAre(std::pair<u8, u8>{51, 99}, std::pair<u8, u8>{50, 1}));
}

TEST(EquipmentRules, AmmunitionChargesStayInsideTheStateBlock)
{
    GameState game;
    EXPECT_TRUE(game.ammunitionCharge(true, 161).has_value());
    EXPECT_FALSE(game.ammunitionCharge(true, 162).has_value());
    EXPECT_TRUE(game.ammunitionCharge(false, 209).has_value());
    EXPECT_FALSE(game.ammunitionCharge(false, 210).has_value());
    // 200 would be within the range of the characters' ammunition, which ends at 209, but the
    // gears' ends at 161. The setter reports the refusal by returning false.
    EXPECT_FALSE(game.setAmmunitionCharge(true, 200, 100));
    EXPECT_TRUE(game.setAmmunitionCharge(true, 100, 77));
    EXPECT_EQ(game.block()[8986], 77); // the gears' charges lie over the place to resume at
}

TEST(EquipmentRules, AGearIndexPastTheGearRecordsIsNoGear)
{
    EquipRig rig;
    rig.parts.game.setGearOfCharacter(0, 30);
    // The rig's constructor has already set up the party, so it is set up again to take in the new
    // gear number.
    rig.menu->setUpParty();
    EXPECT_FALSE(rig.menu->gearOfSlot(0).has_value());
    EXPECT_EQ(rig.menu->equipmentByte(0, true, 12), nullptr);
    // A copy of the whole state, so the comparison at the end catches a stray write anywhere in
    // the block, not just in a gear record.
    const GameState before = rig.parts.game;
    rig.menu->snapshotEquipment(0, true);
    EXPECT_EQ(rig.menu->buildEquipmentCandidates(0, 0, 0, 0, true), 0);
    rig.menu->recomputeGearView(0);
    rig.menu->equipCandidate(0, 0, 0, true);
    EXPECT_TRUE(std::ranges::equal(rig.parts.game.block(), before.block()));
}

/// The screen on its own, as the status and gear screens start it: no opening.
struct ScreenRig : EquipRig {
    explicit ScreenRig(s32 slot = 0)
    {
        setInventory(parts.game, InventoryKind::Weapons, {{1, 1}, {2, 1}});
        // Weapon 3 is in neither inventory entry, so each change of the weapon index shows plainly
        // whether 1, 2 or the old weapon is on.
        record(0).weaponIndex = 3;
        record(EquipRig::kGunner).weaponIndex = 1;
        record(EquipRig::kGunner).firstPairedWeaponIndex = 50;
        // The screen is started last, once the inventory and the records it reads are filled in.
        run(menu->runEquipmentScreen(slot, false, false));
    }
};

TEST(EquipmentScreen, TheListTriesACandidateOnAndConfirmingKeepsItAfterTheListCloses)
{
    ScreenRig rig;
    rig.step(PadButton::Cross);
    EXPECT_EQ(rig.menu->shown[main_shown::kListCursor0], 1);
    // Opening the list already tries on its first candidate, before any move of the cursor.
    EXPECT_EQ(rig.record(0).weaponIndex, 1);
    rig.step(PadButton::Down);
    EXPECT_EQ(rig.record(0).weaponIndex, 2);
    rig.step(PadButton::Cross);
    // Out of the list the row is 0 again: candidate 0 (weapon 1) is not tried on over what was equipped.
    EXPECT_EQ(rig.record(0).weaponIndex, 2);
    EXPECT_EQ(rig.menu->shown[main_shown::kListCursor0], 0);
    EXPECT_THAT(heldItems(rig.parts.game, InventoryKind::Weapons),
                ElementsAre(std::pair<u8, u8>{1, 1}, std::pair<u8, u8>{3, 1}));
    // With the list closed, Circle leaves the screen; with it open, it only closes the list.
    rig.act(PadButton::Circle);
    EXPECT_TRUE(rig.top.done());
}

TEST(EquipmentScreen, CancellingTheListPutsTheOldWeaponBack)
{
    ScreenRig rig;
    rig.step(PadButton::Cross);
    rig.step(PadButton::Down);
    rig.step(PadButton::Circle);
    EXPECT_EQ(rig.record(0).weaponIndex, 3);
    // Trying on two candidates left the inventory alone, so a cancel has only the record to put
    // back.
    EXPECT_THAT(heldItems(rig.parts.game, InventoryKind::Weapons),
                ElementsAre(std::pair<u8, u8>{1, 1}, std::pair<u8, u8>{2, 1}));
    EXPECT_FALSE(rig.top.done());
}

TEST(EquipmentScreen, OnlyCharacterFourTurnsToHisAmmunitionPage)
{
    for (const s32 slot : {0, 2}) {
        ScreenRig rig(slot);
        rig.step(PadButton::Right);
        // This text is shown on the ammunition page only, so it tells which page is up.
        EXPECT_EQ(rig.menu->shown[main_shown::kFirstEquipmentText + 2], slot == 2 ? 1 : 0) << slot;
    }
}

TEST(EquipmentScreen, ANewWeaponForCharacterFourEmptiesHisAmmunitionAndOpensItsList)
{
    ScreenRig rig(2);
    rig.step(PadButton::Cross);
    rig.step(PadButton::Down);
    rig.step(PadButton::Cross);
    EXPECT_EQ(rig.record(EquipRig::kGunner).weaponIndex, 2);
    EXPECT_EQ(rig.record(EquipRig::kGunner).firstPairedWeaponIndex, 0);
    // Weapon 1 goes back onto its entry, making 2, weapon 2 is used up, and the 50 that was loaded
    // returns as a new entry.
    EXPECT_THAT(heldItems(rig.parts.game, InventoryKind::Weapons),
                ElementsAre(std::pair<u8, u8>{1, 2}, std::pair<u8, u8>{50, 1}));
    // The list is open again, on the ammunition page, and waits for the player.
    EXPECT_EQ(rig.menu->shown[main_shown::kListCursor0], 1);
    EXPECT_EQ(rig.menu->shown[main_shown::kFirstEquipmentText + 2], 1);
    EXPECT_EQ(rig.menu->candidateIds[0], 50);
    // The reopened list tries its first candidate on in the next frame. The inventory still counts
    // the 50, because nothing has been confirmed.
    rig.frame();
    EXPECT_EQ(rig.record(EquipRig::kGunner).firstPairedWeaponIndex, 50);
    rig.frame();
    EXPECT_EQ(rig.menu->shown[main_shown::kListCursor0], 1);
    EXPECT_THAT(heldItems(rig.parts.game, InventoryKind::Weapons),
                ElementsAre(std::pair<u8, u8>{1, 2}, std::pair<u8, u8>{50, 1}));
}

TEST(EquipmentScreen, OnAGearsAmmunitionPageTheSlotCursorStandsOnlyOnTheFirstAndLastSlots)
{
    EquipRig rig;
    rig.parts.game.setGearOfCharacter(EquipRig::kGunner, 2);
    rig.menu->setUpParty();
    // The cursor needs a sprite to draw; without a part in this frame there might be no marker for
    // cursorY to read.
    rig.parts.files.sheet.setFrame(264, {SpritePart{.width = 16, .height = 16}});
    // The slot cursor's rows: four of page 0, then four of page 1.
    for (s32 k = 0; k < 8; ++k) {
        // Each row gets its own height, 100 to 103 on page 0 and 104 to 107 on page 1, so a height
        // names both page and slot.
        const s32 y = 100 + k;
        std::memcpy(rig.parts.files.mainTables.block150972.bytes.data() + 4 * k, &y, sizeof(y));
    }
    rig.run(rig.menu->runEquipmentScreen(2, false, true));
    const auto cursorY = [&] { return rig.menu->cornerMarkers[0].front().vertices[0].y; };
    EXPECT_EQ(cursorY(), 100);
    rig.step(PadButton::Down);
    EXPECT_EQ(cursorY(), 101);
    rig.step(PadButton::Up);
    rig.step(PadButton::Right);
    // The page turns but the cursor, still on slot 0, stays where it stood until it moves.
    EXPECT_EQ(cursorY(), 100);
    struct Move {
        PadButton button;
        s32 y;
    };
    // From slot 0, Down goes to the last slot at 107 and Down again wraps to the first at 104; Up
    // does the same in reverse. The two middle slots, 105 and 106, are never reached.
    for (const Move& move :
         {Move{PadButton::Down, 107}, Move{PadButton::Down, 104}, Move{PadButton::Up, 107}, Move{PadButton::Up, 104}}) {
        rig.step(move.button);
        EXPECT_EQ(cursorY(), move.y);
    }
}

TEST(EquipmentScreen, ItsWindowsOpenWholeInAFreshMenu)
{
    // Windows 2 to 6 take their fill and edges only when they are opened; nothing in a fresh Menu opened them yet.
    ScreenRig rig;
    for (const s32 n : {2, 3, 4, 5}) {
        EXPECT_EQ(rig.menu->windowShown[static_cast<size_t>(n)], 1) << n;
        EXPECT_EQ(rig.menu->windows[static_cast<size_t>(n)].pieces[MenuWindow::kFill].command, 0x3A) << n;
    }
}

TEST(EquipmentScreen, TheScrollBarsThumbFollowsTheScrollOfALongList)
{
    struct Case {
        u8 weapons;
        s32 downs;
        s32 top;
        s32 height;
    };
    // Two weapons fit whole, so the thumb fills the track from 18 to 118. Ten halve it to 50, and
    // with the cursor on the last row it stands at 68, so its lower end meets 118 again.
    for (const Case& c : {Case{2, 0, 18, 100}, Case{10, 0, 18, 50}, Case{10, 9, 68, 50}}) {
        EquipRig rig;
        std::map<u8, Fit> fits;
        for (u8 id = 1; id <= c.weapons; ++id)
            fits[id] = {0x0001, 1};
        rig.parts.files.equipment.weapons = equipmentTable(fits);
        for (u8 id = 1; id <= c.weapons; ++id) {
            // Written straight into the inventory because setInventory takes a list fixed in the
            // source, while the number of weapons here varies by case.
            rig.parts.game.inventoryItems(InventoryKind::Weapons)[id - 1] = id;
            rig.parts.game.inventoryCounts(InventoryKind::Weapons)[id - 1] = 1;
        }
        rig.run(rig.menu->runEquipmentScreen(0, false, false));
        rig.act(PadButton::Cross);
        for (s32 k = 0; k < c.downs; ++k)
            rig.step(PadButton::Down);
        rig.frame();
        const QuadCorners& thumb = rig.menu->listCursors[2].quad.corners;
        // Heights are measured from the middle of the screen, so 112 is added to count from its
        // top.
        EXPECT_EQ(thumb[0].y + 112, c.top) << int{c.weapons} << " " << c.downs;
        EXPECT_EQ(thumb[2].y - thumb[0].y, c.height);
    }
}

} // namespace
} // namespace corvath::test
