/*
 * Builds a walled yard in two steps that share one flat floor plan and the yard's sizes. The mesh
 * of floor, walls and gate is made first, so that the caller can add scenery and hand the finished
 * model back in the yard's record; the second step turns that record into a map with actors and
 * scripts. Whether the record has words decides four things together: the figure's solid body, its
 * talk script, its reach actor and the map's message.
 */
#include "Game/WalledYard.h"

#include "Game/Actors.h"
#include "Game/Figures.h"
#include "Game/GearFrames.h"
#include "Game/Maps.h"
#include "Game/Sounds.h"
#include "disc/files/GameDirectories.h"
#include "gears/packs/FieldGearModel.h"

namespace sample {
namespace {

const FloorPlan kPlan{.xs = {-kYardHalfWidth, 0, kYardHalfWidth},
                      .zs = {-kYardHalfDepth, 0, kYardHalfDepth},
                      .cellAt = [](s16, s16, s16, s16) -> Cell {
                          return {Cell::Shape::Flat, 0, Material::Stone};
                      }};

/// A figure with words stands in its frame as solid as anyone else, and says them as they do.
std::string wordsScripts(const WalledYard& yard)
{
    if (!yard.words)
        return {};
    // Message 0 is the yard's words, the single message that `addWalledYard` stores.
    return concat(scriptOf(yard.figure, 2), R"(
    HideFieldHud
    Message msg0 0
    WaitMessageClosed
    ShowFieldHud
    End
)",
                  talkReachScripts(yard.figureReach, yard.figure));
}

/// The figure's frame is counted as the yard is entered.
std::string scripts(const WalledYard& yard)
{
    return scriptText(
        {.waysIn = yard.waysIn,
         .song = SongNumber::Morning,
         .actors = concat(
             scriptOf(yard.figure, 0), "\n",
             yard.words ? solidThingBody(kTalkerHalfWidth, kTalkerHalfDepth) : std::string(),
             R"(    SetGearPoolSize #64
    SetGearModel #)",
             yard.frameModel, R"(
; It stands looking south, toward the camera.
    SetFacingCode 1
    End
)",
             sideGateScripts(yard.gate, concat("ChangeMap #", kHomewardMap, " #", yard.wayBack), kYardGateHalfWidth),
             wordsScripts(yard))});
}

} // namespace

MeshBuilder walledYardMesh(const Surface& wall, s16 gateWall)
{
    constexpr s16 kGateHeight = 48, kGateDepth = 8;
    MeshBuilder mesh;
    kPlan.draw(mesh, 80, Material::Stone);
    buildWalls(mesh, {-kYardHalfWidth, -kYardHalfDepth, kYardHalfWidth, kYardHalfDepth, 24, 8}, wall, wall);
    // The planks stand out into the yard from either wall: a wall at 100 gives 92, one at -100
    // gives -92. The box below sorts the two, so its low corner stays the smaller x.
    const s16 inside = gateWall > 0 ? static_cast<s16>(gateWall - kGateDepth) : static_cast<s16>(gateWall + kGateDepth);
    mesh.box({std::min(gateWall, inside), -kGateHeight, -kYardGateHalfWidth},
             {std::max(gateWall, inside), 0, kYardGateHalfWidth}, surfaceOf(Material::Door),
             surfaceOf(Material::Planks, 96));
    return mesh;
}

void addBareFrame(DiscBuilder& disc, u32 fieldModel, u8 baseFile, size_t bones, s16 hipHeight)
{
    const Bytes frame = writeGearModelPack(bareFrameModel(bones));
    const Bytes still = writeMotionPack({bareFrameAtRest(bones, hipHeight)}, standingStill());
    // The two directories take the pair in opposite orders: motion before model here, model before
    // motion among the gear model files.
    disc.addFile(kFieldDirectory, fieldGearMotionFile(fieldModel), still);
    disc.addFile(kFieldDirectory, fieldGearMotionFile(fieldModel) + 1, frame);
    disc.addFile(kGearModelDirectory, baseFile + 1u, frame);
    disc.addFile(kGearModelDirectory, baseFile + 2u, still);
}

void addWalledYard(DiscBuilder& disc, const WalledYard& yard)
{
    std::vector<ActorDefinition> actors = partyActors(yard.partyAt);
    placeActor(actors, yard.gate, sideGateAt({yard.gateWall, 0, 0}));
    placeActor(actors, yard.figure, figureAt(yard.figureAt));
    // Without words `figureReach` keeps its default of 0, and placing it would write to actor 0.
    if (yard.words)
        placeActor(actors, yard.figureReach, talkReachAt(yard.figureAt));
    MapArt map = mapOf(kPlan, yard.scenery, scripts(yard), std::move(actors));
    map.spriteFiles = {makeFigureSprite(kShepherdLook)};
    map.spriteSlots = spriteSlotsFor(1);
    if (yard.words)
        map.messages = {*yard.words};
    addMap(disc, yard.map, map);
}

} // namespace sample
