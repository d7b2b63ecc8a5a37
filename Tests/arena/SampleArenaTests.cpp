#include "Game/Arena.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "arena/bout/SkirrowArenaFrame.h"
#include "arena/bout/SkirrowRoundStart.h"
#include "arena/data/SkirrowData.h"
#include "arena/data/SkirrowScriptCheck.h"
#include "arena/gears/SkirrowGearAnimation.h"
#include "arena/gears/SkirrowGearSkeleton.h"
#include "arena/gears/SkirrowHitTest.h"
#include "arena/gears/SkirrowProjectiles.h"
#include "arena/menus/SkirrowCameras.h"
#include "arena/menus/SkirrowMenuTables.h"
#include "arena/sound/SkirrowEffectVoices.h"
#include "arena/sound/SkirrowSound.h"
#include "arena/state/SkirrowArena.h"
#include "arena/state/SkirrowCameraContext.h"
#include "base/ByteReader.h"
#include "disc/files/GameDirectories.h"
#include "disc/identity/DiscRelease.h"
#include "graphics/model/MdlModel.h"
#include "kernel/geometry/GteContext.h"
#include "kernel/geometry/Matrix.h"
#include "sound/GameSound.h"
#include "sound/SoundCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace corvath {
namespace {

using sample::require;

struct SampleArena : testing::Test {
    const sample::OpenedDisc disc = test::openSampleDisc();

