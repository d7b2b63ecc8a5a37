/*
 * Puts gear models through a whole scene: a disc is built in memory with packs, motions and a
 * table naming them, a GearScene is opened on it, and a sprite is shown as a field actor's gear or
 * a world map gear. The fixture holds the disc, scene, sprite and video memory, built anew for
 * each test. A full frame runs in a fixed order: shiftSlotFlags, the updates, then animateSlots,
 * after which slot records and models are read. Tests that put several actors into one frame shift
 * once and call the updates themselves.
 */
#include "gears/scene/GearScene.h"

#include "Formats/BattleSequenceWriter.h"
#include "Formats/DiscBuilder.h"
#include "Formats/GearPackWriter.h"
#include "Formats/SpriteWriter.h"
#include "Support/JointedGear.h"
#include "base/ByteWriter.h"
#include "base/NoticeSet.h"
#include "disc/identity/KnownGearSprites.h"
#include "gears/packs/SceneGraphicsFile.h"
#include "graphics/sprite/SpriteFile.h"
#include "graphics/sprite/SpriteObject.h"
#include "graphics/vram/Vram.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using sample::BoneMotion;
using sample::GearAnimation;

// Gear n has 10 + 2n in the program's table, and its pack and motions are the two files after that
// number: gear 3 has 16 there and uses files 17 and 18.
constexpr u8 kBaseFile = 10;
/// Its first script stops short of its end, so it is never shown.
constexpr s32 kUnshownGear = 5;
constexpr s32 kEnd = 97;
constexpr u8 kFrameHeight = 64;
/// A scene whose graphics hold more model entries than the scene has banks for.
constexpr s32 kCrowdScene = 5;
// One more than can be loaded at once: 24 of these models are shown before the next is refused.
constexpr u32 kCrowd = 25;

/// Twenty-six animations, as a gear scene asks for: a rest pose, an idle, a walk that carries the limb 80 further
/// out, a stance, and a crouch at 25.
Bytes gearMotions(bool reachesEnd)
{
    // Only entry 2, the limb, carries an offset, so a blend can be read from that entry alone.
    const auto pose = [](s16 limbX) { return GearAnimation{.bones = {{}, {}, {.translation = {limbX, 0, 0}}, {}}}; };
    std::vector<GearAnimation> animations(26, pose(80));
    // Both keys hold the limb at 160, so the walk's two frames look alike, and a change measured
    // during a blend comes from the blend and not from the walk's own playing.
    animations[2] = {
        .frames = 2,
        .bones = {{}, {}, {.translation = {80, 0, 0}, .translationKeys = sample::absoluteKeys({{160}, {160}})}, {}},
        .travel = 100};
    sample::GearScript script;
    // A Halt in front of the end stops the script before it gets there, which is what keeps the
    // gear's sprite in place.
    if (reachesEnd)
        script.add(static_cast<GearOpcode>(kEnd));
    else
        script.add(GearOpcode::Halt).add(static_cast<GearOpcode>(kEnd));
    return sample::writeMotionPack(animations, {script});
}

/// Gear 11 keeps bones 6 and 16 of its base pose when it crouches. Here each of the seventeen bones hangs from the
/// root, but 7 from 6 and 17 from 16; every pose holds the bones 40 out, and the crouch's also 30 down.
constexpr s32 kKeepingGear = 11;

// Skeleton entry n describes bone n + 1, as the root has no entry: entry 6 with parent 5 hangs
// bone 7 from bone 6, and entry 16 with parent 15 hangs bone 17 from bone 16.
GearModelPack keepingGearPack()
{
    GearModelPack pack = jointedGearPack();
    pack.skeleton.assign(17, {});
    pack.skeleton[0].part = 0;
    pack.skeleton[6].parent = 5;
    pack.skeleton[16].parent = 15;
    return pack;
}

