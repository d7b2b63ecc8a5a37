// A gears' module with a small jointed model, whose scripts each test writes.
#pragma once

#include "Formats/ArctangentMaker.h"
#include "Formats/GearPackWriter.h"
#include "Formats/MeshBuilder.h"
#include "Support/Results.h"
#include "gears/module/GearModule.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath::test {

using sample::GearAnimation;
using sample::GearScript;
using Op = GearOpcode;

inline constexpr auto pair = GearScript::pair;
inline constexpr ModelVramPlace kTestPlace{640, 256, 256, 480};

/// Bone 1 is a body with two limbs, 2 and 3; bone 4 hangs from 2. A cloth of two columns hangs from the body.
inline GearModelPack jointedModel()
{
    const sample::Surface skin{.texture = sample::SurfaceTexture{{}, {16, 0}, {0, 0, 7, 3}}};
    return {
        .textures = {{.width = 2, .height = 4, .pixels = std::vector<u16>(8, 0x3210)},
                     {.isPalette = true, .dx = 16, .width = 16, .height = 1, .pixels = std::vector<u16>(16, 0x1234)}},
        .parts = {sample::MeshBuilder().box({-8, -8, -8}, {8, 8, 8}, skin, skin).part()},
        .skeleton = {{0}, {0, 0}, {SkeletonEntry::kNone, 0}, {0, 1}},
        .headerPair = {30, 50},
        .trailCount = 1,
        .textureAnimationCount = 1,
        .clothDescriptions =
            {{.bone = 1, .yBias = 20, .scale = kFixedOne, .frontColor = {200, 0, 0}, .backColor = {0, 0, 200}}},
        .clothMeshes = {{.points = {{0, -200, 0}, {40, -200, 0}},
                         .columnCounts = {2, 2},
                         .quadCount = 2,
                         .links = {64, 64, 64, 64},
                         .linkBiases = {0, 0, 0, 0}}}};
}

/// Three frames in which the body turns by 10, 20 and 30.
inline GearAnimation nod()
{
    return {.frames = 3, .bones = {{}, {.rotationKeys = sample::absoluteKeys({{10}, {20}, {30}})}}, .travel = -70};
}

class GearBench {
public:
    GearBench()
    {
        module.randomSeed = &seed;
        module.arctangentTable = &arctangents_;
        module.lights = GearLighting{};
        EXPECT_OK(module.makeChannelPool(32, false));
    }

    /// Through the files, as from a disc. Every script ends in a halt.
    Outcome load(std::vector<GearScript> scripts = {{}}, u32 slot = 0,
                 const std::vector<GearAnimation>& animations = {nod()}, const GearModelPack& pack = jointedModel())
    {
        for (GearScript& script : scripts)
            script.add(Op::Halt);
        return module.loadModelIntoSlot(slot, parseGearModelPack(sample::writeGearModelPack(pack)).value(),
                                        parseMotionPack(sample::writeMotionPack(animations, scripts)).value(),
                                        kTestPlace, {});
    }

    Outcome step(int steps = 1)
    {
        while (steps-- > 0)
            CORVATH_CHECK(module.advance(1));
        return {};
    }

    /// What `read` gives after each of so many steps.
    template <typename Read>
    std::vector<s32> watch(int steps, Read read)
    {
        std::vector<s32> values;
        while (steps-- > 0) {
            EXPECT_OK(step());
            values.push_back(read());
        }
        return values;
    }

    GearSlotModel& model(u32 slot = 0) { return *module.modelIn(slot); }
    ModelBone& bone(size_t index) { return model().bones.at(index); }

    u32 seed = 1;
    GearModule module;

private:
    ArctangentTable arctangents_ = sample::makeArctangentTable();
};

} // namespace corvath::test
