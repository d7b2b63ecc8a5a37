// The markers over named slots and the acting slot's pulse.
#include "battleview/show/TargetMarkers.h"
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

} // namespace
} // namespace corvath::test