Bytes keepingGearMotions()
{
    const auto pose = [](s16 down) {
        // Eighteen entries are the root and the seventeen bones, so this number has to follow the
        // skeleton's.
        return GearAnimation{.bones = std::vector<BoneMotion>(18, {.translation = {40, down, 0}})};
    };
    std::vector<GearAnimation> animations(26, pose(0));
    animations[2].frames = 2;
    animations[2].travel = 100;
    // The only animation with a downward offset, so a y of 30 in the shown pose can come from
    // nothing but the crouch.
    animations[25] = pose(30);
    return sample::writeMotionPack(animations, {sample::GearScript().add(static_cast<GearOpcode>(kEnd))});
}

/// Four animations, each a frame of `kFrameHeight`.
Bytes gearSprite()
{
    // Animations 0 to 3 all exist, which lets the tests ask for base pose, walk, run and stance by
    // number.
    sample::SpriteArt art;
    for (int n = 0; n < 4; ++n)
        art.animations.push_back(sample::SpriteAnimationArt::cycle({{1}}, 4));
    sample::SpriteFrameArt frame{.parts = {{.cell = sample::SpriteTexels{0, 0, 8, 8}}}, .heightA = kFrameHeight};
    art.frames = {frame};
    art.paletteSets = {{Colour15{}}};
    return sample::writeSpriteFile(art);
}

// The order of the members matters: scene is built from opened and holds on to notices by address,
// so it is declared after both and destroyed before them. In the same way object points at sprite.
struct Scene : testing::Test {
    Scene()
    {
        sample::MemoryImage& program = disc.program(16);
        // Each gear has two bytes and only the first is set, which is enough because the largest
        // number, 46 for gear 18, fits in one.
        std::array<u8, 38> models{};
        for (u32 n = 0; n < 19; ++n)
            models[2 * n] = static_cast<u8>(kBaseFile + 2 * n);
        program.place("gear models", program.addressOf(342552), models);
        program.padTo(342916);
        for (u32 n = 0; n < 19; ++n) {
            // Pack and motions are switched together, since the poses of gear 11 are written for
            // its seventeen bones.
            const bool keeping = n == kKeepingGear;
            disc.addFile(41, kBaseFile + 2 * n + 1,
                         sample::writeGearModelPack(keeping ? keepingGearPack() : jointedGearPack()));
            disc.addFile(41, kBaseFile + 2 * n + 2, keeping ? keepingGearMotions() : gearMotions(n != kUnshownGear));
        }
        std::vector<sample::SceneGraphicsEntryBytes> crowd(
            kCrowd, {.first = sample::writeGearModelPack(jointedGearPack()), .second = gearMotions(true)});
        disc.addFile(kSceneGraphicsDirectory, sceneGraphicsFile(kCrowdScene), sample::writeSceneGraphics(crowd));
        opened = disc.open();
        // Tests that need descriptions emplace the scene again on the same disc, which drops this
        // one and whatever it had loaded.
        scene.emplace(opened->image, opened->index, &notices);
        sprite = sample::require(readSpriteFile(gearSprite()));
        object.partCount = 1;
        // Both currentFile and the file in ownScriptFile must be set: the world map refuses a
        // sprite when either is null.
        object.currentFile = object.primaryFile = &sprite;
        object.ownScriptFile = {.file = &sprite,
                                .animations = sprite.animationSection,
                                .frames = sprite.frameSection,
                                .palettes = sprite.paletteSection};
        object.setWholePosition({100, -10, 200});
        // Zero here would keep the sprite on the field. With 12288, a frame height of 64 and a
        // coordinateShift of 1, the expected scale is 128 over the model's height span.
        transform.m[1][1] = 12288;
    }

    /// One frame of the owner with the actor shown as `gear`, facing `facing`.
    bool frame(s32 gear, u16 facing = 0, s32 actor = 0)
    {
        scene->shiftSlotFlags();
        // The answer is held until the frame is finished. A failing animateSlots is only recorded,
        // because the ASSERT macros need a function that returns nothing.
        const bool shown = update(gear, facing, actor);
        EXPECT_OK(scene->animateSlots(true));
        return shown;
    }

