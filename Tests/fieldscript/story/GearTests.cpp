/*
 * Checks gears on the field: the instructions that load, show, animate and free their models,
 * their setup at map entry, the actors that wear them, and party members boarding parked ones.
 * There are two ways to get a gear. GearScene enters a map first and then links a TestGearFiles
 * and usually an empty GearModule, so the script lines build the models. A scene on gearDisc has
 * the files on its disc and an init that assigns a slot, so begin builds the model. Slots are
 * handed out in order, and model, texture place, animation and joints are looked up by slot.
 */
#include "Scene.h"
#include "disc/files/GameDirectories.h"
#include "field/actors/ActorMovement.h"
#include "field/actors/ActorSprites.h"
#include "field/actors/AttachedModels.h"
#include "field/effects/FieldEffects.h"
#include "field/gears/FieldGears.h"
#include "field/gears/GearFileSource.h"
#include "field/gears/PairedPilot.h"
#include "field/gears/PartyGears.h"
#include "gears/packs/FieldGearModel.h"
#include "gears/runtime/GearBench.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/state/GameState.h"

#include <functional>
#include <random>

namespace corvath::test {

namespace {

using testing::ElementsAre;
using testing::EndsWith;

/// Gear models as a disc would give them, counting what is asked for.
class TestGearFiles final : public GearFileSource {
public:
    Result<LoadedGearModel> readGearModel(u32 model) override
    {
        // Each request is kept in order, repeats included, so a test can tell one read from two.
        requested.push_back(model);
        // The packs are written and parsed again, so the model passes through the same parsers as
        // file data. Its two scripts are animations 0 and 1; a higher number lies past them.
        return LoadedGearModel{
            parseGearModelPack(sample::writeGearModelPack(jointedModel())).value(),
            parseMotionPack(sample::writeMotionPack({nod()}, {GearScript().add(Op::Halt), GearScript().add(Op::Halt)}))
                .value()};
    }
    Result<std::shared_ptr<PairedPilot>> readSkeletonPairedPilot(s32 kind, const ModelVramPlace& place) override
    {
        // The texture column is part of the text, so one comparison covers which pilot was asked
        // for, in what order and for which slot's place.
        pilots.push_back(concat("skeleton ", kind, " at ", place.imageX));
        return pilot();
    }
    Result<std::shared_ptr<PairedPilot>> readVariantPairedPilot(s32 kind, s32 variant,
                                                                const ModelVramPlace& place) override
    {
        pilots.push_back(concat("variant ", kind, "/", variant, " at ", place.imageX));
        return pilot();
    }

    std::vector<u32> requested;
    std::vector<std::string> pilots;

private:
    static std::shared_ptr<PairedPilot> pilot()
    {
        PairedPerformer performer;
        performer.overlay = std::make_shared<const GearModelPack>(jointedModel());
        return std::make_shared<PairedPilot>(std::move(performer), jointedModel());
    }
};

/// A scene whose map has a gears' module, and gear model files to fill it.
class GearScene : public Scene {
public:
    // Entering the map here means that the lines have not run when the constructor returns, and a
    // test can still change the state. The checks are EXPECT because GoogleTest's ASSERT macros
    // return from the function, which a constructor does not allow.
    explicit GearScene(const std::string& lines, bool withModule = true) : Scene(lines)
    {
        EXPECT_OK(begin());
        state().links.gearFileSource = &files;
        if (withModule) {
            auto module = std::make_unique<GearModule>();
            // The module works with the field's own random seed and arctangent table, so these
            // links must be set up by begin beforehand.
            module->randomSeed = state().links.randomSeed;
            module->arctangentTable = state().links.atanTable;
            EXPECT_OK(module->makeChannelPool(32, false));
            state().gearModels.gearModule = std::move(module);
        }
    }

    GearModule& module() { return *state().gearModels.gearModule; }
    // Runs the scripts as well as reading the error, so a test calls it once and looks at the
    // state afterwards.
    std::string error() { return runScripts().error(); }
    std::string faultText(FieldFault fault, s64 argument)
    {
        return describeFieldFault(state(), fault, static_cast<u32>(argument));
    }

