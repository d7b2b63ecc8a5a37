#include "Game/Shrine.h"

#include "Formats/BattleSequenceWriter.h"
#include "Formats/GearPackWriter.h"
#include "Formats/MeshBuilder.h"
#include "Game/Actors.h"
#include "Game/GearFrames.h"
#include "Game/Maps.h"
#include "Game/WalledYard.h"
#include "disc/files/GameDirectories.h"

namespace sample {
namespace {

using namespace shrine;

/// The skeletons that the pairing of gear 15 was drawn up for: the frame's 70 bones and the knight's 36, not counting
/// the root.
constexpr size_t kFrameBones = 70;
constexpr size_t kKnightBones = 36;

/// The frame's first bone stands where the knight's hips do, so that the pairing sets him on his feet.
constexpr s16 kHipHeight = -75;
/// He is drawn full size and stands a head taller than the hero.
constexpr s32 kKnightSize = 70;

enum KnightPart : s16 {
    Hips,
    Chest,
    Head,
    Helm,
    LeftLeg,
    RightLeg,
    LeftFoot,
    RightFoot,
    LeftArm,
    RightArm,
    Shield,
    Spear
};

constexpr std::array kKnightLayout{
    FigureBone{1, 0, {0, kHipHeight, 0}, Hips},
    FigureBone{2, 1, {0, -12, 0}, Chest},
    FigureBone{3, 2, {0, -48, 0}, Head},
    FigureBone{4, 3, {0, -24, 0}, Helm},
    FigureBone{5, 1, {-12, 6, 0}, LeftLeg},
    FigureBone{6, 5, {0, 30, 0}},
    FigureBone{7, 6, {0, 33, 0}, LeftFoot},
    FigureBone{8, 1, {12, 6, 0}, RightLeg},
    FigureBone{9, 8, {0, 30, 0}},
    FigureBone{10, 9, {0, 33, 0}, RightFoot},
    FigureBone{11, 2, {-27, -39, 0}, LeftArm},
    FigureBone{12, 2, {27, -39, 0}, RightArm},
    FigureBone{13, 11, {-6, 24, -9}, Shield},
    FigureBone{14, 12, {3, 42, -9}, Spear},
};

GearModelPack knightModel()
{
    const Surface plate{.colour = {150, 156, 170}}, dark{.colour = {80, 84, 98}}, face{.colour = {214, 176, 140}},
        bronze{.colour = {186, 138, 64}}, plume{.colour = {176, 40, 44}}, shaft{.colour = {110, 78, 48}};
    const auto piece = [](auto build) {
        MeshBuilder mesh;
        build(mesh);
        return mesh.part();
    };
    return figureOnBones(
        {
            piece([&](MeshBuilder& m) {
                m.box({-18, -9, -12}, {18, 9, 12}, dark, dark);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-24, -39, -14}, {24, 9, 14}, plate, plate);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-12, -24, -12}, {12, 0, 12}, plate, plate).box({-9, -18, -13}, {9, -9, -12}, face, face);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-3, -15, -12}, {3, 0, 14}, plume, plume);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-7, 0, -7}, {7, 63, 7}, plate, plate);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-7, 0, -7}, {7, 63, 7}, plate, plate);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-9, -3, -15}, {9, 6, 9}, dark, dark);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-9, -3, -15}, {9, 6, 9}, dark, dark);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-7, 0, -7}, {7, 45, 7}, plate, plate);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-7, 0, -7}, {7, 45, 7}, plate, plate);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-3, -21, -15}, {3, 21, 15}, bronze, bronze).box({-5, -6, -5}, {-3, 6, 5}, plume, plume);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-2, -96, -2}, {2, 36, 2}, shaft, shaft).box({-4, -114, -4}, {4, -96, 4}, bronze, bronze);
            }),
        },
        kKnightLayout, kKnightBones, kKnightSize);
}

/// The gate back to the path is in the east wall, toward it.
constexpr s16 kGateWall = kYardHalfWidth;
constexpr MapPoint kWayIn{40, 0, 0};
static_assert(kGateWall - kWayIn.x > kSideGateReachOut);

/// Stone walls, and two pillars at the back.
MdlModel buildScenery()
{
    const Surface wall = surfaceOf(Material::Stone, 72), pillar = surfaceOf(Material::Stone, 104);
    MeshBuilder mesh = walledYardMesh(wall, kGateWall);
    for (const s16 x : {-80, 0})
        mesh.box({s16(x - 8), -96, 50}, {s16(x + 8), 0, 62}, pillar, pillar);
    return mesh.model();
}

} // namespace

void addShrine(DiscBuilder& disc)
{
    addBareFrame(disc, kShrineFrameModel, kShrineFrameBaseFile, kFrameBones, scaledLength(kHipHeight, kKnightSize));
    // Scene N's graphics are file 2N + 3 of the battle scenes' directory; the battles write the scene's own file.
    disc.addFile(
        13, 2 * kKnightScene + 3,
        writeSceneGraphics(
            {{.isModel = true,
              .first = writeGearModelPack(knightModel()),
              .second = writeMotionPack({figureAtRest(kKnightLayout, kKnightBones, kKnightSize)}, standingStill())}}));

    // The gate's way in is the only one; the knight stands in his frame while the hero goes in her other form.
    addWalledYard(disc, {.map = kShrineMap,
                         .waysIn = {{kWayIn.x, kWayIn.z, Facing::West, kCameraLookingNorth}},
                         .gate = WayBack,
                         .figure = Knight,
                         .wayBack = kFromShrineEntrance,
                         .frameModel = kShrineFrameModel,
                         .partyAt = kWayIn,
                         .figureAt = {-40, 0, 10},
                         .gateWall = kGateWall,
                         .scenery = buildScenery()});
}

} // namespace sample
