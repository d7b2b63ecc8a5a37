// Binding a map's actors to the party: who plays which character, and who stands for a member's parked gear.
#include "fieldscript/instructions/PartyActors.h"

#include "field/actors/ActorPlacement.h"
#include "field/actors/ActorSprites.h"
#include "field/gears/PartyGears.h"
#include "field/map/Walkmesh.h"
#include "field/party/PartySpriteFiles.h"
#include "field/sprites/FieldSpriteInterface.h"
#include "fieldscript/instructions/CameraSetUp.h"
#include "fieldscript/run/MoveHelpers.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/state/GameState.h"

#include <algorithm>

namespace corvath {

namespace {

// Ties the running actor to a party member or to a member's parked gear. A binding records the
// actor in the party state, gives it a sprite, places it where needed and then sets its flags. The
// gear handlers share parkedGearActors: parkedGear fills it, and boarding looks the running actor
// up in it. In most handlers a step that fails returns before next(), so the script does not move
// past an unfinished binding.
constexpr ActorFlags kMemberFlags{ActorFlag::TalkOff, ActorFlag::AlwaysActive};

// The kinds exclude one another, so the old one is removed before the new one is set.
void setSpriteKind(FieldActor& actor, ActorFlag kind)
{
    actor.flags = actor.flags.without(kSpriteKindFlags) | kind;
}

/// An actor whose character is not in the party rests until he joins.
void parkAbsentMember(const Instruction& in)
{
    // Even an absent member is given a sprite, that of party slot 0, before he is paused and
    // removed.
    if (!givePartySprite(in.state, in.actorIndex(), 0))
        return;
    in.actor.flags.set({ActorFlag::Paused, ActorFlag::Removed});
    in.yield();
    in.state.run.runToEnd = false;
}

/// Where gears stand by, the party's sprite files hold the gears and the pilots are sprites of the map.
bool givePilotSprite(const Instruction& in, u32 character, u32 partySlot)
{
    FieldState& state = in.state;
    const std::optional<u32> sprite = characterSpriteNumber(character, state.party.partyGearMode);
    if (!sprite)
        return state.raiseFault(FieldFault::IndexPastTable, character);
    if (!setActorSprite(state, in.actorIndex(), SpriteSource::Map, static_cast<s32>(*sprite), 0,
                        static_cast<u8>(*sprite | ActorSprite::kChosenByScript), true))
        return false;
    setSpriteKind(in.actor, ActorFlag::PartyCharacter);

    const GameState* const game = in.requireGameState();
    // Without game state the binding fails; with it, a member on foot is finished here and keeps
    // the pilot sprite.
    if (!game || !game->partySlotInGear(partySlot))
        return game != nullptr;
    // A riding member needs the actor that stands for his gear, so parkedGear must have recorded
    // it for this slot before.
    const u8 gear = state.party.parkedGearActors[partySlot];
    if (!state.requireActor(gear))
        return false;
    // After the swap the member's actor has the gear's sprite and the gear's actor has the
    // pilot's. The kind set above is then replaced by RidingGear.
    state.links.spriteSystem->swapActorSprites(static_cast<s32>(in.actorIndex()), gear);
    setSpriteKind(in.actor, ActorFlag::RidingGear);
    return true;
}

bool giveMemberSprite(const Instruction& in, u32 character, u32 partySlot)
{
    // In any gear mode but 0, the party files hold gears, so the pilot has to come from the map's
    // sprites.
    if (in.state.party.partyGearMode != 0)
        return givePilotSprite(in, character, partySlot);
    if (!givePartySprite(in.state, in.actorIndex(), partySlot))
        return false;
    setSpriteKind(in.actor, ActorFlag::PartyCharacter);
    return true;
}

bool placeAtEntrance(const Instruction& in)
{
    FieldState& state = in.state;
    // The entrance number comes from a script variable, so it may name an entry the table does not
    // have; that raises a fault.
    const s32 index = in.readVariable(static_cast<u32>(FieldVariable::Entrance));
    const std::optional<Entrance> entrance = state.map.scriptImage->entrance(index);
    if (!entrance)
        return state.raiseFault(FieldFault::ReadPastBytecode, index);
    // The layer is set before the placing, which is given only x and z.
    in.actor.walkmeshLayer = entrance->layer;
    if (!placeCurrentActor(state, entrance->x, entrance->z, false))
        return false;

    // An octant of kKeep takes over the one held in the script variable, so the camera or the
    // leader keeps the direction stored there.
    const auto octant = [&](u8 given, FieldVariable kept) -> s32 {
        return given == Entrance::kKeep ? state.variables[kept] : given;
    };
    FieldCamera& camera = state.camera;
    camera.heading = headingOfCode(octant(entrance->cameraOctant, FieldVariable::CameraOctant));
    // The target equals the heading, so no turn is left to make. The total holds the same angle
    // with 16 fraction bits: a heading of 512 is stored as 512 * 65536.
    camera.headingTarget = camera.heading;
    camera.headingTotal = camera.heading << 16;
    in.actor.setDirection(facingOfTurnCode(octant(entrance->facingOctant, FieldVariable::LeaderOctant) % kOctants));
    // The model's facing is set along with the actor's, so that the two agree from the start.
    in.actor.modelFacing = in.actor.facing;
    return true;
}

bool bindMember(const Instruction& in, u32 character, u32 partySlot)
{
    FieldState& state = in.state;
    // The member in slot 0 leads. He alone gets the pad and the camera, and he alone is moved to
    // the entrance, if the map has an entrance table.
    const bool leads = partySlot == 0;
    if (leads) {
        makeLeader(state, in.actorIndex());
        state.camera.cameraActor = state.party.leader;
    }
    // Recorded before the sprite is given, so the slot already names this actor if a later step
    // fails.
    state.party.partySlots[partySlot] = static_cast<u8>(in.actorIndex());
    if (!giveMemberSprite(in, character, partySlot))
        return false;
    in.slot().status.clear(SlotFlag::Hidden);
    if (leads && state.map.scriptImage->hasEntranceTable() && !placeAtEntrance(in))
        return false;
    // Comes after the placing, so that the sprite takes over the position and direction just set.
    syncCurrentActorSprite(state);
    in.actor.flags.clear(ActorFlag::NoShadow);
    return true;
}

void setPartyCharacter(Instruction& in)
{
    const u32 character = static_cast<u32>(in.character(0));
    in.actor.character = static_cast<u16>(character);
    markCurrentActorPresent(in.state);
    // A negative slot means the character is not in the party. His actor is parked, yet still gets
    // the member flags and moves on; only a failed binding stops here.
    if (const s32 partySlot = in.state.party.partySlotOf(character); partySlot < 0)
        parkAbsentMember(in);
    else if (!bindMember(in, character, static_cast<u32>(partySlot)))
        return;
    in.actor.flags.set(kMemberFlags);
    in.next();
}

void bindPartySprite(Instruction& in)
{
    const s32 partySlot = in.state.party.partySlotOf(static_cast<u32>(in.character(0)));
    markCurrentActorPresent(in.state);
    if (partySlot < 0) {
        parkAbsentMember(in);
        return in.next();
    }
    // Takes the sprite from the second party source. Neither partySlots nor the leader changes, so
    // the actor gets a member's look without becoming that member's actor.
    if (!givePartySprite(in.state, in.actorIndex(), static_cast<u32>(partySlot), SpriteSource::PartySecond))
        return;
    in.slot().status.clear(SlotFlag::Hidden);
    syncCurrentActorSprite(in.state);
    in.actor.flags.clear(ActorFlag::NoContacts);
    in.actor.flags.set(ActorFlag::BoundSprite);
    in.next();
}

// The defaults describe a gear that stands on another map: not here, with layer and position zero.
struct ParkingPlace {
    bool onThisMap = false;
    s16 layer = 0, x = 0, z = 0;
};

ParkingPlace parkingPlaceOf(FieldState& state, u32 partySlot)
{
    constexpr int kLayerShift = 14;
    const auto stored = [&](FieldVariable name) { return state.variables.parkedGear(partySlot, name); };
    const u16 mapWord = stored(FieldVariable::ParkedGearMap);
    // The low 14 bits are the map and the top two the layer: 0x8123 means map 0x123, layer 2. On
    // any other map the stored position is ignored.
    if (bitField(mapWord, 0, kLayerShift) != static_cast<u32>(state.map.mapNumber & FieldMap::kNumberMask))
        return {};
    return {true, wrap16(mapWord >> kLayerShift), wrap16(stored(FieldVariable::ParkedGearX)),
            wrap16(stored(FieldVariable::ParkedGearZ))};
}

void standAsParkedGear(Instruction& in, const GameState& game, u32 partySlot)
{
    // This character is her own gear, so none is left standing.
    constexpr u8 kLivingGear = 7;
    FieldState& state = in.state;
    const ParkingPlace place = parkingPlaceOf(state, partySlot);
    // The gear is seen only if it was left on this map, its pilot is not in it and the character
    // is not her own gear.
    const bool visible =
        place.onThisMap && !game.partySlotInGear(partySlot) && state.party.partyCharacters[partySlot] != kLivingGear;

    in.actor.walkmeshLayer = place.layer;
    markCurrentActorPresent(state);
    if (!givePartySprite(state, in.actorIndex(), partySlot))
        return;
    in.slot().status.clear(SlotFlag::Hidden);
    if (!placeCurrentActor(state, place.x, place.z, true))
        return;
    syncCurrentActorSprite(state);
    // Hidden was lifted for the placing; this sets the final state. A gear that should not be seen
    // is bound all the same, so that its actor exists for boarding.
    in.slot().status.set(SlotFlag::Hidden, !visible);
    // A stored layer the walkmesh lacks becomes 0: with two layers, a stored 2 or 3 does.
    if (static_cast<size_t>(place.layer) >= state.map.walkmesh->layers.size())
        in.actor.walkmeshLayer = 0;
    setSpriteKind(in.actor, ActorFlag::PartyCharacter);
    in.actor.flags.set(kMemberFlags | ActorFlag::NoShadow);
    in.next();
}

void parkedGear(Instruction& in)
{
    constexpr u8 kWithoutGear = 255;
    // Numbers above the last slot are pulled down to it, so the range check that follows can only
    // refuse negative ones.
    const s32 partySlot = std::min<s32>(in.value(0), kPartySize - 1);
    const GameState* const game = in.requireIndex(partySlot, kPartySize) ? in.requireGameState() : nullptr;
    if (!game)
        return;
    // Recorded before it is known whether the slot has a gear, so an empty slot names its actor
    // here too.
    in.state.party.parkedGearActors[partySlot] = static_cast<u8>(in.actorIndex());

    const u8 character = in.state.party.partyCharacters[partySlot];
    // An empty slot counts as having no gear, while a character the lookup does not know raises a
    // fault.
    const std::optional<u8> gear = character == kNoCharacter ? kWithoutGear : game->gearOfCharacter(character);
    if (!gear)
        return in.fault(FieldFault::IndexPastTable, character);
    if (*gear != kWithoutGear)
        return standAsParkedGear(in, *game, static_cast<u32>(partySlot));
    // With no gear to show, the actor's sprite is reset instead.
    if (resetCurrentActorSprite(in.state))
        in.next();
}

/// The member climbs into the gear that is the current actor, if he is on foot.
void boardGear(Instruction& in)
{
    const PartySlots& parked = in.state.party.parkedGearActors;
    // The position found in the table is the party slot. An actor that stands for no gear skips
    // the instruction.
    const auto found = std::ranges::find(parked, in.actorIndex());
    if (found == parked.end())
        return in.next();
    const GameState* const game = in.requireGameState();
    if (!game)
        return;
    const u32 partySlot = static_cast<u32>(found - parked.begin());
    // A member already in his gear just moves on. The qualified name means the gear code's
    // function, not this handler of the same name.
    if (game->partySlotInGear(partySlot) == 0 && !corvath::boardGear(in.state, partySlot))
        return;
    in.next();
}

void leaveGear(Instruction& in)
{
    const u8 partySlot = in.byte(0);
    if (!in.requireIndex(partySlot, kPartySize))
        return;
    // An empty slot has nobody to climb out, so the instruction is skipped before any game state
    // is needed.
    if (in.state.party.partyCharacters[partySlot] == kNoCharacter)
        return in.next();
    const GameState* const game = in.requireGameState();
    if (!game)
        return;
    // The reverse of boarding: a member on foot moves on, and a failed exit keeps the script here.
    if (game->partySlotInGear(partySlot) != 0 && !corvath::leaveGear(in.state, partySlot))
        return;
    in.next();
}

/// A signal of 1 stays; any other is read once.
void getPartySpriteSignal(Instruction& in)
{
    const s32 partySlot = in.value(2);
    if (!in.requireIndex(partySlot, kPartySize))
        return;
    in.extendBudget(4);
    const u8 member = in.state.party.partySlots[partySlot];
    // Without a member both results are 0. Operand 2 is the slot asked about; operands 0 and 1
    // receive the signal and the member's actor number.
    if (member == kNoActor) {
        in.store(0, 0);
        in.store(1, 0);
        return in.next();
    }
    if (SpriteObject* const sprite = requireActorSprite(in.state, member)) {
        in.store(0, sprite->ownerValue);
        in.store(1, member);
        // The signal is stored before it is cleared: a 5 is read as 5 once and then as 0, while a
        // 1 is read as 1 each time.
        if (sprite->ownerValue != 1)
            sprite->ownerValue = 0;
        in.next();
    }
}

constexpr HandlerRow kRows[] = {
    {Opcode::SetPartyCharacter, setPartyCharacter},
    {Opcode::BindPartySprite, bindPartySprite},
    {Opcode::ParkedGear, parkedGear},
    {Opcode::BoardGear, boardGear},
    {Opcode::LeaveGear, leaveGear},
    {Opcode::GetPartySpriteSignal, getPartySpriteSignal},
};

} // namespace

// The party slot serves twice, as the sprite's number within the source and as the byte recorded
// with it.
bool givePartySprite(FieldState& state, u32 actor, u32 partySlot, SpriteSource place)
{
    return setActorSprite(state, actor, place, static_cast<s32>(partySlot), 0, static_cast<u8>(partySlot), true);
}

// The number indexes the actors directly, so it must be that of an existing actor. A former
// leader's flags are left as they are.
void makeLeader(FieldState& state, u32 actor)
{
    state.party.leader = static_cast<u8>(actor);
    state.actors[actor].flags.clear(ActorFlag::NoContacts);
    state.actors[actor].flags.set({ActorFlag::PartyCharacter, ActorFlag::PadControlled});
}

HandlerRows partyActorInstructions()
{
    return kRows;
}

} // namespace corvath
