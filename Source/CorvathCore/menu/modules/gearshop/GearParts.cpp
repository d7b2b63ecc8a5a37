// The gear shop's parts: where each kind's record, name, price and fit mask are, which gears hold a part, what a
// part would change, and what buying does to the shown gear and the stores.
#include "menu/modules/gearshop/GearShopModule.h"

#include "base/ByteReader.h"
#include "kernel/state/GameState.h"
#include "menufiles/MenuFiles.h"
#include "text/tables/KernelNameTables.h"

#include <algorithm>

namespace corvath {

namespace {

/// Where a kind's records are and where they keep the fields the shop reads.
struct PartKindInfo {
    size_t recordSize;
    size_t priceAt;
    size_t fitMaskAt;
    /// The Menu's help table of the kind's descriptions.
    size_t helpTable;
    /// The Menu's help table of the names for kinds 0 to 2, the kernel's name table for 3 and 4.
    s32 names;
    bool namesAreKernels;
};

// The row order is the numeric value of ShopPartKind, and partRecord's list of tables must keep
// the same order. The third row, for example, says 16-byte records with the fit mask at 0, the
// price at 10 and names from help table 18.
constexpr std::array<PartKindInfo, kGearPartKindCount> kKinds{{
    {20, 4, 0, 13, 16, false},
    {24, 10, 0, 14, 17, false},
    {16, 10, 0, 15, 18, false},
    {28, 4, 0, 12, 50, true},
    {20, 8, 4, 11, 51, true},
}};

/// The fourth table's group of parts that take one another's place, and the rank that decides which goes.
constexpr size_t kPartGroupAt = 8;
constexpr size_t kPartRankAt = 13;
/// A weapon's group among the gear's items.
constexpr size_t kWeaponGroupAt = 15;
// Splits weapon numbers between the two sets of slots: 49 is looked for in lowerWeapons and 50 in
// upperWeapons. gearsHoldingPart and trialFit both branch on it, so they must go on using the same
// limit.
constexpr u8 kFirstUpperWeapon = 50;
/// The gears whose first value counts two items.
constexpr std::array<u32, 2> kTwoItemGears{5, 13};
// A share in 65536ths, about 0.6. Attack values of 100 and 50 give 150 * 39324 >> 16 = 90.
constexpr u32 kTwoItemShare = 39324;
constexpr u32 kNoPilot = 0;

const PartKindInfo& infoOf(ShopPartKind kind)
{
    return kKinds[static_cast<size_t>(kind)];
}

// A record too short for the field reads as zero. The empty span partRecord returns for an unknown
// item therefore gives price 0, fit mask 0, group 0 and rank 0 without a check in each caller.
template <typename T>
T fieldOf(ByteSpan record, size_t at)
{
    return record.size() < at + sizeof(T) ? T{0} : ByteReader(record, at).read<T>();
}

// Every kind but Part maps to the weapon store, so kinds 0 to 2 must be sorted out before the
// call, as buyCart does.
InventoryKind storeOf(ShopPartKind kind)
{
    return kind == ShopPartKind::Part ? InventoryKind::GearParts : InventoryKind::GearWeapons;
}

/// The gear record's bytes 4 to 7: the weapons numbered from 50.
std::array<u8*, 4> upperWeapons(GearRecord& gear)
{
    // These are pointers into the record itself, so a write through one changes the gear. trialFit
    // relies on that to place a weapon.
    return {&gear.extraItemA, &gear.extraItemB, &gear.carried6, &gear.extraItemC};
}

/// Bytes 12 to 15: those below 50.
std::array<u8*, 4> lowerWeapons(GearRecord& gear)
{
    return {&gear.mainItem, &gear.carried13[0], &gear.carried13[1], &gear.carried13[2]};
}

/// The gear record's byte of a part of kinds 0 to 2; null for the others, which the stores keep.
u8* fittedSlot(GearRecord& record, ShopPartKind kind)
{
    switch (kind) {
    case ShopPartKind::Armor: return &record.secondPart;
    case ShopPartKind::Frame: return &record.firstPart;
    case ShopPartKind::Engine: return &record.thirdPart;
    default: return nullptr;
    }
}

} // namespace

// Gives a view into the menu files' table, not a copy. The record must fit whole: weapon 3 takes
// bytes 60 to 79, so its table needs at least 80 bytes, otherwise the span is empty. The kind is
// used as an index unchecked and must be below kGearPartKindCount.
ByteSpan GearShopModule::partRecord(u8 item, ShopPartKind kind) const
{
    if (!menuFiles)
        return {};
    const GearPartTables& parts = menuFiles->gearParts;
    const std::array<ByteSpan, kGearPartKindCount> tables{parts.secondTable, parts.firstTable, parts.thirdTable,
                                                          parts.fourthTable, menuFiles->dataSection43};
    const ByteSpan table = tables[static_cast<size_t>(kind)];
    const size_t size = infoOf(kind).recordSize;
    const size_t first = size * item;
    return first + size <= table.size() ? table.subspan(first, size) : ByteSpan{};
}

ByteSpan GearShopModule::partName(u8 item, ShopPartKind kind) const
{
    const PartKindInfo& info = infoOf(kind);
    // The two name sources are independent: kernel names need the services' name tables and the
    // others need the menu files. If the one needed is absent, the name is an empty span.
    if (info.namesAreKernels) {
        const KernelNameTables* names = services.text.nameTables;
        return names ? names->message(info.names, item) : ByteSpan{};
    }
    return menuFiles ? menuFiles->helpTexts[static_cast<size_t>(info.names)].message(item) : ByteSpan{};
}

u16 GearShopModule::partPrice(u8 item, ShopPartKind kind) const
{
    return fieldOf<u16>(partRecord(item, kind), infoOf(kind).priceAt);
}

u32 GearShopModule::partFitMask(u8 item, ShopPartKind kind) const
{
    return fieldOf<u32>(partRecord(item, kind), infoOf(kind).fitMaskAt);
}

// 0 also stands for "no answer": no game state, a gear out of range, or a kind that has no byte of
// its own in the record.
u8 GearShopModule::fittedPart(u32 gear, ShopPartKind kind) const
{
    GameState* game = services.gameState;
    if (!game || gear >= kGearCount)
        return 0;
    const u8* slot = fittedSlot(game->gear(gear), kind);
    return slot ? *slot : 0;
}

// The bits are gear numbers, not character numbers, so a character whose gear is 5 sets bit 5
// (32). Characters without an available gear are passed over, and with no game state the loop
// never starts and the mask is 0.
u32 GearShopModule::gearsHoldingPart(u8 item, ShopPartKind kind) const
{
    GameState* game = services.gameState;
    u32 mask = 0;
    for (u8 c = 0; game && c < kCharacterCount; ++c) {
        const u8 g = gearOfCharacter(c);
        if (!gearAvailable[c] || g >= kGearCount)
            continue;
        GearRecord& record = game->gear(g);
        bool holds = false;
        switch (kind) {
        case ShopPartKind::Part: holds = std::ranges::find(record.fourthParts, item) != record.fourthParts.end(); break;
        case ShopPartKind::Weapon: {
            const std::array<u8*, 4> slots = item < kFirstUpperWeapon ? lowerWeapons(record) : upperWeapons(record);
            holds = std::ranges::any_of(slots, [&](const u8* slot) { return *slot == item; });
            break;
        }
        default: holds = fittedPart(g, kind) == item; break;
        }
        if (holds)
            mask |= 1u << g;
    }
    return mask;
}

// Derives the gear's values anew from what its slots hold now. That is what lets trialFit change
// slots, call this, put the slots back and call it again.
void GearShopModule::recomputeShopGear(u32 gear)
{
    GameState* game = services.gameState;
    if (!game || !menuFiles)
        return;
    const GearPartTables& tables = menuFiles->gearParts;
    u32 pilot = kNoPilot;
    u8 shopFlag = 1;
    if (gear < kGearCount && services.shopFixes.gearShopPartsAsMenu) {
        // The flag test binds before the choice: gear 9 with kProgressCopiedToTen set takes pilot
        // 10, and everything else takes its entry in the pilots table. The other branch reads the
        // module's own pilotList, which gearCompareValues can change.
        pilot = gear == 9 && game->progressFlags() & kProgressCopiedToTen ? 10 : tables.pilots[gear];
        shopFlag = 0;
    } else if (gear < kGearCount) {
        pilot = pilotList[gear];
    }
    // The list only shows a gear's values: opening it must not mend the hit points.
    applyGearFirstTablePartKeepingHp(*game, gear, tables);
    applyGearThirdTablePart(*game, gear, tables);
    applyGearSecondTablePart(*game, gear, tables);
    recomputeGearStats(*game, gear, tables, pilot, shopFlag);
    applyGearItemEntries(*game, gear, menuFiles->dataSection43);
}

// Reads values already derived in the record, so recomputeShopGear must have run since the slots
// last changed.
std::pair<u16, u16> GearShopModule::gearCompareValues(u32 gear)
{
    GameState* game = services.gameState;
    if (!game || gear >= kGearCount)
        return {0, 0};
    if (game->progressFlags() & kProgressCopiedToTen)
        pilotList[9] = 10;
    const GearRecord& record = game->gear(gear);
    const u16 second = static_cast<u16>(record.totalOfByte13 + record.defence);
    u32 base = record.mainItemValues.attackPart;
    if (std::ranges::find(kTwoItemGears, gear) != kTwoItemGears.end())
        base = (u32{record.mainItemValues.attackPart} + record.itemCValues.attackPart) * kTwoItemShare >> 16;
    // Summed in 32 bits and then cut to 16. With counts 10 and 2, a third-part byte of 3 and a
    // base of 90, the result is 12 * 3 + 90 = 126.
    const u16 first = static_cast<u16>((u32{record.secondCount} + record.byte116) * record.thirdPartBytes[0] + base);
    return {first, second};
}

// Puts the item into the real record for a moment, derives the values, compares them and takes the
// item out again. The values to compare with are indexed by character while the record is found by
// gear, and firstBefore and secondBefore must be filled beforehand. Only weapons and fourth-table
// parts change a slot here. Bad indexes give two zero changes.
std::array<GearValueChange, 2> GearShopModule::trialFit(u8 item, ShopPartKind kind, u8 character)
{
    GameState* game = services.gameState;
    const u8 g = gearOfCharacter(character);
    if (!game || g >= kGearCount || character >= firstBefore.size())
        return {};
    GearRecord& record = game->gear(g);
    // These copies cover every slot the branches below can write. A new branch that writes another
    // slot must save and restore it too, or the trial would stay on the gear.
    const std::array<u8, 4> savedWeapons{record.extraItemA, record.extraItemB, record.carried6, record.extraItemC};
    const std::array<u8, 3> savedParts = record.fourthParts;
    const u8 savedMain = record.mainItem;

    if (kind == ShopPartKind::Weapon && item >= kFirstUpperWeapon) {
        const u8 group = fieldOf<u8>(partRecord(item, kind), kWeaponGroupAt);
        for (u8* slot : upperWeapons(record)) {
            // The new weapon takes the place of each upper weapon of its own group. If none shares
            // the group, no slot changes.
            if (fieldOf<u8>(partRecord(*slot, kind), kWeaponGroupAt) == group)
                *slot = item;
        }
    } else if (kind == ShopPartKind::Weapon) {
        record.mainItem = item;
    } else if (kind == ShopPartKind::Part) {
        const u16 group = fieldOf<u16>(partRecord(item, kind), kPartGroupAt);
        bool replaced = false;
        for (u8& slot : record.fourthParts) {
            const u16 slotGroup = fieldOf<u16>(partRecord(slot, kind), kPartGroupAt);
            // Group 0 means no group, so two such parts never replace each other here and the
            // choice falls to the ranks. If several slots share the item's group, all of them take
            // it.
            if (slotGroup != 0 && slotGroup == group) {
                slot = item;
                replaced = true;
            }
        }
        if (!replaced) {
            std::array<u8, 3> ranks{};
            for (size_t k = 0; k < ranks.size(); ++k)
                ranks[k] = fieldOf<u8>(partRecord(record.fourthParts[k], kind), kPartRankAt);
            // The lowest rank gives way, and on a tie the later slot does: ranks 5, 3, 3 replace
            // the third, 3, 3, 5 the second and 2, 4, 4 the first. A slot without a readable
            // record ranks 0.
            if (ranks[2] <= std::min(ranks[0], ranks[1]))
                record.fourthParts[2] = item;
            else if (ranks[1] <= ranks[0])
                record.fourthParts[1] = item;
            else
                record.fourthParts[0] = item;
        }
    }

    recomputeShopGear(g);
    const auto [first, second] = gearCompareValues(g);
    const auto change = [](u16 now, u16 before) {
        // The size of the change and its direction are kept apart, since the values are unsigned:
        // 120 before and 105 now gives 15 and true, while equal values give 0 and false.
        return GearValueChange{static_cast<u16>(now < before ? before - now : now - before), now < before};
    };
    const std::array<GearValueChange, 2> changes{change(first, firstBefore[character]),
                                                 change(second, secondBefore[character])};

    // The slots go back before the second recompute. In the other order the derived values would
    // still be those of the trial.
    std::tie(record.extraItemA, record.extraItemB, record.carried6, record.extraItemC) =
        std::tuple(savedWeapons[0], savedWeapons[1], savedWeapons[2], savedWeapons[3]);
    record.fourthParts = savedParts;
    record.mainItem = savedMain;
    recomputeShopGear(g);
    return changes;
}

// The money passed in becomes the new balance, capped at kMostMoney; nothing is subtracted here,
// so the caller must have worked out what remains.
void GearShopModule::buyCart(u32 money)
{
    GameState* game = services.gameState;
    if (!game)
        return;
    playSoundCue(kShopPaidCue);
    game->setMoney(std::min(money, kMostMoney));
    for (size_t i = 0; i < kCartSize; ++i) {
        const u8 item = cartItems[i];
        const u8 quantity = cartQuantities[i];
        // Passes over empty cart lines, and keeps a kind number out of range from being cast to
        // ShopPartKind.
        if (item == 0 || quantity == 0 || cartKinds[i] >= kGearPartKindCount)
            continue;
        const auto kind = static_cast<ShopPartKind>(cartKinds[i]);
        // Needs kinds 0 to 2 to come first in the enum, since those are the ones for which
        // fittedSlot is not null. The quantity plays no part and the old part is overwritten, so
        // of two lines of one kind the later wins. Only the part number is written; the values
        // derived from it wait for recomputeShopGear.
        if (kind <= ShopPartKind::Engine) {
            if (shownGear < kGearCount)
                *fittedSlot(game->gear(shownGear), kind) = item;
            continue;
        }
        // One stack takes the whole purchase, so a store that holds the part twice does not gain it twice.
        const InventoryKind store = storeOf(kind);
        std::span<u8> counts = game->inventoryCounts(store);
        std::span<u8> items = game->inventoryItems(store);
        if (const std::optional<size_t> slot = game->findItem(store, item)) {
            // Added in 32 bits so that the cap sees the true sum: 250 + 10 is 260 here, where
            // eight bits would wrap to 4.
            counts[*slot] = static_cast<u8>(std::min<u32>(u32{counts[*slot]} + quantity, kMostOwned));
            continue;
        }
        for (size_t slot = 0; slot < items.size(); ++slot) {
            if (game->isFreeSlot(store, slot)) {
                items[slot] = item;
                counts[slot] = quantity;
                // Stops at the first free slot; without this the item would fill every free one.
                break;
            }
        }
    }
}

} // namespace corvath
