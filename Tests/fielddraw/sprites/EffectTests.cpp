/*
 * Runs particle effects tick by tick and checks their particles, then the draws made from them.
 * The fixture's tests edit the effect template, call restart to put it into slot 0, and read that
 * slot's particles. Stepping works on the field state alone; buildParticleDraws then turns visible
 * particles into draws and keeps its choices for each slot in caches that outlive a frame. Those
 * caches notice a freed slot only when a build runs while it is free, so some tests build once
 * between freeing and restarting.
 */
#include "SpriteStage.h"
#include "Support/JointedGear.h"
#include "field/effects/FieldEffects.h"
#include "fielddraw/gears/GearFrame.h"
#include "fielddraw/particles/ParticleDraws.h"

namespace corvath::test {
namespace {

/// The template is one particle that flies straight up from an actor at (100, 0, 0).
struct Effects : testing::Test {
    Effects()
    {
        // The state draws its random numbers through this pointer, so each test starts from seed 1
        // and can see how far the generator has moved.
        state.links.randomSeed = &seed;
        state.actors.resize(1);
        // Actors' positions have 16 fraction bits and particles' have 12, so this 100 is expected
        // below as 100 << 12.
        state.actors[0].position.x = 100 << 16;
        effects.initSlot(0);
        track.count = 1;
        track.speedSpread = 0;
        track.emissionTime = 1;
    }

    // Returns the first error and stops there, or an empty text when every tick went well.
    // Particles are hidden before each step, so a particle seen as visible afterwards was shown by
    // the last tick.
    std::string run(int ticks)
    {
        for (int tick = 0; tick < ticks; ++tick) {
            effects.hideParticles();
            if (const Outcome stepped = stepEffects(state); stepped.failed())
                return stepped.error();
        }
        return "";
    }

    // Every slot is freed first so that the new effect lands in slot 0, where particle() looks.
    // Zero ticks leave it allocated but not yet stepped.
    std::string restart(int ticks)
    {
        effects.freeAllSlots();
        effects.allocateSlot(0);
        return run(ticks);
    }

    const EffectParticle& particle(size_t index = 0) { return effects.slots[0].particles[0][index]; }

