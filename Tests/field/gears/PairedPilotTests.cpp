#include "field/gears/PairedPilot.h"
#include "gears/runtime/ModelBone.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

MdlPart partOf(s16 size)
{
    MdlPart part;
    part.vertices = {{size, 0, 0}};
    return part;
}

/// A performer of four bones and two parts, with an overlay of two bones and one part.
struct Pilot {
    Pilot()
    {
        performerPack.parts = {partOf(1), partOf(2)};
        performerPack.skeleton = {{0}, {1, 0}, {SkeletonEntry::kNone, 1}};
        performerPack.textures = {{.width = 2, .height = 1, .pixels = {7, 8}}};
        auto overlay = std::make_shared<GearModelPack>();
        overlay->parts = {partOf(3)};
        overlay->skeleton = {{0}};
        performer.overlay = overlay;
        performer.parts = {{.bone = 1, .part = 0}};
        performer.keptTextures = performerPack.textures;
        performer.keptPlace = {.imageX = 512, .imageY = 768, .paletteX = 0, .paletteY = 764};
    }

    GearModelPack performerPack;
    PairedPerformer performer;
};

// The performer's kept pieces come after the overlay's: their parts are copied into the pack, and their bones, which
// are the gear's own, are counted on past the overlay's, where the posing puts the gear's bones.
TEST(PairedPilot, KeepsThePerformersPiecesOnItsOwnBonesAfterTheOverlays)
{
    Pilot made;
    made.performer.keptParts = {{.bone = 2, .part = 1}};
    const PairedPilot pilot(made.performer, made.performerPack);
    ASSERT_EQ(pilot.pack(0).parts.size(), 2u);
    EXPECT_EQ(pilot.pack(0).parts[1].vertices, made.performerPack.parts[1].vertices);
    ASSERT_EQ(pilot.builtParts().size(), 2u);
    EXPECT_EQ(pilot.builtParts()[0].bone, 1);
    EXPECT_EQ(pilot.builtParts()[1].bone, 2 + 2);
    EXPECT_EQ(pilot.builtParts()[1].part, 1);

    // The gear's bones follow the overlay's, each where the gear has it, frame after frame.
    std::vector<ModelBone> gear = makeBones(made.performerPack.skeleton);
    gear[2].world.t = {5, 6, 7};
    std::vector<ModelBone> posed;
    for (int frame = 0; frame < 2; ++frame) {
        pilot.poseBones(gear, posed, std::nullopt);
        ASSERT_EQ(posed.size(), 2u + 4u);
        EXPECT_EQ(posed[2 + 2].world.t, gear[2].world.t);
        EXPECT_TRUE(posed[2 + 2].visible);
    }
    // A gear without the bone that the piece hangs on does not show it.
    pilot.poseBones(std::span(gear).first(2), posed, std::nullopt);
    ASSERT_EQ(posed.size(), 2u + 3u);
    EXPECT_FALSE(posed[2 + 2].visible);
    ASSERT_EQ(pilot.keptTextureImages().size(), 1u);
    EXPECT_EQ(pilot.keptTextureImages()[0].rect, (VramRect::of(512, 768, 2, 1)));
}

TEST(PairedPilot, WithoutKeptPiecesIsTheOverlayAlone)
{
    Pilot made;
    const PairedPilot pilot(made.performer, made.performerPack);
    EXPECT_EQ(pilot.pack(0).parts.size(), 1u);
    EXPECT_EQ(pilot.builtParts().size(), 1u);
    std::vector<ModelBone> posed;
    pilot.poseBones(makeBones(made.performerPack.skeleton), posed, std::nullopt);
    EXPECT_EQ(posed.size(), 2u);
    EXPECT_TRUE(pilot.keptTextureImages().empty());
}

} // namespace
} // namespace corvath::test