    // Updates one actor without opening or closing a frame. The gear is forced, so no sprite
    // section or description is needed, and the actor's number is the key under which its model is
    // found.
    bool update(s32 gear, u16 facing = 0, s32 actor = 0)
    {
        return scene->updateFieldActorGear({.actor = actor,
                                            .actorCount = 20,
                                            .sprite = &object,
                                            .transform = &transform,
                                            .forcedGear = gear,
                                            .facing = facing},
                                           vram);
    }

    // A model number packs two indexes: the tens are the module counted from 1, the ones the place
    // within it, so 17 is modules()[0], place 7, and 20 is modules()[1], place 0. The key must
    // have a model, as value() throws on an empty optional.
    const GearSlotModel& model(s32 key = 0)
    {
        const s32 number = scene->modelNumberOf(key).value();
        return *scene->modules()[static_cast<size_t>(number / 10 - 1)].module.modelIn(static_cast<u32>(number % 10));
    }

    sample::DiscBuilder disc;
    std::optional<sample::OpenedDisc> opened;
    NoticeSet notices;
    std::optional<GearScene> scene;
    SpriteFile sprite;
    SpriteObject object;
    Matrix transform;
    Vram vram;
};

TEST(GearPerformerDefaults, EachGearStartsFromItsOwnRowAndGearsSeventeenAndEighteenFromNone)
{
    // A row's place is its gear number. Only gear 11 names bones to keep; -1 fills both places in
    // the other rows.
    const struct Row {
        u8 idleMotion;
        float blendWeight;
        u8 gait;
        std::array<s16, 2> keepBones;
    } rows[] = {
        {1, 0.3f, 1, {-1, -1}}, {1, 0.5f, 1, {-1, -1}}, {4, 0.5f, 1, {-1, -1}}, {4, 0.5f, 1, {-1, -1}},
        {1, 1.0f, 0, {-1, -1}}, {4, 0.5f, 1, {-1, -1}}, {1, 1.0f, 0, {-1, -1}}, {1, 1.0f, 2, {-1, -1}},
        {1, 1.0f, 1, {-1, -1}}, {4, 1.0f, 0, {-1, -1}}, {6, 0.7f, 1, {-1, -1}}, {4, 0.3f, 0, {6, 16}},
        {4, 0.7f, 0, {-1, -1}}, {1, 1.0f, 1, {-1, -1}}, {1, 1.0f, 0, {-1, -1}}, {4, 0.7f, 0, {-1, -1}},
        {4, 0.5f, 1, {-1, -1}},
    };
    for (s32 gear = 0; gear < 17; ++gear) {
        const std::optional<GearPerformerDefaults> made = gearPerformerDefaults(gear);
        ASSERT_TRUE(made) << gear;
        const Row& row = rows[gear];
        EXPECT_EQ(made->idleMotion, row.idleMotion) << gear;
        EXPECT_EQ(made->blendWeight, row.blendWeight) << gear;
        EXPECT_EQ(made->gait, row.gait) << gear;
        EXPECT_EQ(made->keepBones, row.keepBones) << gear;
    }
    // Having no defaults does not keep a gear from being shown: a later test gives gear 18 to an
    // actor and gets a model.
    for (const s32 gear : {-1, 17, 18})
        EXPECT_FALSE(gearPerformerDefaults(gear)) << gear;
}

TEST_F(Scene, AGearsSpriteIsShownAsItsModelStandingWhereTheSpriteStands)
{
    object.coordinateShift = 1;
    ASSERT_TRUE(frame(3));
    const GearSlotRecord& record = scene->slots().front();
    EXPECT_EQ(record.sizeAverage, kFrameHeight);
    EXPECT_EQ(scene->modelNumberOf(0), 10);
    const GearSlotModel& shown = model();
    EXPECT_TRUE(shown.shown);
    ASSERT_TRUE(shown.placement);
    EXPECT_FLOAT_EQ(shown.placement->rows[0][3], 100);
    EXPECT_FLOAT_EQ(shown.placement->rows[2][3], 200);
    // Twice the frame's height, as the sprite's parts are counted, over the model's own height.
    EXPECT_FLOAT_EQ(record.scale, 2.0f * kFrameHeight / static_cast<float>(record.performer->heightSpan));
    EXPECT_TRUE(shown.flags.has(GearPackFlag::NoShadow));
    EXPECT_TRUE(notices.takePending().empty());
}

