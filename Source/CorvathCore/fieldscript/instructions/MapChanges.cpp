// Walking the leader to a point or through a door, and asking for another map.
#include "fieldscript/instructions/MapChanges.h"

#include "field/actors/ActorMovement.h"
#include "fieldscript/instructions/Walks.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/geometry/Trigonometry.h"
#include "sound/FieldMusicService.h"

namespace corvath {

namespace {

// Walks are run again each tick: `beginDoorWalk` takes the leader from the player, and
// `walkActorTo` steers him until he arrives and then moves the script on. Map changes are
// requests: `requestMapChange` lets the first one stand, and `setNextMap` records where the party
// came from before it overwrites the map number. `isFieldBusy` holds back the walks and map
// changes while another departure or a load is under way. The battle, world map and menu
// instructions share these helpers.
constexpr s32 kDoorWalkStep = 8 << 16;
// In whole units, where the step above is in 16.16 fixed point: 8 units, so the reach is two steps
// long.
constexpr s32 kDoorWalkReach = 16;
/// How far behind its door the leader's walk ends.
constexpr s32 kDoorDepth = 40;

/// Takes the leader from the player, and lets nothing stand in his way. Null after a fault.
SpriteObject* beginDoorWalk(FieldState& state, FieldActor& leader)
{
    // Runs in every tick of a walk, so whatever must be remembered from before it has to be saved
    // before the first call.
    state.control.exitArea = FieldControl::kControlOff;
    leader.flags.set(kDoorWalkFlags | ActorFlag::NoContacts);
    SpriteObject* const sprite = requireActorSprite(state, state.party.leader);
    if (sprite)
        sprite->moveSpeed = kDoorWalkStep;
    return sprite;
}

/// One tick of the leader's walk. On arrival the script goes on.
bool walkActorTo(Instruction& in, FieldActor& leader, SpriteObject& sprite, s32 x, s32 z)
{
    const s32 dx = x - leader.x();
    const s32 dz = z - leader.z();
    // The distance is taken on the ground alone; a difference in height does not keep him from
    // arriving.
    const std::optional<s32> distance = vectorLength(in.state, dx, dz, 0);
    if (!distance)
        return false;
    in.yield();
    // `countStuckTick` is asked only while he is out of reach. When it returns true the walk ends
    // where he stands, as if he had arrived.
    if (*distance > kDoorWalkReach && !countStuckTick(leader)) {
        leader.setDirection(facingFromVector(in.state, dx, dz));
        return false;
    }

    // Adding `kStandStill` to the facing he already has stops him without turning him.
    leader.setDirection(leader.facing | kStandStill);
    sprite.moveSpeed = 0;
    leader.currentAnimation = 0;
    playActorAnimation(in.state, in.state.party.leader, 0);
    leader.thread().finishMove();
    leader.flags.clear(ActorFlag::WalkingToLeader);
    // Cleared so that the next walk does not start with this one's count.
    leader.stuckCount = 0;
    in.next();
    return true;
}

void walkLeaderTo(Instruction& in)
{
    if (isFieldBusy(in.state))
        return in.yield();
    FieldParty& party = in.state.party;
    FieldActor* const leader = in.state.requireActor(party.leader);
    if (!leader)
        return;
    // Saved in the first tick, before `beginDoorWalk` sets `NoContacts`; a later save would take
    // that flag for the leader's own. 0 marks that nothing is saved.
    if (party.savedLeaderFlags == 0)
        party.savedLeaderFlags = leader->flags0();
    SpriteObject* const sprite = beginDoorWalk(in.state, *leader);
    if (!sprite)
        return;

    const s32 x = in.value(0);
    if (walkActorTo(in, *leader, *sprite, x, in.value(1))) {
        leader->flags.clear(kDoorWalkFlags);
        // `NoContacts` stays set if he had it before the walk.
        if (!ActorFlags::fromBits(party.savedLeaderFlags).has(ActorFlag::NoContacts))
            leader->flags.clear(ActorFlag::NoContacts);
        party.savedLeaderFlags = 0;
    }
}

/// The current actor is the door.
template <s32 AngleOffset>
void walkThroughDoor(Instruction& in)
{
    if (isFieldBusy(in.state))
        return in.yield();
    FieldActor* const leader = in.state.requireActor(in.state.party.leader);
    SpriteObject* const sprite = leader ? beginDoorWalk(in.state, *leader) : nullptr;
    if (!sprite)
        return;
    // Met again in every tick of the walk, but once the change is pending it returns at once, so
    // the map change is counted once.
    requestMapChange(in, 1, 2);

    const FieldActor& door = in.actor;
    const s32 angle = in.slot().rotation.y - AngleOffset;
    // The goal lies 40 units from the door's interaction point. At angle 0 that is 40 along +x,
    // and at a quarter turn 40 along -z, hence the minus before the sine.
    walkActorTo(in, *leader, *sprite, door.x() + door.interactOffset.x + (kDoorDepth * rcos(angle) >> kFixedShift),
                door.z() + door.interactOffset.z + (-kDoorDepth * rsin(angle) >> kFixedShift));
}

/// Says whether the change could be asked for; if not, the instruction is run again in the next tick.
bool tryChangeMap(Instruction& in)
{
    in.yield();
    if (isFieldBusy(in.state) || in.state.movie.moviePending)
        return false;
    in.state.control.exitArea = FieldControl::kControlOff;
    // If a change is already pending, that one stands, yet the script still moves on and the
    // result is true.
    requestMapChange(in, 0, 1);
    in.next();
    return true;
}

void changeMap(Instruction& in)
{
    tryChangeMap(in);
}

void changeMapTransition(Instruction& in)
{
    FieldDepartures& departures = in.state.departures;
    // When this fails with the field not busy, a pending movie is the one reason left.
    if (tryChangeMap(in)) {
        departures.transitionA = static_cast<MapTransition>(in.value(2));
        departures.transitionB = in.value(3);
    } else if (!isFieldBusy(in.state) && !in.state.options.fixes.mapChangeWaitsWhole) {
        // The released game goes on as if it had passed the map and the entrance, and so misreads its own bytes.
        departures.transitionA = static_cast<MapTransition>(in.valueAt(0));
        departures.transitionB = in.valueAt(2);
        in.actor.pc = static_cast<u16>(in.pc + 4);
    }
}

constexpr HandlerRow kRows[] = {
    {Opcode::WalkLeaderTo, walkLeaderTo},
    {Opcode::EnterDoor, walkThroughDoor<32>},
    {Opcode::DoorExit, walkThroughDoor<kQuarterTurn>},
    {Opcode::ChangeMap, changeMap},
    {Opcode::ChangeMapTransition, changeMapTransition},
};

} // namespace

bool isHandOverUnderWay(const FieldState& state)
{
    // Without a music service, nothing counts as pending there.
    return state.departures.battlePending || state.departures.worldMapExitPending ||
           (state.links.music && state.links.music->isStartPending());
}

bool isFieldBusy(const FieldState& state)
{
    // Loading extra animations makes the field busy but is no hand-over, which is why the two
    // tests are separate.
    return isHandOverUnderWay(state) || state.run.extAnimLoading;
}

void noteMapChangeOrigin(FieldState& state)
{
    ScriptVariables& variables = state.variables;
    // The gear bits are masked off, so scripts see the plain map number. This has to run before
    // `mapNumber` is overwritten.
    variables[FieldVariable::PreviousMap] = static_cast<u16>(state.map.mapNumber & ~FieldMap::kGearMapBits);
    const FieldActor* const leader = state.requireActor(state.party.leader);
    // Without a leader the previous map is already noted, while the octants and the count keep
    // their old values.
    if (!leader)
        return;
    variables[FieldVariable::LeaderOctant] = turnCodeOfFacing(leader->facing);
    variables[FieldVariable::CameraOctant] = state.camera.octant();
    ++variables[FieldVariable::MapChangeCount];
}

void setNextMap(Instruction& in, size_t mapOperand, size_t entranceOperand)
{
    // Both operands are read before any variable is written, since an operand can itself be a
    // variable that the lines below change.
    const u16 entrance = in.bits(entranceOperand);
    const s32 map = in.value(mapOperand);
    noteMapChangeOrigin(in.state);
    in.state.variables[FieldVariable::Entrance] = entrance;
    in.state.map.mapNumber = map;
}

void requestMapChange(Instruction& in, size_t mapOperand, size_t entranceOperand)
{
    if (in.state.departures.mapChangePending)
        return;
    setNextMap(in, mapOperand, entranceOperand);
    in.state.departures.mapChangePending = true;
}

HandlerRows mapChangeInstructions()
{
    return kRows;
}

} // namespace corvath
