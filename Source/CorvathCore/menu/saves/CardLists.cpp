/*
 * Turns the save folder's slots into the rows, block map and VRAM icons of two memory cards, and
 * answers from them where a new or copied save goes. rebuildCardRows drives the work: it reads due
 * cards through readCard, passes each save to buildSaveRow and then loadRowImages, and ends with
 * markOwnSaves. The steps share SaveCardLists, whose running counts entryFill and cardBlocksUsed
 * must be zeroed before a side's rows are built. A row stands for a file and an entry for a block,
 * so a save of several blocks has one row and several entries.
 */
#include "menu/saves/CardLists.h"

#include "graphics/vram/VramImage.h"
#include "menu/base/MenuModule.h"
#include "saves/card/CardTransfer.h"
#include "saves/card/SaveHeader.h"
#include "saves/data/SaveData.h"
#include "saves/data/SaveDataLoad.h"
#include "saves/folder/SaveFolder.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr s32 kCardPages = kSaveCardCount / kCardSides;
constexpr size_t kIconKindByte = 2;
constexpr size_t kBlockCountByte = 3;
constexpr size_t kPaletteAt = 96;
// The pictures start at bytes 128, 256 and 384 of the row's header, so the third ends exactly at
// its 512th byte.
constexpr size_t kIconPictureSize = 128;
constexpr s32 kIconPicturesX = 320;
constexpr s32 kIconPicturesY = 128;
constexpr s32 kPalettesY = 449;

/// The icon flag byte: how many of the three pictures the animation steps through.
enum class IconKind : u8 { One = 0x11, Two = 0x12, Three = 0x13 };

VramImage pictureOf(ByteSpan bytes, s32 x, s32 y, s32 width, s32 height)
{
    VramImage image;
    image.rect = VramRect::of(x, y, width, height);
    image.pixels.resize(static_cast<size_t>(width * height));
    // Pixels are 16-bit and stored low byte first. Nothing is checked here: the caller's span must
    // hold 2 x width x height bytes.
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<u16>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return image;
}

std::array<u8, 6> iconSequenceOf(IconKind kind, const std::array<u8, 3>& rows, const std::array<u8, 6>& old)
{
    switch (kind) {
    case IconKind::Three: return {rows[0], rows[1], rows[2], rows[0], rows[1], rows[2]};
    case IconKind::Two: return {rows[0], rows[1], rows[0], rows[1], rows[0], rows[1]};
    case IconKind::One: return {rows[0], rows[0], rows[0], rows[0], rows[0], rows[0]};
    }
    // The kind is a raw header byte cast to the enum, so it may match no case; the row then keeps
    // the sequence it had.
    return old;
}

SaveRow& rowOf(SaveCardLists& lists, u32 side, u32 i)
{
    return lists.rows[kEntriesPerCard * side + i];
}

std::span<u8, kEntriesPerCard> sideEntries(std::array<u8, kSaveRowCount>& entries, u32 side)
{
    return std::span(entries).subspan(kEntriesPerCard * side).first<kEntriesPerCard>();
}

/// The data a row shows: restored when the file is a sound save, else the file as it is.
Bytes shownData(const SaveRow& row, u8& startKind)
{
    const Result<SaveData> save = checkSaveData(row.fileBytes);
    if (save.failed()) {
        startKind = 0;
        return row.fileBytes;
    }
    startKind = static_cast<u8>(readSaveStartKind(*save));
    const SaveData restored = restoreSaveData(*save, true);
    return Bytes(restored.bytes.begin(), restored.bytes.end());
}

} // namespace

u32 slotNumber(s32 cardPage, u32 side, u32 j)
{
    // Page 2, side 1, j 4 gives (2 + 1) x 15 + 4 = 49.
    return static_cast<u32>(cardPage + static_cast<s32>(side)) * kSlotsPerCard + j;
}

s32 turnedCardPage(s32 cardPage, s32 delta)
{
    // Adding kCardPages keeps the sum from going negative on a step back, since % would keep the
    // sign: with four pages, page 0 and delta -1 give (0 - 1 + 4) % 4 * 2 = 6.
    return (cardPage / 2 + delta + kCardPages) % kCardPages * 2;
}

s32 cardPageOfLastSaved(const SaveFolder* folder)
{
    const std::optional<u32> slot = folder ? folder->lastSavedSlot() : std::nullopt;
    // Two cards make 30 slots, so slot 49 gives 49 / 30 * 2 = page 2. Without a folder or a last
    // saved slot the answer is page 0.
    return slot ? static_cast<s32>(*slot / (kCardSides * kSlotsPerCard) * 2) : 0;
}

void resetCardLists(SaveCardLists& lists)
{
    lists.blockMap.fill(kEmptyBlock);
    lists.cardSaveCount.fill(0);
    // 255 can equal no save count, so the next rebuildCardRows takes both sides as changed.
    lists.cardRowsBuilt.fill(kRebuildRows);
    lists.cardRead.fill(0);
}