    Bytes program() const
    {
        return require(readSkirrowFile(disc.image, disc.index, kProgramDirectory, kSkirrowProgramFile));
    }
};

TEST_F(SampleArena, TheBootGathersEveryPartOfTheArenasData)
{
    for (const DiscRelease release : {DiscRelease::UsaDisc1, DiscRelease::UsaUndubDisc1}) {
        const auto data = loadSkirrowData(disc.image, disc.index, disc.executable, release);
        ASSERT_OK(data);
        const SkirrowData& arena = **data;
        EXPECT_EQ(arena.program.roster[0], "BRAMBLE");
        EXPECT_EQ(arena.program.roster[13], "VORRASK");
        EXPECT_EQ(arena.program.words.text(SkirrowWord::Ready), "READY");
        EXPECT_EQ(arena.program.words.menus[4].size(), 7u);
        EXPECT_EQ(arena.heightfield.cells.size(), 16384u);
        EXPECT_EQ(arena.gearTable[1].hitPoints, sample::kArenaHitPoints);
        EXPECT_GE(arena.messages.table.count(), sample::kArenaFirstWonMessage + 2);
        EXPECT_GE(arena.effects.volumes.size(), 45u);
        // Every picture but the 22nd brings its palette.
        EXPECT_EQ(arena.pictures.uploads.size(), 2u * kSkirrowPictures - 1);
    }
}

// A gear that the menus offer and the disc lacks stops the game once it is chosen.
TEST_F(SampleArena, TheMenusOfferOnlyTheGearsWhoseFilesTheDiscHolds)
{
    const auto data = loadSkirrowData(disc.image, disc.index, disc.executable, DiscRelease::UsaDisc1);
    ASSERT_OK(data);
    for (const s32 level : {0, 1000}) {
        const auto offered = selectableGears((*data)->gearTable, level);
        ASSERT_OK(offered);
        EXPECT_EQ(*offered, (std::vector<u8>{0, 1})) << "at level " << level;
    }
    // And the gate gear, which the arena adds to them once every other has been beaten.
    for (const s32 gear : {0, 1, 22}) {
        const DiscFileRecord* file =
            disc.index.find(kSkirrowGearDirectory, static_cast<s32>(skirrowGearFileNumber(gear)));
        EXPECT_TRUE(file && file->holdsFile()) << "gear " << gear;
    }
}

TEST_F(SampleArena, TheProgramsScriptsShareTheirAreaWithTheEntriesAndTheDirections)
{
    const SkirrowProgramTables tables =
        require(parseSkirrowProgramBytes(program(), disc.executable, DiscRelease::UsaDisc1));
    EXPECT_EQ(tables.scriptArea.size(), 440u);
    EXPECT_EQ(tables.eleventhScript, 396);
    for (const u16 entry : tables.scriptEntries)
        EXPECT_LT(entry, 292);
    EXPECT_EQ(tables.scriptEntries[0], 0);
    // The entries' table lies inside the area, as its first u32 shows.
    EXPECT_EQ(loadAt<u32>(tables.scriptArea, 292), kSkirrowProgramAddress + 136264);
    // The last sixteen sound pairs are the bytes of sound lists 1 and 2.
    EXPECT_EQ(tables.soundPairs[64][0], tables.soundLists[1][0]);
    EXPECT_EQ(tables.soundPairs[79][1], tables.soundLists[2][15]);
}

TEST_F(SampleArena, EachGearHasItsSoundList)
{
    SkirrowProgramTables tables;
    for (size_t list = 0; list < tables.soundLists.size(); ++list)
        tables.soundLists[list].fill(static_cast<u8>(list));
    for (const auto& [gear, list] : {std::pair{9, 4}, {27, 3}, {29, 1}, {36, 2}, {0, 0}, {13, 0}, {48, 0}})
        EXPECT_EQ(gearSoundList(tables, gear)[0], list) << gear;
}

TEST_F(SampleArena, TheSamplesGearsHaveThirtySixMotionsAndBlowsBetweenTheirFists)
{
    for (const sample::ArenaGear gear : sample::kArenaGears) {
        const auto file = readSkirrowGearFile(disc.image, disc.index, static_cast<s32>(gear));
        ASSERT_OK(file);
        EXPECT_EQ(file->animationCount(), sample::kArenaMotions);
        EXPECT_EQ(file->jointCount(), 11);
        s32 blows = 0;
        for (const SkirrowGearEvent& event : file->events)
            blows += event.kind == SkirrowEventKind::Blow && event.pointAVertex != 0;
        EXPECT_GE(blows, 2);
        EXPECT_TRUE(file->hasEvents[3]);
        EXPECT_NE(file->body.bodyVertex, 0);
    }
}

// A fall lays the gear on the floor, not under it, and the motion after it stands the gear up again: the motions
// set the joints' fields outright, so one that leaves the pelvis out would keep it where the fall left it.
TEST_F(SampleArena, AFallenGearLiesOnTheFloorAndStandsUpWithTheNextMotion)
{
    constexpr s32 kFallMotions[] = {8, 13}, kNextMotions[] = {0, 1, 3, 17};
    for (const sample::ArenaGear gear : sample::kArenaGears) {
        const auto file = readSkirrowGearFile(disc.image, disc.index, static_cast<s32>(gear));
        ASSERT_OK(file);
        const SkirrowGearJointEntry& pelvis = file->joints[0];
        ASSERT_LT(pelvis.restOffset[1], 0);
        for (const s32 fall : kFallMotions)
            for (const s32 next : kNextMotions) {
                std::vector<SkirrowGearJoint> joints(file->joints.size());
                joints[0].offset = pelvis.restOffset;
                SkirrowGearAnimState state;
                startAnimation(state, *file, fall);
                s16 lowest = joints[0].offset[1];
                while (!advanceAnimation(state, *file, joints, 1, 0).finished)
                    lowest = std::max(lowest, joints[0].offset[1]);
                // y grows downward: the lying pelvis is still above the floor, by more than the boxes' half width.
                EXPECT_LE(lowest, -20) << "gear " << static_cast<s32>(gear) << " motion " << fall;
                EXPECT_NE(joints[0].rotation[0], 0) << "the fall lays the gear down";
                startAnimation(state, *file, next);
                advanceAnimation(state, *file, joints, 1, 0);
                EXPECT_EQ(joints[0].offset[1], pelvis.restOffset[1]) << fall << " then " << next;
                EXPECT_EQ(joints[0].rotation[0], 0) << fall << " then " << next;
            }
    }
}

// The motions set a joint's offset outright, so one that keys an offset keys it from the joint's rest place: but for
// the pelvis, which a fall lays down, no joint leaves its place by more than a breath (a standing torso once sank 30
// into the pelvis).
TEST_F(SampleArena, NoMotionCarriesAJointOffItsPlaceButThePelvis)
{
    for (const sample::ArenaGear gear : {sample::ArenaGear::Bramble, sample::ArenaGear::Thistle}) {
        const auto file = readSkirrowGearFile(disc.image, disc.index, static_cast<s32>(gear));
        ASSERT_OK(file);
        for (s32 motion = 0; motion < sample::kArenaMotions; ++motion) {
            std::vector<SkirrowGearJoint> joints(file->joints.size());
            for (size_t j = 0; j < joints.size(); ++j)
                joints[j].offset = file->joints[j].restOffset;
            SkirrowGearAnimState state;
            startAnimation(state, *file, motion);
            do
                for (size_t j = 1; j < joints.size(); ++j)
                    for (size_t axis = 0; axis < 3; ++axis)
                        ASSERT_LE(std::abs(joints[j].offset[axis] - file->joints[j].restOffset[axis]), 4)
                            << "gear " << static_cast<s32>(gear) << " motion " << motion << " joint " << j;
            while (!advanceAnimation(state, *file, joints, 1, 0).finished);
        }
    }
}

TEST_F(SampleArena, DamagedArenaFilesStopWithASentenceOrPlayOn)
{
    const Bytes bytes = program();
    const auto readsProgram = [&](const Bytes& copy) {
        const bool tables = parseSkirrowProgramBytes(copy, disc.executable, DiscRelease::UsaDisc1).ok();
        return parseSkirrowDrawingTables(copy, DiscRelease::UsaDisc1).ok() && tables;
    };
    EXPECT_GT(test::forEachMutation(bytes, readsProgram, {.cases = 200, .focusOffset = 136264, .focusLength = 6000}),
              0);

    const Bytes gear = sample::makeArenaGearFile(sample::ArenaGear::Thistle);
    const auto parsesGear = [](const Bytes& copy) {
        const auto parsed = parseSkirrowGearFile(copy);
        return parsed.ok() && readSkirrowGearTextures(*parsed, 0).ok() && readSkirrowGearPictures(*parsed, 1).ok();
    };
    EXPECT_GT(test::forEachMutation(gear, parsesGear, {.cases = 300}), 0);

    const Bytes pictures = require(readSkirrowFile(disc.image, disc.index, kSkirrowDirectory, kSkirrowPicturesFile));
    EXPECT_GT(test::forEachMutation(pictures, [](const Bytes& copy) { return parseSkirrowPictures(copy).ok(); },
                                    {.cases = 150}),
              0);
    const Bytes archive = require(readSkirrowFile(disc.image, disc.index, kSkirrowDirectory, kSkirrowArchiveFile));
    EXPECT_GT(test::forEachMutation(archive, [](const Bytes& copy) { return parseSkirrowGearTable(copy).ok(); },
                                    {.cases = 150}),
              0);
}

TEST(SkirrowArena, StartsInTheBoutWithGearOneOnItsSideAndTheScreenScaleOfItsPicture)
{
    const auto data = std::make_unique<SkirrowData>();
    u32 seed = 1;
    SkirrowArena arena(*data, seed);
    EXPECT_EQ(arena.state, SkirrowArenaState::Bout);
    EXPECT_EQ(arena.frameLength, 2);
    EXPECT_EQ(arena.gears[0].side(), 0u);
    EXPECT_EQ(arena.gears[1].status.bits(), 0x8000000u);
    EXPECT_EQ(arena.camera.projection, 192);
    const Matrix scale = skirrowScreenScale(arena.camera);
    EXPECT_EQ(scale.m[0][0], 2790);
    EXPECT_EQ(scale.m[1][1], 2534);
    EXPECT_EQ(scale.m[2][2], 4096);
    EXPECT_EQ(arena.draw(), static_cast<s32>((1u * 1103515245u + 12345u) >> 16 & 0x7FFF));
}

} // namespace
} // namespace corvath

