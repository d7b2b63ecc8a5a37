// A small gear for the tests of its drawing: a body and two limbs in a row, each a square that faces an eye on the
// z axis, standing on the floor at the origin.
#pragma once

#include "Formats/ArctangentMaker.h"
#include "Formats/GearPackWriter.h"
#include "Formats/MeshBuilder.h"
#include "Support/Results.h"
#include "gears/module/GearModule.h"

namespace corvath::test {

/// Half a square's side, and how far to the right of the one before each limb hangs.
inline constexpr s16 kGearHalfSide = 32;
inline constexpr s16 kGearLimbStep = 80;
inline constexpr std::array<s16, 2> kGearShadowHalfSizes{40, 20};
inline constexpr Rgb kGearBodyColour{200, 0, 0}, kGearLimbColour{0, 200, 0}, kGearHandColour{200, 100, 40};

inline MdlPart gearSquare(const sample::Surface& surface)
{
    constexpr s16 h = kGearHalfSide;
    return sample::MeshBuilder().quad({{{-h, -h, 0}, {h, -h, 0}, {-h, h, 0}, {h, h, 0}}}, surface).part();
}

/// The hand is lit where `litHand` says so. `withCloth` hangs a cloth of two columns from the body.
inline GearModelPack jointedGearPack(bool litHand = false, bool withCloth = false)
{
    GearModelPack pack{
        .parts = {gearSquare({.colour = kGearBodyColour}), gearSquare({.colour = kGearLimbColour}),
                  gearSquare({.colour = kGearHandColour, .lit = litHand})},
        .skeleton = {{0}, {1, 0}, {2, 1}},
        .headerPair = kGearShadowHalfSizes,
    };
    if (withCloth) {
        pack.textures = {{.width = 2, .height = 4, .pixels = std::vector<u16>(8, 0x3210)}};
        pack.clothDescriptions = {
            {.bone = 1, .yBias = 20, .scale = kFixedOne, .frontColor = {200, 0, 0}, .backColor = {0, 0, 200}}};
        pack.clothMeshes = {{.points = {{0, -20, 0}, {40, -20, 0}},
                             .columnCounts = {2, 2},
                             .quadCount = 2,
                             .links = {16, 16, 16, 16},
                             .linkBiases = {0, 0, 0, 0}}};
    }
    return pack;
}

class JointedGear {
public:
    JointedGear()
    {
        module->randomSeed = &seed_;
        module->arctangentTable = &arctangents_;
        module->lights = GearLighting{};
        EXPECT_OK(module->makeChannelPool(16, false));
    }

    /// Loads it and steps it until its pose is ready to draw.
    Outcome load(u32 slot = 0, const GearModelPack& pack = jointedGearPack())
    {
        const sample::GearAnimation pose{
            .bones = {{}, {}, {.translation = {kGearLimbStep, 0, 0}}, {.translation = {kGearLimbStep, 0, 0}}}};
        const sample::GearScript script =
            sample::GearScript().add(GearOpcode::Play, 0, {sample::GearScript::pair(0, 1)}).add(GearOpcode::Halt);
        CORVATH_CHECK(module->loadModelIntoSlot(slot, parseGearModelPack(sample::writeGearModelPack(pack)).value(),
                                                parseMotionPack(sample::writeMotionPack({pose}, {script})).value(),
                                                {640, 256, 256, 480}, {}));
        for (int step = 0; step < 3; ++step)
            CORVATH_CHECK(module->advance(1));
        return {};
    }

    /// An owner may take it; its seed and its table stay with the gear.
    std::unique_ptr<GearModule> module = std::make_unique<GearModule>();

private:
    u32 seed_ = 1;
    ArctangentTable arctangents_ = sample::makeArctangentTable();
};

} // namespace corvath::test