void readCard(SaveCardLists& lists, const SaveFolder* folder, s32 cardPage, u32 side)
{
    lists.cardBlocksUsed[side] = 0;
    std::ranges::fill(sideEntries(lists.blockMap, side), kEmptyBlock);
    lists.slotInUse[side].fill(0);
    // Rows are packed: n counts only the slots that have something to show, so row i need not be
    // slot i and row.slot keeps the real one. Rows past the final count keep their old contents,
    // so readers must go by cardSaveCount or the block map.
    u32 n = 0;
    for (u32 j = 0; folder && j < kSlotsPerCard; ++j) {
        Result<std::optional<Bytes>> file = folder->readSlotFile(slotNumber(cardPage, side, j));
        // Only a read that succeeds and finds no file skips the slot; a failed read falls through
        // and takes a row.
        if (!file.failed() && !*file)
            continue;
        SaveRow& row = rowOf(lists, side, n++);
        row.fileName = cardSaveName(j);
        row.slot = static_cast<s32>(j);
        // A file that cannot be read is still there: it keeps its block, shown as a damaged save.
        row.unreadable = file.failed();
        row.fileBytes = row.unreadable ? Bytes() : std::move(**file);
    }
    lists.cardSaveCount[side] = static_cast<u8>(n);
}

void readCardsIfDue(SaveCardLists& lists, const SaveFolder* folder, s32 cardPage, u8 cardListState)
{
    if (cardListState != 1 && cardListState != 2)
        return;
    for (u32 side = 0; side < kCardSides; ++side) {
        if (lists.cardRead[side])
            continue;
        readCard(lists, folder, cardPage, side);
        // Set even when there is no folder, so the side counts as read and empty until the flag is
        // cleared.
        lists.cardRead[side] = 1;
    }
}

void rebuildCardRows(MenuModule& module, SaveCardLists& lists, const SaveFolder* folder, s32 cardPage, u8 cardListState)
{
    if (!module.menuFiles)
        return;
    for (u32 side = 0; side < kCardSides; ++side) {
        const auto clearImagesFrom = [&](u32 first) {
            for (u32 i = first; i < kEntriesPerCard; ++i)
                rowOf(lists, side, i).imagesBuilt = false;
        };
        // An empty side is never taken as built. This is also how the first read comes about after
        // resetCardLists: its count of 0 leads past the comparison below to readCardsIfDue.
        if (lists.cardSaveCount[side] == 0) {
            clearImagesFrom(0);
            lists.cardRowsBuilt[side] = kRebuildRows;
        }
        // Only the counts are compared. A change that leaves the number of saves the same goes
        // unseen unless cardRowsBuilt is set back to kRebuildRows.
        if (lists.cardSaveCount[side] == lists.cardRowsBuilt[side])
            continue;
        readCardsIfDue(lists, folder, cardPage, cardListState);
        std::ranges::fill(sideEntries(lists.blockMap, side), kEmptyBlock);
        // buildSaveRow moves entryFill on and loadRowImages adds to cardBlocksUsed, so both start
        // from 0 for each side; otherwise blocks of an earlier build would be counted again.
        lists.entryFill = 0;
        lists.cardBlocksUsed[side] = 0;
        const u32 count = lists.cardSaveCount[side];
        for (u32 i = 0; i < count; ++i) {
            // This must come before loadRowImages, which takes the palette, pictures and block
            // count from the header filled here.
            buildSaveRow(lists, *module.menuFiles, side, i);
            loadRowImages(module, lists, kEntriesPerCard * side + i);
            rowOf(lists, side, i).imagesBuilt = true;
            readCardsIfDue(lists, folder, cardPage, cardListState);
        }
        clearImagesFrom(count);
        lists.cardRowsBuilt[side] = static_cast<u8>(count);
    }
    // Done on every call, also for sides that were not rebuilt, and after the loop because it
    // reads the finished block maps.
    for (u32 side = 0; side < kCardSides; ++side)
        markOwnSaves(lists, side);
}

void buildSaveRow(SaveCardLists& lists, const MenuFiles& files, u32 side, u32 i)
{
    SaveRow& row = rowOf(lists, side, i);
    const Bytes data = shownData(row, row.startKind);
    // Cleared first so that data shorter than the copy below leaves zeros and not the bytes of the
    // row's former save.
    row.header.fill(0);
    const std::array<u8, kSaveHeaderSize> header = buildSaveHeader(files, static_cast<u32>(row.slot), data);
    std::ranges::copy(header, row.header.begin());
    std::copy_n(data.begin(), std::min(data.size(), kSaveHeaderSize), row.header.begin() + kSaveHeaderSize);
    const u8 rowIndex = static_cast<u8>(kEntriesPerCard * side + i);
    // Blocks are handed out in row order. On side 1, a first save of two blocks puts 16 into
    // entries 16 and 17, and the next save, row 17, starts at entry 18. The limit of 16 entries
    // keeps a large block count from running into the other side or past the map.
    for (u8 block = 0; block < row.header[kBlockCountByte]; ++block) {
        if (lists.entryFill >= static_cast<s32>(kEntriesPerCard))
            break;
        lists.blockMap[kEntriesPerCard * side + static_cast<u32>(lists.entryFill++)] = rowIndex;
    }
}

