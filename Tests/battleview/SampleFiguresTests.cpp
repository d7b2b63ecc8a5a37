// The sample disc's field rats in battle: their scene's graphics are read from the disc, and the two rats and the
// mole are made from its two model entries and breathe in their idle cycle.
#include "battleview/files/SceneGraphics.h"

#include "Game/BattleScenes.h"
#include "SequenceFixture.h"
#include "Support/SampleDiscs.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::ElementsAre;

struct SampleFigures : test::SequenceFixture {};

TEST_F(SampleFigures, TheFieldRatsAndTheMoleAreMadeFromTheirScenesGraphicsAndBreathe)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    EXPECT_THAT(listBattleScenes(disc.index), testing::Contains(sample::kFieldRatsScene));
    const Result<SceneGraphics> scene = loadSceneGraphics(disc.image, disc.index, sample::kFieldRatsScene);
    ASSERT_TRUE(scene.ok()) << scene.error();
    ASSERT_EQ(scene->entries.size(), 2u);
    const std::optional<std::vector<u32>> columns = layoutSceneImageSets(*scene);
    ASSERT_TRUE(columns);
    EXPECT_THAT(*columns, ElementsAre(320, 384));

    // The setup's kinds: two rats, then the mole.
    std::array<u8, 8> enemies{0, 0, 1, 255, 255, 255, 255, 255};
    const auto rats = makeSceneEntryEnemies(machine, *scene, 0, (*columns)[0], enemies);
    const auto moles = makeSceneEntryEnemies(machine, *scene, 1, (*columns)[1], enemies);
    ASSERT_TRUE(rats && moles);
    EXPECT_EQ(fault(), "");
    EXPECT_THAT(std::span(rats->slots).first(rats->count), ElementsAre(3, 4));
    EXPECT_THAT(std::span(moles->slots).first(moles->count), ElementsAre(5));
    EXPECT_EQ(machine.objects.slots[4].model, machine.objects.slots[3].model);
    EXPECT_NE(machine.objects.slots[5].model, machine.objects.slots[3].model);

    // Sequence 0 plays the idle cycle: the head nods while the rest stands.
    std::vector<s16> nods;
    for (int frame = 0; frame < 6; ++frame) {
        updateObjects(machine, {}, 1, 0);
        nods.push_back(machine.objects.slots[3].bones[2].angles.x);
    }
    EXPECT_EQ(fault(), "");
    EXPECT_THAT(nods, ElementsAre(0, 24, 48, 72, 96, 72));
}

TEST_F(SampleFigures, ALungeCarriesTheRatForwardAndBack)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    const Result<SceneGraphics> scene = loadSceneGraphics(disc.image, disc.index, sample::kFieldRatsScene);
    ASSERT_TRUE(scene.ok());
    std::array<u8, 8> enemies{0, 255, 255, 255, 255, 255, 255, 255};
    makeSceneEntryEnemies(machine, *scene, 0, 320, enemies);
    updateObjects(machine, {}, 1, 0);
    startSequence(machine, 3, 3, 1);
    std::vector<s32> travel;
    for (int step = 0; step < 18; ++step) {
        updateObjects(machine, {}, 0, 0);
        updateObjects(machine, {}, 0, 0);
        travel.push_back(machine.objects.slots[3].root().translation.z);
    }
    EXPECT_EQ(fault(), "");
    // Eight steps of 24 forward, eight back, then it stands.
    EXPECT_EQ(travel[7], -24 * 8);
    EXPECT_EQ(*std::ranges::min_element(travel), -24 * 8);
    EXPECT_EQ(travel[15], 0);
    EXPECT_EQ(travel[17], 0);
}

} // namespace
} // namespace corvath