TEST_F(Scene, AModelWhoseFirstScriptStopsShortLeavesTheSpriteAndSaysWhyOnce)
{
    // Three refused frames must add a single notice, and taking it empties the list for the second
    // check.
    for (int n = 0; n < 3; ++n)
        EXPECT_FALSE(frame(kUnshownGear));
    EXPECT_THAT(notices.takePending(),
                testing::ElementsAre("gear 5 is shown as its sprite: its first script does not reach its end within "
                                     "64 instructions"));
    // Another gear, and back: the reason is not told again.
    EXPECT_TRUE(frame(2));
    EXPECT_FALSE(frame(kUnshownGear));
    EXPECT_TRUE(notices.takePending().empty());
    // The model of gear 2 is not kept for the actor once gear 5 has been refused.
    EXPECT_EQ(scene->modelNumberOf(0), std::nullopt);
}

TEST_F(Scene, ASpriteWithoutHeightKeepsTheSpriteRatherThanAModelOfScaleZero)
{
    // The refusal lasts only as long as the zero: the same gear is shown on the next frame with
    // the height restored.
    transform.m[1][1] = 0;
    EXPECT_FALSE(frame(1));
    transform.m[1][1] = 12288;
    EXPECT_TRUE(frame(1));
}

TEST_F(Scene, AChangeOfMotionBlendsOverSixFrames)
{
    object.animation = 0;
    // Two frames in the base pose settle the limb, so that the blend starts from a known 80.
    ASSERT_TRUE(frame(0));
    ASSERT_TRUE(frame(0));
    const float base = scene->slots().front().pose.entries[2].translation.x;
    EXPECT_FLOAT_EQ(base, 80);
    object.animation = 1;
    // The walk leans five eighths of the way from the base pose toward the walk's own, 80 further out.
    for (int k = 1; k <= 7; ++k) {
        ASSERT_TRUE(frame(0));
        // The walk's value is 80 + 50 = 130, and the limb moves 50 / 6 a frame: 88.33 after one,
        // 105 after three, 130 after six. The seventh frame shows that it stays there.
        const float walk = 80 + 0.625f * 80;
        const float expected = k < 6 ? base + (walk - base) * static_cast<float>(k) / 6 : walk;
        EXPECT_NEAR(scene->slots().front().pose.entries[2].translation.x, expected, 1e-3) << k;
    }
}

TEST_F(Scene, GearElevenCrouchesWithBonesSixAndSixteenAndAllUnderThemAsTheyStand)
{
    // With no run in its gait, gear 11 crouches where the sprite runs; the change blends over six frames.
    object.animation = 2;
    // Eight frames outlast the blend, so the pose checked below is the settled crouch and not a
    // mix.
    for (int k = 0; k < 8; ++k)
        ASSERT_TRUE(frame(kKeepingGear));
    const std::vector<BonePose::Entry>& shown = scene->slots().front().pose.entries;
    ASSERT_EQ(shown.size(), 18u);
    // Starts at 1 to leave out the root. Bones 7 and 17 are not in keepBones, but hang from 6 and
    // 16 and so stay at 0 with them.
    for (size_t bone = 1; bone < shown.size(); ++bone) {
        const bool kept = bone == 6 || bone == 7 || bone == 16 || bone == 17;
        EXPECT_FLOAT_EQ(shown[bone].translation.x, 40) << bone;
        EXPECT_FLOAT_EQ(shown[bone].translation.y, kept ? 0 : 30) << bone;
    }
}