    // The order of these members matters: the seed and the state must exist before the two
    // references that lead into the state are bound.
    u32 seed = 1;
    FieldState state;
    FieldEffects& effects = *state.effects;
    EffectTrack& track = effects.effectTemplate[0];
};

TEST_F(Effects, AParticleIsPlacedMovesDiesAndFreesItsSlot)
{
    restart(1);
    // The first tick only places the particle; it is shown from the second on.
    EXPECT_EQ(particle().position, (LongVector{100 << 12, 0, 0}));
    EXPECT_FALSE(particle().visible);
    run(10);
    // Ten ticks of movement lift it by about 80, and up is negative y. Its size grows by 32 a
    // tick, from 456 to 776.
    EXPECT_NEAR(particle().position.y / 4096.0, -80, 1);
    EXPECT_EQ(particle().size.x, 456 + 320);
    EXPECT_EQ(particle().colour, (Rgb{88, 22, 0}));
    // That makes 28 ticks in all, the last in which it is seen. It goes out in tick 29, and its
    // slot is freed one tick later.
    run(17);
    EXPECT_TRUE(particle().visible);
    run(1);
    EXPECT_FALSE(particle().visible);
    EXPECT_TRUE(effects.slots[0].busy);
    run(1);
    EXPECT_FALSE(effects.slots[0].busy);
}

TEST_F(Effects, DrawsFollowTheGamesGenerator)
{
    // From seed 1 it gives 16838, 5758, 10113 and 17515: the roll, the radius, the angle and the extra speed.
    track.flags = EffectTrack::kRandomRoll;
    track.spreadRadius = 1000;
    // The delay outlasts the one tick run, so the position still holds the bare offset in whole
    // units, without the actor's 100 and without fraction bits.
    track.stagger = 5;
    track.facingOffsets[2] = {7, 0};
    restart(1);
    // The low 12 bits of the draw are the roll: 16838 - 4 x 4096 = 454.
    EXPECT_EQ(particle().roll, 16838 & 0xFFF);
    // The radius is 1000 x 5758 / 32768, cut to 175. Angle 1263 of 4096 is about 111 degrees,
    // whose cosine gives -63 across and whose sine gives 163 deep; the 7 is the facing offset.
    EXPECT_NEAR(particle().position.x, 7 - 63, 1) << "175 units at angle 1263";
    EXPECT_NEAR(particle().position.z, 163, 1);
    // The seed now stands at the fourth value, so the draw for the extra speed is made even with a
    // speed spread of 0. Leaving it out would shift every later draw.
    EXPECT_EQ(seed >> 16 & 0x7FFF, 17515u);
}

TEST_F(Effects, StaggerStopAndPause)
{
    track.count = 3;
    track.stagger = 2;
    track.emissionTime = EffectTrack::kEmitsForever;
    restart(1);
    EXPECT_EQ(particle(2).delay, 5);
    // An endless stream must not count its emission time down, however long it runs.
    run(500);
    EXPECT_EQ(effects.slots[0].tracks[0].emissionTime, EffectTrack::kEmitsForever);

    const LongVector before = particle().position;
    // While this is set, ticks leave the particles where they are.
    state.vramRequests.areaKept = true;
    run(3);
    EXPECT_EQ(particle().position, before);
    state.vramRequests.areaKept = false;

    // Even an endless stream ends once its owner's effects are stopped, and its slot is free
    // within four ticks.
    effects.stopOwnedBy(0, true);
    run(4);
    EXPECT_FALSE(effects.slots[0].busy);

    // The slot was freed just above, so the whole table can be filled; one more request must be
    // refused and not take over a busy slot.
    for (size_t i = 0; i < kEffectSlotCount; ++i)
        EXPECT_TRUE(effects.allocateSlot(0));
    EXPECT_FALSE(effects.allocateSlot(0));
}

TEST_F(Effects, AnchorsOfModelsAndScaledActors)
{
    state.actorSlots.resize(1);
    state.actorSlots[0].current = kIdentityMatrix;
    state.actorSlots[0].current.t.z = 50;
    track.origin.x = 10;
    // Bits 4 and up of the flags choose the anchor: 1 is a gear's joint, 2 a model and 3 a scaled
    // actor. The model's matrix is used in place of the actor's position, so the 100 does not
    // appear in the result.
    track.flags = 2 << 4;
    restart(1);
    EXPECT_EQ(particle().position >> 12, (LongVector{20, 0, 50})) << "a model's origin counts twice";

    // With 4096 as one, 2048 halves the origin's 10 to 5. The sum with the actor's 100 counts
    // twice: 2 x 105 = 210.
    state.actors[0].scale.x = 2048;
    track.flags = 3 << 4;
    restart(1);
    EXPECT_EQ(particle().position >> 12, (LongVector{210, 0, 0}));
}

TEST_F(Effects, AGearJointCarriesItsParticles)
{
    // The gear's hand is its last bone, two limbs of 80 to the right of its root at the origin. As on a model, the
    // stream's origin counts twice: once for the emitter, and once for the particle's start from it.
    JointedGear gear;
    ASSERT_OK(gear.load(2));
    // The module moves into the state, which owns it from here on.
    state.gearModels.gearModule = std::move(gear.module);
    track.flags = 1 << 4;
    track.gearSlot = 2;
    track.joint = 3;
    track.origin = {10, -20, 0};
    restart(1);
    EXPECT_EQ(particle().position >> 12, (LongVector{2 * kGearLimbStep + 20, -40, 0}));
    EXPECT_FALSE(particle().hidden);
    run(1);
    EXPECT_TRUE(particle().visible);

    // A joint that the gear does not have is no error: the particle lives on but is marked hidden,
    // and the next tick does not show it.
    track.joint = 9;
    EXPECT_EQ(restart(1), "");
    EXPECT_EQ(particle().position >> 12, (LongVector{20, -40, 0})) << "where the joint is not, it stands at the origin";
    EXPECT_TRUE(particle().hidden);
    run(1);
    EXPECT_FALSE(particle().visible);

    // Only slots from 10 up are past the module; a negative one names no model, so its joint has no place either.
    track.joint = 3;
    track.gearSlot = -1;
    EXPECT_EQ(restart(1), "");
    EXPECT_EQ(particle().position >> 12, (LongVector{20, -40, 0}));
    EXPECT_TRUE(particle().hidden);

    // A fault inside the module does end the step, and its text is passed on behind a prefix.
    state.gearModels.gearModule->raiseFault("a bone is past the end");
    EXPECT_EQ(restart(1), "the gears' models: a bone is past the end");
}

TEST_F(Effects, Faults)
{
    // The squares add up to 900 + 900 + 100 million, which is 1.9 billion and below 2^31, about
    // 2.147 billion. Three times 27000 squared is 2.187 billion and passes it.
    track.aim = {30000, 30000, 10000};
    EXPECT_EQ(restart(1), "");
    track.aim = {27000, 27000, 27000};
    EXPECT_EQ(restart(1), "particle effect 0: a heading's squares pass 31 bits, which stops the original");
    // The aim stays too large from here on, yet the owner is what gets reported: the anchor is
    // looked up before the heading is worked out.
    track.flags = 2 << 4;
    EXPECT_EQ(restart(1), "particle effect 0: its owner 0 is not an actor");
    // The state has one actor, so owner 12 fails sooner than owner 0 did, which was an actor
    // without a model.
    track.owner = 12;
    EXPECT_EQ(restart(1), "particle effect 0: its owner 12 has no script state");

    track.owner = 0;
    track.flags = 1 << 4;
    constexpr std::string_view kNoJoint = "particle effect 0: an emitter on the joint of a gear slot the module does "
                                          "not have, or on a map whose load loaded no gears";
    EXPECT_EQ(restart(1), kNoJoint);
    // A module that exists but has no slot 10 gives the same error as no module at all.
    state.gearModels.gearModule = std::make_unique<GearModule>();
    track.gearSlot = 10;
    EXPECT_EQ(restart(1), kNoJoint);
}

TEST_F(Effects, VisibleParticlesBecomeDraws)
{
    const std::array<ParticlePicture, kParticlePictureCount> pictures{};
    std::vector<ParticleDraw> draws;
    FieldCameraGeometry view = flatView();
    EffectSlotCaches caches;
    const auto build = [&] { return buildParticleDraws(pictures, state, view, {}, {}, caches, draws).error(); };

    // Bits 1 and 2 of the flags hold the depth class. Class 0 gives depth 1, and the others give
    // 16 times their number.
    for (const auto& [depthClass, depth] : {std::pair{0, 1}, {1, 16}, {2, 32}, {3, 48}}) {
        track.flags = static_cast<u16>(depthClass << 1);
        restart(2);
        EXPECT_EQ(build(), "");
        EXPECT_EQ(draws.at(0).depth, depth);
    }
    EXPECT_EQ(draws[0].texturePage, 0x3F);
    EXPECT_EQ(draws[0].clut, 0x3DD0);
    // One tick of growth after the placing tick: 456 + 32 = 488.
    EXPECT_EQ(draws[0].matrix.m[0][0], 488);
    EXPECT_EQ(draws[0].matrix.t.x, 100);

    track.flags = 1 << 1;
    view.camera.t.z = 256;
    restart(2);
    build();
    // A build replaces the list, so the draw from the loop above is gone as well.
    EXPECT_TRUE(draws.empty());

    track.picture = -1;
    // No tick has run and no particle is visible, yet the picture is refused: it is checked for
    // the stream and not for each particle.
    restart(0);
    EXPECT_EQ(build(), "particle effect 0 draws picture -1, past the table the field reads it from");

    // Switching a stream off hides the particles it has in flight, and its picture is no longer read.
    track.picture = 0;
    view.camera.t.z = 0;
    restart(2);
    // This changes the slot's own track and not the template, so it reaches the effect that is
    // already in flight.
    effects.slots[0].tracks[0].count = 0;
    effects.slots[0].tracks[0].picture = 21;
    EXPECT_TRUE(particle().visible);
    EXPECT_EQ(build(), "");
    EXPECT_TRUE(draws.empty());
}

TEST_F(Effects, AnEffectOfARunningGearIsLeftOutUntilItsSlotIsFreed)
{
    const std::array<ParticlePicture, kParticlePictureCount> pictures{};
    const FieldCameraGeometry view = flatView();
    std::vector<ParticleDraw> draws;
    EffectSlotCaches caches;
    // The lambdas below hold references to these two, so a test can change the answer between
    // builds and count the questions.
    bool running = true;
    std::vector<s32> asked;
    const EffectGearQueries gearQueries{.runs =
                                            [&](s32 owner) {
                                                asked.push_back(owner);
                                                return running;
                                            },
                                        .stands = [](s32) { return false; },
                                        .modelNumber = [](s32) { return std::nullopt; }};
    const auto build = [&] {
        return buildParticleDraws(pictures, state, view, gearQueries, {}, caches, draws).error();
    };

    // Two ticks make the particle visible, so an empty list can only come from the running gear.
    restart(2);
    EXPECT_EQ(build(), "");
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(caches.effectDrawStates[0], EffectDrawState::LeftOut);
    EXPECT_EQ(asked, std::vector<s32>{0});

    // The choice holds while the slot stays busy, even once the gear stands still.
    running = false;
    run(1);
    EXPECT_EQ(build(), "");
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(asked.size(), 1u);

    // A freed slot is decided afresh when it is used again.
    effects.freeAllSlots();
    // This build sees the slot free and resets its choice to undecided. Without it the next effect
    // in the slot would meet the old choice.
    EXPECT_EQ(build(), "");
    EXPECT_EQ(caches.effectDrawStates[0], EffectDrawState::Undecided);
    restart(2);
    EXPECT_EQ(build(), "");
    EXPECT_EQ(draws.size(), 1u);
    EXPECT_EQ(caches.effectDrawStates[0], EffectDrawState::Drawn);

    // A stream that is switched off does not ask after its owner's gear.
    effects.freeAllSlots();
    build();
    running = true;
    track.count = 0;
    restart(0);
    asked.clear();
    EXPECT_EQ(build(), "");
    EXPECT_TRUE(asked.empty());
    // Counted as drawn although the gear runs, since a stream that is off has nothing to leave
    // out.
    EXPECT_EQ(caches.effectDrawStates[0], EffectDrawState::Drawn);
}

TEST_F(Effects, AStandingGearsEffectIsPulledOntoTheNearestPointOfItsDrawnModel)
{
    const std::array<ParticlePicture, kParticlePictureCount> pictures{};
    const FieldCameraGeometry view = flatView();
    std::vector<ParticleDraw> draws;
    EffectSlotCaches caches;
    bool standing = true;
    const EffectGearQueries gearQueries{.runs = [](s32) { return false; },
                                        .stands = [&](s32 owner) { return standing && owner == 0; },
                                        .modelNumber = [](s32) { return std::optional<s32>(13); }};

    // Model 13's part is halved along x and placed at (100, -20, 500) in view space.
    const BuiltModelPart built;
    // Halved along x and moved, the vertices land at (100, -20, 500), (113, -29, 510) and (107,
    // -31, 514).
    const MdlPart part{.vertices = {{0, 0, 0}, {26, -9, 10}, {14, -11, 14}}};
    // This vertex lies exactly on the particles' meeting point, so it would win if it were
    // counted. It must be passed over twice: as part of another model, and in an entry of model 13
    // that has no transform.
    const MdlPart atTheCentre{.vertices = {{110, -30, 512}}};
    GearFrame gears;
    gears.textureUses = {{.model = 13},
                         {.model = 13, .textureUse = &built, .part = &part, .transform = 0},
                         {.model = 14, .textureUse = &built, .part = &atTheCentre, .transform = 1},
                         {.model = 13, .textureUse = &built, .part = &atTheCentre}};
    Matrix placed = kIdentityMatrix;
    placed.m[0][0] = 2048;
    placed.t = {100, -20, 500};
    gears.models.transforms = {{.view = placed}, {.view = kIdentityMatrix}};

    // The newest visible particles of each stream meet at (110, -30, 512) in view space; the nearest points, at a
    // squared distance of 14, are (113, -29, 510) and (107, -31, 514), and the first is taken.
    restart(1);
    EffectSlot& slot = effects.slots[0];
    const auto at = [](s32 x, s32 y, s16 life, bool visible = true) {
        return EffectParticle{.alive = true, .life = life, .position = LongVector{x, y, 0} << 12, .visible = visible};
    };
    // The newest particles are those with the most life left. In the first stream these are the
    // two with 10, as the one with 20 is invisible. With the second stream's one they average x
    // (100 + 120 + 110) / 3 = 110 and y (-40 - 40 - 10) / 3 = -30.
    slot.particles[0] = {at(100, -40, 10), at(120, -40, 10), at(0, 0, 20, false), at(0, 0, 5)};
    slot.particles[1] = {at(110, -10, 3)};
    // The nearest point less the meeting point: 113 - 110, -29 + 30 and 510 - 512.
    EXPECT_EQ(gearEffectAnchorOffset(slot, view, gearQueries, gears), (LongVector{3, 1, -2}));

    const auto build = [&] {
        return buildParticleDraws(pictures, state, view, gearQueries, gears, caches, draws).error();
    };
    EXPECT_EQ(build(), "");
    EXPECT_EQ(caches.effectAnchorOffsets[0], (LongVector{3, 1, -2}));
    // The first stream's three visible particles are drawn, the older one too. The second stream
    // still took part in finding the offset.
    ASSERT_EQ(draws.size(), 3u) << "the second stream is off";
    EXPECT_EQ(draws[0].matrix.t, (LongVector{103, -39, 510}));
    EXPECT_EQ(draws[0].position, (LongVector{100, -40, 0})) << "the world position is not moved";

    // Without a standing gear, or without the gears' frame, the offset that was found stays; a freed slot drops it.
    standing = false;
    // The function itself finds nothing now; it is the cached offset that keeps the effect from
    // jumping back.
    EXPECT_EQ(gearEffectAnchorOffset(slot, view, gearQueries, gears), std::nullopt);
    EXPECT_EQ(build(), "");
    standing = true;
    EXPECT_EQ(buildParticleDraws(pictures, state, view, gearQueries, {}, caches, draws).error(), "");
    EXPECT_EQ(caches.effectAnchorOffsets[0], (LongVector{3, 1, -2}));
    EXPECT_EQ(draws[0].matrix.t, (LongVector{103, -39, 510}));

    // No visible particle, or no placed part of the owner's model, gives no offset.
    gears.textureUses[1].transform = -1;
    EXPECT_EQ(gearEffectAnchorOffset(slot, view, gearQueries, gears), std::nullopt);
    gears.textureUses[1].transform = 0;
    for (auto& particles : slot.particles)
        for (EffectParticle& particle : particles)
            particle.visible = false;
    EXPECT_EQ(gearEffectAnchorOffset(slot, view, gearQueries, gears), std::nullopt);

    effects.freeAllSlots();
    // As with the drawn state, it is a build with the slot free that clears the offset.
    EXPECT_EQ(build(), "");
    EXPECT_EQ(caches.effectAnchorOffsets[0], (LongVector{}));
}

} // namespace
} // namespace corvath::test
