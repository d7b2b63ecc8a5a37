// The two memory cards that the saves screen shows side by side: the save folder's slots read into save rows, the
// card's blocks mapped to those rows, and which slots hold this game's saves. A slot that exists but cannot be read
// still takes its block, so that a new save never lands on it unasked.
#pragma once

#include "base/Types.h"

#include <array>
#include <optional>
#include <string>

namespace corvath {

class MenuModule;
class SaveFolder;
struct MenuFiles;

inline constexpr u32 kCardSides = 2;
/// Each card has 15 blocks and one spare entry; entry e = 16 x side + block.
inline constexpr u32 kEntriesPerCard = 16;
inline constexpr u32 kSaveRowCount = kCardSides * kEntriesPerCard;
inline constexpr u8 kEmptyBlock = 255;
inline constexpr u8 kRebuildRows = 255;
inline constexpr size_t kSaveRowHeaderSize = 512;

struct SaveRow {
    /// "BASLUS-08152" and the slot number plus 48.
    std::string fileName;
    /// The card header that the card browser shows, then the save's first 256 bytes.
    std::array<u8, kSaveRowHeaderSize> header{};
    Bytes fileBytes;
    /// The VRAM row of the icon picture for each of the six animation steps.
    std::array<u8, 6> iconSequence{};
    s32 slot = 0;
    bool imagesBuilt = false;
    u8 startKind = 0;
    /// The slot's file exists but could not be read; the row shows it as a damaged save.
    bool unreadable = false;
};

struct SaveCardLists {
    std::array<SaveRow, kSaveRowCount> rows;
    /// Entry to save row.
    std::array<u8, kSaveRowCount> blockMap{};
    std::array<u8, kSaveRowCount> ownSave{};
    std::array<std::array<u8, kEntriesPerCard>, kCardSides> slotInUse{};
    std::array<s32, kCardSides> cardBlocksUsed{};
    std::array<u8, kCardSides> cardSaveCount{};
    std::array<u8, kCardSides> cardRowsBuilt{kRebuildRows, kRebuildRows};
    std::array<u8, kCardSides> cardRead{};
    s32 entryFill = 0;
};

/// The folder's slot of slot j of a side: (card page + side) x 15 + j.
u32 slotNumber(s32 cardPage, u32 side, u32 j);

/// The card page (0, 2, 4 or 6) turned by delta pairs, round the eight cards.
s32 turnedCardPage(s32 cardPage, s32 delta);

/// The pair that holds the last saved slot, else the first.
s32 cardPageOfLastSaved(const SaveFolder* folder);

/// Empties the block map and marks both sides for reading and rebuilding.
void resetCardLists(SaveCardLists& lists);

/// Reads each side not read yet, while the card-list state (1 or 2) lets pending cards be read.
void readCardsIfDue(SaveCardLists& lists, const SaveFolder* folder, s32 cardPage, u8 cardListState);

/// Rebuilds the rows of each side whose save count changed, with their images, and marks both sides' own saves.
void rebuildCardRows(MenuModule& module, SaveCardLists& lists, const SaveFolder* folder, s32 cardPage,
                     u8 cardListState);

/// Reads the side's slots into its rows in slot order.
void readCard(SaveCardLists& lists, const SaveFolder* folder, s32 cardPage, u32 side);

/// Fills row 16 x side + i's header and start kind from its file, and maps the blocks it takes.
void buildSaveRow(SaveCardLists& lists, const MenuFiles& files, u32 side, u32 i);

/// Puts row r's palette and three icon pictures into the module's VRAM, sets its icon animation and counts its
/// blocks as used.
void loadRowImages(MenuModule& module, SaveCardLists& lists, u32 r);

/// Marks the side's entries and slots that hold one of this game's saves.
void markOwnSaves(SaveCardLists& lists, u32 side);

/// The slot a new save goes to: `status` when it is not 255, else the first slot not in use.
u8 slotForNewSave(const SaveCardLists& lists, u32 side, u8 status);

/// What copying the save of a side's row to the other card comes to: the folder slot to write, or the notice that
/// refuses it.
struct CopyPlan {
    std::optional<u32> slot;
    u16 notice = 0;
};
CopyPlan planCopy(SaveCardLists& lists, s32 cardPage, u32 sourceSide, u8 sourceRow);

// The notices of a refused copy.
inline constexpr u16 kOtherCardFullNotice = 172;
inline constexpr u16 kSlotTakenFromLeftNotice = 193;
inline constexpr u16 kSlotTakenFromRightNotice = 77;

} // namespace corvath
