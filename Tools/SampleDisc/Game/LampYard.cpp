#include "Game/LampYard.h"

#include "Formats/GearPackWriter.h"
#include "Formats/MeshBuilder.h"
#include "Game/Actors.h"
#include "Game/GearFrames.h"
#include "Game/Maps.h"
#include "Game/WalledYard.h"
#include "disc/files/GameDirectories.h"

namespace sample {
namespace {

using namespace lampyard;

/// The skeletons that the pairing of gear 10 over gear 2 was drawn up for: the frame's 69 bones and the
/// lamplighter's 59, not counting the root.
constexpr size_t kFrameBones = 69;
constexpr size_t kLamplighterBones = 59;

/// The frame's first bone stands where the lamplighter's hips do, so that the pairing sets her on her feet.
constexpr s16 kHipHeight = -72;
/// She is drawn full size and stands a little taller than the hero.
constexpr s32 kLamplighterSize = 60;

enum LamplighterPart : s16 { Hips, Coat, Head, Hat, LeftLeg, RightLeg, LeftFoot, RightFoot, LeftArm, RightArm, Lamp };

/// The legs are those that the pairing fits to the ground.
constexpr std::array kLamplighterLayout{
    FigureBone{1, 0, {0, kHipHeight, 0}, Hips},
    FigureBone{2, 1, {0, -12, 0}, Coat},
    FigureBone{3, 2, {0, -48, 0}, Head},
    FigureBone{4, 3, {0, -27, 0}, Hat},
    FigureBone{5, 1, {-12, 6, 0}, LeftLeg},
    FigureBone{6, 5, {0, 30, 0}},
    FigureBone{34, 6, {0, 30, 0}, LeftFoot},
    FigureBone{12, 1, {12, 6, 0}, RightLeg},
    FigureBone{13, 12, {0, 30, 0}},
    FigureBone{40, 13, {0, 30, 0}, RightFoot},
    FigureBone{7, 2, {-24, -39, 0}, LeftArm},
    FigureBone{14, 2, {24, -39, 0}, RightArm},
    FigureBone{20, 14, {6, 42, -12}, Lamp},
};

GearModelPack lamplighterModel()
{
    const Surface coat{.colour = {60, 86, 150}}, skin{.colour = {232, 190, 150}}, hat{.colour = {48, 40, 36}},
        boots{.colour = {70, 50, 34}}, brass{.colour = {200, 160, 60}}, glow{.colour = {255, 226, 130}};
    const auto piece = [](auto build) {
        MeshBuilder mesh;
        build(mesh);
        return mesh.part();
    };
    return figureOnBones(
        {
            piece([&](MeshBuilder& m) {
                m.box({-18, -9, -12}, {18, 9, 12}, coat, coat);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-21, -39, -12}, {21, 9, 12}, coat, coat);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-12, -24, -12}, {12, 0, 12}, skin, skin);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-18, -9, -18}, {18, 0, 18}, hat, hat).box({-12, -24, -12}, {12, -9, 12}, hat, hat);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-6, 0, -6}, {6, 60, 6}, coat, coat);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-6, 0, -6}, {6, 60, 6}, coat, coat);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-9, -3, -15}, {9, 6, 9}, boots, boots);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-9, -3, -15}, {9, 6, 9}, boots, boots);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-6, 0, -6}, {6, 45, 6}, coat, coat);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-6, 0, -6}, {6, 45, 6}, coat, coat);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-9, 0, -9}, {9, 6, 9}, brass, brass).box({-6, 6, -6}, {6, 24, 6}, glow, glow);
            }),
        },
        kLamplighterLayout, kLamplighterBones, kLamplighterSize);
}

/// The gate back to the path is in the west wall, toward it.
constexpr s16 kGateWall = -kYardHalfWidth;
constexpr MapPoint kWayIn{-40, 0, 0};
static_assert(kWayIn.x - kGateWall > kSideGateReachOut);

/// Plank walls, and two posts at the back.
MdlModel buildScenery()
{
    const Surface wall = surfaceOf(Material::Planks, 72), post = surfaceOf(Material::Planks, 48);
    MeshBuilder mesh = walledYardMesh(wall, kGateWall);
    for (const s16 x : {-60, 60})
        mesh.box({s16(x - 4), -60, 52}, {s16(x + 4), 0, 60}, post, post);
    return mesh.model();
}

/// Only the gate's way in leads here; those before it stand where it does, clear of the lamplighter's body. She stands
/// in her frame while the game seats the party's second character in her gear record, as a cleared game does.
std::vector<WayIn> waysIn()
{
    return std::vector<WayIn>(kLampYardEntrance + 1, {kWayIn.x, kWayIn.z, Facing::East, kCameraLookingNorth});
}

} // namespace

void addLampYard(DiscBuilder& disc)
{
    addBareFrame(disc, kLampFrameModel, kLampFrameBaseFile, kFrameBones, scaledLength(kHipHeight, kLamplighterSize));
    disc.addFile(kGearModelDirectory, kLamplighterBaseFile + 1u, writeGearModelPack(lamplighterModel()));
    disc.addFile(
        kGearModelDirectory, kLamplighterBaseFile + 2u,
        writeMotionPack({figureAtRest(kLamplighterLayout, kLamplighterBones, kLamplighterSize)}, standingStill()));
    addWalledYard(disc, {.map = kLampYardMap,
                         .waysIn = waysIn(),
                         .gate = WayBack,
                         .figure = Lamplighter,
                         .wayBack = kFromLampYardEntrance,
                         .frameModel = kLampFrameModel,
                         .partyAt = kWayIn,
                         .figureAt = {40, 0, 10},
                         .gateWall = kGateWall,
                         .scenery = buildScenery(),
                         .words = "The lamps along the path are\nmine to light. Mind the gate on\nyour way home!",
                         .figureReach = LamplighterReach});
}

} // namespace sample
