// The village shop: what the shopkeeper sells, its descriptions short enough to leave room for the sale price
// beside them, and the Shop module's program (directory 16, file 9), whose layout tables lie at fixed places. The
// top menu and the sell menu stand in the Menu's column of labels on the right, the list in a window on the left,
// the money figures beside it and the faces along the bottom.
#include "Formats/MemoryImage.h"
#include "Formats/MessageWriter.h"
#include "Game/ItemNumbers.h"
#include "Game/ShopSample.h"

namespace sample {

namespace {

using namespace menu_sample;
using namespace shop_sample;

constexpr size_t kShopSize = 53856;
constexpr size_t kStockRecord = 92;
constexpr u32 kEndOfRow = 0xFFFF;

// Where the Shop's program keeps its tables.
constexpr u32 kPointerPlaces = 53652;
constexpr u32 kTopEntries = 53076;
constexpr u32 kCommandPages = 53100;
constexpr u32 kTopCaptions = 53196;
constexpr u32 kCategoryCaptions = 53200;
constexpr u32 kListCaptions = 53204;
constexpr u32 kTopCaptionX = 53208;
constexpr u32 kCategoryCaptionX = 53224;
constexpr u32 kSmallCursorX = 53240;
constexpr u32 kSmallCursorY = 53256;
constexpr u32 kFaceX = 53708;
constexpr u32 kBuyFrames = 53776;
constexpr u32 kSellFrames = 53780;
constexpr u32 kBuyX = 53784;
constexpr u32 kSellX = 53800;
constexpr u32 kBuyY = 53808;
constexpr u32 kSellY = 53824;
/// Three (x, y) pairs.
constexpr u32 kMoneyPlaces = 53832;

/// The money figures: what the party has, the cart's total and what is left, one under another, each named on its
/// left.
constexpr std::array<s32, 3> kMoneyY{56, 80, 104};
constexpr s32 kMoneyX = 224;

/// Each label's entry in the Menu's column, entry 0 lowest.
constexpr s32 pointerY(int place)
{
    return kLabelsTop + 16 * (6 - place) + 6;
}

void placeLayout(MemoryImage& program)
{
    std::array<s32, 14> places{};
    for (int p = 0; p < 7; ++p) {
        places[static_cast<size_t>(p)] = kLabelsLeft - 6;
        // The categories, places 3 to 6, take the same column as the top menu.
        places[static_cast<size_t>(7 + p)] = pointerY(p < 3 ? p : p - 3);
    }
    program.place("the pointer's places", kPointerPlaces, places);

    std::array<u32, 6> top{};
    for (u32 k = 0; k < 3; ++k) {
        top[2 * k] = kTopLabels + k;
        top[2 * k + 1] = kTopShadows + k;
    }
    program.place("the top menu", kTopEntries, top);
    std::array<u32, 24> pages{};
    pages.fill(kEndOfRow);
    for (u32 k = 0; k < 4; ++k) {
        pages[8 + 2 * k] = kCategoryLabels + k;
        pages[8 + 2 * k + 1] = k < 3 ? kCategoryShadows + k : kLastCategoryShadow;
    }
    program.place("the sell menu's page", kCommandPages, pages);
    program.place("the top menu's captions", kTopCaptions,
                  std::array<u8, 4>{kFirstCaption, kFirstCaption + 1, kFirstCaption + 2, 0});
    program.place("the categories' captions", kCategoryCaptions,
                  std::array<u8, 4>{kFirstCaption + 3, kFirstCaption + 4, kFirstCaption + 5, kFirstCaption + 6});
    program.place("the buy list's captions", kListCaptions, std::array<u8, 2>{kOwnedCaption, 0});
    std::array<s32, 4> captionX{};
    captionX.fill(kCaptionOffset);
    program.place("the top menu's captions' places", kTopCaptionX, captionX);
    program.place("the categories' captions' places", kCategoryCaptionX, captionX);
    // Cursors 2 and 3 stand before the question's yes and no, on the middle of their line.
    program.place("the choice cursors' x", kSmallCursorX,
                  std::array<s32, 4>{0, 0, menu_sample::kShopYesCursorX, menu_sample::kShopNoCursorX});
    program.place("the choice cursors' y", kSmallCursorY, std::array<s32, 4>{0, 0, 118, 118});

    std::array<s32, 11> faces{};
    for (size_t n = 0; n < faces.size(); ++n)
        faces[n] = 70 + 26 * static_cast<s32>(n);
    program.place("the faces' places", kFaceX, faces);
    program.place("the buy decorations", kBuyFrames,
                  std::array<u8, 4>{kBuyMoneyNames, kNoDecoration, kNoDecoration, kNoDecoration});
    program.place("the buy decorations' x", kBuyX, std::array<s32, 4>{kMoneyX});
    program.place("the buy decorations' y", kBuyY, std::array<s32, 4>{kMoneyY[0]});
    program.place("the sell decorations", kSellFrames, std::array<u8, 2>{kSellMoneyNames, kNoDecoration});
    program.place("the sell decorations' x", kSellX, std::array<s32, 2>{kMoneyX});
    program.place("the sell decorations' y", kSellY, std::array<s32, 2>{kMoneyY[0]});
    std::array<s32, 6> money{};
    for (size_t n = 0; n < 3; ++n) {
        money[2 * n] = kMoneyX;
        money[2 * n + 1] = kMoneyY[n];
    }
    program.place("the money figures' places", kMoneyPlaces, money);
}

} // namespace

Bytes shopModuleProgram()
{
    MemoryImage program(0);
    placeLayout(program);
    program.padTo(kShopSize);
    return program.bytes();
}

Bytes shopStockTable()
{
    // Shop 0, the village's: its weapons, accessories and items, each run of 30 ids ending at its first 0.
    Bytes table(kStockRecord, 0);
    const std::array<std::pair<size_t, std::vector<u8>>, 3> runs{
        {{0, {4, 5, 1, 2, 3}}, {30, {1, 2, 3}}, {60, {1, 2, kLampOilItem}}}};
    for (const auto& [first, ids] : runs)
        std::copy(ids.begin(), ids.end(), table.begin() + static_cast<std::ptrdiff_t>(first));
    return table;
}

Bytes shopDescriptions(u32 kind)
{
    std::vector<Message> weapons{"",           "Wren's staff", "Tobin's hook", "Isa's sling", "A heavy club",
                                 "A reed bow", "Bram's bow",   "Big crossbow"};
    // Bram's bolts, from the first number of ammunition.
    weapons.resize(50, "");
    weapons.insert(weapons.end(), {"Iron bolts", "Fire bolts"});
    std::vector<Message> items{"", "Heals 100 HP", "All heal 50"};
    items.resize(kBrassKeyItem + 1, "");
    items[kLampOilItem] = "Lamp fuel";
    items[kBrassKeyItem] = "Opens a door";
    const std::array<std::vector<Message>, 3> lines{{
        std::move(weapons),
        {"", "Turns blows", "Hits harder", "Dodges blows"},
        std::move(items),
    }};
    return writeMessageTable(lines[kind]);
}

} // namespace sample
