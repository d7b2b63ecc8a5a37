// The sample's island with the game's own routines: the party walks, rides the guardian, meets encounters and
// enters places.
#include "Game/Maps.h"
#include "Playthrough/Harness/WorldMapWalk.h"
#include "Support/BootedGame.h"
#include "Support/Results.h"
#include "base/ByteReader.h"
#include "gears/scene/GearScene.h"
#include "graphics/scene/DepthPrimList.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/geometry/Trigonometry.h"
#include "kernel/state/GameState.h"
#include "worldmap/WorldMapState.h"
#include "worldmap/camera/WorldMapCamera.h"
#include "worldmap/drawing/PartyGearPose.h"
#include "worldmap/drawing/SpriteDrawing.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/WorldMapModel.h"
#include "worldmaprunner/WorldMapProgram.h"
#include "worldmaprunner/WorldMapRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace corvath {
namespace {

using test::BootedGame;

constexpr u16 kIsland = 1;
constexpr size_t kEntrance = 8990;
constexpr s32 kUnit = 1 << 12;
constexpr u8 kTreeEntry = 6;
constexpr s32 kLeader = 1, kFirstFollower = 2, kSecondFollower = 3, kLeadingGear = 4;

struct IslandFixture : testing::Test {
    BootedGame game;
    GameState& state = game.kernel->gameState;
    std::unique_ptr<WorldMapProgram> program;

    IslandFixture()
    {
        state.setPlaceWord8992(kIsland);
        state.setBlockWord(kEntrance, 1);
        std::unique_ptr<Program> made = sample::require(WorldMapProgram::create(*game.kernel));
        program.reset(static_cast<WorldMapProgram*>(made.release()));
    }

    WorldMapState& world() { return *program->runner().state; }
    WorldMapTask& task(s32 slot) { return world().tasks[slot]; }

    Outcome frame(PadButtons held = {})
    {
        CORVATH_TRY(samples, test::padSamplesFor(program->vblanksPerFrame(), {held}));
        return program->runFrame(samples);
    }

    /// Past the opening fade and the screen fade's uncovering, the party in control.
    void arrive()
    {
        for (s32 i = 0; i < 200 && (program->state() != WorldMapProgramState::Running || world().fading); ++i)
            ASSERT_OK(frame());
        ASSERT_EQ(world().fading, 0);
    }

    void setGearModels(GearModelUse use)
    {
        PlayerSettings settings = game.kernel->settings();
        settings.field.gearModels = use;
        game.kernel->applySettings(settings);
    }

    /// Wren climbs into the guardian, which walks a few steps east.
    void rideTheGuardian()
    {
        arrive();
        ASSERT_OK(frame(PadButtons{PadButton::L2, PadButton::R2}));
        ASSERT_OK(walk(8, PadButtons{PadButton::Right}));
        ASSERT_EQ(world().travelMode, 2);
    }