namespace corvath {
namespace {

// A blow that lands plays the target's clean-hit sound from its sound list through the arena's voices, and the
// mixer's output carries it; before the hit it is silent.
TEST_F(SampleArena, AHitsEffectSoundsThroughTheMixer)
{
    const auto data = loadSkirrowData(disc.image, disc.index, disc.executable, DiscRelease::UsaDisc1);
    ASSERT_OK(data);
    const std::unique_ptr<GameSound> game = require(startGameSound(disc.image));
    SoundCore& core = *game->core();
    SkirrowSound sound(core, (*data)->effects, nullptr);
    ASSERT_TRUE(sound.effectsRegistered());
    u32 seed = 1;
    SkirrowArena arena(**data, seed);
    initVoices(arena.voices, &sound);
    SkirrowGearFile file;
    file.body.kept19 = 60;
    SkirrowGear& target = arena.gears[0];
    target.file = &file;
    target.soundList = &gearSoundList((*data)->program, 1);
    target.position = target.centrePoint = {16000, 0, 16000};
    target.bodyPoint = {16000, -300, 16000};
    SkirrowHitSlot& slot = arena.gears[1].hitSlots[0];
    slot.corners[0] = {16000, -100, 16040};
    slot.corners[1] = {16000, -100, 16300};
    slot.flags = SkirrowHitSlotFlag::Blade;
    slot.state = SkirrowHitSlotState::Armed;
    slot.damage = 10;
    slot.sound = 12;

    GteContext camera;
    camera.rotation = kIdentityMatrix;
    camera.offsetX = 160 << 16;
    camera.offsetY = 109 << 16;
    camera.projection = 192;
    const LongVector listener{16000, -100, 15000};
    std::vector<s16> out(2 * 4410);
    const auto loudest = [&] {
        core.render(out);
        s32 most = 0;
        for (const s16 sample : out)
            most = std::max(most, std::abs(s32{sample}));
        return most;
    };

    updatePositionalVoices(arena.voices, camera, listener);
    EXPECT_EQ(loudest(), 0);
    testSkirrowHits(arena, target);
    ASSERT_NE(target.hitReaction, 0);
    EXPECT_TRUE(arena.voices.voices[0].active);
    updatePositionalVoices(arena.voices, camera, listener);
    EXPECT_GT(loudest(), 1000);
    releaseFinishedVoices(arena.voices);
    EXPECT_TRUE(arena.voices.voices[0].active);
}

} // namespace
} // namespace corvath

