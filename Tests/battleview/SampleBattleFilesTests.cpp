/*
 * Loads the sample disc's battle files through the loaders the battle uses and checks that they
 * fit together: a stage with a walkable floor, a sprite and attacks for three characters, the
 * shared effects, and the marker model from the executable. Each test stops at a failed load,
 * since the later checks read the loaded value.
 */
#include "battleview/files/BattleSpriteSources.h"
#include "battleview/files/BattleStageData.h"
#include "battleview/files/MarkerModel.h"
#include "battleview/stage/StageFloor.h"

#include "Support/Results.h"
#include "Support/SampleDiscs.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

TEST(SampleBattleFiles, TheStageOfTheBattlesLoadsWithItsFloor)
{
    const auto disc = test::openSampleDisc();
    const auto stage = loadBattleStage(disc.image, disc.index, 0);
    ASSERT_OK(stage);
    // Each bone of the skeleton needs a place of its own, so the two lists must be equally long.
    EXPECT_EQ(stage->model.bonePlaces.size(), stage->model.pack.skeleton.size());
    EXPECT_FALSE(stage->model.pack.textures.empty());
    ASSERT_TRUE(stage->record.cameraPreset(0).has_value());
    EXPECT_FALSE(stage->record.usesFillColour());

    StageFloor floor;
    floor.assign(stage->record.corners, stage->record.triangles);
    for (const auto& [x, z] : {std::pair{0, 0}, {-2900, 2900}, {2999, -2999}, {1234, -567}}) {
        // Starts at y -50, off the floor, so that the final 0 can only come from heightAt writing
        // the floor's height into the point.
        ShortVector point{s16(x), -50, s16(z)};
        const s32 cell = floor.findCell(point, 0);
        // A negative cell means that no triangle holds the point, and heightAt needs a real cell,
        // hence the assertion.
        ASSERT_GE(cell, 0) << x << ", " << z;
        floor.heightAt(point, cell);
        EXPECT_EQ(point.y, 0);
    }
}

TEST(SampleBattleFiles, EachFighterHasItsBattleSpriteAndAttacks)
{
    const auto disc = test::openSampleDisc();
    const auto sources = loadBattleEffects(disc.image, disc.index);
    ASSERT_OK(sources);
    for (u32 character = 0; character < 3; ++character) {
        const auto sprite = sources->characterBattleSprite(character);
        ASSERT_OK(sprite);
        EXPECT_GT(sprite->sprite.animationCount(), 0u);
        EXPECT_OK(sources->characterAttacks(character));
    }
    // Effect 0 is read below, so at least one must exist. Its image file is present but holds no
    // images.
    ASSERT_GE(sources->effectCount, 1);
    EXPECT_OK(sources->effectSprite(0));
    EXPECT_TRUE(sources->effectImages(0)->empty());
    EXPECT_OK(sources->commonEffects());
}

TEST(SampleBattleFiles, TheExecutableHoldsTheMarkerModel)
{
    const auto disc = test::openSampleDisc();
    // The model is read out of the executable's own bytes and not through the disc's file index.
    const auto marker = readMarkerModel(disc.executable);
    ASSERT_OK(marker);
    EXPECT_EQ(marker->vertices.size(), 5u);
    EXPECT_EQ(marker->triangles.size(), 6u);
}

} // namespace
} // namespace corvath