TEST_F(Scene, TheModelTurnsTowardItsFacingByAtMost256AFrameTheShortWay)
{
    // The first frame takes its facing at once, with no gradual turn: the root's angle is 100 +
    // 3072 = 3172.
    ASSERT_TRUE(frame(0, 100));
    EXPECT_EQ(model().root().angles.y, (100 + 3072) & 4095);
    // The target 3100 lies 3000 ahead but only 1096 behind, so the turn goes back through zero:
    // 100 - 256 is 3940 on a circle of 4096, and the next frame gives 3684.
    for (const s32 turned : {100 - 256, 100 - 512}) {
        frame(0, (100 + 3000) & 4095);
        EXPECT_EQ(scene->slots().front().turn, turned & 4095);
    }
    // Exactly half a turn away, it turns forward.
    const s32 from = scene->slots().front().turn;
    // From 3684 the opposite facing is 5732 & 4095 = 1636, and the turn goes up to 3940 rather
    // than down to 3428.
    frame(0, static_cast<u16>((from + 2048) & 4095));
    EXPECT_EQ(scene->slots().front().turn, (from + 256) & 4095);
}

TEST_F(Scene, AModuleTakesEightModelsAndUnloadingFreesTheBanks)
{
    scene->shiftSlotFlags();
    // Nine different gears are needed for nine models, and since gear 5 is never shown, actor 5
    // takes gear 18.
    for (s32 actor = 0; actor < 9; ++actor)
        ASSERT_TRUE(update(actor == kUnshownGear ? 18 : actor, 0, actor));
    EXPECT_EQ(scene->modelNumberOf(7), 17);
    EXPECT_EQ(scene->modelNumberOf(8), 20);
    // Entries are indexed by gear, but banks are given out in order of loading: gear 8 is loaded
    // ninth here and gets bank 8, and after the unload it is loaded first and gets bank 0.
    EXPECT_EQ(scene->modelEntries().entries[8].vramBank, 8);
    EXPECT_EQ(gearSceneBankPlace(8).imageX, 0);
    EXPECT_EQ(gearSceneBankPlace(8).imageY, 768);
    EXPECT_EQ(gearSceneBankPlace(3).paletteY, 523);

    scene->unloadModels();
    EXPECT_EQ(scene->modelNumberOf(8), std::nullopt);
    scene->shiftSlotFlags();
    ASSERT_TRUE(update(8, 0, 0));
    EXPECT_EQ(scene->modelEntries().entries[8].vramBank, 0);
}

TEST_F(Scene, AWorldMapGearRunsOrStandsAtTheScaleItsRecordGives)
{
    // Positions carry 16 fraction bits, so 65536 * 40 is placed at 40.
    const WorldMapGear gear{.modelId = 4, .running = true, .position = {65536 * 30, 0, 65536 * 40}, .scale = 0.5f};
    scene->shiftSlotFlags();
    ASSERT_TRUE(scene->updateWorldMapGear(7, object, gear, nullptr, vram));
    ASSERT_OK(scene->animateSlots(true));
    const GearSlotRecord& record = scene->slots().front();
    EXPECT_EQ(record.wantedKind, GearMotionKind::Run);
    EXPECT_TRUE(record.velocityGiven);
    // The record's 0.5 gives 32 over the height span. The fixture's transform has no part in it,
    // as this call does not receive it.
    EXPECT_FLOAT_EQ(record.scale, 0.5f * kFrameHeight / static_cast<float>(record.performer->heightSpan));
    EXPECT_FLOAT_EQ(model(7).placement->rows[2][3], 40);
}

TEST_F(Scene, AWorldMapGearNeedsASpriteShownWithItsFileAndAModelNumber)
{
    const SpriteObject shown = object;
    // Each copy is spoiled in one way only, so a refusal can be laid to that one thing.
    SpriteObject unshown = object, fileless = object, undrawn = object;
    unshown.partCount = 0;
    fileless.currentFile = nullptr;
    undrawn.ownScriptFile.file = nullptr;
    const struct {
        const SpriteObject* sprite;
        s32 modelId;
        bool drawn;
    } cases[] = {
        {&shown, 0, true}, {&shown, -1, false}, {&unshown, 0, false}, {&fileless, 0, false}, {&undrawn, 0, false}};
    scene->shiftSlotFlags();
    // Each case has its own key, so a record left by a refused one would raise the count checked
    // after the loop.
    for (s32 key = 0; const auto& [sprite, modelId, drawn] : cases) {
        EXPECT_EQ(scene->updateWorldMapGear(key, *sprite, {.modelId = modelId}, nullptr, vram), drawn) << key;
        ++key;
    }
    // Those refused at once leave no record behind.
    EXPECT_EQ(scene->slots().size(), 1u);
}

