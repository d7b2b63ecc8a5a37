// The Shop, the Menu module that a field's script opens to buy weapons, accessories and items with the party's money
// and to sell what it owns at half the price. Byte 1 of its request is the shop's number, which picks its stock. Its
// top menu leads to the buy screen and to the sell menu of four categories; the module ends when the top menu is
// left.
#pragma once

#include "menu/modules/shop/ShopLayout.h"
#include "menu/modules/shopbase/ShopBase.h"

namespace corvath {

/// The Shop's own shown flags of the module base.
namespace shop_shown {
constexpr size_t kCommandLabels = 9;
constexpr size_t kPageLabels = 10;
} // namespace shop_shown

struct StockEntry {
    u8 id = 0;
    ItemKind kind = ItemKind::Weapon;
};

/// How an item would change a character's figures: the weapon figure's and the accessory figure's.
struct EquipmentComparison {
    u32 weapon = 0;
    bool weaponDecreases = false;
    u32 accessory = 0;
    bool accessoryDecreases = false;
};

/// The stock of one shop number: weapons, then accessories, then items, at most 48.
std::vector<StockEntry> readShopStock(ByteSpan table, u8 shop);

/// The Shop's pad table: thirteen rows in the programs' button order.
std::span<const PadCommandRow> shopPadTable();

class ShopModule final : public ShopBase {
public:
    static constexpr size_t kStockEntries = 48;
    static constexpr s32 kTopEntries = 3;
    static constexpr s32 kCategoryCount = 4;

    ShopModule(const MenuServices& services, const MenuRequest& request);

    MenuScreen start() override { return runMain(); }
    void finishFrame() override;

    // The module and its top menu.

    MenuScreen runMain();
    MenuScreen runTopMenu();
    /// `goesOn` is false when the entry leaves the Shop.
    MenuScreen runTopMenuEntry(s32 entry, bool& goesOn);
    void loadPartyPortraits();
    void setUpLayout();

    // The buy screen.

    MenuScreen runBuyScreen();
    void drawBuyPage(s32 top, s32 remaining, std::span<u8, kListRows> affordable);
    s32 showBuyDetails(s32 row, s32 top);
    EquipmentComparison compareEquipment(u8 id, ItemKind kind, u8 character) const;
    void showOwnedCount(ItemKind kind, u8 id);
    void buyCart(s32 remaining);

    // The sell screens.

    MenuScreen runSellMenu();
    MenuScreen runSellCategory(s32 category);
    MenuScreen chooseWearer(bool& chosen);
    MenuScreen runSellList(std::span<u8> ids, std::span<u8> counts, ItemKind kind, bool fromInventory, u8 character);
    void drawSellPage(s32 top);
    s32 showSellDetails(u8 id, ItemKind kind);
    void sellChosen(u32 newMoney, std::span<u8> sourceIds, std::span<u8> sourceCounts, bool fromInventory,
                    u8 character);

    ShopLayout layout{};
    std::array<StockEntry, kStockEntries> stock{};
    s32 stockCount = 0;
    std::array<u8, kStockEntries> cart{};
    u16 ownedCount = 0;

    /// The sell list: listed entries packed at the front in the source's order, the rest 0.
    struct SellList {
        Bytes ids;
        Bytes remaining;
        Bytes chosen;
        Bytes kinds;
        std::vector<bool> sellable;
        /// The source slot that each listed entry stands for, which alone pays for a sale.
        std::vector<size_t> sourceSlots;
        u32 listed = 0;
    };
    SellList sellList;

    std::array<CommandEntry, kTopEntries> topEntries{};
    std::array<std::array<CommandEntry, 4>, 3> commandPages{};
    std::array<s32, ShopLayout::kPointerPlaces> pointerY{};
    s32 topCursor = 2;
    s32 lastDrawnTopCursor = -1;
    s32 categoryCursor = 3;
    s32 lastDrawnCategory = -1;
    s32 categoryEntries = kCategoryCount;
};

} // namespace corvath
