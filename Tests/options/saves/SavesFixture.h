// Saves, card images and a save folder for the saves manager's tests, laid out byte by byte as the card formats and
// the game's save give them.
#pragma once

#include "Support/TestFiles.h"
#include "base/ByteWriter.h"
#include "menufiles/MenuFiles.h"
#include "options/saves/SavesPage.h"
#include "saves/card/MemoryCard.h"
#include "saves/folder/SaveFolder.h"

#include <gtest/gtest.h>

namespace corvath::test {

/// The play time is the data's first word, in 60ths of a second; byte 35 is the slot the save was made in.
inline SaveData saveIn(u8 slot, u32 playTime = 0, u8 fill = 0)
{
    SaveData save;
    save.bytes.fill(fill);
    storeAt<u32>(save.bytes, 0, playTime);
    save.bytes[35] = slot;
    u8 sum = 0;
    for (size_t i = 0; i + 1 < save.bytes.size(); ++i)
        sum = static_cast<u8>(sum + save.bytes[i]);
    save.bytes.back() = sum;
    return save;
}

/// A card block: the 256 bytes the card browser shows, then the data.
inline CardSave cardSaveOf(const SaveData& save, char last = '0')
{
    Bytes block(256);
    block[0] = 'S';
    block[1] = 'C';
    block.insert(block.end(), save.bytes.begin(), save.bytes.end());
    return {std::string("BASLUS-08152") + last, std::move(block)};
}

inline Bytes rawCardOf(const std::vector<SaveData>& saves)
{
    std::vector<CardSave> blocks;
    for (size_t i = 0; i < saves.size(); ++i)
        blocks.push_back(cardSaveOf(saves[i], static_cast<char>('0' + i)));
    return *writeMemoryCardImage(blocks);
}

inline Bytes behind(std::string_view magic, size_t header, ByteSpan body)
{
    Bytes file(header);
    std::copy(magic.begin(), magic.end(), file.begin());
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

struct SavesRig {
    explicit SavesRig(DeviceFiles* deviceFiles = nullptr) : page(saveFolder, titles, deviceFiles)
    {
        titles.chapterTitles = {'V', 'i', 'l', 'l', 'a', 'g', 'e', '\n'};
    }

    /// Writes the file among the player's own and browses to it.
    std::filesystem::path offer(const std::string& name, ByteSpan bytes)
    {
        const std::filesystem::path path = home.write(std::filesystem::path("Cards to import") / name, bytes);
        saveFolder.setImportFolder(path.parent_path().native());
        return path;
    }
    /// Browses from the remembered folder and confirms the file of that name.
    bool pick(std::string_view name)
    {
        EXPECT_TRUE(page.confirm(0));
        EXPECT_EQ(page.mode(), SavesPageMode::Folder);
        const std::vector<OptionRow> rows = page.buildRows();
        for (size_t row = 0; row < rows.size(); ++row)
            if (rows[row].label == name)
                return page.confirm(static_cast<s32>(row));
        ADD_FAILURE() << name << " is not listed";
        return false;
    }
    void fillSlot(u32 slot) const { ASSERT_FALSE(saveFolder.writeSlotFile(slot, saveIn(0, 1, 9).bytes).failed()); }
    bool slotHolds(u32 slot, const SaveData& save) const
    {
        const Result<std::optional<Bytes>> file = saveFolder.readSlotFile(slot);
        return !file.failed() && *file && **file == Bytes(save.bytes.begin(), save.bytes.end());
    }
    OptionRow row(s32 index) const { return page.buildRows().at(static_cast<size_t>(index)); }

    TemporaryFolder home;
    SaveFolder saveFolder{home / "Saves"};
    MenuFiles titles;
    SavesPage page;
};

} // namespace corvath::test
