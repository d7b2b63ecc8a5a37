// What both shops stand on: the Shop and the gear shop are Menu modules built on `ShopBase`, which adds to the Menu's
// module base the shops' display elements (an eight-row list with its pointer and scroll thumb, the faces of the
// present characters with their boxes, marks and stat differences, the money figures, a description line, an owned
// count and four small choice cursors, and a text line and numbers that only the gear shop fills), the look-ups of an
// item's record, name, price and wearers, and the short screens that show a message in window 4 and ask yes or no.
//
// An element is shown by drawing it, which rebuilds its primitives and sets its shown flag, and hidden by clearing
// the flag; the derived module's frame step hands the shown ones to the layers through the `queue` functions, in the
// order its own frame step names.
#pragma once

#include "menu/base/MenuModule.h"

namespace corvath {

enum class InventoryKind : u8;

/// The shops' kinds of goods. Each keeps to an inventory of its own (`inventoryOfKind`).
enum class ItemKind : u8 { Weapon, Accessory, Item };

InventoryKind inventoryOfKind(ItemKind kind);

struct CharacterRecord;

/// A character's record keeps the weapons numbered below 50 in bytes 106 to 110, and from 50 up in bytes 111 to 115;
/// character 4, who fights with two weapons, keeps four there.
std::array<u8, 5> weaponSlotsBelow50(const CharacterRecord& record);
std::array<u8, 5> weaponSlotsFrom50(const CharacterRecord& record);

/// Five text codes, right-aligned and blank-padded; a number over five digits shows its last five.
std::array<u16, 5> numberToTextCodes(u32 number);

/// The shops cap money here and a slot's count at `kMostOwned`.
constexpr u32 kMostMoney = 9999999;
constexpr u8 kMostOwned = 99;

/// The shops' pad commands: the directions, confirm and cancel; 8 is none.
namespace shop_command {
using namespace direction_command;
constexpr u8 kConfirm = 4;
constexpr u8 kCancel = 5;
} // namespace shop_command

/// The sheet's marker frames that `drawRowCount` sets beside a row: a quantity to buy, a quantity to sell.
namespace shop_marker {
constexpr s32 kBuying = 241;
constexpr s32 kSelling = 229;
} // namespace shop_marker

/// The shops' sound cue of money changing hands.
constexpr u16 kShopPaidCue = 209;

/// Text styles of the list rows: bit 7 full colour, the low bits the plane plus one.
namespace shop_style {
constexpr u8 kName = 129;
constexpr u8 kNumber = 130;
constexpr u8 kDimmedName = 1;
constexpr u8 kDimmedNumber = 2;
} // namespace shop_style

/// The caption text sprites' shown slots of the module base: four screen captions, then eight entry captions.
namespace shop_shown {
constexpr size_t kFirstScreenCaption = 40;
constexpr size_t kFirstEntryCaption = 12;
constexpr size_t kEntryCaptionCount = 8;
} // namespace shop_shown

/// Hides the module's picture two frames on and ends on an even frame; the shops and Enter Name end with it.
MenuScreen closeModuleScreens(MenuModule& module);

class ShopBase : public MenuModule {
public:
    static constexpr s32 kListRows = 8;
    static constexpr s32 kCharacterSlots = 16;
    static constexpr s32 kFacePositions = 11;
    /// Face boxes, equipped marks and stat differences exist for the first nine faces only.
    static constexpr s32 kBoxedFaces = 9;

    /// A row of the list: the name at x 36 and a five-character number at x 140.
    struct ListRow {
        TextSprite name{};
        TextSprite number{};
        u8 shown = 0;
    };

    /// The list's pointer: frames 347 to 351, one phase down every sixth draw.
    struct ListPointer {
        GpuPrimitive quad{};
        s32 phase = 4;
        s32 counter = 0;
        u8 shown = 0;
    };

    ShopBase(const MenuServices& services, const MenuRequest& request, u16 window4Width);
    ~ShopBase() override;

    // Look-ups, which never fail: an id past a table gives an empty record, whose fields read 0.

    /// Sets the present flags: characters 0 to 10 both joined and available.
    void findPresentCharacters();
    ByteSpan itemRecord(u8 id, ItemKind kind) const;
    /// Game text; empty without the kernel's name tables.
    ByteSpan itemName(u8 id, ItemKind kind) const;
    /// Bit c for each present character c who has the item equipped.
    u16 equippedMask(u8 id, ItemKind kind) const;
    static u16 priceOf(ByteSpan record, ItemKind kind);
    static u16 salePriceOf(ByteSpan record, ItemKind kind) { return static_cast<u16>(priceOf(record, kind) >> 1); }
    /// Who may equip it: 0 for items and short records.
    static u16 equipMaskOf(ByteSpan record, ItemKind kind);
    /// The present characters in ascending order, at most `limit`.
    std::vector<u8> presentCharacters(size_t limit = kFacePositions) const;

    // Drawing: each rebuilds its element from scratch and shows it.

