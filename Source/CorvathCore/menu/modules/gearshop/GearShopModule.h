// The gear shop, Menu module 5: the party buys parts for their gears, fits them into one gear, sells stored parts,
// and refuels and repairs a gear, while the chosen gear's model turns in the middle of the screen. It stands on the
// shop base; its screens are coroutines on the module's arena, each waiting a frame with `suspendUntilNextFrame`.
// It never spins in: its picture stands at rest from the first frame, and its captions are placed by their corners.
#pragma once

#include "gears/packs/FieldGearModel.h"
#include "gears/shop/GearShopModel.h"
#include "menu/modules/gearshop/GearShopLayout.h"
#include "menu/modules/shopbase/ShopBase.h"

#include <optional>
#include <span>

namespace corvath {

enum class FieldCulling : u8;
struct GearViewRecord;
struct MenuFrameGear;

/// The five kinds of gear part, as the stock's lists order them.
enum class ShopPartKind : u8 { Armor, Frame, Engine, Part, Weapon };
constexpr u8 kGearPartKindCount = 5;

/// The gear shop's commands beyond the shops' own.
namespace gear_shop_command {
constexpr u8 kNextGear = 9;
constexpr u8 kPreviousGear = 10;
} // namespace gear_shop_command

/// The gear shop's pad table: the modules' eight rows of directions and face buttons, then L1 and R1 held.
std::span<const PadCommandRow> gearShopPadTable();

/// What a trial fit would do to one of a character's two compared values.
struct GearValueChange {
    u16 difference = 0;
    bool lower = false;

    friend bool operator==(const GearValueChange&, const GearValueChange&) = default;
};

class GearShopModule : public ShopBase {
public:
    static constexpr u8 kStockLength = 20;
    static constexpr size_t kCartSize = 48;
    /// A gear number that no record has.
    static constexpr u8 kNoGearNumber = 255;
    /// The lists' windows lie a layer under the sprites', where the questions' window opens over them: of the
    /// windows of one layer the lowest numbered is drawn last, and the questions' is window 4.
    static constexpr size_t kListWindowLayer = LayerLists::kSpriteLayer + 1;

    GearShopModule(const MenuServices& services, const MenuRequest& request);
    ~GearShopModule() override;

    MenuScreen start() override;
    const GearShopModel* modelView() const override { return &models; }
    void finishFrame() override;
    /// Between core frames, for one of the application's views: `models` is what `modelView` gave, `frameGear` and
    /// `frameNumber` the module's frame, `viewMode` how the view culls. On a fault the draw order is as it was.
    static Outcome buildGearView(const GearShopModel& models, const MenuFrameGear& frameGear, s32 frameNumber,
                                 FieldCulling viewMode, GearViewRecord& out);

    /// Once, before any screen. False leaves the reason in the module's error.
    bool openShop();
    /// Byte 160 of the character's record, 255 for none.
    u8 gearOfCharacter(u32 c) const;
    /// The n-th available character, counting from character 0; 255 past the last.
    u8 availableCharacter(s32 n) const;
    void loadPalettes();
    void readStock();

    // The screens and their flow.

    MenuScreen runShop();
    MenuScreen startTopScreen();
    MenuScreen startTopChoice(bool& stay);
    MenuScreen startSubList();
    MenuScreen startSubChoice();
    /// Direction 0 the next gear, 1 the previous.
    MenuScreen startGearSwitch(u8 direction);
    /// Bit 8 of `second` asks for a second text, whose number is its low byte. `answer` 1 for yes.
    MenuScreen startConfirm(u8 text, u16 second, u8 waitsForButton, u8& answer);
    void closeShopLists(bool closeWindows);
    /// Nine digits at (x, y), a blank digit leaving a gap.
    void drawNumberInto(std::vector<GpuPrimitive>& list, u32 value, s32 x, s32 y);

    // The gear on display.

    Outcome readShownGearFiles(u8 gear);
    Outcome showReadGear(u8 gear);
    void uploadGearTextures();
    void drawGearStatPanel();
    MenuScreen startPlacementMotion();
    void returnGearToRest();
    void planPlacementMotion();
    void stepPlacementMotion();
    void stepDecorations();
    void queueDecorations();

    // Parts: look-ups, which never fail, and what they do to a gear.

    ByteSpan partRecord(u8 item, ShopPartKind kind) const;
    ByteSpan partName(u8 item, ShopPartKind kind) const;
    u16 partPrice(u8 item, ShopPartKind kind) const;
    u32 partFitMask(u8 item, ShopPartKind kind) const;
    /// Bit g for each available character's gear g that holds the part.
    u32 gearsHoldingPart(u8 item, ShopPartKind kind) const;
    /// The part of kinds 0 to 2 that the gear has fitted.
    u8 fittedPart(u32 gear, ShopPartKind kind) const;
    void recomputeShopGear(u32 gear);
    std::pair<u16, u16> gearCompareValues(u32 gear);
    std::array<GearValueChange, 2> trialFit(u8 item, ShopPartKind kind, u8 character);
    void buyCart(u32 money);

