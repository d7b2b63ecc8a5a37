// The channel tasks of the objects world: waves, scrolling rows and flung models, and the check on their owners.
#include "Formats/ArctangentMaker.h"
#include "Formats/TmdWriter.h"
#include "battleview/effects/ObjectTaskPool.h"
#include "graphics/sprite/SpriteEngine.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

// The pool holds pointers to the rig's own members, so a rig must stay where it was built and not
// be copied. The pool is declared last and is therefore destroyed before what it points to.
struct PoolRig {
    PoolRig()
    {
        pool.engine = &engine;
        pool.randomSeed = &seed;
        pool.arctangents = &arctangents;
    }

    u32 seed = 5;
    ArctangentTable arctangents = sample::makeArctangentTable();
    SpriteEngine engine;
    ObjectTaskPool pool;
};

sample::TmdPrimitiveArt flat(std::vector<u16> vertices)
{
    // The corner count is read here, before the vertices are moved out: four make a quad, any
    // other number does not.
    sample::TmdPrimitiveArt primitive{.quad = vertices.size() == 4, .colours = {{200, 100, 50}}};
    primitive.vertices = std::move(vertices);
    return primitive;
}

TEST(ObjectTaskPool, AScrollWhoseOwnerIsGoneOrNeverWasFaults)
{
    PoolRig rig;
    SpriteObject& object = rig.engine.newObject();
    object.anchorParent = nullptr;
    // Starting without an owner is accepted and leaves the saved position at zero. The fault comes
    // when the task first runs and looks for the owner, after which the target no longer counts as
    // live.
    rig.pool.startScroll(object, 6);
    ASSERT_EQ(rig.pool.scrollTasks.size(), 1u);
    ScrollTask& scroll = *rig.pool.scrollTasks[0];
    EXPECT_EQ(scroll.savedPosition, (LongVector{}));
    scroll.run();
    EXPECT_EQ(describeSpriteFault(rig.engine).value_or(""), "sprite script: instruction 3598 is not supported");
    EXPECT_EQ(rig.pool.liveObject(scroll.target), nullptr);

    PoolRig owned;
    SpriteObject& owner = owned.engine.newObject();
    SpriteObject& child = owned.engine.newObject();
    child.anchorParent = &owner;
    // One run moves the offset by one step of this speed with its sign turned, hence -(3 << 16)
    // below.
    child.moveSpeed = 3 << 16;
    owned.pool.startScroll(child, 6);
    owned.pool.scrollTasks[0]->run();
    EXPECT_EQ(owned.pool.scrollTasks[0]->offsetX, -(3 << 16));
    EXPECT_EQ(owned.pool.liveObject(owned.pool.scrollTasks[0]->target), &child);
    EXPECT_FALSE(owned.engine.faulted());
}

TEST(ObjectTaskPool, PiecesCentreOnTheirVerticesWithSixteenBitSums)
{
    PoolRig rig;
    // The triangle's x sum is 32767 + 32767 + 2 = 65536, which wraps to 0 in sixteen bits and puts
    // its centre at 0 instead of 21845. The quad's is -10, and -10 / 4 drops its fraction towards
    // zero to give -2.
    const sample::TmdObjectArt art{
        {{32767, 0, 0}, {32767, 0, 0}, {2, 0, 0}, {-1, 0, 0}, {-2, 0, 0}, {-3, 0, 0}, {-4, 0, 0}},
        {},
        {flat({0, 1, 2}), flat({3, 4, 5, 6})}};
    const Bytes model = sample::writeTmdObject(art);
    const SpriteObject object;
    ASSERT_TRUE(rig.pool.startModelPieces(&model, 0, Matrix{}, {.lifetime = 0}, {}, object));
    const ModelPiecesTask& task = *rig.pool.modelTasks[0];
    ASSERT_EQ(task.pieces.size(), 2u);
    EXPECT_EQ(task.pieces[0].position.x, 0);
    EXPECT_EQ(task.pieces[0].corners[3], task.pieces[0].corners[2]) << "a triangle repeats its third corner";
    EXPECT_EQ(task.pieces[1].position.x, -2 << 16);
    EXPECT_EQ(task.pieces[1].spin, (std::array<s16, 3>{})) << "no spin range, no spin";
    EXPECT_EQ(task.serial, 1u);
    // Starting the pieces draws random numbers even with no spin range, so the shared seed has
    // moved on.
    EXPECT_NE(rig.seed, 5u);

    ModelPiecesTask& running = *rig.pool.modelTasks[0];
    running.run();
    EXPECT_FALSE(running.inUse) << "lifetime 0 moves the pieces once";
    EXPECT_FALSE(rig.engine.hasTask(running));

    // A model cut to 20 bytes is refused with false, as is a null one, and no task needs cleaning
    // up by the caller.
    const Bytes broken(model.begin(), model.begin() + 20);
    EXPECT_FALSE(rig.pool.startModelPieces(&broken, 0, Matrix{}, {}, {}, object));
    EXPECT_FALSE(rig.pool.startModelPieces(nullptr, 0, Matrix{}, {}, {}, object));
}

TEST(ObjectTaskPool, AResetFreesEveryTask)
{
    PoolRig rig;
    SpriteObject& object = rig.engine.newObject();
    rig.pool.startWave(object, {.phase = 10, .phaseSpeed = 5});
    // One run adds the phase speed to the phase: 10 + 5 = 15.
    rig.pool.waveTasks[0]->run();
    EXPECT_EQ(rig.pool.waveTasks[0]->wave.phase, 15);
    EXPECT_TRUE(rig.pool.anyActive());
    EXPECT_EQ(rig.pool.findWave(rig.pool.waveTasks[0].get()), rig.pool.waveTasks[0].get());
    rig.pool.reset();
    EXPECT_FALSE(rig.pool.anyActive());
    // The task's storage outlives the reset, so the pointer can still be taken, but findWave
    // answers only for a wave in use.
    EXPECT_EQ(rig.pool.findWave(rig.pool.waveTasks[0].get()), nullptr);
}

TEST(ObjectTaskPool, ChannelRecordsCarryTheirValuesWhole)
{
    // Each value goes through packing and back. The negative ones show that signs survive, and
    // 0x3FFF0000 below would lose its upper bits in a sixteen-bit field.
    const WaveParameters wave{4080, 255, -1024, 2040, -8, 7};
    const WaveParameters back = unpackWave(packWave(wave));
    EXPECT_EQ((std::array{back.phase, back.amplitude, back.amplitudeGrowth, back.phaseStep, back.phaseStepGrowth,
                          back.phaseSpeed}),
              (std::array{4080, 255, -1024, 2040, -8, 7}));
    const ModelPieceParameters pieces{-65536, 0x3FFF0000, 123456, 4080, 1020};
    const ModelPieceParameters again = unpackModelPieces(packModelPieces(pieces));
    EXPECT_EQ((std::array{again.gravity, again.speedBase, again.speedRange, again.spinRange, again.lifetime}),
              (std::array{-65536, 0x3FFF0000, 123456, 4080, 1020}));
}

} // namespace
} // namespace corvath::test