void loadRowImages(MenuModule& module, SaveCardLists& lists, u32 r)
{
    SaveRow& row = lists.rows[r];
    const s32 card = static_cast<s32>(r / kEntriesPerCard);
    const s32 block = static_cast<s32>(r % kEntriesPerCard);
    const ByteSpan header = row.header;
    // Row 18 is card 1, block 2: its 16-colour palette goes to (288, 450), and its pictures to x
    // 328 at y 144, 176 and 208. Each picture is 4 x 16 VRAM pixels, which is 128 bytes.
    module.loadImage(pictureOf(header.subspan(kPaletteAt), 16 * static_cast<s32>(r), kPalettesY + card, 16, 1),
                     SourceKind::Interface);
    std::array<u8, 3> rows{};
    for (s32 k = 0; k < 3; ++k) {
        const s32 y = kIconPicturesY + 32 * k + 16 * card;
        const ByteSpan picture = header.subspan(kIconPictureSize * static_cast<size_t>(k + 1), kIconPictureSize);
        module.loadImage(pictureOf(picture, kIconPicturesX + 4 * block, y, 4, 16), SourceKind::Interface);
        rows[static_cast<size_t>(k)] = static_cast<u8>(y);
    }
    row.iconSequence = iconSequenceOf(static_cast<IconKind>(header[kIconKindByte]), rows, row.iconSequence);
    // Adds on each call, so loading a row again without zeroing the count first would count its
    // blocks twice.
    lists.cardBlocksUsed[static_cast<size_t>(card)] += header[kBlockCountByte];
}

void markOwnSaves(SaveCardLists& lists, u32 side)
{
    std::ranges::fill(sideEntries(lists.ownSave, side), u8{0});
    for (u32 block = 0; block < kSlotsPerCard; ++block) {
        const u8 r = lists.blockMap[kEntriesPerCard * side + block];
        // kEmptyBlock is 255, past the last row, so the range test also skips empty blocks and
        // must come before the row is looked up.
        if (r >= kSaveRowCount || !lists.rows[r].fileName.starts_with(kGameSaveNamePrefix))
            continue;
        lists.ownSave[kEntriesPerCard * side + block] = 1;
        const s32 slot = lists.rows[r].slot;
        // Marks are only set here; readCard clears them. A save of several blocks sets the same
        // mark more than once, which changes nothing.
        if (slot >= 0 && slot < static_cast<s32>(kEntriesPerCard))
            lists.slotInUse[side][static_cast<size_t>(slot)] = 1;
    }
}

u8 slotForNewSave(const SaveCardLists& lists, u32 side, u8 status)
{
    if (status != kEmptyBlock)
        return status;
    const auto& inUse = lists.slotInUse[side];
    for (u8 j = 0; j < kSlotsPerCard - 1; ++j)
        if (inUse[j] != 1)
            return j;
    // The last slot is tested apart from the loop. When all are in use the answer is 0, the same
    // as for a free first slot, so the result alone does not show that the card is full.
    return inUse[kSlotsPerCard - 1] != 1 ? kSlotsPerCard - 1 : 0;
}

CopyPlan planCopy(SaveCardLists& lists, s32 cardPage, u32 sourceSide, u8 sourceRow)
{
    // Works only for sides 0 and 1. sourceRow, by contrast, counts over both sides, 0 to 31.
    const u32 destination = 1 - sourceSide;
    if (lists.cardBlocksUsed[destination] >= static_cast<s32>(kSlotsPerCard)) {
        // Kept as the game has it: until the card is read again the count passes, and the slot test refuses.
        lists.cardBlocksUsed[destination] = 0;
        return {std::nullopt, kOtherCardFullNotice};
    }
    const SaveRow& source = lists.rows[sourceRow];
    // File names are made from the slot within the card, so an equal name means that the same slot
    // is taken on the other card.
    for (u32 i = 0; i < lists.cardSaveCount[destination]; ++i)
        if (rowOf(lists, destination, i).fileName == source.fileName)
            return {std::nullopt, sourceSide == 0 ? kSlotTakenFromLeftNotice : kSlotTakenFromRightNotice};
    // The copy keeps its slot within the card: slot 4 copied from side 0 on page 2 goes to folder
    // slot 49.
    return {slotNumber(cardPage, destination, static_cast<u32>(source.slot)), 0};
}

} // namespace corvath
