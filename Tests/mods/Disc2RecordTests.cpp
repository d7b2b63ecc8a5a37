// Mods name the files of both discs by disc 1's record numbers: on disc 2 a mod's record K is the disc's record K - 5.
#include "Support/TestFiles.h"
#include "disc/SmallDisc.h"
#include "disc/overlays/ModFiles.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

TEST(Disc2Records, AModsRecordKIsTheSecondDiscsRecordKMinusFive)
{
    TemporaryFolder folder;
    const sample::OpenedDisc disc = smallDisc().open();
    const s32 onDisc = static_cast<s32>(disc.index.find(4, 1) - disc.index.records.data());
    const ModEntry entry{.recordNumber = onDisc + kDisc2RecordShift, .file = folder.write("new.bin", "new")};

    const auto replaced = [&](int discNumber, s32 record) {
        const std::shared_ptr<const ModFiles> files = makeModFiles(disc.index, discNumber, {entry});
        return files->readFile(disc.index.records.at(static_cast<size_t>(record))).value().has_value();
    };
    EXPECT_TRUE(replaced(2, onDisc));
    EXPECT_FALSE(replaced(2, onDisc + kDisc2RecordShift));
    EXPECT_FALSE(replaced(1, onDisc));
}

} // namespace
} // namespace corvath::test