TEST_F(Scene, ASpriteMarkedAsNoGearKeepsItsSpriteOnTheFieldAndOnTheWorldMapWithNoRecord)
{
    // Bit 1 of the display byte.
    object.display = Flags<SpriteDisplay>::fromBits(2);
    // The whole test is one frame. The last checks depend on it, because the field's record must
    // already have been shown in this frame.
    scene->shiftSlotFlags();
    EXPECT_FALSE(update(3));
    EXPECT_FALSE(scene->updateWorldMapGear(7, object, {.modelId = 4}, nullptr, vram));
    EXPECT_TRUE(scene->slots().empty());
    // The neutral colour alone leaves the gear to be shown.
    object.display = SpriteDisplay::NeutralColour;
    EXPECT_TRUE(update(3));
    EXPECT_TRUE(scene->updateWorldMapGear(7, object, {.modelId = 4}, nullptr, vram));
    // Marked again within the same frame: the field keeps a record that is already shown, the world map asks first.
    object.display = SpriteDisplay::NoGear;
    EXPECT_TRUE(update(3));
    EXPECT_FALSE(scene->updateWorldMapGear(7, object, {.modelId = 4}, nullptr, vram));
}

TEST_F(Scene, TheModelTakesItsSpritesColourAndOnTheWorldMapTheNeutralColourWhereTheSpriteAsksForIt)
{
    object.colour = {10, 200, 60};
    const auto colourOf = [&](s32 key) {
        const s32 number = scene->modelNumberOf(key).value();
        return scene->modules()[static_cast<size_t>(number / 10 - 1)].colours[static_cast<size_t>(number % 10)];
    };
    using Colour = std::array<u8, 3>;
    // The same two keys are used in both passes, so the second also shows that a model already
    // loaded takes a changed colour.
    for (const bool neutral : {false, true}) {
        // Bit 0 of the display byte.
        object.display = Flags<SpriteDisplay>::fromBits(neutral ? 1 : 0);
        scene->shiftSlotFlags();
        ASSERT_TRUE(update(3, 0, 0));
        ASSERT_TRUE(scene->updateWorldMapGear(7, object, {.modelId = 4}, nullptr, vram));
        // The field's model always takes the sprite's colour.
        EXPECT_EQ(colourOf(0), (Colour{10, 200, 60})) << neutral;
        EXPECT_EQ(colourOf(7), (neutral ? Colour{128, 128, 128} : Colour{10, 200, 60}));
    }
}

