/*
 * Moves one actor by its velocity, picks the walkmesh layer that it ends on, and then lets it
 * fall, land or hit its head. The entry point turns away actors that need no settling and tests
 * the indices; a Settling object then does the work and remembers the place to return to. It first
 * probes the layers at the next point, then chooses a layer, moves in x and z, and settles the
 * height last. A step onto barred floor or into a low ceiling is taken back. Positions are 16.16
 * and y grows downward, so a positive fall speed goes down.
 */
#include "field/actors/FloorSettling.h"

#include "field/actors/ActorMovement.h"
#include "field/actors/ActorSprites.h"
#include "field/map/LayerResults.h"
#include "field/party/Followers.h"
#include "field/state/FieldState.h"
#include "graphics/sprite/SpriteObject.h"

#include <algorithm>

namespace corvath {

namespace {

/// An actor stops riding when what it stands on is less than this above the floor.
constexpr s32 kRidingClearance = 10;

// Unknown means that the actor's triangle number is not in its layer, which run reports as a
// failure.
enum class Headroom { Unknown, Blocked, Fits };

/// One actor's move, from the place that it may have to return to.
class Settling {
public:
    // Everything to go back to is copied here, before the move changes it. The walkmesh, actor and
    // slot are used unchecked, so locateActorOnWalkmesh tests them first.
    Settling(FieldState& state, u32 index, SpriteObject& sprite)
        : state_(state), walkmesh_(*state.map.walkmesh), actor_(state.actors[index]), slot_(state.actorSlots[index]),
          sprite_(sprite), isLeader_(index == state.party.leader), savedPosition_(actor_.position),
          savedLayer_(actor_.walkmeshLayer), savedTriangles_(actor_.layerTriangles)
    {
    }

    bool run(std::optional<s32> floor);

private:
    std::span<const LayerFloor> floors() const { return std::span(results_.floors).first(walkmesh_.actorLayerCount()); }
    size_t rankOfOwnLayer() const;
    LayerProbe probeLayers();
    std::optional<FloorWord> chooseLayer(s32 ownHeight);
    void walkOn();
    bool moveVertically(std::optional<s32> floor);
    void land();
    Headroom actorClearsLayers() const;
    void undoStep();
    void bumpHead();
    void stepActorBack();
    void publishHeight();

