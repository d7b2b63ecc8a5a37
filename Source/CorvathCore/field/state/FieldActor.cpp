/*
 * Resets actors and stands them on the walkmesh. Both placing methods first refresh the triangles
 * through `locateInLayers`, then read the floor's attribute from them with `floorAttribute`, and
 * finally let `standAt` bring actor and slot into step. That order is needed, since the attribute
 * is looked up by the stored triangle.
 */
#include "field/state/FieldActor.h"

#include "field/map/Walkmesh.h"
#include "field/state/ActorSlot.h"

namespace corvath {
namespace {

bool namesLayer(const FieldActor& actor)
{
    return actor.walkmeshLayer >= 0 && actor.walkmeshLayer < s16{kMaxWalkmeshLayers};
}

/// Finds the actor's triangle in every layer but the camera's, and gives the floor of its own.
std::optional<LocatedFloor> locateInLayers(FieldActor& actor, const Walkmesh& walkmesh, s16 x, s16 z)
{
    // Guards the fixed triangle array against a map with more layers than it holds.
    if (walkmesh.actorLayerCount() > actor.layerTriangles.size())
        return std::nullopt;
    LocatedFloor own;
    for (size_t layer = 0; layer < walkmesh.actorLayerCount(); ++layer) {
        const LocatedFloor floor = walkmesh.layers[layer].locate(x, z).value_or(LocatedFloor{});
        actor.layerTriangles[layer] = floor.triangle;
        // If the actor's layer is not among those searched, the result is a default floor, not an
        // empty optional.
        if (static_cast<s16>(layer) == actor.walkmeshLayer)
            own = floor;
    }
    return own;
}

void standAt(FieldActor& actor, ActorSlot& slot, const LongVector& units)
{
    // Actor position is 16.16 and the slot's is whole units; both are written here so that they
    // agree.
    actor.position = units << 16;
    actor.drawnHeight = static_cast<s16>(units.y);
    slot.setBothPositions(units);
}

} // namespace

void FieldActor::reset(u16 randomValue)
{
    // Everything not copied back below falls to its initialiser, so a new field that must outlive
    // a reset needs a line here.
    const FieldActor old = *this;
    *this = {};
    wanderCounter = static_cast<s16>(randomValue);
    position = old.position;
    previousPosition = old.previousPosition;
    sprite.kind = old.sprite.kind;
    sprite.number = old.sprite.number;
    sprite.source = old.sprite.source;
    sprite.palette = old.sprite.palette;
    sprite.noAnimationCheck = old.sprite.noAnimationCheck;
    gearSlot = old.gearSlot;
    message.choiceResult = old.message.choiceResult;
    partValues = old.partValues;
}

std::optional<FloorWord> FieldActor::floorAttribute(const Walkmesh& walkmesh) const
{
    const auto layer = static_cast<size_t>(walkmeshLayer);
    // Checked before any indexing: a negative layer has become a huge `size_t` above.
    if (!namesLayer(*this) || layer >= walkmesh.layers.size())
        return std::nullopt;
    if (flags.has(attributesOffFlag(static_cast<u32>(layer))))
        return FloorWord{};
    return walkmesh.attributeOf(layer, layerTriangles[layer]);
}

bool FieldActor::placeOnStart(ActorSlot& slot, const Walkmesh& walkmesh)
{
    LongVector start = slot.position();
    const auto floor = locateInLayers(*this, walkmesh, static_cast<s16>(start.x), static_cast<s16>(start.z));
    if (!floor || static_cast<size_t>(walkmeshLayer) >= walkmesh.actorLayerCount())
        return false;
    const auto attribute = floorAttribute(walkmesh);
    if (!attribute)
        return false;

    // Reached only after every check, so a failed placement leaves position and floor untouched,
    // though the triangles have changed.
    floorWord = *attribute;
    floorNormal = floor->normal;
    if (!slot.status.has(SlotFlag::KeepsHeight))
        start.y = floor->height;
    standAt(*this, slot, start);
    return true;
}

bool FieldActor::placeAt(ActorSlot& slot, const Walkmesh& walkmesh, s16 x, s16 z)
{
    const auto floor = locateInLayers(*this, walkmesh, x, z);
    if (!floor || !namesLayer(*this))
        return false;
    // A layer the map lacks counts as plain floor here, whereas `placeOnStart` refuses it.
    const bool mapLacksLayer = static_cast<size_t>(walkmeshLayer) >= walkmesh.layers.size();
    const auto attribute = mapLacksLayer ? FloorWord{} : floorAttribute(walkmesh);
    if (!attribute)
        return false;

    floorWord = *attribute;
    floorNormal = floor->normal;
    standAt(*this, slot, {x, floor->height, z});
    velocity = push = moveStart = {};
    interactOffset = {};
    fallSpeed = 0;
    heightWord = 0;
    flags.clear(ActorFlag::HeightByScript);
    flags.set(ActorFlag::Moved);
    return true;
}

void FieldActor::latchMoveStart(MoveKind kind)
{
    // `ToPoint` marks a move not yet latched; storing another kind makes later calls return here
    // and keep the first start.
    if (thread().moveKind != MoveKind::ToPoint)
        return;
    thread().moveKind = kind;
    moveStart = wholePosition();
}

} // namespace corvath
