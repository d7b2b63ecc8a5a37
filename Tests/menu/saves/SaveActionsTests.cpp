#include "Support/TestFiles.h"
#include "menu/saves/CardLists.h"
#include "menu/saves/SaveActions.h"
#include "saves/data/SaveData.h"
#include "saves/folder/SaveFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace corvath {
namespace {

using test::TemporaryFolder;

TEST(SaveActions, AFailedDeleteIsReportedNotShownAsDone)
{
    const TemporaryFolder temporary;
    const SaveFolder folder(temporary.path());
    ASSERT_FALSE(folder.saveToSlot(5, sealSaveData({})).failed());
    EXPECT_EQ(deleteSaveNotice(&folder, 5), kSaveActionDoneNotice);
    EXPECT_FALSE(std::filesystem::exists(temporary / "Card1/No06.sav"));

    // A folder full of files where the save should be cannot be removed.
    std::filesystem::create_directories(temporary / "Card1/No07.sav");
    temporary.write("Card1/No07.sav/inside", "x");
    EXPECT_EQ(deleteSaveNotice(&folder, 6), kWriteFailedNotice);
    EXPECT_EQ(deleteSaveNotice(nullptr, 6), kWriteFailedNotice);
}

TEST(SaveActions, ACopyWritesTheFileAsItIs)
{
    const TemporaryFolder temporary;
    const SaveFolder folder(temporary.path());
    SaveRow row;
    row.fileBytes = {1, 2, 3};
    EXPECT_EQ(copySaveNotice(&folder, row, 18), kSaveActionDoneNotice);
    EXPECT_EQ(test::readBytes(temporary / "Card2/No04.sav"), row.fileBytes);
    EXPECT_EQ(copySaveNotice(&folder, row, 120), kCopyFailedNotice);
    EXPECT_EQ(copySaveNotice(nullptr, row, 18), kCopyFailedNotice);

    // A save whose file could not be read fails to copy, and nothing is written in its place.
    SaveRow unreadable;
    unreadable.unreadable = true;
    EXPECT_EQ(copySaveNotice(&folder, unreadable, 19), kCopyFailedNotice);
    EXPECT_FALSE(std::filesystem::exists(temporary / "Card2/No05.sav"));
}

} // namespace
} // namespace corvath
