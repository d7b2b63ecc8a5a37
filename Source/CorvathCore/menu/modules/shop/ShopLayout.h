// The Shop's layout: where its pointer, captions, faces, decorations and money figures stand, and which sprite
// frames and Menu texts its lists show. It is the Shop module's blocks of tables laid end to end, 376 bytes.
#pragma once

#include "menu/base/MenuModule.h"

namespace corvath {

struct ShopTables;

struct ShopLayout {
    static constexpr size_t kSize = 376;
    static constexpr s32 kPointerPlaces = 7;
    /// Pointer places 0 to 2 are the top menu's entries, 3 to 6 the sell categories.
    static constexpr s32 kFirstCategoryPlace = 3;

    std::array<s32, kPointerPlaces> pointerX{};
    std::array<s32, kPointerPlaces> pointerY{};
    std::array<CommandEntry, 3> topEntries{};
    /// Row 1 holds the four sell categories.
    std::array<std::array<CommandEntry, 4>, 3> commandPages{};
    std::array<u8, 4> topCaptions{};
    std::array<u8, 4> categoryCaptions{};
    std::array<u8, 2> listCaptions{};
    std::array<s32, 4> topCaptionX{};
    std::array<s32, 4> categoryCaptionX{};
    std::array<s32, 4> smallCursorX{};
    std::array<s32, 4> smallCursorY{};
    /// The Shop shows none of them.
    std::array<u8, 4> screenCaptions{};
    std::array<s32, 11> faceX{};
    std::array<u8, 4> buyFrames{};
    std::array<s32, 4> buyX{};
    std::array<s32, 4> buyY{};
    std::array<u8, 2> sellFrames{};
    std::array<s32, 2> sellX{};
    std::array<s32, 2> sellY{};
    std::array<s32, 3> moneyX{};
    std::array<s32, 3> moneyY{};
};

/// Where each field begins in the blocks laid end to end.
namespace shop_layout_at {
constexpr size_t kPointerX = 0;
constexpr size_t kPointerY = 28;
constexpr size_t kTopEntries = 56;
constexpr size_t kCommandPages = 80;
constexpr size_t kTopCaptions = 176;
constexpr size_t kCategoryCaptions = 180;
constexpr size_t kListCaptions = 184;
constexpr size_t kTopCaptionX = 186;
constexpr size_t kCategoryCaptionX = 202;
constexpr size_t kSmallCursorX = 218;
constexpr size_t kSmallCursorY = 234;
constexpr size_t kScreenCaptions = 250;
constexpr size_t kFaceX = 254;
constexpr size_t kBuyFrames = 298;
constexpr size_t kBuyX = 302;
constexpr size_t kBuyY = 318;
constexpr size_t kSellFrames = 334;
constexpr size_t kSellX = 336;
constexpr size_t kSellY = 344;
constexpr size_t kMoneyX = 352;
constexpr size_t kMoneyY = 364;
static_assert(kCommandPages - kTopEntries == 3 * sizeof(CommandEntry));
static_assert(kFaceX + 11 * sizeof(s32) == kBuyFrames);
static_assert(kMoneyY + 3 * sizeof(s32) == ShopLayout::kSize);
} // namespace shop_layout_at

/// The Shop module's blocks, in the order its tables record them.
Bytes shopLayoutBytes(const ShopTables& tables);
ShopLayout readShopLayout(const ShopTables& tables);

} // namespace corvath