namespace corvath {
namespace {

// The tutorial's view of gear 1's front stands 224 before it and 208 above its feet, looking at a point 192 above
// them: the sample's gears are built to that measure, so each, standing there, shows its torso and head whole in the
// picture, with the camera outside it.
TEST_F(SampleArena, TheViewOfGearOnesFrontSeesItsTorsoAndHeadWhole)
{
    const auto data = loadSkirrowData(disc.image, disc.index, disc.executable, DiscRelease::UsaDisc1);
    ASSERT_OK(data);
    for (const sample::ArenaGear gear : sample::kArenaGears) {
        u32 seed = 1;
        SkirrowArena arena(**data, seed);
        std::array<SkirrowGearFile, 2> files;
        for (const u8 side : {0, 1}) {
            const s32 number = side == 0 ? 0 : static_cast<s32>(gear);
            files[side] = require(readSkirrowGearFile(disc.image, disc.index, number));
            const auto parts = readMdlModel(ByteSpan(files[side].bytes).subspan(files[side].modelOffset));
            ASSERT_OK(parts);
            ASSERT_OK(arena.setGear(side, number, files[side], (*data)->gearTable[number], parts->parts));
        }
        startSkirrowRound(arena);
        SkirrowInput idle;
        idle.ports[0].kind = SkirrowPortKind::Digital;
        tickSkirrowArena(arena, {.records = std::span(&idle, 1)});
        arena.script.tutorialCamera = 5;
        tutorialCamera(arena);
        const GteContext view = makeSkirrowCameraContext(arena);
        const SkirrowGear& standing = arena.gears[1];
        for (const s32 joint : {1, 2}) {
            const SkirrowGearJoint& held = standing.model.joints[static_cast<size_t>(joint)];
            const size_t vertices = standing.model.parts[static_cast<size_t>(held.part)].vertices.size();
            for (size_t vertex = 1; vertex <= vertices; ++vertex) {
                const LongVector point = modelPoint(standing.model, joint, static_cast<s32>(vertex), standing);
                const ProjectedVertex seen = projectVertex(view, toShortVector(point - arena.camera.target));
                EXPECT_GT(seen.z, 0) << "gear " << int(gear) << " joint " << joint;
                EXPECT_TRUE(seen.x >= 0 && seen.x < arena.camera.screenWidth && seen.y >= 0 &&
                            seen.y < arena.camera.screenHeight)
                    << "gear " << int(gear) << " joint " << joint << " vertex " << vertex << " at " << seen.x << ", "
                    << seen.y;
            }
        }
    }
}

// Two of the sample's gears played by the computer at its hardest fight: their blows reach each other and hit
// points fall, and the bout never stops with a fault.
TEST_F(SampleArena, TheComputerFightsTheComputer)
{
    const auto data = loadSkirrowData(disc.image, disc.index, disc.executable, DiscRelease::UsaDisc1);
    ASSERT_OK(data);
    u32 seed = 2024;
    SkirrowArena arena(**data, seed);
    std::array<SkirrowGearFile, 2> files;
    for (const u8 side : {0, 1}) {
        files[side] = require(readSkirrowGearFile(disc.image, disc.index, side));
        const auto parts = readMdlModel(ByteSpan(files[side].bytes).subspan(files[side].modelOffset));
        ASSERT_OK(parts);
        ASSERT_OK(arena.setGear(side, side, files[side], (*data)->gearTable[side], parts->parts));
    }
    arena.match.kind = SkirrowMatchKind::ComputerVersusComputer;
    arena.match.computerControlled = {true, true};
    arena.match.computerLevel = 2;
    startSkirrowRound(arena);
    // A pad at rest in port 1: an empty port would pause the bout.
    SkirrowInput idle;
    idle.ports[0].kind = SkirrowPortKind::Digital;
    std::array<s32, 2> hits{};
    std::array<std::set<SkirrowAiState>, 2> states;
    for (s32 frame = 0; frame < 3000 && !arena.bout.roundOver; ++frame) {
        tickSkirrowArena(arena, {.records = std::span(&idle, 1)});
        ASSERT_EQ(arena.fault, SkirrowFault::None) << "frame " << frame;
        for (const u32 side : {0u, 1u}) {
            hits[side] = arena.gears[side].hitsReceived;
            states[side].insert(arena.ai[side].state);
        }
    }
    EXPECT_GT(hits[0] + hits[1], 0);
    // Each computer holds, attacks, retreats and approaches in the bout.
    for (const u32 side : {0u, 1u})
        EXPECT_EQ(states[side].size(), 4u) << "side " << side;
    EXPECT_LT(std::min(arena.gears[0].hitPoints, arena.gears[1].hitPoints), 300);
}

} // namespace
} // namespace corvath

