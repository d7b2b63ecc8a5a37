#include "gears/script/BoneFlagLists.h"

#include "Formats/GearPackWriter.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using sample::GearScript;

constexpr auto kEnd = static_cast<GearOpcode>(97);

MotionPack packWith(const GearScript& script)
{
    const sample::GearAnimation pose{.bones = {{}, {}, {}, {}}};
    return sample::require(parseMotionPack(sample::writeMotionPack({pose}, {script})));
}

TEST(BoneFlagLists, TakeTheShowAndWordInstructionsUpToTheEnd)
{
    GearScript script;
    script.add(GearOpcode::ReleaseBone)
        .add(GearOpcode::ShowBone, 0x81, {3})
        .add(GearOpcode::SetBoneWord, 5, {2})
        .add(GearOpcode::SetWindLift, 9, {7})
        .add(GearOpcode::ShowBone, 0x00, {-1})
        .add(GearOpcode::PlaceAtRange)
        .add(kEnd)
        .add(GearOpcode::ShowBone, 0x01, {6});
    const BoneFlagLists lists = readBoneFlagLists(packWith(script));
    EXPECT_TRUE(lists.reachesEnd);
    ASSERT_EQ(lists.shown.size(), 2u);
    EXPECT_EQ(lists.shown[0].bone, 3);
    EXPECT_TRUE(lists.shown[0].lowBit && lists.shown[0].highBit);
    EXPECT_EQ(lists.shown[1].bone, -1);
    EXPECT_FALSE(lists.shown[1].lowBit || lists.shown[1].highBit);
    ASSERT_EQ(lists.words.size(), 1u);
    EXPECT_EQ(lists.words[0].bone, 2);
    EXPECT_EQ(lists.words[0].value, 5);
}

TEST(BoneFlagLists, TheEndMustComeWithinSixtyFourInstructions)
{
    for (const int before : {63, 64}) {
        GearScript script;
        for (int n = 0; n < before; ++n)
            script.add(GearOpcode::StopMotion);
        script.add(kEnd);
        EXPECT_EQ(readBoneFlagLists(packWith(script)).reachesEnd, before == 63) << before;
    }
    // Any other instruction ends the walk short of the end.
    EXPECT_FALSE(readBoneFlagLists(packWith(GearScript().add(GearOpcode::Halt).add(kEnd))).reachesEnd);
}

} // namespace
} // namespace corvath::test
