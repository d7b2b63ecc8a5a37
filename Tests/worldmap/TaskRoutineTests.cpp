// The world map's task routines on a bare state: the figures their descriptions give.
#include "Formats/ArctangentMaker.h"
#include "Formats/MessageWriter.h"
#include "Formats/SpriteWriter.h"
#include "graphics/sprite/SpriteFile.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/state/GameState.h"
#include "worldmap/GameWords.h"
#include "worldmap/WorldMapState.h"
#include "worldmap/camera/CameraTasks.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/ParticleEmitters.h"
#include "worldmap/scene/SceneFrame.h"
#include "worldmap/scene/SceneObjects.h"
#include "worldmap/tasks/ScreenTasks.h"
#include "worldmap/travel/EncounterCounter.h"
#include "worldmap/travel/PartyTaskParts.h"
#include "worldmap/travel/PartyTasks.h"
#include "worldmap/travel/TravelControls.h"
#include "worldmap/travel/VehicleTasks.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include <gtest/gtest.h>

namespace corvath {
namespace {

constexpr u16 kRun = 1, kSleep = 3;

/// A sprite file whose `animations` animations all show its one frame: an 8 x 2 picture with one texel lit.
SpriteFile onePictureSprite(size_t animations)
{
    sample::SpriteArt art;
    art.animations.assign(animations, sample::SpriteAnimationArt::cycle({{1}}, 4));
    art.paletteSets = {{0, 0x11}};
    sample::IndexedPicture picture(8, 2);
    picture.set(0, 0, 1);
    art.frames.push_back(sample::SpriteFrameArt::standing(picture));
    return readSpriteFile(sample::writeSpriteFile(art)).value();
}

struct RoutineFixture : testing::Test {
    WorldMapProgramTables tables;
    WorldMapScene scene = flatScene();
    GameState game;
    u32 seed = 1;
    WorldMapState state{tables, scene};

    /// One flat block of grass, which every travel kind may cross.
    static WorldMapScene flatScene()
    {
        WorldMapScene flat;
        flat.terrain = {{TerrainBlock{}}, 1, 1};
        return flat;
    }

    RoutineFixture()
    {
        for (auto& row : tables.passability)
            row.fill(1);
        state.gameState = &game;
        state.seed = &seed;
    }