    void drawListRow(s32 row, ByteSpan name, u32 number, u8 nameStyle, u8 numberStyle);
    void clearRowImages();
    /// A marker frame and a two-digit count beside the row; count 0 to 99.
    void drawRowCount(s32 row, s32 frame, u32 count);
    void resetListPointer();
    void drawListPointer(s32 row);
    void drawScrollBar(s32 count, s32 top);
    /// The total cost, which waits for window 4's text before it shows.
    void drawNumber9(u32 value, s32 x, s32 y);
    void drawMoneyLines(u32 a, u32 b, u32 c);
    void drawSpriteRow(std::span<const u8> frames, std::span<const s32> xs, std::span<const s32> ys);
    /// The face boxes at the first `count` face positions.
    void buildFaceBoxes(std::span<const s32> faceX, s32 count);
    /// The white line under the second money figure.
    void buildMoneyLine();
    /// The face row with the present characters among 0 to `lastCharacter`.
    void drawFaceRow(s32 lastCharacter);
    /// Shows face box n alone for the present characters whose bits are in `mask`, marks those in `equipped`.
    void drawWearers(u16 mask, u16 equipped);
    void drawStatDifference(s32 face, s32 line, u32 difference, bool decrease);
    void drawDescription(ByteSpan text);
    /// The sale price beside the description, as a second text of its image.
    void drawSalePrice(u32 price);
    /// The owned count, two text characters at (248, 142).
    void drawOwnedCount(u32 count);
    void hideShopSprites();
    void clearScreen(bool closeWindows, bool closeWindow5);
    void showChoiceCursors();
    /// Down and up over a list of `count` entries eight rows at a time: the row moves, and on the last or the first
    /// row the top.
    static void moveInList(u8 command, s32& row, s32& top, s32 count);
    /// The opening of a list's confirm: with nothing chosen it is refused, with the refused cue; else the confirm cue
    /// plays and the list pointer and the scroll thumb make way for the question. Whether the question follows.
    bool confirmChosen(u32 total);

    // The frame step's queues.

    void queueChoiceCursors();
    void queueShopTexts();
    void queueListPointer();
    void queueShopSprites();
    void queueScrollBar();

    // Screens.

    /// Window 4 grows and shows the three texts from `textNumber`.
    MenuScreen showMessage(u8 textNumber);
    MenuScreen closeMessage();
    /// `answer` 1 for the left choice; 0 for the right one, cancel and a timed end.
    MenuScreen awaitAnswer(u8 waitsForButton, bool offersChoice, u8& answer);
    MenuScreen askYesNo(u8 textNumber, u8& answer);
    /// The question of a list's confirm, with the total under it, or of its cancel.
    MenuScreen askAboutTotal(bool confirming, u32 total, u8 confirmQuestion, u8 cancelQuestion, u8& answer);
    MenuScreen hideChoiceCursors();
    /// The face row grows by one character a frame over eleven frames.
    MenuScreen revealFaces(std::span<const s32> faceX);
    /// Hides the picture and waits for an even frame; the shops run it last.
    MenuScreen closeScreens();

    // State the shops' screens read and write.

    std::array<u8, kCharacterSlots> present{};
    std::array<u8, kBoxedFaces> faceBoxShown{};
    u16 window4Width = 0;
    MessageWindow descriptionLine{57, 1};
    /// 60 x 13 units at VRAM (320, 78).
    VramImage descriptionImage;

    std::array<ListRow, kListRows> rows{};
    /// A further text line, which only the gear shop fills: the name of the part that the shown gear has fitted.
    TextSprite currentPartName{};
    u8 currentPartShown = 0;
    std::array<std::vector<GpuPrimitive>, kListRows> rowCounts;
    ListPointer listPointer;
    GpuPrimitive scrollThumb{};
    u8 scrollThumbShown = 0;

    /// Where the faces stand; the derived module points it at its layout.
    std::span<const s32> faceX;
    std::vector<GpuPrimitive> faceRow;
    u8 faceRowShown = 0;
    std::array<std::array<GpuPrimitive, 2>, kBoxedFaces> faceBoxes{};
    std::vector<GpuPrimitive> equippedMarks;
    /// Per face the weapon and the accessory figure's differences.
    std::array<std::array<std::vector<GpuPrimitive>, 2>, kBoxedFaces> statDifferences;

    /// The money figures' three positions; the derived module points them at its layout.
    std::span<const s32> moneyX;
    std::span<const s32> moneyY;
    /// Three figures, and a fourth that only the gear shop fills: the trade-in of a fitted part.
    std::array<std::vector<GpuPrimitive>, 4> moneyFigures;
    GpuPrimitive moneyLine{};
    u8 moneyShown = 0;

    std::vector<GpuPrimitive> totalCost;
    /// 0 hidden, 2 drawn but waiting for window 4's text, 1 shown.
    u8 totalCostState = 0;
    /// A further number, which only the gear shop fills: the money line of its service screen.
    std::vector<GpuPrimitive> moneyLineSprites;
    u8 moneyLineShown = 0;

    TextSprite description{};
    u8 descriptionShown = 0;
    TextSprite salePrice{};
    u8 salePriceShown = 0;
    TextSprite ownedCount{};
    u8 ownedCountShown = 0;

    std::vector<GpuPrimitive> spriteRow;

    /// The small choice cursors' positions; the derived module points them at its layout.
    std::span<const s32> smallCursorX;
    std::span<const s32> smallCursorY;
    std::array<std::vector<GpuPrimitive>, 4> smallCursors;
    std::array<u8, 4> smallCursorShown{};
    u8 smallCursorsShown = 0;

    /// Slots 40 to 43 of `shown`, which the screens name.
    std::array<TextSprite, 4> screenCaptions{};
    /// Slots 12 to 19 of `shown`.
    std::array<TextSprite, shop_shown::kEntryCaptionCount> entryCaptions{};
    std::array<TextSprite, 3> messageLines{};
    u8 messageShown = 0;
};

} // namespace corvath