namespace corvath {
namespace {

/// What one frame of a projectile's flight leaves behind it.
struct Trail {
    s32 pointEffects = 0, linkedEffects = 0, sparks = 0;
    bool operator==(const Trail&) const = default;
};

Trail trailOf(const SkirrowArena& arena)
{
    Trail trail;
    for (const SkirrowEffect& effect : arena.effects.effects) {
        trail.pointEffects += effect.active && effect.link == SkirrowEffectLink::Point;
        trail.linkedEffects += effect.active && effect.link == SkirrowEffectLink::Linked;
    }
    trail.sparks = arena.effects.sparkCount;
    return trail;
}

struct RangedMove {
    u8 move;
    s32 kind;
    SkirrowProjectileMotion motion;
    SkirrowProjectileBehaviour behaviour;
    Trail trail;
};

// The sample's moves 8 to 14 each launch one of the seven kinds, and among them every way of flying: two half steps
// with a puff after each, a puff, a spark, a linked mark, a pale spark and both of the last; speeding up, ever more
// homing and straight.
TEST_F(SampleArena, EachRangedMoveLaunchesItsKindOfProjectileWhichFliesAndMarksItsWay)
{
    using enum SkirrowProjectileMotion;
    using enum SkirrowProjectileBehaviour;
    constexpr std::array<RangedMove, kSkirrowProjectileKinds> kMoves{{
        {8, 0, Puffs, Straight, {1, 0, 0}},
        {9, 1, HalfSteps, None, {2, 0, 0}},
        {10, 2, Sparks, Accelerating, {0, 0, 1}},
        {11, 3, Linked, None, {0, 1, 0}},
        {12, 4, ColouredSparks, EverMoreHoming, {0, 0, 1}},
        {13, 5, ColouredSparksLinked, None, {0, 1, 1}},
        {14, 6, Sparks, Straight, {0, 0, 1}},
    }};
    const auto data = loadSkirrowData(disc.image, disc.index, disc.executable, DiscRelease::UsaDisc1);
    ASSERT_OK(data);
    std::array<SkirrowGearFile, 2> files;
    for (const u8 side : {0, 1})
        files[side] = require(readSkirrowGearFile(disc.image, disc.index, side));
    for (const RangedMove& ranged : kMoves) {
        u32 seed = 77;
        SkirrowArena arena(**data, seed);
        for (const u8 side : {0, 1}) {
            const auto parts = readMdlModel(ByteSpan(files[side].bytes).subspan(files[side].modelOffset));
            ASSERT_OK(parts);
            ASSERT_OK(arena.setGear(side, side, files[side], (*data)->gearTable[side], parts->parts));
        }
        startSkirrowRound(arena);
        arena.frameCounter = 5;
        SkirrowGear& gear = arena.gears[0];
        gear.motion = static_cast<u8>(kSkirrowMoveFirstMotion + ranged.move);
        gear.currentSpecialMove = ranged.move;
        gear.attackStrength = 33;
        poseSkeleton(gear.model);
        const SkirrowGearEventSpan& span = files[0].eventSpans[gear.motion].at(0);
        gear.runMotionEvents(arena, span.firstFrame, 1);

        const SkirrowProjectile& shot = gear.projectiles[0];
        ASSERT_TRUE(shot.flying()) << "move " << int{ranged.move};
        EXPECT_FALSE(gear.projectiles[1].flying()) << "one shot a move";
        const SkirrowProjectileKindEntry kind =
            readProjectileKind((*data)->program.projectileKinds[static_cast<size_t>(ranged.kind)]);
        EXPECT_EQ(kind.motion, ranged.motion) << "kind " << ranged.kind;
        EXPECT_EQ(kind.behaviour, ranged.behaviour) << "kind " << ranged.kind;
        EXPECT_EQ(shot.motion, kind.motion);
        EXPECT_EQ(shot.behaviour, kind.behaviour);
        EXPECT_EQ(shot.countdown, kind.countdown);
        EXPECT_EQ(shot.turn, kind.turn);
        // The special strike's bolt strikes with the gear table's hit value, the others with the move's strength.
        EXPECT_EQ(shot.damage, ranged.kind == 0 ? (*data)->gearTable[0].hitValue : 33);

        arena.effects = {};
        const LongVector from = shot.position;
        stepSkirrowProjectiles(arena, gear);
        ASSERT_TRUE(shot.flying());
        EXPECT_EQ(shot.previous, from);
        EXPECT_EQ(shot.countdown, kind.countdown - 1);
        EXPECT_EQ(trailOf(arena), ranged.trail) << "kind " << ranged.kind;
        switch (ranged.behaviour) {
        case Accelerating: EXPECT_EQ(shot.speed, kind.speed + 16); break;
        case EverMoreHoming: EXPECT_EQ(shot.turn, 1536 - (kind.countdown - 1) * 48); break;
        case Straight: EXPECT_EQ(shot.turn, 0); break;
        case None:
            EXPECT_EQ(shot.speed, kind.speed);
            EXPECT_EQ(shot.turn, kind.turn);
            break;
        }
        // Frame 5 and slot 0: green (5 x 64 - 1) as a byte.
        if (ranged.motion == Sparks) {
            EXPECT_EQ(arena.effects.sparks[0].colour, (std::array<u8, 3>{255, 63, 64}));
        }
        if (ranged.motion == ColouredSparks || ranged.motion == ColouredSparksLinked) {
            const auto& colour = arena.effects.sparks[0].colour;
            EXPECT_EQ(colour[0], colour[1]);
            EXPECT_GE(colour[0], 64);
            EXPECT_EQ(colour[2], 255);
        }
    }
}

} // namespace
} // namespace corvath