    void placeModels(s32 count)
    {
        scene.placements.assign(static_cast<size_t>(count), ModelPlacement{});
        buildWorldMapModels(state);
    }
};

TEST_F(RoutineFixture, TheFadeUncoversIn62TicksSleepsAndCoversToFull)
{
    state.fade.step = 4;
    state.fade.mode = 2;
    ASSERT_EQ(startScreenFade(state, 0, 0), kRun);
    std::vector<s32> levels;
    u16 answer = kRun;
    s32 ticks = 0;
    while (answer == kRun && ticks < 100) {
        answer = runScreenFade(state, 0, 0);
        levels.push_back(state.fadeLevel);
        ++ticks;
    }
    EXPECT_EQ(ticks, 63);
    EXPECT_EQ(answer, kSleep);
    EXPECT_EQ(levels.front(), 248);
    EXPECT_EQ(levels[61], 4);
    EXPECT_EQ(levels.back(), 0);
    EXPECT_EQ(state.fading, 0);
    EXPECT_EQ(state.fade.shownMode, 2);

    // Woken to uncover again from nothing, it sleeps after one tick.
    state.tasks[0].signal = 12;
    EXPECT_EQ(runScreenFade(state, 0, 0), kSleep);

    // Covering stops at 255 and the task keeps running.
    state.tasks[0].signal = 13;
    for (s32 i = 0; i < 70; ++i)
        EXPECT_EQ(runScreenFade(state, 0, 0), kRun);
    EXPECT_EQ(state.tasks[0].moreWork[0], 255);
    EXPECT_EQ(state.fadeLevel, 255);
    EXPECT_EQ(state.fading, 0);
}

TEST_F(RoutineFixture, ATriggerWindowTypesItsWishOnceAndStartsAgainOnlyWhenTheWishChanges)
{
    const Bytes table = sample::writeMessageTable({"North", "South"});
    state.sceneMessages = parseMessageTable(table).value();
    startNameWindow(state, 12, 0);
    startMessageWindow(state, 13, 0);
    EXPECT_TRUE(state.nameWindow.flags.has(MessageWindowFlag::Frameless));
    EXPECT_FALSE(state.messageWindow.flags.has(MessageWindowFlag::Frameless));
    EXPECT_EQ(state.messageWindow.speed, 8);
    EXPECT_EQ(state.trigger.windowMessage, -1);

    const auto tick = [&] {
        EXPECT_EQ(runMessageWindow(state, 13, 0), kRun);
        return state.messageWindow.events().textStarted;
    };
    EXPECT_FALSE(tick());
    EXPECT_EQ(state.overlay, 0);
    state.trigger.windowMessage = 0;
    EXPECT_TRUE(tick());
    EXPECT_EQ(state.overlay, 1);
    EXPECT_FALSE(tick()) << "the same wish types on";
    state.trigger.windowMessage = 1;
    EXPECT_TRUE(tick());
    EXPECT_EQ(state.tasks[13].moreWork[0], 1);
    state.trigger.windowMessage = -1;
    tick();
    EXPECT_EQ(state.tasks[13].step, 0);
    EXPECT_EQ(state.overlay, 0);
}

TEST_F(RoutineFixture, TheRotorsTurn128AtFullSpeedInOppositeWaysAndTheFirstStopsIn32Ticks)
{
    placeModels(4);
    state.travelMode = 4;
    ASSERT_EQ(startRotors(state, 8, 0), kRun);
    EXPECT_EQ(state.models[2].parent, 0);
    EXPECT_EQ(state.models[3].parent, 0);
    WorldMapTask& rotors = state.tasks[8];
    runRotors(state, 8, 0);
    EXPECT_EQ(rotors.moreWork[0], 128);
    EXPECT_EQ(rotors.moreWork[1], 64 - 128);

    rotors.signal = 10;
    s32 ticks = 0;
    do {
        runRotors(state, 8, 0);
        ++ticks;
    } while (rotors.moreWork[2] > 0 && ticks < 100);
    EXPECT_EQ(ticks, 32);
    // The second rotor waits while the first is above 115, then slows by 4 a tick.
    EXPECT_GT(rotors.moreWork[3], 0);
}

TEST_F(RoutineFixture, TheVehicleNeedsOneSignalForEachMemberAboard)
{
    placeModels(4);
    game.setBlockWord(6196, 1);
    state.travelMode = 1;
    state.partyCount = 3;
    game.setParty({0, 1, 2});
    ASSERT_EQ(startVehicle(state, 7, 0), kRun);
    WorldMapTask& vehicle = state.tasks[7];
    for (s32 member = 0; member < 2; ++member) {
        vehicle.signal = 4;
        runVehicle(state, 7, 0);
        EXPECT_EQ(vehicle.step, 0);
    }
    EXPECT_EQ(state.travelMode, 1);

    // The third aboard: the rotors speed up and the vehicle settles 24 units into the ground, then sails.
    vehicle.signal = 4;
    EXPECT_EQ(runVehicle(state, 7, 0), kRun);
    EXPECT_EQ(vehicle.step, 12);
    EXPECT_EQ(state.travelMode, 4);
    EXPECT_EQ(state.gameWord(6196), 0x4001);
    EXPECT_EQ(state.tasks[8].signal, 9);
    for (s32 member = 0; member < 3; ++member)
        EXPECT_EQ(state.partyMemberInGear(member), 1) << member;
    EXPECT_EQ(vehicle.moreWork[6], 24 << 12);
    // A fourth signal counts on and changes nothing.
    vehicle.signal = 4;
    runVehicle(state, 7, 0);
    EXPECT_EQ(vehicle.moreWork[9], 4);
    EXPECT_EQ(vehicle.step, 12);
    for (s32 tick = 0; tick < 100 && vehicle.step == 12; ++tick)
        runVehicle(state, 7, 0);
    EXPECT_EQ(vehicle.step, 3);
    EXPECT_EQ(vehicle.y(), 24 << 12);
    EXPECT_EQ(state.models[1].hidden, 1);
    EXPECT_EQ(state.models[3].hidden, 1);
    EXPECT_EQ(state.models[0].hidden, 0);
}

TEST_F(RoutineFixture, AJourneysLastLegIsWalkedAsItIsTakenAndItsCountEndsTheWorldMap)
{
    const ArctangentTable table = sample::makeArctangentTable();
    state.arctangent = &table;
    placeModels(4);
    struct Case {
        u16 step;
        s32 lastLeg;
        bool sea;
        u16 map, entry;
    };
    for (const Case c : {Case{40, 3, false, 80, 1}, Case{48, 6, true, 288, 6}}) {
        // The last leg lies due east: facing 1024, and 6 units a tick at half the speed limit of 12.
        (c.sea ? tables.seaJourney[c.lastLeg] : tables.groundJourney[c.lastLeg]) = LegXZ{300, 100};
        WorldMapTask& vehicle = state.tasks[7];
        vehicle = WorldMapTask{};
        vehicle.step = c.step;
        vehicle.workShort = 12;
        vehicle.position = {100 << 12, 0, 100 << 12, 0};
        vehicle.moreWork[11] = c.lastLeg;
        state.playerControl = 1;
        state.fade = {};
        runVehicle(state, 7, 0);
        EXPECT_EQ(vehicle.step, c.step + 2);
        EXPECT_EQ(vehicle.tickCounter, 64);
        EXPECT_EQ(vehicle.facing, 1024);
        EXPECT_EQ(vehicle.x(), 106 << 12) << "the tick that takes the last leg walks it";
        EXPECT_EQ(vehicle.z(), 100 << 12);
        EXPECT_EQ(state.fade.step, 4);
        EXPECT_EQ(state.fade.mode, 2);

        // Over the sea the last step walks on; over the ground it only turns.
        runVehicle(state, 7, 0);
        EXPECT_EQ(vehicle.x(), (c.sea ? 112 : 106) << 12);
        // Every tick ends with the place kept in the game words, in whole units, for the save and the next visit.
        EXPECT_EQ(state.gameWord(6188), c.sea ? 112 : 106);
        EXPECT_EQ(state.gameWord(6190), static_cast<u16>(vehicle.y() >> 12));
        EXPECT_EQ(state.gameWord(6192), 100);
        EXPECT_EQ(state.gameWord(6194), 1024);
        // Reaching the goal takes no leg past the table's last.
        vehicle.position[0] = 298 << 12;
        s32 ticks = 1; // on the last step
        while (state.playerControl != 0 && ticks < 200) {
            runVehicle(state, 7, 0);
            EXPECT_EQ(vehicle.step, c.step + 2);
            ++ticks;
        }
        EXPECT_EQ(ticks, 65) << "64 counted down, and one below";
        EXPECT_EQ(state.gameWord(8986), c.map);
        EXPECT_EQ(state.gameWord(8992), c.entry);
        EXPECT_EQ(state.gameWord(8988), 1024);
        EXPECT_EQ(state.exitCode, 0);
        EXPECT_EQ(state.noPlaceUpdate, 1);
        EXPECT_FALSE(state.faulted());
    }
}

TEST_F(RoutineFixture, AJourneyThatTakesALegPastItsTableStopsWithASentence)
{
    const ArctangentTable table = sample::makeArctangentTable();
    state.arctangent = &table;
    placeModels(4);
    struct Case {
        u16 step;
        s32 leg;
        const char* sentence;
    };
    // The ground's table has 4 legs and the sea's 7.
    for (const Case c : {Case{40, 4, "the world map's vehicle journey takes leg 4, past its table's 4"},
                         Case{48, 7, "the world map's vehicle journey takes leg 7, past its table's 7"},
                         Case{40, -1, "the world map's vehicle journey takes leg -1, past its table's 4"},
                         Case{48, 200, "the world map's vehicle journey takes leg 200, past its table's 7"}}) {
        state.fault.reset();
        state.fade = {};
        WorldMapTask& vehicle = state.tasks[7];
        vehicle = WorldMapTask{};
        vehicle.step = c.step;
        vehicle.workShort = 12;
        vehicle.position = {100 << 12, 0, 100 << 12, 0};
        vehicle.moreWork[11] = c.leg;
        state.playerControl = 1;
        runVehicle(state, 7, 0);
        EXPECT_EQ(state.takeFault().error(), c.sentence);
        EXPECT_EQ(vehicle.moreWork[11], c.leg) << "no leg is counted as reached";
        EXPECT_EQ(state.fade.step, 0) << "the journey's end does not start";
    }
}

TEST_F(RoutineFixture, TheLastFlightsFinalStepsNeitherClimbNorWrapRoundTheWorld)
{
    placeModels(4);
    constexpr s32 kEast = 2048 << 12, kHigh = -0x100000;
    // Heading 512: 8 x (rsin 512, -rcos 512) = (23168, -23168) a tick, from a unit short of the east and north edges.
    struct Case {
        u16 step;
        WorldPosition after;
    };
    // The sweep (step 55) runs emitter group 43 at the vehicle's x and z, at height 0.
    constexpr size_t kSweepEmitter = 43 * kEmittersPerGroup;
    state.emitters.emitters.resize(kSweepEmitter + kEmittersPerGroup);
    for (const Case c : {Case{55, {kEast - 4096 + 23168 - kEast, kHigh + 4096, 4096 - 23168 + kEast, 0}},
                         Case{56, {kEast - 4096 + 23168, kHigh, 4096 - 23168, 0}},
                         Case{57, {kEast - 4096 + 23168, kHigh, 4096 - 23168, 0}}}) {
        WorldMapTask& vehicle = state.tasks[7];
        vehicle = WorldMapTask{};
        vehicle.step = c.step;
        vehicle.tickCounter = 5;
        vehicle.work = {2896, 0, -2896, 0};
        vehicle.position = {kEast - 4096, kHigh, 4096, 0};
        state.emitters.emitters[kSweepEmitter] = Emitter{.shape = 1};
        runVehicle(state, 7, 0);
        EXPECT_EQ(vehicle.position, c.after) << c.step;
        EXPECT_EQ(vehicle.step, c.step);
        const Emitter& sweep = state.emitters.emitters[kSweepEmitter];
        EXPECT_EQ((emitterFlags(sweep) & emitter_flags::kRunning) != 0, c.step == 55) << c.step;
        if (c.step == 55) {
            EXPECT_EQ(sweep.place, (std::array<s16, 4>{static_cast<s16>(c.after[0] >> 12), 0,
                                                       static_cast<s16>(c.after[2] >> 12), 0}));
        }
    }
}

TEST_F(RoutineFixture, TheLastFlightCoversTheScreenAndEndsTheWorldMapAtMap496)
{
    placeModels(4);
    // Heading 512, as above: 23,168 east and north a tick, every tick of both steps, from well inside the world. The
    // place facing is the view focus's, which the flyer's facing sets.
    WorldMapTask& vehicle = state.tasks[7];
    vehicle.step = 56;
    vehicle.tickCounter = 0;
    vehicle.work = {2896, 0, -2896, 0};
    vehicle.position = {1000 << 12, -0x100000, 1000 << 12, 0};
    vehicle.facing = 1536;
    state.playerControl = 1;
    state.fade = {};
    runVehicle(state, 7, 0);
    EXPECT_EQ(vehicle.step, 57);
    EXPECT_EQ(vehicle.tickCounter, 64);
    EXPECT_EQ(state.fade.step, 4);
    EXPECT_EQ(state.fade.mode, 2);
    s32 ticks = 1;
    while (state.playerControl != 0 && ticks < 200) {
        runVehicle(state, 7, 0);
        ++ticks;
    }
    EXPECT_EQ(ticks, 66) << "one on step 56, then 64 counted down and one below";
    EXPECT_EQ(vehicle.position, (WorldPosition{(1000 << 12) + 66 * 23168, -0x100000, (1000 << 12) - 66 * 23168, 0}));
    EXPECT_EQ(state.gameWord(8986), 496);
    EXPECT_EQ(state.gameWord(8992), 0);
    EXPECT_EQ(state.gameWord(8988), 1536);
    EXPECT_EQ(state.exitCode, 0);
    EXPECT_EQ(state.noPlaceUpdate, 1);
    EXPECT_FALSE(state.faulted());
}

TEST_F(RoutineFixture, ThePadsDirectionsTurnTheTaskInEighthsFromTheCamera)
{
    using enum GameButton;
    // The camera's turn and the player's own turn add up past a whole turn: 4 ahead of north.
    state.camera.yaw = 100;
    state.camera.viewTurn = 4000;
    const std::pair<u16, s32> cases[]{
        {static_cast<u16>(Up), 4},
        {static_cast<u16>(Up) | static_cast<u16>(Right), 516},
        {static_cast<u16>(Right), 1028},
        {static_cast<u16>(Right) | static_cast<u16>(Down), 1540},
        {static_cast<u16>(Down), 2052},
        {static_cast<u16>(Down) | static_cast<u16>(Left), 2564},
        {static_cast<u16>(Left), 3076},
        {static_cast<u16>(Left) | static_cast<u16>(Up), 3588},
        {static_cast<u16>(Up) | static_cast<u16>(Down), 1024}, // no heading: the facing stays, the direction follows it
    };
    WorldMapTask& task = state.tasks[1];
    for (const auto& [held, facing] : cases) {
        task.facing = 1024;
        task.work = {7, 8, 9, 0};
        state.pad.held = held;
        steerTaskFromPad(state, task);
        EXPECT_EQ(task.facing, facing) << held;
        EXPECT_EQ(task.work, (std::array<s32, 4>{rsin(facing), 8, -rcos(facing), 0})) << held;
    }
    // Without a direction nothing changes.
    state.pad.held = static_cast<u16>(Cross);
    steerTaskFromPad(state, task);
    EXPECT_EQ(task.work, (std::array<s32, 4>{rsin(1024), 8, -rcos(1024), 0}));
}

// The leader's step over the terrain, eight units a tick: blocked at a cell's edge it takes the way along the edge
// and tries once more, and blocked again it stays where it stood; an obstacle within 16 of the two radii is only near,
// which the table lets the party walk past. Either way the leader stands still again after the step.
TEST_F(RoutineFixture, ALeadersBlockedStepTriesTheWayAlongTheEdgeOnceAndOtherwiseStaysWhereItStood)
{
    constexpr u16 kRock = 1;
    constexpr s32 kUnit = 1 << 12, kCell = 128 * kUnit;
    TerrainBlock& block = scene.terrain.blocks[0];
    block.cells[1 * 16 + 0] = kRock << 7;
    block.cells[2 * 16 + 1] = kRock << 7;
    tables.passability[1][kRock] = 0;
    tables.touchRules = {1, 1, 0, 0, 0, 0};
    state.travelMode = 1;
    WorldMapTask& leader = state.tasks[1];
    const party::Walk walk{party::kMemberSpeed, 16, 32, party::kLeaderDust, 0, true};
    const LongVector southWest{-2896, 0, 2896};

    // Four units east of the rock to the west: the step would cross into it, so it goes along the edge instead.
    leader.position = {kCell + 4 * kUnit, 0, kCell + 64 * kUnit, 0};
    setTaskDirection(leader, southWest);
    party::walkLeaderStep(state, leader, walk);
    EXPECT_EQ(leader.position[0], kCell + 4 * kUnit);
    EXPECT_EQ(leader.position[2], kCell + 72 * kUnit);
    EXPECT_EQ(taskDirection(leader), LongVector{});

    // Seven units short of the rock to the south as well: the way along the west edge is blocked too.
    leader.position = {kCell + 4 * kUnit, 0, 2 * kCell - 7 * kUnit, 0};
    setTaskDirection(leader, southWest);
    party::walkLeaderStep(state, leader, walk);
    EXPECT_EQ(leader.position[0], kCell + 4 * kUnit);
    EXPECT_EQ(leader.position[2], 2 * kCell - 7 * kUnit);
    EXPECT_EQ(taskDirection(leader), LongVector{});

    // An obstacle of radius 10 whose middle lies 30 from where the step ends is near, not touched: the step is taken.
    leader.position = {4 * kCell, 0, 4 * kCell, 0};
    setTaskDirection(leader, {4096, 0, 0});
    addObstacle(state.obstacles, 9, {4 * kCell + 38 * kUnit, 0, 4 * kCell, 0}, 10, 10);
    party::walkLeaderStep(state, leader, walk);
    EXPECT_EQ(state.touchResult, (9 << 8) | 1);
    EXPECT_EQ(leader.position[0], 4 * kCell + 8 * kUnit);
}

// On foot the leader looks its place up in trigger list 0; in gears the leading gear looks it up in list 1. The same
// rectangle names another place in each.
TEST_F(RoutineFixture, OnFootThePartyFindsItsPlaceInTriggerList0AndInGearsInList1)
{
    scene.triggerLists[0] = std::vector<TriggerRecord>{{30, 30, 20, 20, 900, 1, 5, 0}};
    scene.triggerLists[1] = std::vector<TriggerRecord>{{30, 30, 20, 20, 901, 2, 6, 0}};
    game.setParty({0, 255, 255});
    state.travelMode = 1;
    for (const auto& [rides, slot, list, map] : {std::tuple{0, 1, 0, 900}, {1, 4, 1, 901}}) {
        SCOPED_TRACE(rides ? "in gear" : "on foot");
        state.setPartyMemberInGear(0, static_cast<u8>(rides));
        state.trigger = {};
        state.tasks[slot] = {};
        state.tasks[slot].position = {40 << 12, 0, 40 << 12, 0};
        if (rides)
            runLeadingGearTask(state, slot, 0);
        else
            runLeaderTask(state, slot, 0);
        EXPECT_EQ(state.trigger.present, 1);
        EXPECT_EQ(state.trigger.kind, list);
        EXPECT_EQ(state.trigger.place.placeMap, map);
    }
}

TEST_F(RoutineFixture, TheTravelButtonsAreBitsFourToSevenOfThePadWord)
{
    // Bit 4 asks for the Menu, bit 5 enters the named place, bit 6 gets off a vehicle; bit 7 does neither.
    using enum TravelCode;
    constexpr s16 kNone = -1, kNamed = 3;
    const struct {
        u16 pressed;
        s16 name;
        TravelCode onFoot, inGear, aboard;
        s32 menuOnFoot, menuAboard;
    } cases[] = {
        {0x0010, kNone, None, None, None, 1, 1},     {0x0020, kNone, None, None, None, 0, 0},
        {0x0040, kNone, None, None, GetOff, 0, 0},   {0x0080, kNone, None, None, None, 0, 0},
        {0x0020, kNamed, Enter, Enter, Enter, 0, 0}, {0x0010, kNamed, None, None, None, 0, 0},
        {0x0040, kNamed, None, None, GetOff, 0, 0},  {0x0080, kNamed, None, None, None, 0, 0},
    };
    WorldMapTask& task = state.tasks[1];
    for (const auto& c : cases) {
        state.pad.pressed = c.pressed;
        state.trigger.nameMessage = c.name;
        state.menuRequest = 0;
        EXPECT_EQ(checkOnFootButtons(state, task), c.onFoot) << c.pressed << " " << c.name;
        EXPECT_EQ(state.menuRequest, c.menuOnFoot) << c.pressed << " " << c.name;
        state.menuRequest = 0;
        EXPECT_EQ(checkGearButtons(state, task), c.inGear) << c.pressed << " " << c.name;
        EXPECT_EQ(state.menuRequest, c.menuOnFoot) << c.pressed << " " << c.name;
        state.menuRequest = 0;
        EXPECT_EQ(checkVehicleButtons(state, task), c.aboard) << c.pressed << " " << c.name;
        EXPECT_EQ(state.menuRequest, c.menuAboard) << c.pressed << " " << c.name;
    }

    // In flight, bit 7 held moves the vehicle sideways within its limit, and bit 6 gets off only when it is back.
    task.workShort = 2;
    state.pad = {};
    state.pad.held = 0x0080;
    for (s32 tick = 0; tick < 4; ++tick)
        steerVehicle(state, task);
    EXPECT_EQ(task.moreWork[4], 2 * 4096);
    state.pad.held = 0;
    state.pad.pressed = 0x0040;
    EXPECT_EQ(steerVehicle(state, task), None);
    EXPECT_EQ(steerVehicle(state, task), GetOff);
    state.pad.pressed = 0;
    EXPECT_EQ(steerVehicle(state, task), None) << "back in the middle, with nothing pressed";
}

TEST_F(RoutineFixture, AGearComesOutOfTheVehicleAlongItsLandingHeadingWithItsSpriteTurningAfter)
{
    const ArctangentTable arctangent = sample::makeArctangentTable();
    state.arctangent = &arctangent;
    game.setParty({0, 1, 255});
    game.setBlockWord(6188, 1000);
    game.setBlockWord(6190, static_cast<u16>(-24));
    game.setBlockWord(6192, 1200);
    state.tasks[7].moreWork[10] = 1024;
    WorldMapTask& gear = state.tasks[5];
    gear.hidden = 1;
    gear.moreWork[3] = 3000;
    gear.signal = 3;
    EXPECT_EQ(runFollowingGearTask(state, 5, 0), kRun);
    EXPECT_EQ(gear.step, 49);
    EXPECT_EQ(gear.hidden, 0);
    EXPECT_EQ(gear.position, (WorldPosition{1000 << 12, -24 << 12, 1200 << 12, 0}));
    EXPECT_EQ(gear.facing, 1024);
    EXPECT_EQ(gear.moreWork[0], 1096);
    EXPECT_EQ(gear.moreWork[1], 1200);
    EXPECT_EQ(gear.moreWork[3], 3000);

    // It walks to that point, where it stands (animation 0) with no direction (step 50), and takes the trail again
    // (step 1).
    const SpriteFile sprite = onePictureSprite(2);
    state.createTaskSprite(5, sprite, 0, {256, 480, 320, 256}, 1, 8192);
    gear.workShort = 16;
    for (s32 tick = 0; tick < 100 && gear.step == 49; ++tick) {
        EXPECT_EQ(state.taskAnimation(gear), 1) << tick;
        runFollowingGearTask(state, 5, 0);
    }
    EXPECT_EQ(gear.step, 50);
    EXPECT_EQ(state.taskAnimation(gear), 0);
    EXPECT_NEAR(gear.position[0] >> 12, 1096, 8);
    EXPECT_EQ(gear.work[0] | gear.work[1] | gear.work[2], 0);
    runFollowingGearTask(state, 5, 0);
    EXPECT_EQ(gear.step, 1);
}

TEST_F(RoutineFixture, EachGearStartsStillWithItsOwnFacingAndTheFollowersLagFifteenAndThirtyOne)
{
    game.setParty({0, 1, 2});
    const std::array<u16, 3> facings{1100, 2200, 3300};
    for (s32 k = 0; k < 3; ++k)
        game.setBlockWord(static_cast<u32>(6182 + 2 * k), facings[k]);
    for (s32 k = 0; k < 3; ++k) {
        WorldMapTask& gear = state.tasks[4 + k];
        gear.work[0] = gear.work[1] = gear.work[2] = 77;
        startGearTask(state, 4 + k, k);
        EXPECT_EQ(gear.facing, facings[k]) << k;
        EXPECT_EQ(gear.moreWork[3], facings[k]) << "the sprite's facing, gear " << k;
        EXPECT_EQ(gear.workShort, 12) << "the gears' speed";
        EXPECT_EQ(gear.work[0], 0) << k;
        EXPECT_EQ(gear.work[1], 0) << k;
        EXPECT_EQ(gear.work[2], 0) << k;
    }
    EXPECT_EQ(state.tasks[4].moreWork[2], 0) << "the leading gear counts arrivals there";
    EXPECT_EQ(state.tasks[5].moreWork[2], 15);
    EXPECT_EQ(state.tasks[6].moreWork[2], 31);
}

TEST_F(RoutineFixture, AGearStartsUnderItsRiderOnLandAndHiddenAboard)
{
    // Modes 1 to 3 with its member riding: step 1 at the entry's facing; modes 4 to 7: step 2, hidden.
    struct Case {
        s32 mode;
        bool rides;
        u16 step;
        bool hidden;
    };
    game.setParty({0, 1, 2});
    for (const Case& c : {Case{2, true, 1, false}, Case{1, true, 1, false}, Case{2, false, 0, false},
                          Case{4, true, 2, true}, Case{7, false, 2, true}}) {
        state.tasks[5] = {};
        state.travelMode = c.mode;
        state.startFacing = 1234;
        state.setPartyMemberInGear(1, c.rides ? 1 : 0);
        startGearTask(state, 5, 1);
        const WorldMapTask& gear = state.tasks[5];
        EXPECT_EQ(gear.step, c.step) << c.mode << ", " << c.rides;
        EXPECT_EQ(gear.hidden != 0, c.hidden) << c.mode << ", " << c.rides;
        if (c.step == 1) {
            EXPECT_EQ(gear.facing, 1234) << c.mode;
        }
    }
}

// A gear's sprite takes its party slot's four set-up values (palette x and y, cell x and y) and scale 8192; it stands
// (animation 0) under a rider and kneels parked (animation 3) where none rides it.
TEST_F(RoutineFixture, EachGearsSpriteComposesWhereItsPartySlotsSetUpSaysAndStandsOrKneels)
{
    tables.gearSpriteSetup = {{{192, 704, 192, 512}, {208, 704, 0, 576}, {224, 704, 32, 576}}};
    for (s32 k = 0; k < 3; ++k)
        state.partySprites[3 + k] = onePictureSprite(4);
    game.setParty({0, 1, 2});
    state.travelMode = 2;
    for (const bool rides : {true, false}) {
        for (s32 k = 0; k < 3; ++k) {
            state.setPartyMemberInGear(k, rides ? 1 : 0);
            game.setBlockWord(static_cast<u32>(6490 + 6 * k), rides ? 0x400 : 0x800);
            state.tasks[4 + k].hidden = 1;
            startGearTask(state, 4 + k, k);
            const SpriteObject* sprite = state.taskSprite(state.tasks[4 + k]);
            ASSERT_NE(sprite, nullptr) << k;
            const SpriteScriptFile& view = sprite->view();
            const auto& setup = tables.gearSpriteSetup[static_cast<size_t>(k)];
            EXPECT_EQ((std::array<s32, 4>{view.paletteX, view.paletteY, view.cellAtX, view.cellAtY}),
                      (std::array<s32, 4>{setup[0], setup[1], setup[2], setup[3]}))
                << "gear " << k;
            EXPECT_EQ(sprite->animation, rides ? 0 : 3) << "gear " << k;
            EXPECT_EQ(sprite->scale, 8192) << "gear " << k;
            EXPECT_EQ(state.tasks[4 + k].hidden, 0) << "gear " << k;
        }
    }
    // Parked on the world map it kneels at its own place; not parked there it is made kneeling but unseen at 0, and
    // a member without a gear has none. Making one slot's sprite leaves the others' in place.
    game.setBlockWord(6492, 300);
    game.setBlockWord(6494, 400);
    startGearTask(state, 4, 0);
    EXPECT_EQ(state.tasks[4].position[0], 300 << 12);
    EXPECT_EQ(state.tasks[4].position[2], 400 << 12);
    game.setBlockWord(6490, 0);
    state.tasks[4].position = {1, 2, 3, 0};
    EXPECT_EQ(startGearTask(state, 4, 0), kRun);
    EXPECT_EQ(state.tasks[4].hidden, 1);
    EXPECT_EQ(state.tasks[4].position, WorldPosition{});
    EXPECT_EQ(state.taskAnimation(state.tasks[4]), 3);
    for (const s32 slot : {5, 6})
        EXPECT_NE(state.taskSprite(state.tasks[slot]), nullptr) << slot;
    game.setGearOfCharacter(0, 255);
    EXPECT_EQ(startGearTask(state, 4, 0), kSleep);
    EXPECT_EQ(state.tasks[4].hidden, 1);
}

// The members walk in the set-up (256 + 16k, 480, 320 + 16k, 256) at scale 6144, standing to begin with.
TEST_F(RoutineFixture, EachMembersSpriteComposesWhereItsPartySlotsSetUpSays)
{
    for (s32 k = 0; k < 3; ++k) {
        state.partySprites[static_cast<size_t>(k)] = onePictureSprite(2);
        party::makeMemberSprite(state, 1 + k, k);
        const SpriteObject* sprite = state.taskSprite(state.tasks[1 + k]);
        ASSERT_NE(sprite, nullptr) << k;
        const SpriteScriptFile& view = sprite->view();
        EXPECT_EQ((std::array<s32, 4>{view.paletteX, view.paletteY, view.cellAtX, view.cellAtY}),
                  (std::array<s32, 4>{256 + 16 * k, 480, 320 + 16 * k, 256}))
            << "member " << k;
        EXPECT_EQ(sprite->animation, 0) << k;
        EXPECT_EQ(sprite->scale, 6144) << k;
    }
}

TEST_F(RoutineFixture, AFollowerTakesTheTrailEntryItsLagBehindRoundTheRingOf32)
{
    for (s32 e = 0; e < kTrailLength; ++e)
        state.trail[e] = {{e << 12, 0, 1000 << 12, 0}, static_cast<s16>(100 + e)};
    state.trailIndex = 5;
    for (const auto& [lag, entry] : {std::pair{15, 22}, {30, 7}, {31, 6}, {0, 5}}) {
        WorldMapTask follower;
        follower.moreWork[2] = lag;
        EXPECT_TRUE(party::followTrail(state, follower)) << lag;
        EXPECT_EQ(follower.position, state.trail[entry].position) << lag;
        EXPECT_EQ(follower.facing, 100 + entry) << lag;
        EXPECT_FALSE(party::followTrail(state, follower)) << "standing on its entry, lag " << lag;
    }
}

// The gear's two place words are also the field's parking place for it: while it stands on a field map the world map
// holds it hidden and leaves that place alone; one parked on the world map keeps its own there.
TEST_F(RoutineFixture, AGearParkedOnAFieldMapKeepsItsParkingPlaceThere)
{
    constexpr u16 kOnFieldMap1 = 1, kParkedOnTheWorldMap = 0x800;
    game.setParty({0, 255, 255});
    for (const u16 placeWord : {kOnFieldMap1, kParkedOnTheWorldMap}) {
        game.setBlockWord(6490, placeWord);
        game.setBlockWord(6492, 220);
        game.setBlockWord(6494, static_cast<u16>(-200));
        state.tasks[4] = {};
        startGearTask(state, 4, 0);
        runLeadingGearTask(state, 4, 0);
        EXPECT_EQ(state.tasks[4].hidden != 0, placeWord == kOnFieldMap1) << placeWord;
        EXPECT_EQ(state.gameWord(6492), 220) << placeWord;
        EXPECT_EQ(s16(state.gameWord(6494)), -200) << placeWord;
    }
}

TEST_F(RoutineFixture, TheSpinnerFaultsForTheModelItLacks)
{
    for (const auto& [count, sentence] :
         {std::pair{12, "the world map's spinner turns model 12, which the scene lacks"},
          std::pair{14, "the world map's spinner turns model 14, which the scene lacks"}}) {
        placeModels(count);
        state.fault.reset();
        state.tasks[15].state = 1;
        startSpinner(state, 15, 0);
        EXPECT_EQ(turnSpinner(state, 15, 0), 1) << "the slot's state stands";
        EXPECT_EQ(state.takeFault().error(), sentence);
    }
    placeModels(15);
    state.fault.reset();
    EXPECT_EQ(turnSpinner(state, 15, 0), kRun);
    EXPECT_FALSE(state.faulted());
}

TEST_F(RoutineFixture, TaskSpritesDeeperThan2815AreNotDrawnAndTurnAtMost256ATick)
{
    const ArctangentTable table = sample::makeArctangentTable();
    state.arctangent = &table;
    // The unturned camera looks along z, so a sprite's depth is its distance ahead. The sprites start facing 0 and
    // show (turned facing - view turn 500 - yaw 0 + 3072) & 4095.
    struct Case {
        s32 slot;
        s32 ahead;
        u16 hidden;
        s16 facing;
        s32 depth;
        s16 shown;
    };
    const std::array<Case, 5> cases{{
        {20, 2815, 0, 300, 2815, 256 - 500 + 3072},
        {21, 2816, 0, 300, -1, 0},
        {22, 100, 1, 300, -1, 0},
        {23, 100, 0, 255, 100, 255 - 500 + 3072},
        {24, 100, 0, 4096 - 300, 100, -256 - 500 + 3072},
    }};
    state.spriteObjects.resize(kWorldMapTaskSlots);
    for (const Case& c : cases) {
        state.spriteObjects[c.slot] = std::make_unique<SpriteObject>();
        WorldMapTask& task = state.tasks[c.slot];
        task.spriteIndex = c.slot;
        task.hidden = c.hidden;
        task.facing = c.facing;
        task.position = {0, 0, -(c.ahead << 12), 0};
    }
    state.camera.viewTurn = 500;
    runSceneFrameTask(state, 14, 0);
    for (const Case& c : cases) {
        EXPECT_EQ(state.spriteDepths[c.slot], c.depth) << c.slot;
        if (c.depth >= 0) {
            EXPECT_EQ(state.spriteObjects[c.slot]->facing, c.shown) << c.slot;
        }
    }
    EXPECT_EQ(state.spriteDepths[0], -1) << "a task without a sprite";
}

TEST_F(RoutineFixture, TheFifthModelIsHiddenAndShortListsRecordTheirOffset)
{
    placeModels(5);
    EXPECT_EQ(state.models[4].hidden, 1);
    EXPECT_EQ(state.fifthModelOffset, -1);
    placeModels(4);
    EXPECT_EQ(state.models[3].hidden, 0);
    EXPECT_EQ(state.fifthModelOffset, 0);
    placeModels(2);
    EXPECT_EQ(state.fifthModelOffset, 2 * 84);
}

TEST_F(RoutineFixture, LinksSetEveryAncestorsTranslationAndARingOfLinksFaults)
{
    placeModels(3);
    state.models[1].x = 10, state.models[1].y = 20, state.models[1].z = 30;
    state.models[0].x = 1, state.models[0].y = 2, state.models[0].z = 3;
    attachWorldMapModel(state, 0, 1);
    attachWorldMapModel(state, 1, 2);
    state.models[0].hidden = 1;
    finishWorldMapFrame(state);
    EXPECT_EQ(state.models[1].transform.t, (LongVector{10, 20, -30}));
    EXPECT_EQ(state.models[0].transform.t, (LongVector{1, 2, -3}));
    EXPECT_FALSE(state.faulted());

    // A hidden child sets nothing.
    placeModels(3);
    attachWorldMapModel(state, 0, 1);
    state.models[0].x = 5;
    state.models[1].hidden = 1;
    finishWorldMapFrame(state);
    EXPECT_EQ(state.models[0].transform.t, LongVector{});

    attachWorldMapModel(state, 1, 0);
    state.models[1].hidden = 0;
    finishWorldMapFrame(state);
    EXPECT_TRUE(state.faulted());

    state.fault.reset();
    attachWorldMapModel(state, 0, 3);
    EXPECT_EQ(state.takeFault().error(), "the world map uses model 3, which its scene lacks");
}

TEST_F(RoutineFixture, DriftObjectsWrapRoundTheirWorld)
{
    seedDriftObjects(state);
    for (const DriftObject& drift : state.driftObjects) {
        EXPECT_GE(-drift.y, 0x200000);
        EXPECT_LE(-drift.y, 0x200000 + 0xF8000);
        EXPECT_EQ(drift.speedZ * 3547, -drift.speedX * 2048);
    }
    DriftObject& object = state.driftObjects[0];
    object.x = 0x2000000 - 10;
    object.z = 5;
    object.speedX = 20;
    object.speedZ = -20;
    finishWorldMapFrame(state);
    EXPECT_EQ(object.x, 10);
    EXPECT_EQ(object.z, 0x2000000 - 15);
    EXPECT_EQ(state.frameClock, 64);
}

TEST_F(RoutineFixture, R1TurnsTheCameraGoal512In8TicksAndL1Wins)
{
    state.viewFocusFacing = 1000;
    state.travelMode = 1;
    ASSERT_EQ(startFollowCamera(state, 9, 0), kRun);
    WorldMapTask& follow = state.tasks[9];
    state.pad.held = static_cast<u16>(GameButton::R1);
    runFollowCamera(state, 9, 0);
    state.pad.held = 0;
    std::vector<s32> goals;
    for (s32 tick = 0; tick < 8; ++tick) {
        runFollowCamera(state, 9, 0);
        goals.push_back(follow.work[0]);
    }
    EXPECT_EQ(goals.front(), 1064);
    EXPECT_EQ(goals.back(), 1512);
    EXPECT_EQ(follow.step, 0);
    // The yaw follows an eighth of the way each tick.
    for (s32 tick = 0; tick < 200; ++tick)
        runFollowCamera(state, 9, 0);
    EXPECT_EQ(state.camera.yaw, 1512);

    state.pad.held = static_cast<u16>(GameButton::R1) | static_cast<u16>(GameButton::L1);
    runFollowCamera(state, 9, 0);
    EXPECT_EQ(follow.work[1], -64);
}

TEST_F(RoutineFixture, TurnedBehindTheFocusTheCameraTellsTheVehicleOnlyOnceTheFocusStandsStill)
{
    state.travelMode = 1;
    startFollowCamera(state, 9, 0);
    WorldMapTask& follow = state.tasks[9];
    state.viewFocusFacing = 1000;
    follow.signal = 9;
    // At most 384 an eighth a tick: the yaw reaches 1000 on the 62nd tick.
    for (s32 tick = 1; tick <= 62; ++tick) {
        EXPECT_EQ(state.tasks[7].signal, 0) << tick;
        runFollowCamera(state, 9, 0);
    }
    EXPECT_EQ(state.camera.yaw, 1000);
    EXPECT_EQ(follow.step, 3);
    EXPECT_EQ(state.tasks[7].signal, 11);

    state.tasks[7].signal = 0;
    state.camera.yaw = 0;
    follow.signal = 9;
    for (s32 tick = 0; tick < 100; ++tick) {
        state.viewFocus[0] += 10 << 12;
        runFollowCamera(state, 9, 0);
    }
    EXPECT_EQ(state.camera.yaw, 1000);
    EXPECT_EQ(follow.step, 2) << "the focus still moves";
    for (s32 tick = 0; tick < 100 && follow.step == 2; ++tick)
        runFollowCamera(state, 9, 0);
    EXPECT_EQ(follow.position[0], state.viewFocus[0]);
    EXPECT_EQ(state.tasks[7].signal, 11);
}

TEST_F(RoutineFixture, TheCameraTakesTheFirstSetUpWhoseGridOfGroundClearsItsEye)
{
    // Yaw and pitches 0 put each eye straight along z: the grids' rows start at 512, 768 and 896 for the eyes 472,
    // 672 and 872 units off (the distances less half the projection distance), their columns at 512, from a focus
    // at (1000, 500) and 400 units up; a clearance of 0 clears ground no higher than 40.
    tables.cameraDistances = {600 << 12, 800 << 12, 1000 << 12, 0};
    tables.cameraPitches[1].clearances = {-100, -100, -100, -100};
    state.camera.projectionDistance = 256;
    state.camera.focusX = 1000 << 12;
    state.camera.focusZ = 500 << 12;
    state.viewFocus[1] = -400 << 12;
    struct Case {
        s32 hillX, hillZ;
        s32 current;
        bool flagB;
        s16 keptClearance;
        s32 chosen;
    };
    for (const Case c :
         {Case{-1, 0, 3, false, 0, 0}, Case{640, 768, 3, false, 0, 2}, Case{640, 896, 3, false, 0, 3},
          Case{1152, 768, 3, false, 0, 2}, Case{1280, 768, 3, false, 0, 0}, Case{384, 768, 3, false, 0, 0},
          Case{640, 768, 3, true, 0, 0}, Case{640, 768, 3, false, 300, 3}}) {
        TerrainBlock& block = scene.terrain.blocks[0];
        block = TerrainBlock{};
        if (c.hillX >= 0) {
            const s32 quadrant = (c.hillX >= 1024 ? 1 : 0) + (c.hillZ >= 1024 ? 2 : 0);
            block.vertices[quadrant][((c.hillZ % 1024) >> 7) * 9 + ((c.hillX % 1024) >> 7)] = u8(-50);
        }
        tables.cameraPitches[0].clearances[3] = c.keptClearance;
        EXPECT_EQ(chooseCameraSetup(state, c.current, false, c.flagB), c.chosen) << c.hillX << ", " << c.hillZ;
    }
}

TEST_F(RoutineFixture, TheCentreLowersTo120OnSignal9AndSleepsWhenIdle)
{
    state.travelMode = 1;
    startProjectionCentre(state, 11, 0);
    EXPECT_EQ(state.camera.screenCentreY, 140);
    EXPECT_EQ(runProjectionCentre(state, 11, 0), kSleep);
    state.tasks[11].signal = 9;
    s32 ticks = 0;
    while (state.tasks[11].step != 0 || ticks == 0) {
        EXPECT_EQ(runProjectionCentre(state, 11, 0), kRun);
        ++ticks;
    }
    EXPECT_EQ(state.camera.screenCentreY, 120);
    EXPECT_EQ(ticks, 21);
    EXPECT_EQ(runProjectionCentre(state, 11, 0), kSleep);
}

TEST_F(RoutineFixture, TheCameraRaisesItsPitchTwiceAsFastOnlyAtChoiceZero)
{
    constexpr s32 kPitchAccumulator = 3;
    for (const auto& [choice, rise] : {std::pair{0, 3890}, std::pair{1, 1945}, std::pair{2, 1945}}) {
        WorldMapTask& distance = state.tasks[10];
        distance.step = 1;
        distance.tickCounter = 0;
        distance.work = {choice, state.camera.distance, -100, -600 << 12};
        state.camera.pitch = -600;
        runCameraDistance(state, 10, 0);
        EXPECT_EQ(distance.work[kPitchAccumulator], (-600 << 12) + rise) << choice;
        EXPECT_EQ(distance.step, 1) << choice;
    }
}

TEST(EncounterCounterTest, PeriodsAreDrawnByTheRateAndNoneNeverCounts)
{
    struct Case {
        bool longPeriod;
        EncounterRate rate;
        s32 period;
    };
    for (const Case c : {Case{false, EncounterRate::Original, 384}, Case{true, EncounterRate::Original, 768},
                         Case{false, EncounterRate::Double, 192}, Case{false, EncounterRate::Half, 768},
                         Case{false, EncounterRate::Quarter, 1536}}) {
        EncounterCounter counter;
        counter.rate = c.rate;
        resetEncounterCounter(counter, c.longPeriod);
        u32 seed = 7;
        stepEncounterCounter(counter, seed);
        EXPECT_EQ(counter.periodLeft, c.period);
        // The moment is drawn as ((seed >> 16) & 0x7FFF) mod the period, plus one.
        const u32 drawn = 7u * 1103515245u + 12345u;
        EXPECT_EQ(counter.stepsLeft[0] + 1, s32((drawn >> 16) & 0x7FFF) % c.period + 1);
    }
    EncounterCounter none;
    none.rate = EncounterRate::None;
    resetEncounterCounter(none, false);
    u32 seed = 7;
    for (s32 i = 0; i < 1000; ++i)
        stepEncounterCounter(none, seed);
    EXPECT_EQ(none.due, 0);
    EXPECT_EQ(none.periodLeft, 1);
    EXPECT_EQ(seed, 7u);
}

TEST_F(RoutineFixture, ThePartyAboardTheVehicleMeetsEncountersOverTheLongPeriod)
{
    using world_words::kAboardBit, world_words::kVehicleWord;
    struct Case {
        u16 vehicleWord;
        u8 away;
        EncounterRate rate;
        s32 period;
    };
    // Bit 14 is the party aboard; the low bits the vehicle's type, which the choice ignores.
    for (const Case c : {Case{0, 0, EncounterRate::Original, 384}, Case{kAboardBit, 0, EncounterRate::Original, 768},
                         Case{kAboardBit | 3, 0, EncounterRate::Original, 768},
                         Case{3, 0, EncounterRate::Original, 384}, Case{kAboardBit, 1, EncounterRate::Original, 384},
                         Case{0, 0, EncounterRate::Double, 192}, Case{kAboardBit, 0, EncounterRate::Double, 384}}) {
        state.setGameWord(kVehicleWord, c.vehicleWord);
        state.vehicleAway = c.away;
        state.encounters = EncounterCounter{};
        state.encounters.rate = c.rate;
        state.resetEncounters();
        u32 drawSeed = 7;
        stepEncounterCounter(state.encounters, drawSeed);
        EXPECT_EQ(state.encounters.periodLeft, c.period) << c.vehicleWord << " away " << s32(c.away);
    }
}

TEST_F(RoutineFixture, TheLandmarkComesBackAfterABattleOnlyWithItsFixAtStory153)
{
    constexpr s32 kLandmark = 69, kListed = 5;
    constexpr size_t kStory = 6448;
    const struct {
        bool fix;
        u16 story;
        bool shown;
    } cases[]{{true, 153, true}, {false, 153, false}, {true, 152, false}};
    for (const auto& c : cases) {
        placeModels(kLandmark + 1);
        tables.model69List = {kListed};
        state.fixes[static_cast<size_t>(WorldMapFix::LandmarkBackAfterBattle)] = c.fix;
        state.setGameWord(kStory, c.story);
        state.tasks[20].position = {1 << 12, 2 << 12, 3 << 12, 0};
        EXPECT_EQ(resumeStoryLandmark(state, 20, 0), c.shown ? kRun : kSleep) << c.fix << c.story;
        const WorldMapModel& landmark = state.models[kLandmark];
        EXPECT_EQ(landmark.hidden, c.shown ? 0 : 1) << c.fix << c.story;
        EXPECT_EQ(state.models[kListed].hidden, c.shown ? 0 : 1) << c.fix << c.story;
        EXPECT_EQ(state.models[kListed].parent, kLandmark);
        // Shown, it stands at 8192, 0, 16672; hidden, where its task stood.
        EXPECT_EQ(landmark.x, c.shown ? 8192 : 1) << c.fix << c.story;
        EXPECT_EQ(landmark.z, c.shown ? 16672 : 3) << c.fix << c.story;
    }
}

TEST(EncounterCounterTest, AMomentDrawnAsOneIsDueAtThatStep)
{
    EncounterCounter counter;
    resetEncounterCounter(counter, false);
    // A seed whose draw gives 0 mod 384.
    u32 seed = 0;
    for (u32 candidate = 0;; ++candidate) {
        const u32 next = candidate * 1103515245u + 12345u;
        if (((next >> 16) & 0x7FFF) % 384 == 0) {
            seed = candidate;
            break;
        }
    }
    stepEncounterCounter(counter, seed);
    EXPECT_EQ(counter.due, 1);
}

TEST_F(RoutineFixture, AnEncounterIsPickedByWeightAndAStagePastTheWeightRowsStopsWithASentence)
{
    std::vector<EncounterRegion> regions(1);
    u32 draws = 5;
    // No weights in the row: nothing, whatever the draw.
    EXPECT_EQ(pickEncounter(state.terrain, tables, regions, 0, 0, 0, draws).value(), 0);
    regions[0].weights[1][3] = 2;
    regions[0].weights[1][9] = 1;
    tables.encounterStages = {100, 200, 300, 400};
    // A value equal to a stage counts it: 100 takes the second row.
    const u32 before = draws;
    const u16 pick = pickEncounter(state.terrain, tables, regions, 0, 0, 100, draws).value();
    const u32 drawn = before * 1103515245u + 12345u;
    EXPECT_EQ(pick, ((drawn >> 16) & 0x7FFF) % 3 < 2 ? 0x103 : 0x109);
    EXPECT_EQ(pickEncounter(state.terrain, tables, regions, 0, 0, 99, draws).value(), 0);
    EXPECT_EQ(pickEncounter(state.terrain, tables, regions, 0, 0, 400, draws).error(),
              "the world map's encounter stage 4 has no weights in region 0");
    EXPECT_EQ(pickEncounter(state.terrain, tables, {}, 0, 0, 0, draws).error(),
              "the world map's encounter falls in region 0, which its scene lacks");
}

TEST(RegionSearch, EdgesAreInsideAndAFourLineRecordHidesThoseAfterIt)
{
    const std::vector<TriggerRecord> records{{100, 200, 10, 20, 1, 0, 7, 4}, {0, 0, 1000, 1000, 2, 0, 8, 0}};
    const RegionHit edge = findRegionAt(records, 110 << 12, 220 << 12);
    EXPECT_EQ(edge.secondMessage, 7);
    EXPECT_EQ(edge.firstMessage, -1);
    EXPECT_EQ(edge.found, 0);
    const RegionHit place = findRegionAt(records, 111 << 12, 220 << 12);
    EXPECT_EQ(place.firstMessage, 8);
    EXPECT_EQ(place.index, 1);
    EXPECT_EQ(place.found, 1);
}

TEST(ParticleEmitterTest, ShapesPastNineAreRefusedAndALimitedEmitterStopsByItself)
{
    const auto record = [](s16 shape, u32 runWord, u8 flags) {
        Emitter emitter;
        emitter.shape = shape;
        emitter.runWord = runWord;
        emitter.mostLive = 10;
        emitter.life = 5;
        emitter.startColour = u32{flags} << 24;
        Bytes bytes(sizeof(Emitter));
        std::memcpy(bytes.data(), &emitter, sizeof(emitter));
        return bytes;
    };
    EXPECT_TRUE(loadWorldMapEmitters({}).ok());
    EXPECT_EQ(loadWorldMapEmitters(Bytes(83)).error(), "the world map's particle effects are not whole emitters");
    EXPECT_EQ(loadWorldMapEmitters(record(10, 0, 0)).error(),
              "a world map particle emitter takes shape 10, past the program's ten");
    EXPECT_EQ(loadWorldMapEmitters(record(-1, 0, 0)).error(),
              "a world map particle emitter takes shape -1, past the program's ten");

    Bytes group;
    for (s32 i = 0; i < 8; ++i) {
        const Bytes one = record(i == 0 ? 9 : 0, 0x00030002, emitter_flags::kLimited);
        group.insert(group.end(), one.begin(), one.end());
    }
    Result<WorldMapEmitters> loaded = loadWorldMapEmitters(group);
    ASSERT_TRUE(loaded.ok());
    WorldMapEmitters& emitters = *loaded;
    // A group the effects do not reach does nothing.
    startEmitterGroup(emitters, 1, EmitterPlace{}, std::nullopt);
    startEmitterGroup(emitters, 0, EmitterPlace{{1, 2, 3, 0}}, ShortVector{10, 20, 30});
    EXPECT_EQ(emitters.emitters[0].rotation, (std::array<s16, 3>{-10, -20, -30}));
    const ArctangentTable table = sample::makeArctangentTable();
    u32 seed = 3;
    std::vector<s32> live;
    for (s32 tick = 0; tick < 8; ++tick) {
        updateEmitters(emitters, seed, table);
        live.push_back(emitters.emitters[0].live);
    }
    // Two ticks of delay, three of throwing, then it stops; each particle lives five ticks and is freed at the
    // update after.
    EXPECT_EQ(live, (std::vector<s32>{0, 0, 1, 2, 3, 3, 3, 2}));
    EXPECT_FALSE(emitterFlags(emitters.emitters[0]) & emitter_flags::kRunning);

    // Starting a running group only moves it.
    startEmitterGroup(emitters, 0, EmitterPlace{}, std::nullopt);
    emitters.emitters[0].counter = 0x00010000;
    startEmitterGroup(emitters, 0, EmitterPlace{{9, 9, 9, 0}}, std::nullopt);
    EXPECT_EQ(emitters.emitters[0].counter, 0x00010000u);
    EXPECT_EQ(emitters.emitters[0].place[0], 9);
}

/// An emitter that runs unlimited and throws at every update.
Emitter steadyEmitter()
{
    Emitter emitter;
    emitter.shape = 1;
    emitter.mostLive = 300;
    emitter.life = 1000;
    emitter.aimOffset = {0, -100, 0};
    emitter.speed = 4096;
    return emitter;
}

u32 drawnAfter(u32 seed, s32 steps)
{
    for (s32 step = 0; step < steps; ++step)
        seed = seed * 1103515245u + 12345u;
    return seed;
}

TEST(ParticleEmitterTest, AnEmitterThrowsNoMoreThanItsMostLiveParticles)
{
    WorldMapEmitters emitters;
    emitters.emitters.resize(kEmittersPerGroup);
    emitters.emitters[0] = steadyEmitter();
    emitters.emitters[0].mostLive = 3;
    startEmitterGroup(emitters, 0, EmitterPlace{}, std::nullopt);
    const ArctangentTable table = sample::makeArctangentTable();
    u32 seed = 11;
    std::vector<s32> live;
    for (s32 tick = 0; tick < 5; ++tick) {
        updateEmitters(emitters, seed, table);
        live.push_back(emitters.emitters[0].live);
    }
    EXPECT_EQ(live, (std::vector<s32>{1, 2, 3, 3, 3}));
}

TEST(ParticleEmitterTest, TheFullPoolOf256ThrowsNothingAndAFreedSlotIsTakenFirst)
{
    WorldMapEmitters emitters;
    emitters.emitters.resize(2 * kEmittersPerGroup);
    emitters.emitters[0] = emitters.emitters[kEmittersPerGroup] = steadyEmitter();
    startEmitterGroup(emitters, 0, EmitterPlace{}, std::nullopt);
    startEmitterGroup(emitters, 1, EmitterPlace{}, std::nullopt);
    const ArctangentTable table = sample::makeArctangentTable();
    u32 seed = 11;
    // Each update throws one particle from each group, so 128 updates fill the pool.
    for (s32 tick = 0; tick < kParticleCount / 2; ++tick)
        updateEmitters(emitters, seed, table);
    EXPECT_EQ(emitters.emitters[0].live, 128);
    EXPECT_EQ(emitters.emitters[kEmittersPerGroup].live, 128);
    EXPECT_TRUE(std::ranges::none_of(emitters.particles, [](const Particle& p) { return p.shape == 0; }));
    EXPECT_EQ(emitters.particles[254].emitter, 0);
    EXPECT_EQ(emitters.particles[255].emitter, kEmittersPerGroup);

    // A full pool throws nothing and draws nothing from the seed.
    const u32 full = seed;
    updateEmitters(emitters, seed, table);
    EXPECT_EQ(seed, full);
    EXPECT_EQ(emitters.emitters[0].live, 128);
    EXPECT_EQ(emitters.particles[0].life, 1000 - 129);

    // Cleared particles still hold their slots while the emitters throw, and are freed after them.
    clearGroupParticles(emitters, 1);
    updateEmitters(emitters, seed, table);
    EXPECT_EQ(seed, full);
    EXPECT_EQ(emitters.emitters[kEmittersPerGroup].live, 0);
    EXPECT_EQ(emitters.emitters[0].live, 128);
    updateEmitters(emitters, seed, table);
    EXPECT_EQ(emitters.particles[1].emitter, 0);
    EXPECT_EQ(emitters.particles[3].emitter, kEmittersPerGroup);
    EXPECT_EQ(emitters.particles[5].shape, 0);
    EXPECT_EQ(emitters.emitters[0].live, 129);
}

TEST(ParticleEmitterTest, ARadiusOfZeroDrawnAtRandomIsZeroAndStillTakesItsDraw)
{
    const ArctangentTable table = sample::makeArctangentTable();
    const struct {
        u8 flags;
        s32 draws; ///< three for each direction, and one for each radius drawn at random
    } cases[]{
        {0, 8},
        {emitter_flags::kWholeThrowRadius, 7},
        {emitter_flags::kWholeThrowRadius | emitter_flags::kWholeAimRadius, 6},
        {emitter_flags::kFlatThrow | emitter_flags::kFlatAim, 6},
    };
    for (const auto& c : cases) {
        WorldMapEmitters emitters;
        Emitter emitter = steadyEmitter();
        emitter.throwOffset = {1, 2, 3};
        emitter.aimOffset = {1, -98, 3};
        emitter.startColour = u32{c.flags} << 24;
        emitters.emitters.assign(kEmittersPerGroup, Emitter{});
        emitters.emitters[0] = emitter;
        startEmitterGroup(emitters, 0, EmitterPlace{{10, 20, 30, 0}}, std::nullopt);
        u32 seed = 5;
        updateEmitters(emitters, seed, table);
        const Particle& particle = emitters.particles[0];
        ASSERT_EQ(particle.shape, 1) << int(c.flags);
        // Nothing is added round either point: the particle leaves the throwing point, and has moved one tick
        // from it, straight up to the aiming point.
        EXPECT_EQ(particle.velocity[0], 0) << int(c.flags);
        EXPECT_EQ(particle.velocity[2], 0) << int(c.flags);
        EXPECT_LT(particle.velocity[1], 0) << int(c.flags);
        EXPECT_EQ(particle.position, (std::array<s32, 3>{11 << 12, (22 << 12) + particle.velocity[1], 33 << 12}))
            << int(c.flags);
        EXPECT_EQ(seed, drawnAfter(5, c.draws)) << int(c.flags);
    }
}

} // namespace
} // namespace corvath
