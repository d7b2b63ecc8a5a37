// The markers over named slots and the acting slot's pulse.
#include "battleview/show/TargetMarkers.h"
#include "battleview/slots/BattleSlots.h"
#include "graphics/sprite/SpriteEngine.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace corvath::test {
namespace {

struct MarkerRig {
    MarkerRig()
    {
        markers.engine = &engine;
        for (size_t i = 0; i < 3; ++i) {
            objects[i] = &engine.newObject();
            objects[i]->command |= gpu::kRawTexture;
        }
    }
    SpriteEngine engine;
    TargetMarkers markers;
    std::array<SpriteObject*, 11> objects{};
};

TEST(TargetMarkers, NamedSlotsPulseAndAnEmptySelectionGivesThemTheirColourBack)
{
    MarkerRig rig;
    rig.markers.select(0b101, 1, rig.objects);
    EXPECT_TRUE(rig.markers.markers[0].active);
    EXPECT_FALSE(rig.markers.markers[1].active);
    EXPECT_TRUE(rig.markers.markers[2].active);
    EXPECT_TRUE(rig.markers.pulse.active);
    EXPECT_EQ(rig.markers.pulse.object, rig.objects[1]);
    EXPECT_EQ(rig.markers.findMarker(&rig.markers.markers[2]), &rig.markers.markers[2]);
    EXPECT_EQ(rig.objects[0]->command & gpu::kRawTexture, 0);

    std::set<int> levels;
    for (int frame = 0; frame < 128; ++frame) {
        rig.markers.markers[0].run();
        levels.insert(rig.objects[0]->colour[0]);
    }
    EXPECT_EQ(*levels.begin(), 128);
    EXPECT_EQ(*levels.rbegin(), 255);
    const u8 now = rig.objects[0]->colour[0];
    for (int frame = 0; frame < 64; ++frame)
        rig.markers.markers[0].run();
    EXPECT_EQ(rig.objects[0]->colour[0], now) << "a period of 64 frames";

    rig.markers.select(0, 1, rig.objects);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(rig.markers.markers[i].active);
        EXPECT_NE(rig.objects[i]->command & gpu::kRawTexture, 0) << i;
    }
    EXPECT_FALSE(rig.markers.pulse.active);
    EXPECT_FALSE(rig.engine.hasTask(rig.markers.markers[0]));
    EXPECT_EQ(rig.markers.findMarker(&rig.markers.markers[2]), nullptr);
}

// The acting slot's sprite cycles from its own colours through red, twice as bright, back to them and through cyan:
// red from sin and green and blue from cos, each 128 + min((x + 4096) >> 6, 127), over 64 frames.
TEST(TargetMarkers, TheActingSlotsColourCyclesBetweenRedAndCyan)
{
    MarkerRig rig;
    rig.markers.select(0b1, 1, rig.objects);
    const SpriteObject& acting = *rig.objects[1];
    EXPECT_EQ(acting.command & gpu::kRawTexture, 0);
    std::vector<std::array<u8, 3>> colours;
    for (int frame = 0; frame < 64; ++frame) {
        rig.markers.pulse.run();
        colours.push_back(acting.colour);
    }
    using Rgb3 = std::array<u8, 3>;
    EXPECT_EQ(colours[0], (Rgb3{192, 255, 255}));
    EXPECT_EQ(colours[16], (Rgb3{255, 192, 192}));
    EXPECT_EQ(colours[32], (Rgb3{192, 128, 128}));
    EXPECT_EQ(colours[48], (Rgb3{128, 192, 192}));
    rig.markers.pulse.run();
    EXPECT_EQ(acting.colour, colours[0]) << "a period of 64 frames";
}

// A marker stands 32 above its object's height, follows it, spins 16 a frame and takes its first step as it starts;
// each marker started has the next serial.
TEST(TargetMarkers, AMarkerStandsThirtyTwoAboveItsObjectAndFollowsItSpinning)
{
    struct Case {
        bool sized;
        s32 height;
    };
    for (const Case& c : {Case{true, 40}, Case{false, 0}}) {
        SCOPED_TRACE(c.sized);
        MarkerRig rig;
        BattleSlots slots;
        if (c.sized) {
            rig.markers.slots = &slots;
            slots.extrasOf(*rig.objects[0]).size = 40;
        }
        SpriteObject& named = *rig.objects[0];
        named.x = 100 << 16, named.y = -20 << 16, named.z = 300 << 16;
        // Slot 5 has no object: nothing pulses.
        rig.markers.select(0b1, 5, rig.objects);
        const SlotMarker& marker = rig.markers.markers[0];
        EXPECT_FALSE(rig.markers.pulse.active);
        EXPECT_EQ(marker.serial, 1u);
        EXPECT_EQ(marker.height, c.height);
        EXPECT_EQ(marker.x, 100);
        EXPECT_EQ(marker.y, -20 - c.height - 32);
        EXPECT_EQ(marker.z, 300);
        EXPECT_EQ(marker.frameCounter, 1);
        EXPECT_EQ(marker.spin, 16);
        // 128 + min((rsin(64) + 4096) >> 6, 127), rsin(64) being 402.
        EXPECT_EQ(named.colour, (std::array<u8, 3>{198, 198, 198}));

        named.y = -50 << 16;
        rig.markers.markers[0].run();
        EXPECT_EQ(marker.y, -50 - c.height - 32);
        EXPECT_EQ(marker.spin, 32);
        rig.markers.select(0b11, 5, rig.objects);
        EXPECT_EQ(rig.markers.markers[1].serial, 2u);
    }
}

// Stopping the pulse or a marker takes its task from the engine; a marker whose task the engine ends gives its
// object its own colours back; a reset leaves nothing marked and nothing running.
TEST(TargetMarkers, StoppedMarkersAndPulsesLeaveTheEngineAndAResetClearsThemAll)
{
    MarkerRig rig;
    rig.markers.select(0b11, 2, rig.objects);
    ASSERT_TRUE(rig.engine.hasTask(rig.markers.pulse));
    rig.markers.select(0b01, 2, rig.objects);
    EXPECT_FALSE(rig.engine.hasTask(rig.markers.markers[1]));
    rig.markers.select(0, 2, rig.objects);
    EXPECT_FALSE(rig.engine.hasTask(rig.markers.pulse));

    rig.markers.select(0b11, 2, rig.objects);
    // As the engine ends a task whose object goes.
    rig.engine.removeTask(rig.markers.markers[0]);
    rig.markers.markers[0].removed();
    EXPECT_FALSE(rig.markers.markers[0].active);
    EXPECT_NE(rig.objects[0]->command & gpu::kRawTexture, 0);

    rig.markers.reset();
    EXPECT_EQ(rig.markers.selection, 0);
    EXPECT_FALSE(rig.markers.pulse.active);
    EXPECT_EQ(rig.markers.pulse.object, nullptr);
    for (const SlotMarker& marker : rig.markers.markers) {
        EXPECT_FALSE(marker.active);
        EXPECT_FALSE(rig.engine.hasTask(marker));
    }
    EXPECT_FALSE(rig.engine.hasTask(rig.markers.pulse));
    // The pulse starts again on the same slot after a reset.
    rig.markers.select(0b1, 2, rig.objects);
    EXPECT_TRUE(rig.engine.hasTask(rig.markers.pulse));
}

} // namespace
} // namespace corvath::test