    FieldState& state_;
    const Walkmesh& walkmesh_;
    FieldActor& actor_;
    ActorSlot& slot_;
    SpriteObject& sprite_;
    const bool isLeader_;
    const LongVector savedPosition_;
    const s16 savedLayer_;
    const std::array<s16, 4> savedTriangles_;
    LayerResults results_;
};

bool Settling::run(std::optional<s32> floor)
{
    const LayerProbe probe = probeLayers();
    if (probe == LayerProbe::BadData)
        return false;
    // An ignored layer gets equal height and top, which also keeps it from blocking the head in
    // actorClearsLayers.
    for (u32 layer = 0; layer < 3; ++layer)
        if (actor_.flags.has(ignoresLayerFlag(layer)))
            results_.floors[layer].height = results_.floors[layer].top = kNoFloor;
    // Read before the sort: until then floors is indexed by layer, and afterwards by rank.
    const s32 ownHeight = results_.floors[actor_.walkmeshLayer].height;
    sortLayerResults(results_);

    // With no ground at the next point, the actor keeps its x and z and moves only up or down.
    if (probe == LayerProbe::NotFound) {
        actor_.fallSpeed = 0;
        return moveVertically(floor);
    }
    // The actor gets its new triangles before chooseLayer asks it for its floor attribute.
    // undoStep can put the old ones back.
    std::copy_n(results_.triangles.begin(), floors().size(), actor_.layerTriangles.begin());
    const auto attribute = chooseLayer(ownHeight);
    if (!attribute)
        return false;
    if (attribute->has(FloorFlag::Blocking) || barsSpriteKind(*attribute, actor_.spriteKind())) {
        stepActorBack();
        return true;
    }
    walkOn();
    return moveVertically(floor);
}

/// Its place among the sorted floors; their count when it is not among them.
size_t Settling::rankOfOwnLayer() const
{
    const auto sorted = floors();
    return std::ranges::find(sorted, actor_.walkmeshLayer, &LayerFloor::layer) - sorted.begin();
}

LayerProbe Settling::probeLayers()
{
    // The first layer that does not hold the point ends the search and decides for them all.
    for (u32 layer = 0; layer < walkmesh_.actorLayerCount(); ++layer)
        if (const LayerProbe probe = locateActorInLayer(state_, actor_, layer, results_); probe != LayerProbe::Found)
            return probe;
    return LayerProbe::Found;
}

/// An actor off its floor takes the first one below its feet. Gives the attribute of the floor that it ends on.
std::optional<FloorWord> Settling::chooseLayer(s32 ownHeight)
{
    const auto sorted = floors();
    size_t rank = rankOfOwnLayer();
    // With feet at y 50 over floors at 20, 60 and 100, the one at 60 is taken. With none below the
    // feet, the layer stays.
    if (actor_.y() < ownHeight || actor_.flags.hasAny(kInTheAirFlags)) {
        const auto belowFeet = [&](const LayerFloor& floor) { return floor.height >= actor_.y(); };
        rank = std::ranges::find_if(sorted, belowFeet) - sorted.begin();
        if (rank < sorted.size())
            actor_.walkmeshLayer = wrap16(sorted[rank].layer);
    }
    const auto attribute = actor_.floorAttribute(walkmesh_);
    if (!attribute || rank == 0 || !attribute->has(FloorFlag::TakesHigherLayer))
        return attribute;
    actor_.walkmeshLayer = wrap16(sorted[rank - 1].layer);
    return actor_.floorAttribute(walkmesh_);
}

void Settling::walkOn()
{
    // Only x and z come from the velocity here; the height is left to moveVertically.
    actor_.position.x += actor_.velocity.x;
    actor_.position.z += actor_.velocity.z;
    if (const size_t rank = rankOfOwnLayer(); rank < floors().size())
        sprite_.ground = wrap16(floors()[rank].height);
    actor_.floorNormal = normalizeVector(results_.normals[actor_.walkmeshLayer]);
}

bool Settling::moveVertically(std::optional<s32> floor)
{
    if (floor) {
        // Compares with the walkmesh's ground, so it must come before ground is replaced. With
        // ground at 100, a floor at 95 ends the ride and one at 90 does not.
        if (*floor + kRidingClearance > sprite_.ground)
            actor_.standingOnActor = kNoActor;
        sprite_.ground = wrap16(*floor);
        actor_.position.y = *floor << 16;
    }
    // A scripted height overrides the given floor, and the cleared fall speed keeps the addition
    // below from shifting it.
    if (actor_.flags.has(ActorFlag::HeightByScript)) {
        actor_.position.y = actor_.heightWord << 16;
        sprite_.fallSpeed = 0;
    }
    actor_.position.y += sprite_.fallSpeed;

    const auto attribute = actor_.floorAttribute(walkmesh_);
    if (!attribute)
        return false;
    // walkActorOnFloor sets OnSlope for a step that follows the floor. If the layer is still the
    // same, the actor is put down on the ground even from above it, so that it does not drop in
    // small falls on the way downhill. The flag serves one step and must be set anew for the next.
    const bool keepsToSlope = actor_.flags.has(ActorFlag::OnSlope) && actor_.walkmeshLayer == savedLayer_;
    actor_.flags.clear(ActorFlag::OnSlope);
    if (!keepsToSlope && actor_.y() < sprite_.ground) {
        sprite_.fallSpeed += sprite_.gravity;
        actor_.fallSpeed = sprite_.fallSpeed;
        actor_.flags.set(ActorFlag::Airborne);
    } else {
        if (!attribute->hasAny(kSlidingFloor))
            actor_.fallSpeed = 0;
        land();
    }

    const Headroom headroom = actorClearsLayers();
    if (headroom == Headroom::Fits) {
        sprite_.setPosition(actor_.position);
        slot_.position() = actor_.wholePosition();
        actor_.floorWord = *attribute;
    } else if (headroom == Headroom::Blocked) {
        bumpHead();
    }
    return headroom != Headroom::Unknown;
}

void Settling::land()
{
    // A fall ends but a rise is kept: 5000 becomes 0, while -5000 stays.
    sprite_.fallSpeed = std::min(sprite_.fallSpeed, 0);
    actor_.flags.clear({ActorFlag::Airborne, ActorFlag::Moved});
    actor_.position.y = sprite_.ground << 16;
}

Headroom Settling::actorClearsLayers() const
{
    // With feet at 100 and a height of 60 the head is at 40, so a layer with height 50 and top 70
    // blocks it. One whose height equals its top does not.
    const s32 head = actor_.y() - actor_.collisionSizes.height;
    for (const LayerFloor& floor : floors())
        if (floor.height < actor_.y() && head < floor.top && floor.height != floor.top)
            return Headroom::Blocked;

    const auto& triangles = walkmesh_.layers[actor_.walkmeshLayer].triangles;
    const auto triangle = static_cast<size_t>(actor_.layerTriangles[actor_.walkmeshLayer]);
    if (triangle >= triangles.size())
        return Headroom::Unknown;
    const s32 rise = triangles[triangle].rise;
    // A negative rise limits the head to four rises above the ground. Ground 100 and rise -10 give
    // 60, so a head at 70 fits and one at 40 is blocked.
    return rise >= 0 || head >= sprite_.ground + 4 * rise ? Headroom::Fits : Headroom::Blocked;
}

void Settling::undoStep()
{
    // y is left alone, since a fall may go on; bumpHead and stepActorBack each settle it in their
    // own way.
    actor_.position.x = savedPosition_.x;
    actor_.position.z = savedPosition_.z;
    actor_.walkmeshLayer = savedLayer_;
    actor_.layerTriangles = savedTriangles_;
    actor_.fallSpeed = 0;
}

void Settling::bumpHead()
{
    undoStep();
    if (actor_.y() != sprite_.ground)
        sprite_.fallSpeed += sprite_.gravity;
    // An actor on its way up stops at its old height, while one that falls keeps its new one.
    if (sprite_.fallSpeed < 0) {
        sprite_.fallSpeed = 0;
        actor_.position.y = savedPosition_.y;
    }
    publishHeight();
}

/// The step led onto forbidden floor. It is undone, but a fall goes on.
void Settling::stepActorBack()
{
    // The leader's direction buttons stay masked until the next call of locateActorOnWalkmesh
    // restores the full mask, which it does before any of the early returns for flags or rest.
    if (isLeader_)
        state_.input.mapPadMask = kEveryGameButton.without(kGameDirections);
    actor_.position.y += sprite_.fallSpeed;
    undoStep();
    if (actor_.y() < sprite_.ground)
        sprite_.fallSpeed += sprite_.gravity;
    else
        land();
    publishHeight();
}

void Settling::publishHeight()
{
    // The slot needs only its height, because the undone step in x and z never reached it.
    sprite_.setPosition(actor_.position);
    slot_.position().y = actor_.y();
}

} // namespace

bool locateActorOnWalkmesh(FieldState& state, u32 index, std::optional<s32> floor)
{
    const FieldActor* actor = state.findActor(index);
    SpriteObject* sprite = actorSpriteObject(state, index);
    if (!actor || !sprite || !state.map.walkmesh || !state.findSlot(index))
        return false;
    const bool isLeader = index == state.party.leader;
    if (isLeader)
        state.input.mapPadMask = kEveryGameButton;
    if (actor->flags.hasAny({ActorFlag::Jumping, ActorFlag::FollowsTrail, ActorFlag::OffFloor}))
        return true;

    // A tight party needs a trail entry in every tick, even from a leader at rest.
    const bool rests = sprite->fallSpeed == 0 && canSettle(state, *actor) && actor->y() == sprite->ground;
    if (rests && !(isLeader && state.party.followTight))
        return true;

    // run indexes by the layer without further tests. A negative layer is caught too, as it
    // becomes a huge size_t.
    const size_t layers = state.map.walkmesh->layers.size();
    if (layers > kMaxWalkmeshLayers || static_cast<size_t>(actor->walkmeshLayer) >= layers)
        return false;
    return Settling(state, index, *sprite).run(floor) && recordLeaderTrail(state, index);
}

} // namespace corvath
