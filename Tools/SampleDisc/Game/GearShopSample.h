// The sample's gear shop: the smith's stock, the gear shop module's program with its layout and the table of the
// gears it shows, the names and descriptions of the parts, the frames of its labels and decorations, and its words,
// which the Menu's files take in.
#pragma once

#include "Formats/IndexedPicture.h"
#include "Formats/SheetWriter.h"
#include "Game/MenuSample.h"

#include <map>

namespace sample {

namespace gear_shop_sample {

/// The gear shop's questions and notices, each the first of the three lines that the message window shows; the
/// service's price stands on the second line of its questions, over that line's eighth to tenth letters. The questions
/// of dropping a cart or a sale and of paying for it it shares with the Shop. A line holds 21 letters: the window is
/// 192 wide, its lines start 14 in and its frame takes the last few pixels. The lists' windows stay open under the
/// questions that the lists ask, and their frames show through the question's window: the fitting list's right edge
/// stands at x 180, so that the lines of its questions hold 12 letters, and the answers of all stand as
/// `menu_sample::kShopYesCursorX` says.
/// A mend with a full tank shows the least price of fuel, 10, and takes nothing, so its question says so beside it.
inline constexpr std::array kQuestions{
    menu_sample::NumberedPrompt{166, "Refuel and mend it?\n\n  Yes     No"},
    menu_sample::NumberedPrompt{169, "You can't pay it all.\nBuy the fuel you can?\n  Yes     No"},
    menu_sample::NumberedPrompt{175, "Its own part\nis as good\nor better."},
    menu_sample::NumberedPrompt{178, "Fit it all\nthe same?\n  Yes     No"},
    menu_sample::NumberedPrompt{181, "Mend it at no charge?\n          not taken.\n  Yes     No"},
    menu_sample::NumberedPrompt{184, "It is in good order.\nNothing needs doing.\n"},
};

/// The captions beside the cursor and the lists' headings, past the status pages' texts. A caption's image holds
/// eleven letters.
constexpr u8 kFirstCaption = 220;
inline constexpr std::array kCaptions{
    "Leave",     "Sell goods",  "Buy goods",  "Gear work", "Gear parts", "Gear arms",
    "Fit armor", "Fit a frame", "Fit engine", "Overhaul",  "Owned",      "Fitted",
};

/// The gear shop's own page of the Menu's parts, 4-bit, with a palette of its own.
constexpr u16 kPageX = 640;
constexpr u16 kPageY = 256;
constexpr ClutPosition kPalette{0, 484};
/// The sheet's frames reach this far.
constexpr u16 kLastFrame = 419;

} // namespace gear_shop_sample

/// Directory 16, file 10.
Bytes gearShopModuleProgram();
/// The gear shops' stock, one 100-byte record for each shop number.
Bytes gearShopStockTable();
/// The names of the armors, frames and engines (kind 0, 1 or 2), and the descriptions of the five kinds: armors,
/// frames, engines, gear parts and gear arms.
Bytes gearPartNames(u32 kind);
Bytes gearPartDescriptions(u32 kind);

/// Draws the gear shop's page and adds the frames cut from it.
IndexedPicture drawGearShopPage(std::map<u16, std::vector<SheetPart>>& frames);

} // namespace sample