    // The field state links to this member by address, so the scene has to stay where it was
    // built.
    TestGearFiles files;
};

} // namespace

TEST(GearInstructions, ReadAModelsFilesOnceAndBuildItWhereItsActorStands)
{
    // GearModel 1 reads the files and takes the model number from the GearModel 2 right behind it,
    // which builds the model. The two lines therefore belong together. SetGearModel comes twice so
    // that the actor moves on to slot 1 and the test does not pass on zeros.
    GearScene scene("SetGearModel #0\nSetGearModel #0\nGearModel 1\nGearModel 2 #7\nSetVarTrue var[400]");
    scene.player().position = {200 << 16, -30 << 16, 40 << 16};
    ASSERT_OK(scene.runScripts());
    EXPECT_THAT(scene.files.requested, ElementsAre(7));
    EXPECT_EQ(scene.player().gearSlot, 1);
    EXPECT_TRUE(scene.player().flags.has(ActorFlag::Gear));
    // The table holds the model number doubled: model 7 is 14.
    EXPECT_THAT(scene.state().gears.gearSlotModel, ElementsAre(0, 14, 0, 0));
    EXPECT_EQ(scene.state().gears.gearSlotStep[1], jointedModel().scale);
    // The files read for the slot are let go once the model has been built from them.
    EXPECT_EQ(scene.state().gearModels.gearSlotFiles[1], nullptr);

    const GearSlotModel& model = *scene.state().gearModelOf(1);
    EXPECT_EQ(model.scale, 4096 * 5 / 64);
    // Positions have 16 fraction bits, so -30 << 16 becomes the whole number -30.
    EXPECT_EQ(model.floorY, -30);
    EXPECT_EQ(model.root().translation.x, 200);
    EXPECT_EQ(model.root().translation.z, 40);
    // Slot 1's images stand at 512, one step of 64 to the left of slot 0's 576. Its palette row is
    // 253, where slot 0 has 252.
    EXPECT_EQ(model.vramPlace.imageX, 512);
    EXPECT_EQ(model.vramPlace.paletteY, 253);
    EXPECT_EQ(scene.results(1), std::vector<s16>{1});
}

TEST(GearInstructions, StopAndFreeTheModelAndCountTheGearsDownToNone)
{
    GearScene scene("SetGearModel #0\nGearModel 1\nGearModel 2 #3\nGearModel 0\nSetVarTrue var[400]");
    ASSERT_OK(scene.runScripts());
    // GearModel 0 hides the model and takes the Gear flag from the actor, but the model stays
    // loaded in its slot.
    ASSERT_NE(scene.state().gearModelOf(0), nullptr);
    EXPECT_FALSE(scene.state().gearModelOf(0)->shown);
    EXPECT_FALSE(scene.player().flags.has(ActorFlag::Gear));

    // The first GearRelease frees the model and brings the count from 1 to 0. The second finds
    // nothing to free and faults, and the count stays at 0 instead of going below it.
    GearScene release("SetGearModel #0\nGearModel 1\nGearModel 2 #3\nGearRelease 1\nGearRelease 1");
    EXPECT_THAT(release.error(), EndsWith(release.faultText(FieldFault::NoGearModel, Scene::kPlayer)));
    EXPECT_EQ(release.state().gearModelOf(0), nullptr);
    EXPECT_EQ(release.state().gears.gearCount, 0);
}

TEST(GearInstructions, PlayAnimationsOnceTheMapsInitHasRun)
{
    GearScene scene("SetGearModel #0\nGearModel 1\nGearModel 2 #3\nGearModelAnim #0 #1");
    // While the map's init is marked as running, the animation request is passed over without a
    // fault and the slot keeps animation 0. The second scene runs the same lines without this
    // change and gets animation 1.
    scene.state().run.initDone = false;
    ASSERT_OK(scene.runScripts());
    EXPECT_EQ(scene.state().gears.gearSlotAnimation[0], 0);

    GearScene played("SetGearModel #0\nGearModel 1\nGearModel 2 #3\nGearModelAnim #0 #1");
    ASSERT_OK(played.runScripts());
    EXPECT_EQ(played.state().gears.gearSlotAnimation[0], 1);
    EXPECT_EQ(played.module().playSlot, 0);
}

TEST(GearInstructions, StopWithTheirFaults)
{
    using enum FieldFault;
    // Without a module the model instructions fault with the actor as argument. GetGearJointPoint
    // does not: it hands the point back, so it gets as far as writing its results and meets the
    // bad address 0x900.
    const struct {
        std::string lines;
        bool withModule;
        FieldFault fault;
        s64 argument;
    } cases[] = {
        {"GearModel 0", false, NoGearModel, Scene::kPlayer},
        {"GearModel 1\nGearModel 2 #1", false, NoGearModel, Scene::kPlayer},
        {"GearRelease 0", false, NoGearModel, Scene::kPlayer},
        {"GearModelAnim #0 #0", false, NoGearModel, Scene::kPlayer},
        {"GearModelAnim #4 #0", true, GearSlotPastFour, 4},
        {"GetGearJointPoint #10 #0 #0 #0 #0 var[400] var[402] var[404]", true, JointSlotPastModule, 10},
        {"GetGearJointPoint #0 #0 #0 #0 #0 var[400] var[900] var[404]", false, BadVariable, 0x900},
        {"SetGearTextureSlot #4 #1", true, GearSlotPastFour, 4},
        {"SetGearTextureSlot var[400] #1", true, GearSlotPastFour, -1},
        {"SetPointLightColor #3 #0 #0 #0 #0 #0 #0 #100", true, IndexPastTable, 3},
        {"SetPointLightPos var[400] #0 #0 #0 self", true, IndexPastTable, -1},
    };
    for (const auto& [lines, withModule, fault, argument] : cases) {
        GearScene scene(lines, withModule);
        // As a signed word this is -1, the index expected where a case passes var[400].
        scene.variable(0x400) = 0xFFFF;
        EXPECT_THAT(scene.error(), EndsWith(scene.faultText(fault, argument))) << lines;
    }
}

TEST(GearInstructions, NameTheFilesThatCannotBeReadOrWereNeverRead)
{
    // There is no GearModel 1 before it, so no files were read for slot 0 when the build is asked
    // for.
    GearScene unread("GearModel 2 #1");
    EXPECT_THAT(unread.error(), EndsWith("the gears' models: gear slot 0 is loaded with no files read for it, where "
                                         "the original loads the last ones it freed"));

    GearScene noDisc("GearModel 1\nGearModel 2 #9");
    noDisc.state().links.gearFileSource = nullptr;
    EXPECT_THAT(noDisc.error(),
                EndsWith("the gears' models: gear model 9's files cannot be read: no disc to read gears from"));
}

TEST(GearInstructions, ReadNoModelNumberPastTheBytecode)
{
    // The instruction at 000A is the last of the bytecode. The model number is looked for behind
    // its own three bytes and the opcode and mode of the GearModel 2 that should follow: 000A + 6
    // = 0010.
    GearScene scene("data FE 5C 01");
    EXPECT_THAT(scene.error(), EndsWith("pc 000A, opcode FE 5C: it reads the bytecode at 0010, past its end"));
}

TEST(GearInstructions, GiveAPointBackAsItIsOnAMapWithoutGears)
{
    GearScene scene("GetGearJointPoint #1 #2 #-5 #6 #7 var[400] var[402] var[404]", false);
    ASSERT_OK(scene.runScripts());
    // Slot 1 and joint 2 do not matter here, since there is no module to look them up in; the
    // three coordinates come back unchanged and in order.
    EXPECT_EQ(scene.results(3), (std::vector<s16>{-5, 6, 7}));
}

TEST(GearInstructions, SetThePointLightsTheirJointsPoolAndBanks)
{
    GearScene scene(R"(SetPointLightColor #2 #1 #2 #3 #4 #5 #6 #-100
                       SetPointLightPos #2 #10 #20 #30 self
                       SetPointLightPos #1 #0 #0 #0 party2
                       AttachToGearJoint #0x102 #0x1005
                       SetGearPoolSize #90
                       SetGearTextureSlot #3 #0x107)");
    // With nobody in the third party slot, party2 names no actor, and the light is marked as for
    // nobody instead of faulting.
    scene.state().party.partySlots[2] = kNoActor;
    ASSERT_OK(scene.runScripts());
    const PointLight& light = scene.state().look.pointLights[2];
    EXPECT_THAT(light.nearColour, ElementsAre(1, 2, 3));
    EXPECT_THAT(light.farColour, ElementsAre(4, 5, 6));
    EXPECT_EQ(light.range, -100);
    // The instruction takes its second and third coordinates in the other order than the vector
    // holds them: 10, 20, 30 is stored as 10, 30, 20.
    EXPECT_EQ(light.position, (ShortVector{10, 30, 20}));
    EXPECT_EQ(light.actor, Scene::kPlayer);
    EXPECT_EQ(scene.state().look.pointLights[1].actor, PointLight::kForNobody);
    // The link holds the slot in its top four bits and the joint below. Of slot 0x102 just the 2
    // fits there, giving 0x2000, and joint 0x1005 reaches into the same bits, so together they
    // make 0x3005.
    EXPECT_EQ(scene.player().jointLink, 0x3005);
    EXPECT_EQ(scene.state().gears.gearPoolSize, 90);
    // Only the low part of the bank number is kept: 0x107 leaves 7.
    EXPECT_EQ(scene.state().gears.gearSlotBank[3], 7);
}

} // namespace corvath::test

namespace corvath::test {

namespace {

/// A map whose init gives actor 3 gear model 3, with the model's files on the disc.
sample::DiscBuilder gearDisc(const std::string& init)
{
    // SetGearModel stands first in the init, so the lines a test adds already find slot 0 in use.
    sample::DiscBuilder disc = fieldDisc({Scene::mapOf("", "actor 3 script 0:\nSetGearModel #3\n" + init + "\nEnd")});
    disc.addFile(kFieldDirectory, fieldGearMotionFile(3),
                 sample::writeMotionPack({nod()}, {GearScript().add(Op::Halt), GearScript().add(Op::Halt)}));
    // The model pack has to stand directly behind the motion pack, as the loader finds it by the
    // next file number.
    disc.addFile(kFieldDirectory, fieldGearMotionFile(3) + 1, sample::writeGearModelPack(jointedModel()));
    return disc;
}

} // namespace

TEST(FieldGears, AreBuiltAtMapEntryFromTheSlotsThatTheInitCounted)
{
    Scene scene(gearDisc("SetGearTextureSlot #0 #1"));
    ASSERT_OK(scene.begin());
    const GearSlotModel* const model = scene.state().gearModelOf(0);
    ASSERT_NE(model, nullptr);
    // The init gave slot 0 bank 1, so its images go to 512, where slot 1's would, instead of 576.
    // The palette row stays at the 252 of slot 0: the bank moves the images alone.
    EXPECT_EQ(model->vramPlace.imageX, 512);
    EXPECT_EQ(model->vramPlace.imageY, 256);
    EXPECT_EQ(model->vramPlace.paletteY, 252);
    EXPECT_EQ(scene.state().gears.gearChangeCount, 1U);
    EXPECT_EQ(scene.state().gears.gearSlotStep[0], jointedModel().scale);
    EXPECT_OK(scene.step(3));
    EXPECT_OK(replayGearAnimations(scene.state()));
}

// Maps 293 and 296 show pilots in some of their gears' slots, by the way the party came in and whom the game state
// seats in what; every other slot shows its own model. Each pilot's textures go where its slot's do.
TEST(FieldGears, SetThePilotsOfMaps293And296OnTheirSlots)
{
    struct Case {
        s32 map;
        u16 entrance;
        bool zeroAlternate;
        u8 characterOneGear;
        std::vector<std::string> pilots;
    };
    // Slots 0 to 3 hold models 0, 57, 42 and 1, at texture x 576, 512, 448 and 384.
    const std::vector<Case> cases{
        {293, 0, true, 3, {"skeleton 0 at 576", "skeleton 15 at 512", "skeleton 1 at 448"}},
        {293, 0, false, 10, {}},
        {293, 1, true, 3, {}},
        {296, 4, true, 10, {"variant 2/10 at 384"}},
        {296, 4, false, 9, {}},
        {296, 0, false, 10, {}},
        {294, 0, true, 10, {}},
    };
    for (const Case& c : cases) {
        // The scene starts without a module because setUpFieldGears, called below, makes one. The
        // gear count, pool size and slot models are written by hand in place of an init script.
        GearScene scene("", false);
        FieldState& state = scene.state();
        state.map.mapNumber = c.map;
        state.variables[FieldVariable::Entrance] = c.entrance;
        scene.gameState().characterForms.zeroAlternate = c.zeroAlternate;
        // The return value is asserted because a refused seat would leave another gear in place,
        // and the case would check a different situation than its row says.
        ASSERT_TRUE(scene.gameState().setGearOfCharacter(1, c.characterOneGear));
        state.gears.gearCount = 4;
        state.gears.gearPoolSize = 64;
        // Model numbers are stored doubled here, so 2 * 57 stands for model 57.
        state.gears.gearSlotModel = {0, 2 * 57, 2 * 42, 2 * 1};
        ASSERT_OK(setUpFieldGears(state, std::nullopt));
        EXPECT_EQ(scene.files.pilots, c.pilots) << "map " << c.map << ", entrance " << c.entrance;
        size_t piloted = 0;
        // The override marks a slot that shows a pilot. Counting them proves that the pilots asked
        // for were also put on slots, and that no further slot got one.
        for (u32 slot = 0; slot < 4; ++slot)
            piloted += state.gearModelOf(slot)->override ? 1 : 0;
        EXPECT_EQ(piloted, c.pilots.size());
    }
}

TEST(FieldGears, GrowTheirChannelPoolAsTheFixSays)
{
    for (const bool grows : {true, false}) {
        Scene scene(gearDisc("SetGearPoolSize #1"));
        // The setting has to be in place before begin, since map entry builds the pool, here with
        // the single channel that the init asks for.
        scene.settings.fix.field.gearChannelPoolGrows = grows;
        ASSERT_OK(scene.begin());
        ChannelPool& pool = scene.state().gearModels.gearModule->channels;
        // A pool that does not grow ends the loop by returning kNoChannel and stays at size 1. A
        // growing one would go on giving channels, so the size of 4 ends it.
        while (pool.take() != kNoChannel && pool.size() < 4) {
        }
        EXPECT_EQ(pool.size(), grows ? 4U : 1U);
    }
}

TEST(FieldGears, StopWithoutADiscOrAModuleForTheirSlots)
{
    Scene scene(gearDisc(""));
    ASSERT_OK(scene.begin());
    FieldState& state = scene.state();
    state.links.gearFileSource = nullptr;
    EXPECT_EQ(setUpFieldGears(state, std::nullopt).error(),
              "the field's gears: the map has gears, and no disc to read their files from");
    // This drops the module and the models but leaves the count of gears as it was, and the next
    // call reports just that mismatch: gears counted, no module held.
    freeFieldGears(state);
    EXPECT_EQ(state.gearModels.gearModule, nullptr);
    EXPECT_THAT(updatePointLights(state).error(),
                testing::StartsWith("the field's gears: the field counts gears and holds no module"));
    EXPECT_EQ(replayGearAnimations(state).error(),
              "the field's gears: the gears' last animations are played again with no gears loaded");
}

// A model on a gear joint stands where the joint puts it; a joint without a place leaves it at its own, still held.
TEST(FieldGears, CarryAModelOnAJointOfTheirSlots)
{
    Scene scene(gearDisc(""));
    ASSERT_OK(scene.begin());
    FieldState& state = scene.state();
    constexpr u32 kRider = Scene::kPlayer;
    ActorSlot& slot = state.actorSlots[kRider];
    // Each call starts from an identity base and a cleared Sprite flag, so nothing of the previous
    // placement remains and the result depends on the link alone.
    const auto placeOn = [&](u16 jointLink) {
        slot.status.clear(SlotFlag::Sprite);
        slot.base = kIdentityMatrix;
        state.actors[kRider].jointLink = jointLink;
        return placeAttachedModels(state);
    };
    const std::optional<Matrix> joint = state.gearJointTransform(0, 1);
    ASSERT_TRUE(joint);
    // With an identity joint the comparisons below would hold even for a model that was never
    // moved.
    ASSERT_NE(*joint, kIdentityMatrix);
    ASSERT_OK(placeOn(0x0001));
    EXPECT_TRUE(slot.attached);
    EXPECT_EQ(slot.attachment, *joint);
    EXPECT_EQ(slot.current, *joint);

    // Slot 0 has no joint 0xFFF. The model counts as attached all the same, with an identity
    // attachment, so it keeps its own place.
    ASSERT_OK(placeOn(0x0FFF));
    EXPECT_TRUE(slot.attached);
    EXPECT_EQ(slot.attachment, kIdentityMatrix);
    EXPECT_EQ(slot.current, kIdentityMatrix);

    // The top digit is the slot, so this asks for slot 10, which faults where a bad joint number
    // does not.
    EXPECT_EQ(placeOn(0xA000).error(), "field actor 2: a model rides the joint of a gear slot the module does not "
                                       "have, or on a map whose load loaded no gears");
    // The link 0x0001 worked above; once the module is gone the same link is an error.
    state.gearModels.gearModule.reset();
    EXPECT_THAT(placeOn(0x0001).error(), EndsWith("on a map whose load loaded no gears"));
}

TEST(FieldGears, ColourThePointLightsByTheirActorsDistance)
{
    // The colour is (near - far) * (range - distance) / range. For red, near 60 and far 10 give 50
    // at distance 0, 25 at 32 of 64 and 0 at 64. A negative range brightens with distance: -1 at
    // distance 1 gives a factor of -2 / -1 = 2, so 100. Blue is 7 in both colours and stays 0.
    const struct {
        s32 range;
        s16 distance;
        std::array<s16, 3> colour;
    } cases[] = {
        {64, 64, {0, 0, 0}},   {64, 0, {50, -20, 0}},  {64, 32, {25, -10, 0}},
        {-1, 0, {50, -20, 0}}, {-1, 1, {100, -40, 0}},
    };
    for (const auto& [range, distance, colour] : cases) {
        GearScene scene("");
        const FieldActor& player = scene.player();
        scene.state().gears.gearCount = 1;
        // The light differs from the actor in x alone, so the distance is exactly the number in
        // the case.
        scene.state().look.pointLights[1] = {
            .actor = Scene::kPlayer,
            .nearColour = {60, 0, 7},
            .farColour = {10, 20, 7},
            .range = range,
            .position = {static_cast<s16>(player.x() + distance), player.y(), player.z()}};
        ASSERT_OK(updatePointLights(scene.state()));
        EXPECT_EQ(scene.state().look.pointLightColour[1], colour) << range << " " << distance;
    }

    GearScene trap("");
    trap.state().gears.gearCount = 1;
    // The range is left at 0, which would be the divisor; it has to come back as an error before
    // the division is made.
    trap.state().look.pointLights[2] = {.actor = Scene::kPlayer, .nearColour = {1, 0, 0}};
    EXPECT_EQ(updatePointLights(trap.state()).error(),
              "the field's gears: point light 2's radius of 0 makes the original's division trap");
    trap.state().look.pointLights[2] = {.actor = 40, .range = 5};
    EXPECT_EQ(updatePointLights(trap.state()).error(),
              "the field's gears: point light 2 follows actor 40, which has no script state (the original reads its "
              "record's memory)");
    trap.state().look.pointLights[2] = {.actor = Scene::kPlayer, .range = 5, .position = {-32768, -32768, -32768}};
    EXPECT_EQ(updatePointLights(trap.state()).error(),
              "the field's gears: point light 2's actor lies so far that libgte's square root reads outside its table");
}

} // namespace corvath::test

namespace corvath::test {

TEST(GearActors, PlayTheGearsOwnAnimationsAndFaultWhereTheirSlotHasNoModel)
{
    Scene scene(gearDisc("SetGearTextureSlot #0 #0"));
    ASSERT_OK(scene.begin());
    FieldState& state = scene.state();
    ASSERT_TRUE(scene.actor(3).flags.has(ActorFlag::Gear));
    // Requests go through a mapping to the gear's own animations and are not used as they are: 0,
    // 17 and no animation each end at 1, and 14 further down becomes 8, past the model's two
    // scripts.
    for (const auto& [requested, played] : {std::pair(0, 1), {17, 1}, {kNoAnimation, 1}}) {
        // Set back to 0 before each request, so a 1 left by the previous one cannot pass for a
        // result.
        state.gears.gearSlotAnimation[0] = 0;
        playActorAnimation(state, 3, requested);
        EXPECT_FALSE(state.hasFault()) << requested;
        EXPECT_EQ(state.gears.gearSlotAnimation[0], played) << requested;
    }
    playActorAnimation(state, 3, 14);
    // The fault is taken out of the state here, since playActorAnimation leaves it there and
    // returns nothing.
    EXPECT_THAT(takeFieldFault(state), EndsWith("a gear plays animation 8, past its scripts"));
}

TEST(GearActors, AreMovedByTheirModelsRootAndGiveItTheirPlace)
{
    Scene scene(gearDisc(""));
    ASSERT_OK(scene.begin());
    FieldState& state = scene.state();
    GearSlotModel& model = *state.gearModelOf(0);
    model.rootMoved = {-10, 0, 20};
    // At speed 256 the movement of the root comes back with its sign turned and 16 fraction bits:
    // -10 becomes 10 << 16. At speed 0 its size is lost: -10 and 20 give -256 and 256, and an axis
    // that did not move stays 0.
    for (const auto& [speed, moved] : {std::pair(256, LongVector{10 << 16, 0, -20 << 16}), {0, {-256, 0, 256}}}) {
        // Each call takes the motion of the slot at this index and moves the index on, so it goes
        // back to 0 for each round. The call after the loop leaves it alone, reaches the next
        // slot, and finds no model there.
        state.gears.gearMotionIndex = 0;
        scene.actor(3).speed = static_cast<u16>(speed);
        EXPECT_EQ(takeGearRootMotion(state, 3), moved) << speed;
    }
    EXPECT_EQ(takeGearRootMotion(state, 3), std::nullopt);
    EXPECT_EQ(takeFieldFault(state), describeFieldFault(state, FieldFault::NoGearModel, 3));

    FieldActor& gear = scene.actor(3);
    gear.position = {40 << 16, -8 << 16, -60 << 16};
    gear.modelFacing = 1024;
    gear.scale.x = 2048;
    gear.flags.set(ActorFlag::Jumping);
    ASSERT_OK(lookupGearActorModel(state, 3, 0));
    EXPECT_EQ(model.root().translation.x, 40);
    EXPECT_EQ(model.root().translation.z, -60);
    EXPECT_EQ(model.floorY, -8);
    // The model's angle is the actor's facing less a quarter turn of 1024, so a facing of 1024
    // gives 0.
    EXPECT_EQ(model.root().angles.y, 0);
    // An actor scale of 4096 is full size, so 2048 halves the model.
    EXPECT_EQ(model.scale, jointedModel().scale / 2);
    EXPECT_TRUE(model.flags.has(GearPackFlag::NoShadow));

    gear.flags.clear(ActorFlag::Jumping);
    // With root motion the direction turns round: the model's angle sets the actor's facing. 3500
    // + 1024 is 4524, and less a full turn of 4096 it is 428.
    gear.flags.set(ActorFlag::RootMotion);
    model.root().angles.y = 3500;
    ASSERT_OK(lookupGearActorModel(state, 3, 0));
    EXPECT_EQ(gear.facing, 428);
    EXPECT_EQ(gear.modelFacing, 428);
    EXPECT_FALSE(model.flags.has(GearPackFlag::NoShadow));
    // The last argument is the gear's place in the drawing order. It selects the slot, so place 2
    // finds no model although actor 3 has one in slot 0.
    EXPECT_EQ(lookupGearActorModel(state, 3, 2).error(),
              "the field's gears: gear actor 3 is the gear actor 2 the drawing meets, and there is no model loaded for "
              "it (the original writes into the module's memory)");
}

} // namespace corvath::test

namespace corvath::test {

TEST(GearInstructions, RandomOnesOnAMapWithGearsFaultOrKeepRunning)
{
    int survivors = 0;
    for (u32 seed = 0; seed < 120; ++seed) {
        std::mt19937 random(seed);
        // var[410] holds -1.
        const auto value = [&] {
            // One operand in seven is the variable with -1, so the checks below the range are met
            // as well as those above it; the others are 0 to 3.
            return random() % 7 == 0 ? std::string("var[410]") : "#" + std::to_string(random() % 4);
        };
        const auto byte = [&] { return std::to_string(random() % 4); };
        const std::vector<std::function<std::string()>> makers{
            [&] { return "SetGearModel " + value(); },
            [&] { return "GearModel 1\nGearModel 2 " + value(); },
            [&] {
                // The mode is drawn first because the operands depend on it: just mode 2 is
                // followed by a model number.
                const std::string mode = byte();
                return "GearModel " + mode + (mode == "2" ? " " + value() : "");
            },
            [&] { return "GearRelease " + byte(); },
            [&] { return "GearModelAnim " + value() + " " + value(); },
            [&] { return "GetGearJointPoint " + value() + " " + value() + " #99 #-9 #9 var[400] var[402] var[404]"; },
            [&] { return "AttachToGearJoint " + value() + " " + value(); },
            [&] { return "SetGearTextureSlot " + value() + " " + value(); },
            [&] { return "SetPointLightColor " + value() + " #9 #8 #7 #1 #2 #3 " + value(); },
            [&] { return "SetPointLightPos " + value() + " #0 #0 #0 " + (random() % 2 ? "self" : "actor3"); },
            [&] { return std::string("Wait #1"); },
        };
        // The opening lines make -1 by subtracting 1 from 0 and load one gear, so the random lines
        // have a model to work on from the start.
        std::string lines = "SetVar var[410] #0\nSubVar var[410] #1\nSetGearModel #0\nGearModel 1\nGearModel 2 #0";
        for (int line = 0; line < 16; ++line)
            lines += "\n" + makers[random() % makers.size()]();
        GearScene scene(lines);
        scene.state().links.notices = nullptr;
        // A mode that no GearModel has runs the instruction again and again: it keeps running.
        const Result<int> played = scene.play();
        // A scene that ends and one that is still running at the frame limit both count. Faults
        // are accepted without being counted, and the lower bound shows that enough seeds got
        // through the instructions.
        survivors += played.ok() || played.error().starts_with("the scene is stuck");
    }
    EXPECT_GT(survivors, 10);
}

} // namespace corvath::test

namespace corvath::test {

namespace {

/// The lines' actor stands for the leader's gear, parked on this map; the lines have not run yet.
void parkLeadersGear(Scene& scene)
{
    // A failed ASSERT leaves this helper alone, not the test that called it.
    ASSERT_OK(scene.begin());
    scene.gameState().setGearOfCharacter(0, 4);
    // Map 1 is the map that the scene runs on, so the gear counts as parked here.
    scene.state().variables.parkedGear(0, FieldVariable::ParkedGearMap) = 1;
}

} // namespace

TEST(PartyGears, AMemberBoardsHisParkedGearAndLeavesItWhereItStood)
{
    Scene scene("ParkedGear #0\nBoardGear\nSetVarTrue var[400]\nWait #1\nLeaveGear 0\nSetVarTrue var[402]");
    parkLeadersGear(scene);
    GameState& game = scene.gameState();
    FieldState& state = scene.state();
    // The two sprite objects are remembered by address, to show that boarding exchanges them
    // between the leader and the parked actor and that leaving puts the same objects back.
    const SpriteObject* const gearSprite = actorSpriteObject(state, Scene::kPlayer);
    const SpriteObject* const pilotSprite = actorSpriteObject(state, 1);
    scene.leader().position = {10 << 16, 0, 20 << 16};
    // The gear's effects stop emitting as it is boarded or left, and what is in the air lives out its life.
    EffectSlot& glow = state.effects->slots[0];
    // The slot is written anew for each use, because boarding stops its emission and leaving is
    // tested with a glow that runs again.
    const auto glowing = [&] {
        glow = {.busy = true, .owner = Scene::kPlayer};
        glow.tracks[0].count = 1;
        glow.particles[0] = {{.alive = true, .life = 10}};
    };
    const auto glowStopped = [&] { return glow.tracks[0].emissionTime == 0 && glow.particles[0][0].life == 10; };
    glowing();

    // One run ends in the Wait behind the boarding, so the state is checked while the leader sits
    // in the gear.
    ASSERT_OK(scene.runScripts(1));
    EXPECT_TRUE(glowStopped());
    ASSERT_EQ(state.party.parkedGearActors[0], Scene::kPlayer);
    EXPECT_EQ(scene.results(1), std::vector<s16>{1});
    EXPECT_EQ(game.partySlotInGear(0), 1);
    EXPECT_EQ(actorSpriteObject(state, 1), gearSprite);
    EXPECT_EQ(actorSpriteObject(state, Scene::kPlayer), pilotSprite);
    EXPECT_TRUE(state.actorSlots[Scene::kPlayer].isHidden());
    EXPECT_EQ(scene.player().spriteKind(), 2U);
    // Boarding records the leader's place for the gear, in whole units: 10 << 16 is stored as 10.
    EXPECT_EQ(state.variables.parkedGear(0, FieldVariable::ParkedGearX), 10);
    EXPECT_EQ(state.variables.parkedGear(0, FieldVariable::ParkedGearZ), 20);

    // The hidden actor is moved and turned while the leader is aboard. On leaving, the leader
    // takes over this place and facing.
    scene.player().position = {-80 << 16, 0, 5 << 16};
    scene.player().facing = 1536;
    glowing();
    ASSERT_OK(scene.runScripts());
    EXPECT_EQ(scene.results(2), (std::vector<s16>{1, 1}));
    EXPECT_TRUE(glowStopped());
    EXPECT_EQ(game.partySlotInGear(0), 0);
    EXPECT_EQ(actorSpriteObject(state, 1), pilotSprite);
    EXPECT_FALSE(state.actorSlots[Scene::kPlayer].isHidden());
    EXPECT_TRUE(state.actorSlots[Scene::kPlayer].isPresent());
    EXPECT_EQ(scene.player().spriteKind(), 4U);
    EXPECT_EQ(scene.leader().x(), -80);
    EXPECT_EQ(scene.leader().z(), 5);
    EXPECT_EQ(scene.leader().facing, 1536);
    // The variable is an unsigned word, so -80 is stored as 65456.
    EXPECT_EQ(state.variables.parkedGear(0, FieldVariable::ParkedGearX), static_cast<u16>(-80));
}

TEST(PartyGears, TheBoardingChangesOnlyTheSlotsAskedForAndNamesTheSlotThatCannot)
{
    Scene scene("ParkedGear #0");
    parkLeadersGear(scene);
    GameState& game = scene.gameState();
    FieldState& state = scene.state();
    ASSERT_OK(scene.runScripts());
    ASSERT_EQ(state.party.parkedGearActors[0], Scene::kPlayer);

    ASSERT_OK(syncBoarding(state, {true, false, false}, true));
    EXPECT_EQ(game.partySlotInGear(0), 0) << "while the party's gears do not stand by";
    // Until this mode is set, the call before it succeeds and changes nothing.
    state.party.partyGearMode = 1;
    ASSERT_OK(syncBoarding(state, {false, true, true}, true));
    EXPECT_EQ(game.partySlotInGear(0), 0);
    ASSERT_OK(syncBoarding(state, {true, false, false}, true));
    EXPECT_EQ(game.partySlotInGear(0), 1);
    // With false as the last argument the form already held is applied, and the leader stays
    // aboard. With true the form is switched, so the next call takes him out again.
    ASSERT_OK(syncBoarding(state, {true, false, false}, false));
    EXPECT_EQ(game.partySlotInGear(0), 1) << "the form the game state holds";
    ASSERT_OK(syncBoarding(state, {true, false, false}, true));
    EXPECT_EQ(game.partySlotInGear(0), 0);

    state.party.parkedGearActors[0] = 40;
    EXPECT_EQ(syncBoarding(state, {true, false, false}, true).error(),
              "field map 1, the gears' boarding of party slot 0: actor 40 has no script state");
    // Slot 0 still names actor 40, but the missing game state is what gets reported, so it is
    // checked before the slots are.
    state.links.gameState = nullptr;
    EXPECT_EQ(syncBoarding(state, {true, false, false}, true).error(),
              "field map 1: the gears' boarding has no game state");
}

} // namespace corvath::test
