/*
 * Joins the save folder to the card format: going out, each save gets its header and directory
 * name, and coming in, each card entry is tried as one of the game's saves.
 */
#include "saves/card/CardTransfer.h"

#include "base/Strings.h"
#include "saves/card/CardSave.h"
#include "saves/card/MemoryCard.h"
#include "saves/card/SaveHeader.h"
#include "saves/folder/SaveFolder.h"

namespace corvath {

std::string cardSaveName(u32 slot)
{
    // Slots past 9 run on through the character set: slot 10 ends in ":" and slot 14 in ">".
    return concat(kGameSaveNamePrefix, static_cast<char>('0' + slot));
}

Result<Bytes> cardImageFromFolder(const SaveFolder& folder, u32 card, const MenuFiles& files)
{
    if (card >= kSaveCardCount)
        return failure("there is no save store ", card);
    std::vector<CardSave> saves;
    for (u32 slot = 0; slot < kSlotsPerCard; ++slot) {
        CORVATH_TRY(save, folder.readSlot(card * kSlotsPerCard + slot));
        // An empty slot leaves no gap in the card's blocks; the name and header still carry the
        // slot's own number.
        if (!save)
            continue;
        const std::array<u8, kSaveHeaderSize> header = buildSaveHeader(files, slot, save->bytes);
        Bytes block(header.begin(), header.end());
        block.insert(block.end(), save->bytes.begin(), save->bytes.end());
        saves.push_back({cardSaveName(slot), std::move(block)});
    }
    return writeMemoryCardImage(saves);
}

Result<std::vector<SaveData>> savesFromCardImage(ByteSpan bytes)
{
    CORVATH_TRY(cardSaves, readMemoryCardImage(bytes));
    std::vector<SaveData> saves;
    for (const CardSave& cardSave : cardSaves) {
        // Only a file that is no card image fails as a whole, so the list may come back empty.
        Result<SaveData> save = readSaveBlock(cardSave);
        if (!save.failed())
            saves.push_back(*save);
    }
    return saves;
}

} // namespace corvath
