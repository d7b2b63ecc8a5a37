#include "Game/LampYard.h"

#include "Formats/GearPackWriter.h"
#include "Formats/MeshBuilder.h"
#include "Game/Actors.h"
#include "Game/Figures.h"
#include "Game/GearFrames.h"
#include "Game/MapKit.h"
#include "Game/Maps.h"
#include "Game/Sounds.h"
#include "disc/files/GameDirectories.h"
#include "gears/packs/FieldGearModel.h"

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

constexpr s16 kHalfWidth = 100;
constexpr s16 kHalfDepth = 70;

const FloorPlan kPlan{.xs = {-100, 0, 100}, .zs = {-70, 0, 70}, .cellAt = [](s16, s16, s16, s16) -> Cell {
                          return {Cell::Shape::Flat, 0, Material::Stone};
                      }};

MdlModel buildScenery()
{
    MeshBuilder mesh;
    kPlan.draw(mesh, 80, Material::Stone);
    const Surface wall = surfaceOf(Material::Planks, 72), post = surfaceOf(Material::Planks, 48);
    buildWalls(mesh, {-kHalfWidth, -kHalfDepth, kHalfWidth, kHalfDepth, 24, 8}, wall, wall);
    for (const s16 x : {-60, 60})
        mesh.box({s16(x - 4), -60, 52}, {s16(x + 4), 0, 60}, post, post);
    return mesh.model();
}

/// Only the gate's way in leads here; those before it stand in the middle of the yard. The lamplighter's frame is
/// counted as the yard is entered, and she stands in it while the game seats the party's second character in her gear
/// record, as a cleared game does.
std::string scripts()
{
    std::vector<WayIn> ways(kLampYardEntrance, {0, 0, Facing::North, kCameraLookingNorth});
    ways.push_back({-40, 0, Facing::East, kCameraLookingNorth});
    return scriptText(
        {.waysIn = std::move(ways),
         .song = SongNumber::Morning,
         .actors = concat(scriptOf(Lamplighter, 0), R"(
    SetGearPoolSize #64
    SetGearModel #)",
                          kLampFrameModel, R"(
    End
)",
                          doorScripts(WayBack, concat("ChangeMap #", kHomewardMap, " #", kFromLampYardEntrance)))});
}

} // namespace

void addLampYard(DiscBuilder& disc)
{
    disc.addFile(
        kFieldDirectory, fieldGearMotionFile(kLampFrameModel),
        writeMotionPack({bareFrameAtRest(kFrameBones, scaledLength(kHipHeight, kLamplighterSize))}, standingStill()));
    disc.addFile(kFieldDirectory, fieldGearMotionFile(kLampFrameModel) + 1,
                 writeGearModelPack(bareFrameModel(kFrameBones)));
    disc.addFile(kGearModelDirectory, kLampFrameBaseFile + 1u, writeGearModelPack(bareFrameModel(kFrameBones)));
    disc.addFile(
        kGearModelDirectory, kLampFrameBaseFile + 2u,
        writeMotionPack({bareFrameAtRest(kFrameBones, scaledLength(kHipHeight, kLamplighterSize))}, standingStill()));
    disc.addFile(kGearModelDirectory, kLamplighterBaseFile + 1u, writeGearModelPack(lamplighterModel()));
    disc.addFile(
        kGearModelDirectory, kLamplighterBaseFile + 2u,
        writeMotionPack({figureAtRest(kLamplighterLayout, kLamplighterBones, kLamplighterSize)}, standingStill()));

    std::vector<ActorDefinition> actors = partyActors({-40, 0, 0});
    placeActor(actors, WayBack, doorAt({-kHalfWidth + 4, 0, 0}));
    placeActor(actors, Lamplighter, figureAt({40, 0, 10}));
    MapArt yard = mapOf(kPlan, buildScenery(), scripts(), std::move(actors));
    yard.spriteFiles = {makeFigureSprite(kShepherdLook)};
    yard.spriteSlots = spriteSlotsFor(1);
    addMap(disc, kLampYardMap, yard);
}

} // namespace sample