    // The parts list.

    /// Mode 0 buys, 1 fits.
    MenuScreen startPartsList(u8 mode);
    /// The trade-in of the shown gear's part of the list's kind.
    u32 drawPartRows(s32 top, u32 funds);
    /// The face row with each present character whose gear takes the part, marking those that hold it.
    void drawPartWearers(u8 item, ShopPartKind kind);
    u16 drawPartDetail(s32 pos);
    void drawOwnedPartCount(ShopPartKind kind, u8 item);
    void drawCurrentPartName(ShopPartKind kind);
    void drawTotals(u32 money, u32 total, u32 after, u32 tradeIn, bool fit);

    // The sale list and the service.

    MenuScreen startSaleScreen();
    MenuScreen saleList(InventoryKind inventory, ShopPartKind kind);
    void drawSaleRows(s32 top);
    u16 drawSaleDetail(u8 item, ShopPartKind kind);
    /// Pays for the chosen quantities and takes them from their slots.
    void sellChosen(InventoryKind inventory, u32 moneyAfter);
    MenuScreen startServiceScreen();
    void drawMoneyLine(u32 money);

    // The module's state, which the screens read and write.

    GearShopLayout layout;
    std::array<std::array<u8, kStockLength>, kGearPartKindCount> stock{};
    std::array<s32, kGearPartKindCount> stockCounts{};
    std::array<u8, 20> pilotList{};
    std::array<u8, kCharacterSlots> gearAvailable{};
    std::array<u8, 3> portraitSlots{};
    u8 shownGear = 0;
    s32 gearCount = 0;
    s32 gearCycle = 0;
    std::optional<LoadedGearModel> gearFiles;
    GearShopModel models;
    /// Low byte 0, high byte the slow pace of the field.
    u16 modelParameter = 0;
    u8 gearShown = 0;

    s32 topCursor = 0;
    s32 lastTopCursor = 255;
    s32 subCursor = 0;
    s32 lastSubCursor = 255;
    s32 subCount = 0;
    u8 pageShown = 0;
    u8 arrowsShown = 0;

    struct Placement {
        /// Bit 0 the depth, bit 1 the height, bit 2 the turn still moving.
        u8 moving = 0;
        s32 depth = 1024;
        s32 height = 0;
        s32 startDepth = 1024, startHeight = 0, startTurn = -1024;
        s32 targetDepth = 1024, targetHeight = 0, targetTurn = -1024;
        /// 16.16.
        s32 depthFraction = 0, heightFraction = 0, turnStep = 0;
        std::array<s32, 3> accumulators{};
        std::array<u8, 3> towardsSmaller{};
        s32 speed = 16;
    } placement;

    struct Emitter {
        /// 0 off, 1 appearing, 2 looping, 3 vanishing.
        u8 phase = 0;
        s16 frame = 0;
        s32 countdown = 0;
        s32 x = 0, y = 0;
        std::vector<GpuPrimitive> list;
    };
    struct Decorations {
        u8 on = 0;
        u8 triadOn = 0;
        s32 triadCountdown = 0;
        u8 triadToggle = 0;
        s32 triadX = 0, triadY = 0;
        std::array<std::vector<GpuPrimitive>, 3> triad;
        std::array<Emitter, 2> emitters;
        /// 0 off, 1 appearing, 2 looping, 3 and 4 vanishing.
        Emitter flash;
    } decorations;

    u8 panelShown = 0;
    TextSprite nameLabel{};
    std::vector<GpuPrimitive> panel;
    std::array<std::vector<GpuPrimitive>, 5> panelNumbers;
    std::vector<GpuPrimitive> cursorSprite;
    std::vector<GpuPrimitive> arrows;

    ShopPartKind listKind = ShopPartKind::Part;
    std::array<u8, kListRows> partRowFlags{};
    std::array<u8, kCartSize> cartItems{};
    std::array<u8, kCartSize> cartKinds{};
    std::array<u8, kCartSize> cartQuantities{};
    u8 ownedPartCount = 0;
    std::array<u16, 16> firstBefore{};
    std::array<u16, 16> secondBefore{};

    /// The store's slot of each entry, from which a sale takes its quantity.
    std::vector<u8> saleSlots;
    std::vector<u8> saleItems;
    std::vector<u8> saleOwned;
    std::vector<u8> saleQuantities;
    std::vector<bool> saleSellable;
    s32 saleCount = 0;
    ShopPartKind saleKind = ShopPartKind::Part;
};

} // namespace corvath
