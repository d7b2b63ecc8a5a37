// Characters joining and leaving the party, with their sprite files and, on a running map, their actors.
#include "field/actors/ActorSprites.h"
#include "field/party/Followers.h"
#include "field/party/PartySpriteFiles.h"
#include "fieldscript/instructions/PartyActors.h"
#include "fieldscript/instructions/Variables.h"
#include "fieldscript/run/Interpreter.h"
#include "fieldscript/run/MoveHelpers.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/state/GameState.h"

#include <utility>

namespace corvath {

namespace {

// Handlers for the instructions that bring a character into the party, finish that join, take a
// member out, or switch the party to gears. A join takes two instructions: addPartyMember fills
// the slot and leaves a request in party.joining with partyChanging set, then partyAddWait loads
// the sprite file, marks the character as joined and clears the flag. Until then further joins and
// removals yield on the spot. Once run.initDone is set, live actors are reworked as well: a
// newcomer is restarted, stood on the leader and run through its init script, while a leaver's
// actor is dismissed. Removal closes the gap, so members stay packed from slot 0, which the slot
// search relies on.
bool requirePartyRecords(const Instruction& in)
{
    // A missing record raises its fault inside the condition, so callers simply return on false.
    return in.requireGameState() &&
           (in.state.links.partySpriteFiles || in.state.raiseFault(FieldFault::NoPartySpriteFiles));
}

void markJoined(GameState& game, u8 character)
{
    // Character 3 sets bit 3, the value 8. Because the bit is or-ed in, marking someone twice
    // changes nothing.
    game.setJoinedCharacters(static_cast<u16>(game.joinedCharacters() | shiftLeft(1, character)));
}

/// A request to join is followed by a PartyAddWait, which would wait for ever when there is nothing to load.
void skipJoin(const Instruction& in)
{
    // nextPc() is already past this instruction, so adding the wait's length lands behind both.
    // The opcode there is not looked at: the script must have its PartyAddWait directly after the
    // request.
    in.actor.pc = static_cast<u16>(in.nextPc() + opcodeLength(Opcode::PartyAddWait));
}

/// None for a member, or when the party is full.
std::optional<u8> slotForNewMember(const FieldParty& party, u8 character)
{
    // The loop ends early at the character himself, so a member falls through to nullopt. With
    // characters 0 and 2 in the first two slots and the third free, 2 stops at slot 1 and gets
    // none, while 5 gets slot 2. A gap before a member would be handed out before he is found,
    // hence the packed slots.
    for (u8 slot = 0; slot < kPartySize && party.partyCharacters[slot] != character; ++slot) {
        if (party.partyCharacters[slot] == kNoCharacter)
            return slot;
    }
    return std::nullopt;
}

// First half of a join: reserves the slot and records the request without loading a file. A
// character who gets no slot, as a member already or because the party is full, is still marked as
// joined.
void addPartyMember(Instruction& in, u8 character)
{
    if (!requirePartyRecords(in))
        return;
    GameState& game = *in.state.links.gameState;
    FieldParty& party = in.state.party;
    const std::optional<u8> slot = slotForNewMember(party, character);
    if (!slot) {
        markJoined(game, character);
        return skipJoin(in);
    }
    // Looked up before the party is written to, so a character without a sprite faults and leaves
    // the slots as they were.
    const std::optional<u32> sprite = characterOrGearSprite(game, character, in.state.map.isGearMap());
    if (!sprite)
        return in.fault(FieldFault::IndexPastTable, character);

    // The newcomer starts out of the gear, whatever riding byte a former holder left in this slot;
    // removeFromRecords can leave one.
    game.setPartySlotInGear(*slot, 0);
    party.partyCharacters[*slot] = character;
    in.state.links.partySpriteFiles->fileNumbers[*slot] = static_cast<s32>(*sprite);
    // From here PartyAdd, JoinParty and PartyRemove yield until partyAddWait clears this, so the
    // single joining record cannot be overwritten by a second request.
    party.partyChanging = true;
    party.joining = {character, *slot, *sprite};
    in.next();
}

void partyAdd(Instruction& in)
{
    // A yield without next() leaves the pc on this instruction, so the request is tried again
    // later instead of being lost.
    in.state.party.partyChanging ? in.yield() : addPartyMember(in, in.byte(0));
}

void joinParty(Instruction& in)
{
    if (in.state.party.partyChanging)
        return in.yield();
    // Nobody to add is a valid operand and has to be caught before the index check, whose limit is
    // kNoCharacter itself. That limit also makes the narrowing to u8 lossless.
    if (const s32 character = in.value(0); character == kNoCharacter)
        skipJoin(in);
    else if (in.requireIndex(character, kNoCharacter))
        addPartyMember(in, static_cast<u8>(character));
}

/// A character's actor is the first whose init script begins by playing him. Without one the search ends at the
/// actor count, a number that no actor has.
u32 findMemberActor(const EventScriptImage& image, u8 character)
{
    const ByteSpan bytes = image.paddedBytecode();
    u32 actor = 0;
    for (; actor < image.actorCount(); ++actor) {
        // Only the start is checked against the real length. The character byte behind it may lie
        // one past the end, which is what the padding is for.
        const size_t start = image.entries[actor][kInitEntry];
        if (start < image.bytecodeLength() && bytes[start] == opcodeByte(Opcode::SetPartyCharacter) &&
            bytes[start + 1] == character)
            break;
    }
    return actor;
}

/// Makes the actor as it was before the map's init.
bool restartActor(FieldState& state, u32 index)
{
    FieldActor* const actor = state.requireActor(index);
    if (!actor)
        return false;
    // The reset comes first, then the actor is put on its start position. A map without a
    // walkmesh, or a start without a floor, ends in NoFloor.
    actor->reset(drawRandom(state));
    return (state.map.walkmesh && actor->placeOnStart(state.actorSlots[index], *state.map.walkmesh)) ||
           state.raiseFault(FieldFault::NoFloor, actor->walkmeshLayer);
}

// Floor, layer and heights are copied along with the position, so that they agree with it. Actor,
// sprite and actor slot each hold a position of their own, and all three have to move together.
bool standOnLeader(FieldState& state, u32 index)
{
    // Each lookup runs only if the one before it succeeded, so a null leaderSprite stands for any
    // of them failing, and nothing has been copied by then.
    const FieldActor* const leader = state.requireActor(state.party.leader);
    SpriteObject* const sprite = leader ? requireActorSprite(state, index) : nullptr;
    const SpriteObject* const leaderSprite = sprite ? requireActorSprite(state, state.party.leader) : nullptr;
    if (!leaderSprite)
        return false;
    FieldActor& member = state.actors[index];
    member.layerTriangles = leader->layerTriangles;
    member.walkmeshLayer = leader->walkmeshLayer;
    member.floorWord = leader->floorWord;
    member.floorNormal = leader->floorNormal;
    member.position = leader->position;
    member.heightWord = leader->heightWord;
    member.drawnHeight = leader->drawnHeight;
    sprite->setPosition(leaderSprite->position());
    sprite->ground = leaderSprite->ground;
    state.actorSlots[index].position() = state.actorSlots[state.party.leader].position();
    return true;
}

// Moves the pc only; runInitScript is what runs the code there.
void rewindToInit(FieldState& state, u32 actor)
{
    state.actors[actor].pc = state.map.scriptImage->entries[actor][kInitEntry];
}

// Runs the script to its end within the present instruction. That disturbs state.run, which is why
// bringMemberInAside keeps a copy of it.
bool runInitScript(FieldState& state, u32 actor)
{
    rewindToInit(state, actor);
    runCurrentActorToEnd(state, actor);
    return !state.hasFault();
}

bool gatherParty(FieldState& state, bool withLayerStep)
{
    const std::optional<u32> failed = gatherPartyAtLeader(state, withLayerStep);
    // When the actor or its sprite is what is missing, the lookup fails here and NoFloor is not
    // raised. It is kept for an actor that has both.
    if (failed && state.requireActor(*failed) && requireActorSprite(state, *failed))
        state.raiseFault(FieldFault::NoFloor, state.actors[*failed].walkmeshLayer);
    return !failed;
}

void bringMemberIn(FieldState& state, const PartyJoin& join)
{
    const u32 member = findMemberActor(*state.map.scriptImage, join.character);
    // The order matters: the restart wipes the actor, so the leader's place is copied after it,
    // and the init script then runs with the member already standing there. A character with no
    // actor on this map stops at restartActor, since the search gave a number that no actor has.
    if (!restartActor(state, member) || !standOnLeader(state, member) || !runInitScript(state, member) ||
        !gatherParty(state, member != 0))
        return;
    // partyAddWait has set this bit already, so this has an effect only if it was cleared in
    // between.
    markJoined(*state.links.gameState, join.character);

    const u8 gear = state.party.parkedGearActors[join.slot];
    // On a gear map the slot's parked gear is restarted as well. The member's pc goes back to the
    // start of its init script before the gear's own init runs. A fault in here is not returned;
    // partyAddWait finds it with hasFault().
    if (state.map.isGearMap() && restartActor(state, gear)) {
        rewindToInit(state, member);
        runInitScript(state, gear);
    }
}

/// Runs other actors' init scripts in the middle of this one's run.
void bringMemberInAside(Instruction& in)
{
    FieldState& state = in.state;
    // The scripts run below change the current actor and the budget, so both are put back from
    // this copy.
    const ScriptRun before = state.run;
    // Without a slot the join cannot be completed again from inside those scripts, which would never end.
    const PartyJoin join = state.party.joining;
    state.party.joining.slot = kNoSlot;
    bringMemberIn(state, join);

    state.party.joining = join;
    makeActorCurrent(state, before.currentActorIndex);
    // Set after makeActorCurrent, so the calling script goes on with the budget it had, whatever
    // the switch does to it.
    state.run.runBudget = before.runBudget;
    // Back to the PartyAddWait itself, in case the scripts moved this actor's pc; partyAddWait
    // then steps over it with in.next().
    in.actor.pc = in.pc;
}

// Second half of a join. It waits both when no join is under way and when it is met inside a
// newcomer's scripts, where the slot is kNoSlot.
void partyAddWait(Instruction& in)
{
    constexpr u32 kFirstSpriteFile = 5;
    FieldState& state = in.state;
    const PartyJoin join = state.party.joining;
    if (!state.party.partyChanging || join.slot == kNoSlot)
        return in.yield();
    if (!requirePartyRecords(in))
        return;
    // On failure the fault carries the file's number, not the sprite's: sprite 3 is reported as 8.
    if (!loadPartySpriteFile(*state.links.partySpriteFiles, join.slot, static_cast<s32>(join.sprite)).ok())
        return in.fault(FieldFault::PartySpriteUnreadable, kFirstSpriteFile + join.sprite);
    markJoined(*state.links.gameState, join.character);
    if (state.run.initDone) {
        bringMemberInAside(in);
        if (state.hasFault())
            return;
    }
    // Cleared last, so a PartyAdd or PartyRemove met in the scripts above yields instead of
    // changing the slots under the join. After a fault it stays set.
    state.party.partyChanging = false;
    in.yield();
    in.next();
}

// Clears the character and his sprite file number together. The riding byte and the actor in
// partySlots are left to the callers.
void emptySlot(FieldState& state, u32 slot)
{
    state.party.partyCharacters[slot] = kNoCharacter;
    state.links.partySpriteFiles->fileNumbers[slot] = kNoPartySprite;
}

/// Before the init is over only the records change. The slot that is left empty behind a leader who has gone keeps
/// its riding byte.
void removeFromRecords(FieldState& state, u32 removed)
{
    GameState& game = *state.links.gameState;
    PartySlots& characters = state.party.partyCharacters;
    u32 slot = removed;
    // Shifts everyone behind the leaver up by one and stops at the first free slot. Taking slot 0
    // from {0, 2, 5} gives {2, 5, 5} with slot at 2, which is then emptied.
    for (; slot + 1 < kPartySize && characters[slot + 1] != kNoCharacter; ++slot) {
        copyPartySpriteSlot(*state.links.partySpriteFiles, slot + 1, slot);
        characters[slot] = characters[slot + 1];
        game.setPartySlotInGear(slot, game.partySlotInGear(slot + 1));
    }
    emptySlot(state, slot);
    // Removing slot 1 of three clears the byte of slot 2. Removing slot 0 of three keeps it, and
    // removing a lone leader ends at slot 0 and clears it.
    if (removed != 0 || slot == 0)
        game.setPartySlotInGear(slot, 0);
}

bool dismissActor(const Instruction& in, u32 index)
{
    FieldState& state = in.state;
    if (!state.links.randomSeed || !restartActor(state, index))
        return false;
    // The restart has reset the actor, so it is given the address of the PartyRemove being run,
    // whichever actor runs it. An actor that dismisses itself is then stepped on by in.next().
    state.actors[index].pc = in.pc;
    state.actorSlots[index].markPresent();
    if (!givePartySprite(state, index, 0))
        return false;
    state.actors[index].flags.set({ActorFlag::Paused, ActorFlag::TalkOff, ActorFlag::AlwaysActive, ActorFlag::Removed});
    state.run.yieldFlag = false;
    return true;
}

/// An actor that has changed its party slot keeps a sprite that a script gave it.
bool renewSprite(FieldState& state, u32 actor, u32 partySlot)
{
    // Taken as a copy, because setActorSprite replaces the record these values come from.
    const ActorSprite had = state.actors[actor].sprite;
    if (!(had.source & ActorSprite::kChosenByScript))
        return givePartySprite(state, actor, partySlot);
    return setActorSprite(state, actor, SpriteSource::Map, had.number, had.palette, had.source, had.noAnimationCheck);
}

// Moves the contents of slot to + 1 into `to` and empties the former, so to + 1 must be a valid
// slot. An empty slot is moved in the same way.
bool moveMemberUp(FieldState& state, u32 to)
{
    FieldParty& party = state.party;
    PartySpriteFiles& files = *state.links.partySpriteFiles;
    const u32 from = to + 1;
    const u8 actor = party.partySlots[from];
    party.partyCharacters[to] = party.partyCharacters[from];
    party.partySlots[to] = actor;
    if (actor == kNoActor) {
        files.fileNumbers[to] = files.fileNumbers[from];
    } else {
        // The file has to be in the new slot before the sprite is renewed, since givePartySprite
        // is asked for the sprite of that slot. A member without an actor needs only his file
        // number moved.
        copyPartySpriteSlot(files, from, to);
        if (!renewSprite(state, actor, to))
            return false;
    }
    emptySlot(state, from);
    party.partySlots[from] = kNoActor;
    return true;
}

bool removeFromRunningMap(const Instruction& in, u32 removed)
{
    FieldState& state = in.state;
    FieldParty& party = state.party;
    GameState& game = *state.links.gameState;
    // Riding bytes close up like the members, and the last becomes 0: removing slot 0 turns {1, 0,
    // 1} into {0, 1, 0}.
    for (u32 slot = removed; slot < kPartySize; ++slot)
        game.setPartySlotInGear(slot, slot + 1 < kPartySize ? game.partySlotInGear(slot + 1) : 0);

    if (party.partySlots[removed] != kNoActor && !dismissActor(in, party.partySlots[removed]))
        return false;
    party.partySlots[removed] = kNoActor;
    emptySlot(state, removed);
    // Each pass empties the slot that the next one fills, so the order must be ascending.
    for (u32 slot = removed; slot + 1 < kPartySize; ++slot) {
        if (!moveMemberUp(state, slot))
            return false;
    }

    // Whoever now holds slot 0 leads, even if the leaver was in a later slot. Without a member and
    // an actor there, the leader falls back to actor 0.
    if (party.partyCharacters[0] != kNoCharacter && party.partySlots[0] != kNoActor)
        makeLeader(state, party.partySlots[0]);
    else
        party.leader = 0;
    return true;
}

void partyRemove(Instruction& in)
{
    if (in.state.party.partyChanging)
        return in.yield();
    // A negative slot means that the character is not in the party, which is no fault: the script
    // just goes on.
    const s32 slot = in.state.party.partySlotOf(static_cast<u32>(in.characterNamed(in.byte(0))));
    if (slot < 0)
        return in.next();
    if (!requirePartyRecords(in))
        return;
    if (!in.state.run.initDone)
        removeFromRecords(in.state, static_cast<u32>(slot));
    else if (!removeFromRunningMap(in, static_cast<u32>(slot)))
        return;
    in.next();
}

void gearMode(Instruction& in)
{
    if (!requirePartyRecords(in))
        return;
    FieldState& state = in.state;
    // Only these bits are added, the rest of the map number stays. They remain set if the files
    // cannot be read, while partyGearMode changes only after success.
    state.map.mapNumber |= FieldMap::kGearMapBits;
    if (!preparePartySpriteFiles(*state.links.partySpriteFiles, true, *state.links.gameState,
                                 state.party.partyCharacters)
             .ok())
        return in.fault(FieldFault::PartySpriteUnreadable);
    state.party.partyGearMode = in.byte(0);
    in.next();
}

constexpr HandlerRow kRows[] = {
    {Opcode::PartyAdd, partyAdd},       {Opcode::JoinParty, joinParty}, {Opcode::PartyAddWait, partyAddWait},
    {Opcode::PartyRemove, partyRemove}, {Opcode::GearMode, gearMode},
};

} // namespace

// The table has static storage, so the rows stay valid after the call.
HandlerRows partyChangeInstructions()
{
    return kRows;
}

} // namespace corvath