    /// Frames with the buttons held until the request or the count.
    Outcome walk(s32 frames, PadButtons held)
    {
        for (s32 i = 0; i < frames && program->status() == ProgramStatus::KeepRunning; ++i)
            CORVATH_CHECK(frame(held));
        return {};
    }
};

TEST_F(IslandFixture, ThePartyArrivesAtTheEntranceWithTheCameraOnTheLeader)
{
    arrive();
    const WorldMapState& s = world();
    EXPECT_EQ(task(kLeader).x(), test::island::kVillageX * kUnit);
    EXPECT_EQ(task(kLeader).z(), (test::island::kVillageZ + 120) * kUnit);
    EXPECT_EQ(task(kLeader).hidden, 0);
    EXPECT_NE(s.taskSprite(task(kLeader)), nullptr);
    EXPECT_NE(s.taskSprite(task(kSecondFollower)), nullptr);
    EXPECT_EQ(s.camera.focusX, task(kLeader).x());
    EXPECT_EQ(s.camera.focusZ, task(kLeader).z());
    EXPECT_EQ(s.camera.screenCentreY, 140);
    // The guardian stands hidden until Wren boards it; the others have no gear.
    EXPECT_EQ(task(kLeadingGear).hidden, 1);
    EXPECT_EQ(task(5).state, 3);
    EXPECT_GE(s.spriteDepths[kLeader], 0);
    EXPECT_FALSE(s.faulted());
}

TEST_F(IslandFixture, TheFrameRecordKeepsTheCamerasOrbit)
{
    // The travelling camera circles the party, so the frame records its orbit for the picture's blending.
    arrive();
    ASSERT_OK(frame());
    const RenderFrame& drawn = *program->currentFrameRecord();
    const std::optional<CameraOrbit> orbit = orbitOfCamera(world().camera, false);
    ASSERT_TRUE(orbit);
    ASSERT_TRUE(drawn.hasOrbit);
    EXPECT_EQ(drawn.orbit.height, static_cast<s16>(orbit->targetHeight));
    EXPECT_EQ(drawn.orbit.distance, orbit->distance);
    EXPECT_NE(drawn.orbit.distance, 0);
    EXPECT_EQ(drawn.orbit.pitch, orbit->pitch);
    EXPECT_EQ(drawn.orbit.yaw, orbit->yaw);
}

TEST_F(IslandFixture, TheLeaderWalksEightATickAndTheFollowersLag15And30)
{
    arrive();
    std::vector<WorldPosition> leader;
    for (s32 tick = 0; tick < 40; ++tick) {
        ASSERT_OK(frame(PadButtons{PadButton::Right}));
        leader.push_back(task(kLeader).position);
    }
    const s32 camera = world().camera.yaw;
    const s32 step = leader[39][0] - leader[38][0];
    const s32 stepZ = leader[39][2] - leader[38][2];
    // Right turns the heading a quarter turn from the camera's yaw.
    EXPECT_EQ(step, (8 * kUnit * rsin((camera + 1024) & 4095)) >> 12);
    EXPECT_EQ(stepZ, (8 * kUnit * -rcos((camera + 1024) & 4095)) >> 12);
    EXPECT_EQ(task(kFirstFollower).x(), leader[39 - 15][0]);
    EXPECT_EQ(task(kSecondFollower).x(), leader[39 - 30][0]);
    EXPECT_EQ(task(kFirstFollower).z(), leader[39 - 15][2]);
    // The game keeps the leader's place in whole units.
    EXPECT_EQ(world().gameWord(6176), leader[39][0] >> 12);
}

TEST_F(IslandFixture, WrenRidesTheGuardianTwelveATickAndLeavesItParked)
{
    arrive();
    // A frame's buttons reach the next frame's tick, after which the boarding is asked for.
    ASSERT_OK(frame(PadButtons{PadButton::L2, PadButton::R2}));
    ASSERT_OK(frame());
    EXPECT_EQ(world().travelMode, 2);
    EXPECT_EQ(task(kLeadingGear).hidden, 0);
    ASSERT_OK(frame());
    EXPECT_EQ(task(kLeader).hidden, 1);
    std::vector<WorldPosition> gear;
    for (s32 tick = 0; tick < 10; ++tick) {
        ASSERT_OK(frame(PadButtons{PadButton::Right}));
        gear.push_back(task(kLeadingGear).position);
    }
    const s32 heading = (world().camera.yaw + 1024) & 4095;
    EXPECT_EQ(gear[9][0] - gear[8][0], (12 * kUnit * rsin(heading)) >> 12);
    // Wren rides: she goes where the guardian went the tick before.
    EXPECT_EQ(task(kLeader).position, gear[8]);

    ASSERT_OK(frame(PadButtons{PadButton::L2, PadButton::R2}));
    ASSERT_OK(frame());
    ASSERT_OK(frame());
    EXPECT_EQ(world().travelMode, 1);
    const WorldPosition parked = task(kLeadingGear).position;
    ASSERT_OK(walk(10, PadButtons{PadButton::Right}));
    EXPECT_EQ(task(kLeadingGear).position, parked);
    EXPECT_EQ(task(kLeadingGear).hidden, 0);
    EXPECT_NE(task(kLeader).position, parked);
}

/// The frame's records of a kind, by the key's low 24 bits.
std::vector<u32> recordsOfKind(const RenderFrame& frame, u32 kind)
{
    std::vector<u32> ids;
    for (const RenderRecord& record : frame.records)
        if (record.key >> 24 == kind)
            ids.push_back(record.key & 0xFFFFFF);
    return ids;
}

constexpr u32 kSpriteAnchor = 2, kGearModelRecord = 8;
constexpr u8 kGearPolygon = 9;
/// The gear scene's first module's first slot: module 0 x 10 + 10 + slot 0.
constexpr u32 kFirstSceneModel = 10;

TEST_F(IslandFixture, TheGuardianWrenRidesIsDrawnAsItsModelAtItsSpritesDepthUnlessTheSettingKeepsItsSprite)
{
    rideTheGuardian();
    const RenderFrame& drawn = *program->currentFrameRecord();
    const std::vector<u32> anchors = recordsOfKind(drawn, kSpriteAnchor);
    EXPECT_EQ(std::ranges::count(anchors, u32(kLeadingGear)), 0) << "the guardian's sprite is not drawn";
    const std::vector<u32> models = recordsOfKind(drawn, kGearModelRecord);
    ASSERT_FALSE(models.empty());
    // Each part of the model is the next instance of model 10, and its cloths come last.
    EXPECT_EQ(models.front(), kFirstSceneModel << 8);
    EXPECT_EQ(models[1], kFirstSceneModel << 8 | 1);
    EXPECT_EQ(models.back(), kFirstSceneModel << 8 | 255);
    const s32 depth = world().spriteDepths[kLeadingGear] >> 4;
    const auto polygons =
        std::ranges::count_if(drawn.entries, [](const DepthPrimEntry& e) { return e.kind == kGearPolygon; });
    EXPECT_GT(polygons, 50);
    for (const DepthPrimEntry& entry : drawn.entries) {
        if (entry.kind == kGearPolygon) {
            ASSERT_EQ(entry.key, depth);
        }
    }

    setGearModels(GearModelUse::Never);
    ASSERT_OK(walk(2, PadButtons{PadButton::Right}));
    const RenderFrame& sprites = *program->currentFrameRecord();
    EXPECT_EQ(std::ranges::count(recordsOfKind(sprites, kSpriteAnchor), u32(kLeadingGear)), 1);
    EXPECT_TRUE(recordsOfKind(sprites, kGearModelRecord).empty());
    EXPECT_TRUE(std::ranges::none_of(sprites.entries, [](const DepthPrimEntry& e) { return e.kind == kGearPolygon; }));
}

/// The drawing's own hook, on the program's state, as the scene frame calls it.
struct GearHookFixture : IslandFixture {
    const WorldMapDrawingTables tables =
        sample::require(readWorldMapDrawingTables(game.disc.image, game.disc.index, game.kernel->release));
    WorldMapDrawing drawing{tables, game.disc.image, game.disc.index, {}};
    RenderFrame frame;

