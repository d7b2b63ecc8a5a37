/*
 * Finds the floor that an actor's next step meets in a layer, and orders the floors found. A probe
 * walks from the actor's known triangle in that layer to the position plus the velocity, and then
 * fills in that layer's share of the results. Sorting moves the floors only, so it must come after
 * the probes, which store each floor by its layer number.
 */
#include "field/map/LayerResults.h"

#include "field/map/TriangleWalk.h"
#include "field/state/FieldState.h"

#include <algorithm>

namespace corvath {

bool floorAttributesApply(const FieldState& state, const FieldActor& actor, u32 layer)
{
    return !state.party.partyActorsPaused && !actor.flags.has(attributesOffFlag(layer));
}

LayerProbe locateActorInLayer(const FieldState& state, const FieldActor& actor, u32 layer, LayerResults& results)
{
    const Walkmesh* walkmesh = state.map.walkmesh;
    if (!walkmesh || layer >= std::min(walkmesh->layers.size(), kMaxWalkmeshLayers))
        return LayerProbe::BadData;
    // The walk goes from neighbour to neighbour and needs a triangle to start from.
    if (actor.layerTriangles[layer] == kNoTriangle)
        return LayerProbe::NotFound;

    const WalkmeshLayer& mesh = walkmesh->layers[layer];
    const LongVector probe = actor.position + actor.velocity;
    const TriangleWalk walk = walkTriangles(mesh, actor.layerTriangles[layer], PackedPoint::ofPosition(probe),
                                            PackedPoint::ofPosition(actor.position));
    // Up to here the results are untouched, so a layer that is not found keeps what the caller put
    // there.
    if (walk.outcome != WalkOutcome::Inside)
        return walk.outcome == WalkOutcome::Bad ? LayerProbe::BadData : LayerProbe::NotFound;
    const auto attribute = walkmesh->attributeOf(layer, walk.triangle);
    if (!attribute)
        return LayerProbe::BadData;

    // Positions carry 16 fraction bits; the plane is asked in whole units.
    const FloorPlane plane = mesh.floorAt(walk.triangle, probe.x >> 16, probe.z >> 16);
    results.triangles[layer] = wrap16(walk.triangle);
    results.normals[layer] = plane.normal;
    LayerFloor& floor = results.floors[layer];
    // Blocked ground is still `Found`, with its triangle and normal stored; only its height says
    // that there is no floor.
    if (floorAttributesApply(state, actor, layer) && attribute->has(FloorFlag::Blocking)) {
        floor.height = floor.top = kNoFloor;
        return LayerProbe::Found;
    }
    // The step that set the velocity has worked out the height of the actor's own layer already.
    const bool steps = actor.velocity.x != 0 || actor.velocity.z != 0;
    floor.height = steps && static_cast<s32>(layer) == actor.walkmeshLayer ? actor.drawnHeight : plane.height;
    // Larger values lie lower: a rise of 5 puts `top` 20 below `height`, and a negative rise
    // counts as 0.
    floor.top = floor.height + 4 * std::max<s32>(mesh.triangles[walk.triangle].rise, 0);
    return LayerProbe::Found;
}

void sortLayerResults(LayerResults& results)
{
    // Three compares sort three floors: 30, 20, 10 becomes 20, 30, 10, then 20, 10, 30, then 10,
    // 20, 30. The fourth floor stays where it is. Each floor's `layer` moves with it and still
    // finds its triangle and normal.
    for (const size_t i : {0, 1, 0})
        if (results.floors[i + 1].height < results.floors[i].height)
            std::swap(results.floors[i], results.floors[i + 1]);
}

} // namespace corvath
