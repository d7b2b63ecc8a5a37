/*
 * Checks that a disc image snapshot taken for a job keeps reading external assets after the shared
 * folder's switch is turned off, while the live image follows the switch.
 */
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "Support/TestFiles.h"
#include "expansions/JobDisc.h"
#include "mods/AssetFolder.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

TEST(JobDisc, AJobReadsTheExternalAssetsAsTheyStoodWhenItStarted)
{
    sample::OpenedDisc disc = openSampleDisc(1);
    const DiscFileRecord& record = *disc.index.find(32, 2);
    Bytes edited = disc.image.readFile(record).value();
    // Flipping all eight bits guarantees a byte that differs from the disc's.
    edited[0] ^= 0xFF;
    TemporaryFolder assets;
    assets.write("usa.disc1/files/32/0002.bin", edited);
    const std::shared_ptr<AssetFolder> folder =
        openAssetFolder(assets.path(), "usa.disc1", disc.image, disc.index).value();
    folder->setExternal(true);
    disc.image.externalAssets = folder;

    const DiscImage job = snapshotForJob(disc.image);
    // Must come after the snapshot: the live image holds this same folder object and sees the
    // change.
    folder->setExternal(false);
    EXPECT_EQ(job.readFile(record).value(), edited);
    EXPECT_NE(disc.image.readFile(record).value(), edited);
}

} // namespace
} // namespace corvath::test