    bool drawsAsGear(s32 slot, s32 spriteOf = kLeadingGear)
    {
        drawing.primitives.reset(frame);
        drawing.gearSlotsPrepared = 0;
        const SpriteObject& sprite = *world().taskSprite(task(spriteOf));
        return drawing.drawSpriteAsGear(world(), slot, sprite, drawing.cameraSnapshot(world()), 100);
    }
};

TEST_F(GearHookFixture, AGearIsAModelOnlyForASlotBelow64AndInCutscenesOnlyWhenAlwaysShown)
{
    rideTheGuardian();
    EXPECT_FALSE(drawsAsGear(kLeadingGear)) << "gear mode 0 has no gear scene";
    drawing.setGearMode(1);
    EXPECT_TRUE(drawsAsGear(kLeadingGear));
    EXPECT_EQ(drawing.gearSlots[0].taskSlot, kLeadingGear);
    EXPECT_EQ(drawing.gearSlots[0].depth, 100);
    EXPECT_EQ(drawing.gearSlots[0].drawn, 1);
    for (const s32 slot : {0, 63})
        EXPECT_TRUE(drawsAsGear(slot)) << slot;
    for (const s32 slot : {-1, 64})
        EXPECT_FALSE(drawsAsGear(slot)) << slot;
    world().inCutscene = 1;
    EXPECT_FALSE(drawsAsGear(kLeadingGear));
    // A new mode forgets the gears drawn before it, and keeps the gear scene with the models it has loaded.
    const GearScene* models = drawing.gearModels.get();
    drawing.setGearMode(2);
    EXPECT_EQ(drawing.gearModels.get(), models);
    EXPECT_EQ(drawing.gearSlots[0].valid, 0);
    EXPECT_EQ(drawing.gearSlots[0].taskSlot, -1);
    EXPECT_TRUE(drawsAsGear(kLeadingGear));
    // Wren's sprite shows no gear, and is left to be drawn as a sprite.
    EXPECT_EQ(partyGearShownBy(world(), *world().taskSprite(task(kLeader))), std::nullopt);
    EXPECT_FALSE(drawsAsGear(kLeader, kLeader));
}

TEST_F(GearHookFixture, ASpritesDepthIsWorkedOutAgainOnlyWhenTheViewPoseMovesTheView)
{
    rideTheGuardian();
    drawing.setGearMode(1);
    drawing.target = &frame;
    // Deeper than any sprite that the scene hands on, which it draws no deeper than 2,815 / 16.
    constexpr s32 kGiven = 4000;
    const auto depthDrawn = [&] {
        drawing.primitives.reset(frame);
        drawing.gearSlotsPrepared = 0;
        drawing.drawSprite(world(), kLeadingGear, *world().taskSprite(task(kLeadingGear)), kGiven);
        EXPECT_EQ(drawing.gearSlots[0].drawn, 1);
        return drawing.gearSlots[0].depth;
    };
    EXPECT_EQ(depthDrawn(), kGiven);
    drawing.viewPose.turn = 45;
    const s32 turned = depthDrawn();
    EXPECT_GE(turned, 0);
    EXPECT_LT(turned, 2816 / 16);
}

TEST_F(IslandFixture, ASpriteStandsForTheGearWhoseSpriteItWasMadeFromWhileThatSlotShowsAGear)
{
    arrive();
    WorldMapState& s = world();
    ASSERT_TRUE(s.partySprites[3]);
    // All three party slots show a gear, each from a file of its own.
    s.partySprites[4] = s.partySprites[5] = s.partySprites[3];
    s.gearShown = {0, 10, 5};
    const auto madeFrom = [&](size_t file) {
        SpriteObject sprite;
        sprite.primaryFile = &*s.partySprites[file];
        return sprite;
    };
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(partyGearShownBy(s, madeFrom(3 + k)), static_cast<s32>(k)) << k;
    for (size_t member = 0; member < 3; ++member)
        EXPECT_EQ(partyGearShownBy(s, madeFrom(member)), std::nullopt) << member;

    // A slot that shows no gear record, or whose gear sprite is gone, stands for nothing; the others still do.
    const SpriteObject second = madeFrom(4), third = madeFrom(5);
    s.gearShown[1] = 255;
    EXPECT_EQ(partyGearShownBy(s, second), std::nullopt);
    s.partySprites[5].reset();
    EXPECT_EQ(partyGearShownBy(s, third), std::nullopt);
    EXPECT_EQ(partyGearShownBy(s, madeFrom(3)), 0);
}

TEST_F(IslandFixture, AGearWalksInItsSceneOnlyWhileItsSpritePlaysTheWalkingAnimation)
{
    rideTheGuardian();
    SpriteObject sprite = *world().taskSprite(task(kLeadingGear));
    const struct {
        s8 animation;
        bool walks;
    } cases[] = {{0, false}, {1, true}, {2, false}, {3, false}};
    for (const auto& [animation, walks] : cases) {
        sprite.animation = animation;
        EXPECT_EQ(worldMapGearPose(world(), task(kLeadingGear), sprite, 0, kIdentityMatrix, nullptr).running, walks)
            << int{animation};
    }
    // Ridden east, the guardian's sprite walks; stopped, it stands.
    EXPECT_EQ(world().taskAnimation(task(kLeadingGear)), 1);
    ASSERT_OK(walk(2, {}));
    EXPECT_EQ(world().taskAnimation(task(kLeadingGear)), 0);
}

TEST_F(GearHookFixture, LoadingTheScenesPicturesUnloadsTheGearModelsAndForgetsTheGearsDrawn)
{
    rideTheGuardian();
    drawing.setGearMode(1);
    ASSERT_TRUE(drawsAsGear(kLeadingGear));
    ASSERT_OK(drawing.drawGearModels(world()));
    ASSERT_TRUE(drawing.gearModels->modelNumberOf(kLeadingGear).has_value());

    ASSERT_OK(drawing.loadSceneTextures(program->runner()));
    EXPECT_FALSE(drawing.gearModels->modelNumberOf(kLeadingGear).has_value()) << "the model stays loaded";
    for (const WorldMapDrawing::GearSlotRecord& record : drawing.gearSlots) {
        EXPECT_EQ(record.valid, 0);
        EXPECT_EQ(record.position, (std::array<s32, 4>{}));
        EXPECT_EQ(record.taskSlot, -1);
        EXPECT_EQ(record.depth, 0);
        EXPECT_EQ(record.drawn, 0);
    }
}

TEST_F(GearHookFixture, ACameraCutLooksForTheTreesRoundTheViewFocus)
{
    arrive();
    const auto treesDrawn = [&](u8 cut) {
        // The last frame's ground covered the blocks round the far corner of the island.
        drawing.terrainVisibility.blockX = drawing.terrainVisibility.blockZ = 0;
        world().blockRecentre = cut;
        drawing.mode = 0;
        drawing.primitives.reset(frame);
        drawing.target = &frame;
        drawing.drawScene(world());
        return std::ranges::count(drawing.primitives.entries, kTreeEntry, &DepthPrimEntry::kind);
    };
    EXPECT_EQ(treesDrawn(0), 0);
    EXPECT_GT(treesDrawn(1), 0);
}

TEST_F(GearHookFixture, OnlyTheModelsOfGearsDrawnThisFrameAreTakenAtTheirSpritesDepthHeldTo16Bits)
{
    rideTheGuardian();
    drawing.setGearMode(1);
    const auto gearKeys = [&] {
        std::vector<u16> keys;
        for (const DepthPrimEntry& entry : drawing.primitives.entries)
            if (entry.kind == kGearPolygon)
                keys.push_back(entry.key);
        return keys;
    };
    ASSERT_TRUE(drawsAsGear(kLeadingGear));
    ASSERT_OK(drawing.drawGearModels(world()));
    const std::vector<u16> keys = gearKeys();
    ASSERT_FALSE(keys.empty());
    EXPECT_TRUE(std::ranges::all_of(keys, [](u16 key) { return key == 100; }));

    ASSERT_TRUE(drawsAsGear(kLeadingGear));
    drawing.gearSlots[0].depth = 70000;
    ASSERT_OK(drawing.drawGearModels(world()));
    EXPECT_TRUE(std::ranges::all_of(gearKeys(), [](u16 key) { return key == 0xFFFF; }));

    // The model stays posed in the gear scene, but no sprite stood for it this frame.
    ASSERT_TRUE(drawsAsGear(kLeadingGear));
    drawing.gearSlots[0].drawn = 0;
    ASSERT_OK(drawing.drawGearModels(world()));
    EXPECT_TRUE(gearKeys().empty());

    // A frame whose sprites stand for no gear forgets the gear drawn in the frame before.
    ASSERT_TRUE(drawsAsGear(kLeadingGear));
    ASSERT_EQ(drawing.gearSlots[0].drawn, 1);
    drawing.gearSlotsPrepared = 0;
    ASSERT_OK(drawing.drawGearModels(world()));
    EXPECT_EQ(drawing.gearSlots[0].drawn, 0);
    EXPECT_TRUE(gearKeys().empty());
}

TEST_F(GearHookFixture, AGearGoesOverTheGroundAtTheSpeedOfItsTaskSinceItWasLastDrawnForThatTask)
{
    rideTheGuardian();
    drawing.setGearMode(1);
    const auto speedOf = [&](s32 key) {
        const std::vector<GearSlotRecord>& records = drawing.gearModels->slots();
        const auto record = std::ranges::find(records, key, &GearSlotRecord::key);
        return record == records.end() ? std::array<float, 2>{-1, -1} : record->velocity;
    };
    ASSERT_TRUE(drawsAsGear(kLeadingGear));
    EXPECT_EQ(speedOf(kLeadingGear), (std::array<float, 2>{0, 0})) << "never drawn before, it stands";
    // Two units east and three north, where z grows toward the camera.
    task(kLeadingGear).position[0] += 2 * kUnit;
    task(kLeadingGear).position[2] -= 3 * kUnit;
    ASSERT_TRUE(drawsAsGear(kLeadingGear));
    EXPECT_EQ(speedOf(kLeadingGear), (std::array<float, 2>{2, 3}));
    // The same gear drawn for another task starts from rest, wherever that task stands.
    constexpr s32 kOtherTask = 9;
    task(kOtherTask).position = task(kLeadingGear).position;
    task(kOtherTask).position[0] += 5 * kUnit;
    ASSERT_TRUE(drawsAsGear(kOtherTask));
    EXPECT_EQ(speedOf(kOtherTask), (std::array<float, 2>{0, 0}));
}

TEST_F(IslandFixture, AGearsPoseTurnsItsHeadingAQuarterAndTakesItsSizeAndSpeedFromTheSprite)
{
    rideTheGuardian();
    WorldMapTask gear = task(kLeadingGear);
    const SpriteObject& sprite = *world().taskSprite(gear);
    Matrix transform = kIdentityMatrix;
    transform.m[0][1] = 3 * 4096 / 4;
    transform.m[1][1] = 4096;
    // A second column of length 5,120.
    const struct {
        s16 facing;
        u16 heading;
    } headings[] = {{0, 3072}, {1024, 0}, {1500, 476}, {4095, 3071}};
    for (const auto& [facing, heading] : headings) {
        gear.facing = facing;
        EXPECT_EQ(worldMapGearPose(world(), gear, sprite, 0, transform, nullptr).heading, heading) << facing;
    }
    const WorldMapGear still = worldMapGearPose(world(), gear, sprite, 0, transform, nullptr);
    EXPECT_FLOAT_EQ(still.scale, 1.25f);
    EXPECT_EQ(still.velocity, (std::array<float, 2>{0, 0}));
    EXPECT_EQ(still.position, sprite.position());

    // From the world's east edge to its west edge is a short step east; z grows the other way on the screen.
    const s32 width = world().scene->terrain.width << 23;
    gear.position = {2 * kUnit, 0, 100 * kUnit, 0};
    const std::array<s32, 4> last{width - 10 * kUnit, 0, 103 * kUnit, 0};
    const WorldMapGear moving = worldMapGearPose(world(), gear, sprite, 0, transform, &last);
    EXPECT_FLOAT_EQ(moving.velocity[0], 12.0f);
    EXPECT_FLOAT_EQ(moving.velocity[1], 3.0f);
}

TEST_F(IslandFixture, SquareOpensTheMenuAsOnTheFieldAndNoOtherFaceButtonDoes)
{
    arrive();
    for (const PadButton other : {PadButton::Triangle, PadButton::Circle, PadButton::Cross}) {
        ASSERT_OK(frame(PadButtons{other}));
        ASSERT_OK(frame());
        ASSERT_EQ(program->state(), WorldMapProgramState::Running) << padBitOf(other);
    }
    ASSERT_OK(frame(PadButtons{PadButton::Square}));
    ASSERT_OK(frame());
    EXPECT_EQ(program->state(), WorldMapProgramState::FadingToMenu);
}

TEST_F(IslandFixture, AWalkIntoTheVillageNamesItAndCrossEntersItAsItTalksOnTheField)
{
    arrive();
    // North, the way the camera looks.
    for (s32 tick = 0; tick < 40 && world().trigger.nameMessage == -1; ++tick)
        ASSERT_OK(frame(PadButtons{PadButton::Up}));
    ASSERT_EQ(world().trigger.nameMessage, 0);
    EXPECT_EQ(world().trigger.place.placeMap, 1);
    for (const PadButton other : {PadButton::Triangle, PadButton::Circle, PadButton::Square}) {
        ASSERT_OK(frame(PadButtons{other}));
        ASSERT_OK(frame());
        ASSERT_EQ(program->status(), ProgramStatus::KeepRunning) << padBitOf(other);
        ASSERT_EQ(program->state(), WorldMapProgramState::Running) << padBitOf(other);
    }
    ASSERT_OK(frame(PadButtons{PadButton::Cross}));
    ASSERT_OK(frame());
    EXPECT_EQ(program->status(), ProgramStatus::StartRequested);
    EXPECT_EQ(game.kernel->request.nextProgram, ProgramId::Field);
    EXPECT_EQ(state.placeMap(), 1);
    EXPECT_EQ(state.placeWord8992(), 1);
}

/// A spot 200 units off a place's mark, where a player who stands on its dot on the small map may well be, and the
/// place that Cross enters from there.
struct PlaceSpot {
    const char* name;
    s32 x, z;
    s16 message;
    s32 map;
};

struct IslandPlaces : IslandFixture, testing::WithParamInterface<PlaceSpot> {
    /// Straight along x, then along z, with the arrows: the camera looks north from the party's arrival.
    void walkTo(s32 x, s32 z)
    {
        ASSERT_EQ(world().camera.yaw, 0);
        for (s32 tick = 0; tick < 2000; ++tick) {
            const s32 dx = x - (task(kLeader).x() >> 12), dz = z - (task(kLeader).z() >> 12);
            if (std::abs(dx) <= 8 && std::abs(dz) <= 8)
                return;
            const PadButton arrow = std::abs(dx) > 8 ? (dx > 0 ? PadButton::Right : PadButton::Left)
                                                     : (dz > 0 ? PadButton::Down : PadButton::Up);
            ASSERT_OK(frame(PadButtons{arrow}));
            ASSERT_EQ(program->status(), ProgramStatus::KeepRunning) << "at " << dx << ", " << dz << " short";
        }
        FAIL() << "the party stops at (" << (task(kLeader).x() >> 12) << ", " << (task(kLeader).z() >> 12) << ")";
    }
};

TEST_P(IslandPlaces, ShowTheirNameAndCrossEntersThemOffTheirMark)
{
    const PlaceSpot spot = GetParam();
    PlayerSettings settings = game.kernel->settings();
    settings.balance.encounters = EncounterRate::None;
    game.kernel->applySettings(settings);
    arrive();
    ASSERT_NO_FATAL_FAILURE(walkTo(spot.x, spot.z));
    ASSERT_OK(frame());
    ASSERT_EQ(world().trigger.nameMessage, spot.message) << spot.name << "'s name is not shown";
    ASSERT_OK(frame(PadButtons{PadButton::Cross}));
    ASSERT_OK(frame());
    EXPECT_EQ(program->status(), ProgramStatus::StartRequested);
    EXPECT_EQ(game.kernel->request.nextProgram, ProgramId::Field);
    EXPECT_EQ(state.placeMap(), spot.map);
}

INSTANTIATE_TEST_SUITE_P(
    TheSampleIsland, IslandPlaces,
    testing::Values(
        PlaceSpot{"TheVillage", test::island::kVillageX - 200, test::island::kVillageZ - 200, 0, sample::kSquareMap},
        PlaceSpot{"TheMeadow", test::island::kMeadowX + 200, test::island::kMeadowZ - 200, 1, sample::kMeadowMap},
        PlaceSpot{"TheOldStones", test::island::kStonesX + 200, test::island::kStonesZ + 150, 3, sample::kStonesMap},
        PlaceSpot{"TheStrand", test::island::kWreckX + 180, test::island::kWreckZ, 4, sample::kStrandMap},
        PlaceSpot{"TheBeacon", test::island::kBeaconX + 200, test::island::kBeaconZ - 200, 5, sample::kBeaconMap},
        PlaceSpot{"TheLookout", test::island::kLookoutX - 200, test::island::kLookoutZ - 200, 6, sample::kLookoutMap}),
    [](const testing::TestParamInfo<PlaceSpot>& info) { return std::string(info.param.name); });

TEST_F(IslandFixture, WalkingInTheWildStartsTheRatsBattle)
{
    arrive();
    ASSERT_OK(walk(1200, PadButtons{PadButton::Up}));
    ASSERT_EQ(program->status(), ProgramStatus::StartRequested);
    EXPECT_EQ(game.kernel->request.nextProgram, ProgramId::Battle);
    EXPECT_EQ(program->runner().request.encounterRegion, 1);
    EXPECT_LT(program->runner().request.formation, 16);
    EXPECT_LT(task(kLeader).z(), test::island::kWildEdgeZ * kUnit);
    EXPECT_NE(game.kernel->request.sharedRecord, nullptr);
}

// Every era travels the island with the scene objects of its own: the island holds each model they move.
TEST(IslandEras, EachEraTravelsTheIslandWithTheModelsItsSceneObjectsMove)
{
    // A story value in each era, by the sample's thresholds (0, 200, 400 and a hundred more for each after).
    for (const u16 story : {0, 150, 250, 450, 550, 650, 750, 850, 950}) {
        SCOPED_TRACE("story value " + std::to_string(story));
        BootedGame game;
        game.kernel->gameState.setPlaceWord8992(kIsland);
        game.kernel->gameState.setBlockWord(kEntrance, 1);
        game.kernel->gameState.setVariable(kStoryVariable, story);
        Result<std::unique_ptr<Program>> made = WorldMapProgram::create(*game.kernel);
        ASSERT_OK(made);
        Program* program = made->get();
        for (s32 i = 0; i < 120 && program->status() == ProgramStatus::KeepRunning; ++i) {
            const std::vector<PadSample> samples =
                sample::require(test::padSamplesFor(program->vblanksPerFrame(), {PadButtons{}}));
            ASSERT_OK(program->runFrame(samples));
        }
        EXPECT_EQ(program->status(), ProgramStatus::KeepRunning);
    }
}

// A place stored by the Menu or a saved state: the party starts at its stored place and facing, not at the facing word
// of the place words, and the camera starts at once at the party's facing, behind it.
TEST(IslandStoredPlace, ThePartyStartsAtItsStoredFacingWithTheCameraAtIt)
{
    constexpr u16 kStoredX = 17234, kStoredZ = 16414, kStoredFacing = 1500;
    BootedGame game;
    GameState& state = game.kernel->gameState;
    state.setPlaceWord8992(kIsland);
    state.setBlockWord(kEntrance, 1);
    state.setBlockWord(8988, 300);
    state.setBlockWord(6198, 1);
    state.setBlockWord(6176, kStoredX);
    state.setBlockWord(6178, kStoredZ);
    state.setBlockWord(6180, kStoredFacing);
    std::unique_ptr<Program> made = sample::require(WorldMapProgram::create(*game.kernel));
    const WorldMapState& world = *static_cast<WorldMapProgram&>(*made).runner().state;
    EXPECT_EQ(world.gameWord(6198), 0);
    EXPECT_EQ(world.startFacing, kStoredFacing);
    EXPECT_EQ(world.tasks[kLeader].x() >> 12, kStoredX);
    EXPECT_EQ(world.tasks[kLeader].z() >> 12, kStoredZ);
    EXPECT_EQ(world.viewFocusFacing, kStoredFacing);
    EXPECT_EQ(world.camera.yaw, kStoredFacing);
}

// The tables of era 4 name the island's models that their routines move: the cart's roof with its four corner stones
// hung from it, the flying boat's twelve parts hung from its hull (the twelfth model after its first part), which
// starts over (0, 18432) and flies one unit a tick diagonally, the turning stones marked as turning, the windmill's
// sails, the lone stone and the column that stand in the way, and the great rock; the story's roof stays hidden.
TEST(IslandEras, TheLaterErasTablesNameTheModelsTheirRoutinesMove)
{
    constexpr u16 kRoof = 0, kStone = 1, kSail = 4, kWreck = 5, kMast = 6;
    constexpr s32 kEra = 4;
    BootedGame game;
    game.kernel->gameState.setPlaceWord8992(kIsland);
    game.kernel->gameState.setBlockWord(kEntrance, 1);
    game.kernel->gameState.setVariable(kStoryVariable, 550);
    std::unique_ptr<Program> made = sample::require(WorldMapProgram::create(*game.kernel));
    auto& program = static_cast<WorldMapProgram&>(*made);
    const WorldMapState& world = *program.runner().state;
    const auto frame = [&] {
        return program.runFrame(sample::require(test::padSamplesFor(program.vblanksPerFrame(), {PadButtons{}})));
    };
    for (s32 i = 0; i < 200 && (program.state() != WorldMapProgramState::Running || world.fading); ++i)
        ASSERT_OK(frame());
    for (s32 i = 0; i < 30; ++i)
        ASSERT_OK(frame());
    ASSERT_EQ(world.era, kEra);
    const WorldMapProgramTables& tables = *world.programTables;
    const auto model = [&](s32 index) -> const WorldMapModel& { return world.models.at(size_t(index)); };

    const s32 cart = tables.sceneObjectRows[0][kEra];
    EXPECT_EQ(model(cart).mesh, kRoof);
    for (s32 corner = cart - 4; corner < cart; ++corner) {
        EXPECT_EQ(model(corner).mesh, kStone) << corner;
        EXPECT_EQ(model(corner).parent, cart) << corner;
    }

    const s32 boat = tables.sceneObjectRows[1][kEra], hull = boat + 12;
    EXPECT_EQ(model(hull).mesh, kWreck);
    for (s32 part = boat; part < hull; ++part)
        EXPECT_EQ(model(part).parent, hull) << part;
    EXPECT_GT(model(hull).x, 0);
    EXPECT_LT(model(hull).x, 400);
    EXPECT_EQ(model(hull).z - 18432, model(hull).x);
    EXPECT_EQ(model(hull).y, -640);

    for (const u16 stone : {tables.turningPairs[kEra].first, tables.turningPairs[kEra].second}) {
        EXPECT_EQ(model(stone).mesh, kStone);
        EXPECT_EQ(model(stone).state, 3);
    }
    for (const u16 sail : {tables.spinningPairs[kEra].first, tables.spinningPairs[kEra].second})
        EXPECT_EQ(model(sail).mesh, kSail);
    EXPECT_EQ(model(tables.sceneObjectRows[2][kEra]).mesh, kStone);
    EXPECT_EQ(model(tables.sceneObjectRows[3][kEra]).mesh, kMast);
    EXPECT_EQ(model(75).mesh, kWreck);
    EXPECT_NE(model(69).hidden, 0);
}

} // namespace
} // namespace corvath
