/*
 * Checks the walk over a motion pack's first script that collects which bones to show and which
 * drawing words to set, and then how those lists are applied to bones. Scripts are written into a
 * pack and parsed back before scanBoneFlagScript() sees them. applyBoneFlags() is tested apart
 * from that, on lists made by hand.
 */
#include "gears/script/BoneFlagLists.h"

#include "Formats/GearPackWriter.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using sample::GearScript;

constexpr auto kEnd = static_cast<GearOpcode>(97);

// The pose has four bones, but the scripts may name others, such as 5 or 6, since the scan keeps
// bone numbers as they are.
MotionPack packWith(const GearScript& script)
{
    const sample::GearAnimation pose{.bones = {{}, {}, {}, {}}};
    return sample::require(parseMotionPack(sample::writeMotionPack({pose}, {script})));
}

TEST(BoneFlagLists, TakeTheShowAndWordInstructionsUpToTheEnd)
{
    GearScript script;
    // In the ShowBone operand, bit 0 means visible and bit 7 means that the bones below are
    // included: 0x81 sets both and 0x00 neither. SetWindLift has to be passed along with its
    // operand, or the walk would lose its place. The ShowBone after the end must not be collected.
    script.add(GearOpcode::ReleaseBone)
        .add(GearOpcode::ShowBone, 0x81, {3})
        .add(GearOpcode::SetBoneWord, 5, {2})
        .add(GearOpcode::SetWindLift, 9, {7})
        .add(GearOpcode::ShowBone, 0x00, {-1})
        .add(GearOpcode::PlaceAtRange)
        .add(kEnd)
        .add(GearOpcode::ShowBone, 0x01, {6});
    const BoneFlagLists lists = scanBoneFlagScript(packWith(script));
    EXPECT_TRUE(lists.reachesEnd);
    ASSERT_EQ(lists.visibility.size(), 2u);
    EXPECT_EQ(lists.visibility[0].bone, 3);
    EXPECT_TRUE(lists.visibility[0].visible && lists.visibility[0].recursive);
    EXPECT_EQ(lists.visibility[1].bone, -1);
    EXPECT_FALSE(lists.visibility[1].visible || lists.visibility[1].recursive);
    ASSERT_EQ(lists.drawingModes.size(), 1u);
    EXPECT_EQ(lists.drawingModes[0].bone, 2);
    EXPECT_EQ(lists.drawingModes[0].value, 5);
}

TEST(BoneFlagLists, TheEndMustComeWithinSixtyFourInstructions)
{
    // With 63 instructions before it, the end is the 64th and still counts; with 64 it is the 65th
    // and comes too late.
    for (const int before : {63, 64}) {
        GearScript script;
        for (int n = 0; n < before; ++n)
            script.add(GearOpcode::StopMotion);
        script.add(kEnd);
        EXPECT_EQ(scanBoneFlagScript(packWith(script)).reachesEnd, before == 63) << before;
    }
    // Any other instruction ends the walk short of the end.
    EXPECT_FALSE(scanBoneFlagScript(packWith(GearScript().add(GearOpcode::Halt).add(kEnd))).reachesEnd);
}

TEST(BoneFlagLists, StepOverEachTwoByteInstructionOnToTheShowAfterIt)
{
    for (const GearOpcode passed : {GearOpcode::ReleaseBone, GearOpcode::StopMotion, GearOpcode::Pose,
                                    GearOpcode::SetGroundFree, GearOpcode::PlaceAtRange}) {
        GearScript script;
        // If an instruction were stepped over by the wrong length, the walk would misread the two
        // ShowBone instructions that follow. They also take the two operand bits one at a time.
        script.add(passed, 2).add(GearOpcode::ShowBone, 0x01, {5}).add(GearOpcode::ShowBone, 0x80, {6}).add(kEnd);
        const BoneFlagLists lists = scanBoneFlagScript(packWith(script));
        EXPECT_TRUE(lists.reachesEnd) << static_cast<int>(passed);
        ASSERT_EQ(lists.visibility.size(), 2u) << static_cast<int>(passed);
        EXPECT_EQ(lists.visibility[0].bone, 5);
        EXPECT_TRUE(lists.visibility[0].visible && !lists.visibility[0].recursive);
        EXPECT_EQ(lists.visibility[1].bone, 6);
        EXPECT_TRUE(!lists.visibility[1].visible && lists.visibility[1].recursive);
    }
}

TEST(BoneFlagLists, ShowBonesWithWhatHangsFromThemAndThenSetDrawingModes)
{
    // Bone 2 hangs from 1, 3 from 2, and 4 from the root.
    const std::vector<SkeletonEntry> skeleton{{0, SkeletonEntry::kNone}, {1, 0}, {2, 1}, {3, SkeletonEntry::kNone}};
    std::vector<ModelBone> bones = makeBones(skeleton);
    BoneFlagLists lists;
    // Order matters: the first record hides bones 1, 2 and 3, and the second shows bone 3 again
    // without touching the others. Bones -1 and 9 don't exist and are passed over; were -1 taken
    // for the root, bone 4 would vanish.
    lists.visibility = {{1, false, true}, {3, true, false}, {-1, false, true}, {9, false, false}};
    // There are five bones with the root, numbered 0 to 4, so the records for -2 and 5 are
    // ignored.
    lists.drawingModes = {{4, 6}, {-2, 5}, {5, 7}};
    applyBoneFlags(lists, bones);
    EXPECT_FALSE(bones[1].visible);
    EXPECT_FALSE(bones[2].visible);
    EXPECT_TRUE(bones[3].visible);
    EXPECT_TRUE(bones[4].visible);
    EXPECT_EQ(bones[4].drawWord, 6);
    EXPECT_EQ(bones[0].drawWord, 0);
}

} // namespace
} // namespace corvath::test
