/*
 * Checks the values a reset gives a slot and the rule that finds a battle slot's first sub-object.
 */
#include "battleview/objects/ObjectSlot.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

TEST(ObjectSlot, AResetSlotTakesItsInitialValuesAndKeepsItsStorage)
{
    ObjectSlot slot;
    // The fields are moved off their initial values first, so one that the reset skipped would
    // show.
    slot.inUse = 1;
    slot.ownerTag = 4;
    slot.hostSlot = 3;
    slot.loudness = 12;
    slot.speed = 9;
    slot.active = 0;
    slot.keyFrame = 20;
    slot.vramPlace.imageX = 640;
    slot.bones.resize(30);
    // Taken before the reset, which must empty the bones without giving up their memory.
    const size_t capacity = slot.bones.capacity();
    slot.reset();
    EXPECT_EQ(slot.inUse, 0);
    EXPECT_EQ(slot.ownerTag, AnimatedModel::kNoOwnerTag);
    EXPECT_EQ(slot.floorTriangle, -1);
    EXPECT_EQ(slot.hostSlot, 255);
    EXPECT_EQ(slot.loudness, 107);
    EXPECT_EQ(slot.speed, 1);
    EXPECT_EQ(slot.vramPlace.imageX, -1);
    EXPECT_EQ(slot.keyFrame, -1);
    EXPECT_EQ(slot.active, 1);
    EXPECT_TRUE(slot.bones.empty());
    EXPECT_EQ(slot.bones.capacity(), capacity);
}

TEST(ObjectSlot, SubObjectsOfABattleSlotFollowItsNumber)
{
    // The rule is 13 + 2 * n, so slot 2 gives 17 and slot 9 gives 31.
    EXPECT_EQ(firstSubObjectOf(0), 13u);
    EXPECT_EQ(firstSubObjectOf(2), 17u);
    EXPECT_EQ(firstSubObjectOf(9), 31u);
}

} // namespace
} // namespace corvath
