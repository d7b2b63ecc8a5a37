/*
 * Collects a battle asset's textures from small discs built in memory and checks where their
 * pixels land in VRAM, or which sentence a failure gives. Each test writes one scene's graphics
 * file, opens the disc and hands it to the collector together with the fixture's VRAM.
 */
#include "battleview/files/BattleAssetTextures.h"

#include "Formats/BattleSequenceWriter.h"
#include "Formats/DiscBuilder.h"
#include "Support/JointedGear.h"
#include "gears/packs/BattleModelFiles.h"
#include "gears/packs/SceneGraphicsFile.h"
#include "graphics/vram/Vram.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

constexpr s32 kScene = 4;

/// A model whose one image and one palette are two pixels each, `mark` and `mark + 1`.
sample::SceneGraphicsEntryBytes modelEntry(u16 mark)
{
    GearModelPack pack = jointedGearPack();
    // Image and palette get different values, so a pixel found in VRAM tells which of the two, and
    // which entry's, was put there.
    pack.textures = {{.width = 2, .height = 1, .pixels = {mark, mark}},
                     {.isPalette = true, .width = 2, .height = 1, .pixels = {u16(mark + 1), u16(mark + 1)}}};
    const Bytes motion = sample::writeBattleMotionPack({{.bones = std::vector<sample::BoneMotion>(4)}},
                                                       {sample::BattleSequence().add(0)});
    return {.first = sample::writeGearModelPack(pack), .second = motion};
}

struct AssetTextures : testing::Test {
    sample::OpenedDisc open(const std::vector<sample::SceneGraphicsEntryBytes>& entries)
    {
        sample::DiscBuilder disc;
        disc.addFile(kSceneGraphicsDirectory, sceneGraphicsFile(kScene), sample::writeSceneGraphics(entries, 1));
        return disc.open();
    }
    Result<ModelTextureImages> collect(const sample::OpenedDisc& disc, BattleAssetKind kind, s32 number)
    {
        // The model files only point at the disc's image and index, so the opened disc must live
        // through the call.
        const GearModelFiles files{.disc = &disc.image, .index = &disc.index};
        return collectBattleAssetTextures(disc.image, disc.index, files, kind, number, 0, vram);
    }
    Vram vram;
};

TEST_F(AssetTextures, ASceneModelsTexturesGoWhereTheLayoutAndTheirEntryPutThem)
{
    // Image sets begin at x 320 + 64; each model entry takes 64 columns and palette row 451 + its number.
    const sample::OpenedDisc disc = open({modelEntry(0x1000), {.sharesEntry = 0}, modelEntry(0x2000)});
    ASSERT_TRUE(collect(disc, BattleAssetKind::Scene, kScene).ok());
    EXPECT_EQ(vram.pixel(384, 256), 0x1000);
    EXPECT_EQ(vram.pixel(0, 451), 0x1001);
    // The middle entry shares the first one's model and takes no columns, so the third follows
    // directly at 384 + 64 = 448. It still counts as an entry, which puts the third's palette on
    // row 451 + 2 = 453.
    EXPECT_EQ(vram.pixel(448, 256), 0x2000);
    EXPECT_EQ(vram.pixel(0, 453), 0x2001);
}

TEST_F(AssetTextures, FailuresAreTheLoadersSentences)
{
    // The disc itself is built and opened without complaint; the failure shows only when the
    // textures are collected.
    const sample::OpenedDisc disc = open({{.isModel = false, .first = Bytes(8), .second = Bytes{65, 0, 0, 0}}});
    const Result<ModelTextureImages> unplaced = collect(disc, BattleAssetKind::Scene, kScene);
    ASSERT_TRUE(unplaced.failed());
    EXPECT_EQ(unplaced.error(), "scene 4's image sets run past its file");
    // Only scene 4 was written, and the sentence names the scene asked for.
    EXPECT_EQ(collect(disc, BattleAssetKind::Scene, 5).error(), "the disc lacks scene 5's graphics");
    // No special model's file is on this disc either; here only the failure is checked, not its
    // wording.
    EXPECT_TRUE(collect(disc, BattleAssetKind::SpecialModel, 0).failed());
}

} // namespace
} // namespace corvath::test