TEST_F(Scene, TheTwentyFifthModelKeepsItsSpriteUntilTheModelsAreUnloaded)
{
    // A map of 25 sprites, each described as its own model entry of the crowd scene.
    Bytes section(4 + 4 * kCrowd);
    std::vector<GearDescription> known;
    // The section is a count, 25 offsets of four bytes and then the entries, so the first entry
    // starts at 4 + 100 = 104 and the second at 128.
    storeAt<u32>(section, 0, kCrowd);
    for (u32 n = 0; n < kCrowd; ++n) {
        // Filling each entry with its own number gives each a different digest key, by which its
        // description is matched.
        Bytes entry(24, static_cast<u8>(n));
        storeAt<u32>(entry, 16, 24);
        // The offset is the section's size before the entry is appended, so this has to come ahead
        // of the insert.
        storeAt<u32>(section, 4 + 4 * n, static_cast<u32>(section.size()));
        known.push_back({.key = spriteFileDigestKey(entry),
                         .kind = 1,
                         .id = kCrowdScene,
                         .entry = static_cast<s16>(n),
                         .motionKinds = {1, 2, 3, 4}});
        section.insert(section.end(), entry.begin(), entry.end());
    }
    scene.emplace(opened->image, opened->index, &notices, known);
    // No gear is forced, so the model has to come from the description that matches the sprite's
    // file.
    const auto show = [&](u32 n) {
        return scene->updateFieldActorGear({.actor = static_cast<s32>(n),
                                            .actorCount = 30,
                                            .sprite = &object,
                                            .transform = &transform,
                                            .spriteSection = section,
                                            .mapLoadCounter = 1,
                                            .mapSpriteFile = static_cast<s32>(n)},
                                           vram);
    };
    scene->shiftSlotFlags();
    for (u32 n = 0; n + 1 < kCrowd; ++n)
        ASSERT_TRUE(show(n)) << n;
    EXPECT_FALSE(show(kCrowd - 1));
    EXPECT_EQ(scene->modelNumberOf(static_cast<s32>(kCrowd - 1)), std::nullopt);
    // Key 23 has the 24th model, and 23 = 2 * 8 + 7, so it is place 7 of the third module.
    EXPECT_EQ(scene->modelNumberOf(23), 37);

    scene->unloadModels();
    scene->shiftSlotFlags();
    // The model refused before now loads into the first bank, so its refusal was not held against
    // it.
    ASSERT_TRUE(show(kCrowd - 1));
    EXPECT_EQ(scene->modelEntries().entries.back().vramBank, 0);
}

TEST_F(Scene, UnloadingForgetsTheMapsDescriptions)
{
    // A map of one sprite that a known description names; after the unload the same load counter reads the map's
    // sprites again, and its sprite is now one that nothing describes.
    Bytes described(24, 1), other(24, 2);
    storeAt<u32>(described, 16, 24);
    storeAt<u32>(other, 16, 24);
    // A section of one file: the count, a single offset, and the file itself at byte 8.
    const auto sectionOf = [](const Bytes& file) {
        Bytes section(8);
        storeAt<u32>(section, 0, 1);
        storeAt<u32>(section, 4, 8);
        section.insert(section.end(), file.begin(), file.end());
        return section;
    };
    scene.emplace(opened->image, opened->index, &notices,
                  std::vector<GearDescription>{{.key = spriteFileDigestKey(described),
                                                .kind = 1,
                                                .id = kCrowdScene,
                                                .entry = 0,
                                                .motionKinds = {1, 2, 3, 4}}});
    const auto show = [&](const Bytes& section) {
        scene->shiftSlotFlags();
        return scene->updateFieldActorGear({.actor = 0,
                                            .actorCount = 1,
                                            .sprite = &object,
                                            .transform = &transform,
                                            .spriteSection = section,
                                            .mapLoadCounter = 1,
                                            .mapSpriteFile = 0},
                                           vram);
    };
    ASSERT_TRUE(show(sectionOf(described)));
    scene->unloadModels();
    // Actor, file number and load counter are the same as before, so a description kept from the
    // first section would show the model here.
    EXPECT_FALSE(show(sectionOf(other)));
}

TEST_F(Scene, WhatTheSpritesAnimationAsksForChoosesTheMotion)
{
    for (const auto& [animation, kind] : {std::pair(0, GearMotionKind::Base),
                                          {1, GearMotionKind::Walk},
                                          {2, GearMotionKind::Run},
                                          {3, GearMotionKind::Stance},
                                          {-1, GearMotionKind::None}}) {
        object.animation = static_cast<s8>(animation);
        EXPECT_EQ(motionKindOfActor(object), kind) << animation;
    }
    // An actor whose animation asks for no motion gets no record at all.
    object.animation = -1;
    // Gear 1 can be shown, as an earlier test does, so this refusal comes from the animation
    // alone.
    EXPECT_FALSE(frame(1));
    EXPECT_TRUE(scene->slots().empty());
}

} // namespace
} // namespace corvath::test
