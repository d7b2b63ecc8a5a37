/*
 * Reads the gear shop's table out of code bytes laid out by hand, then shows gears in a
 * GearShopModel and steps it frame by frame. The code goes onto a disc and is read back through
 * its index, while the shown models are written and parsed directly. The frame tests set the
 * module's pointers before reset and read a script's wait count after each advance to measure the
 * pace.
 */
#include "Formats/DiscBuilder.h"
#include "Formats/OpenedDisc.h"
#include "gears/packs/FieldGearModel.h"
#include "gears/runtime/GearBench.h"
#include "gears/shop/GearShopModel.h"

#include <gmock/gmock.h>

namespace corvath::test {

namespace {

/// The gear shop's code, with its four arrays: model files, scripts, floor heights and scales.
Bytes shopCode(std::initializer_list<u16> files, size_t length = 73'210)
{
    // The last array starts at 73176 and has two bytes for each of 17 gears, so 73210 is the
    // shortest length accepted and 73209 is refused. Gears not listed keep file 0, which means no
    // model.
    Bytes code(length);
    u32 gear = 0;
    for (const u16 file : files) {
        code[73'084 + 2 * gear] = static_cast<u8>(file);
        code[73'084 + 2 * gear + 1] = static_cast<u8>(file >> 8);
        code[73'120 + gear] = static_cast<u8>(gear + 1);
        // With the high byte fixed at 0xFF, only heights from -256 to -1 can be written: gear 1
        // gets 0xEC 0xFF, which is -20.
        code[73'140 + 2 * gear] = static_cast<u8>(-10 * (gear + 1));
        code[73'140 + 2 * gear + 1] = 0xFF;
        code[73'176 + 2 * gear + 1] = static_cast<u8>(gear + 1);
        ++gear;
    }
    return code;
}

Result<GearShopTable> tableOf(std::optional<Bytes> code)
{
    sample::DiscBuilder builder;
    if (code)
        builder.addFile(16, 10, *code);
    const sample::OpenedDisc disc = builder.open();
    return readGearShopTable(disc.image, disc.index);
}

LoadedGearModel shownModel(std::vector<GearScript> scripts)
{
    // An empty script passed by a test thus becomes a lone Halt.
    for (GearScript& script : scripts)
        script.add(Op::Halt);
    return {parseGearModelPack(sample::writeGearModelPack(jointedModel())).value(),
            parseMotionPack(sample::writeMotionPack({nod()}, scripts)).value()};
}

} // namespace

TEST(GearShop, ReadsWhichModelEachGearShowsAndHow)
{
    // Models lie two files apart from 1722 on, so file 1864 is model (1864 - 1722) / 2 = 71. File
    // 1723 falls between two models and 1866 would be model 72, past the last.
    const GearShopTable table = tableOf(shopCode({1722, 1864, 0})).value();
    EXPECT_EQ(table[0].model, 0);
    EXPECT_EQ(table[1].model, 71);
    EXPECT_EQ(table[2].model, GearShopGear::kNoModel);
    EXPECT_EQ(table[16].model, GearShopGear::kNoModel);
    EXPECT_EQ(table[1].script, 2);
    EXPECT_EQ(table[1].floorHeight, -20);
    EXPECT_EQ(table[1].scale, 2 << 8);

    EXPECT_EQ(tableOf(shopCode({0, 1723})).error(), "the gear shop's gear 1 reads file 1723, no gear model's first");
    EXPECT_EQ(tableOf(shopCode({1866})).error(), "the gear shop's gear 0 reads file 1866, no gear model's first");
    EXPECT_EQ(tableOf(shopCode({}, 73'209)).error(), "the gear shop's code is too short for its gears' table");
    EXPECT_EQ(tableOf(std::nullopt).error(), "the gear shop's code is not on the disc");
}

TEST(GearShop, ShowsOneGearAtATimeTurnedToTheBuyer)
{
    const ArctangentTable arctangents = sample::makeArctangentTable();
    u32 seed = 0;
    GearShopModel holder;
    // Both pointers are set before reset, which must leave them as they are.
    holder.module().arctangentTable = &arctangents;
    holder.module().randomSeed = &seed;
    ASSERT_OK(holder.reset(false, true));
    EXPECT_EQ(holder.module().arctangentTable, &arctangents);
    EXPECT_EQ(holder.module().randomSeed, &seed);
    EXPECT_EQ(holder.module().lights->colorMatrix.m[2][0], 1536);
    EXPECT_EQ(holder.module().lights->backColor[1], 960);
    EXPECT_EQ(showGearShopModel(holder, {}, shownModel({{}})).error(), "the gear shop shows a gear without a model");

    const GearShopGear gear{.model = 4, .floorHeight = -30, .scale = 2048, .script = 1};
    ASSERT_OK(showGearShopModel(holder, gear, shownModel({{}, GearScript().add(Op::Wait, 0, {1000})})));
    // Showing the gear a second time replaces the first model instead of adding one, so one built
    // model is expected.
    ASSERT_OK(showGearShopModel(holder, gear, shownModel({{}, GearScript().add(Op::Wait, 0, {1000})})));
    const GearSlotModel& model = *holder.module().modelIn(1);
    EXPECT_EQ(holder.module().builtModels(), 1);
    EXPECT_EQ(holder.module().changeCounter, 3U);
    EXPECT_EQ(model.floorY, -30);
    EXPECT_EQ(model.scale, 2048);
    EXPECT_EQ(model.root().angles, (ShortVector{4064, 3072, 0}));
    EXPECT_EQ(model.vramPlace.paletteY, 449);

    std::vector<s32> waited;
    for (int frame = 0; frame < 4; ++frame) {
        ASSERT_OK(holder.advance());
        // The wait of 1000 far outlasts four frames, so the count is still rising: by 1 on every
        // second frame.
        waited.push_back(holder.module().modelIn(1)->run.waitCount);
    }
    EXPECT_THAT(waited, testing::ElementsAre(0, 1, 1, 2));
}

TEST(GearShop, MovesThreeTimesAsFastWithoutItsSlowPace)
{
    const ArctangentTable arctangents = sample::makeArctangentTable();
    GearShopModel holder;
    holder.module().arctangentTable = &arctangents;
    ASSERT_OK(holder.reset(false, false));
    ASSERT_OK(
        showGearShopModel(holder, {.model = 0, .script = 1}, shownModel({{}, GearScript().add(Op::Wait, 0, {1000})})));
    std::vector<s32> waited;
    for (int frame = 0; frame < 4; ++frame) {
        ASSERT_OK(holder.advance());
        waited.push_back(holder.module().modelIn(1)->run.waitCount);
    }
    // The steps fall on the same frames as at the slow pace, each three times as large: 0, 1, 1, 2
    // becomes 0, 3, 3, 6.
    EXPECT_THAT(waited, testing::ElementsAre(0, 3, 3, 6));
}

} // namespace corvath::test
