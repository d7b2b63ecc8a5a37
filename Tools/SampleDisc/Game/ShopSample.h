// The sample's Shop: the shopkeeper's stock, the Shop module's layout, the frames of its command labels and
// markers, and its words, which the Menu's files take in.
#pragma once

#include "Game/MenuSample.h"

namespace sample::shop_sample {

// The sheet's frames, past the gear shop's: the top menu's three labels and the sell menu's four, each 13 frames
// before its highlighted form, with their shadows.
constexpr u16 kTopLabels = 420;
constexpr u16 kTopShadows = 427;
constexpr u16 kCategoryLabels = 423;
constexpr u16 kCategoryShadows = 430;
/// The fourth category's shadow, past the highlighted labels, and the last of the Shop's frames.
constexpr u16 kLastCategoryShadow = 440;
constexpr u16 kLastFrame = kLastCategoryShadow;
/// Marks beside a row and under a face.
constexpr u16 kEquippedMark = 14;
constexpr u16 kCartMarker = 241;
// Decorations: the money figures' names and the list's heading, for buying and for selling. A frame byte past
// them names a frame without parts.
constexpr u8 kBuyMoneyNames = 24;
constexpr u8 kPriceHeading = 25;
constexpr u8 kSellMoneyNames = 26;
constexpr u8 kOwnedHeading = 27;
constexpr u8 kNoDecoration = 31;

/// The Menu's texts that the Shop shows: questions of three lines each, then the captions. The total stands on the
/// first line of the questions that show it. The gear shop asks the four questions too, over its lists' windows,
/// whose frames show through the question's window: each line ends short of the frame under it, by x 200 (15 letters
/// from x 80) where the buying and the selling list stand, by x 180 (12 letters) where the fitting list asks 143.
inline constexpr std::array kQuestions{
    menu_sample::NumberedPrompt{140, "Leave without\nbuying?\n  Yes     No"},
    menu_sample::NumberedPrompt{143, "\nPay for it?\n  Yes     No"},
    menu_sample::NumberedPrompt{146, "Leave without\nselling?\n  Yes     No"},
    menu_sample::NumberedPrompt{149, "\nSell for this?\n  Yes     No"},
    menu_sample::NumberedPrompt{152, "Whose accessories\nwill you sell?\n"},
};
constexpr u8 kFirstCaption = 155;
/// Each fits a caption's image, 112 pixels.
inline constexpr std::array kCaptions{"Leave shop",  "Sell goods", "Buy goods", "Worn charms",
                                      "Accessories", "Weapons",    "Items"};
constexpr u8 kOwnedCaption = 104;

/// The labels of the top menu, from the lowest, and of the sell menu's categories.
inline constexpr std::array<std::string_view, 3> kTopLabelTexts{"Leave", "Sell", "Buy"};
inline constexpr std::array<std::string_view, 4> kCategoryLabelTexts{"Worn", "Charms", "Arms", "Items"};

} // namespace sample::shop_sample

namespace sample {

/// Directory 16, file 9.
Bytes shopModuleProgram();
/// The shops' stock, one 92-byte record for each shop number.
Bytes shopStockTable();
/// The description lines of the Menu's tables 8, 9 and 10, by the weapons', accessories' and items' numbers.
Bytes shopDescriptions(corvath::u32 kind);

} // namespace sample
