// The request runner: what an enemy's script asked for, turned into actions, moves and messages in the queue.
#include "battle/enemyscript/EnemyRequests.h"

#include "battle/actions/ActionResolution.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battle/session/Places.h"
#include "battle/session/TurnHelpers.h"

#include <cstring>

namespace corvath {

namespace {

constexpr u32 kMessageSlots = 9;
// The text slot used is the count before it goes up, so messages get slots 0 to 8. A tenth message
// in one run is dropped without a fault.
constexpr u16 kMessagePause = 30;
constexpr u32 kRequestCount = kRequestBufferSize / kRequestSize;
constexpr u16 kKeptOnEscape = static_cast<u16>(StatusBit::Down);

/// One request of the buffer.
struct Request {
    u8 kind, a, b, c;
    u16 word;   ///< W.
    u16 target; ///< T.
};
// requestAt copies raw buffer bytes over the struct, so a field that changed its size would shift
// W (bytes 4 and 5) and T (bytes 6 and 7).
static_assert(sizeof(Request) == kRequestSize);

Request requestAt(const BattleKernel& kernel, u32 n)
{
    Request request;
    std::memcpy(&request, kernel.enemyScripts.requests.data() + kRequestSize * n, sizeof(request));
    return request;
}

u32 targetOf(const Request& r)
{
    // Only the lowest target bit counts: a mask of 0x0018 gives slot 3. When the search finds no
    // bit, slot 0 stands in, so callers get a usable index.
    const u32 u = lowestBitIndex(r.target);
    return u == kCombatantCount ? 0 : u;
}

/// The next record of the queue, counted; none and fault 16 when the queue is full.
PerformanceRecord* addRecord(BattleKernel& kernel, u8 performance, u8 actor, u16 parameter, u16 mask = 0)
{
    if (kernel.queueCount >= kActionQueueSize) {
        kernel.fail(RulesFault::ActionQueueFull);
        return nullptr;
    }
    resetPerformanceRecord(kernel);
    PerformanceRecord& record = kernel.queue[kernel.queueCount++];
    record.performance = performance;
    record.actor = actor;
    record.parameter = parameter;
    record.targetMask = mask;
    return &record;
}

// The text goes to the stage under its slot number, and the queue record carries that same number
// as its parameter. The count goes up last, which is why showLastMessage subtracts one to name the
// newest text.
void prepareMessage(BattleKernel& kernel, u8 actor, u8 message)
{
    u8& prepared = kernel.enemyScripts.messageCount;
    if (prepared >= kMessageSlots)
        return;
    if (kernel.links.stage)
        kernel.links.stage->messageText(prepared, message);
    addRecord(kernel, Performance::MessagePrepared, actor, prepared);
    ++prepared;
}

void showLastMessage(BattleKernel& kernel, u8 actor)
{
    const u8 prepared = kernel.enemyScripts.messageCount;
    if (prepared != 0)
        addRecord(kernel, Performance::MessageShown, actor, static_cast<u16>(prepared - 1));
}

/// The message that comes before an attack or a speech: prepared, a pause, then shown.
void messagePart(BattleKernel& kernel, u8 actor, u8 message)
{
    prepareMessage(kernel, actor, message);
    addRecord(kernel, Performance::Pause, actor, kMessagePause);
    showLastMessage(kernel, actor);
}

void attack(BattleKernel& kernel, u8 a, const Request& r)
{
    if (r.c != 0)
        messagePart(kernel, a, r.c);
    // Stored one higher than the action number, in a byte: action 4 is kept as 5.
    // prepareReactionVariables later passes this value to the reacting enemy in its byte variable
    // 13.
    kernel.action.lastActionNumber = static_cast<u8>(r.a + 1);
    beginAction(kernel, a, r.a, r.target, r.b);
    if (kernel.failed())
        return;
    // Taken before addRecord raises queueCount, so it is the index of the attack's own record, the
    // one commitOutcome needs.
    const u32 index = kernel.queueCount;
    // beginAction may settle on other targets than the request named, so the record takes the mask
    // from the action and not from r.target.
    const u16 mask = kernel.action.targetMask;
    if (!addRecord(kernel, r.b, a, r.word, mask))
        return;
    kernel.commitOutcome(index);
    if (mask == r.target)
        return;
    // The targets changed, so the approach queued earlier must follow them. Only the first Move
    // record in the queue is corrected, whichever request put it there.
    for (u32 i = 0; i < kernel.queueCount; ++i)
        if (kernel.queue[i].performance == Performance::Move) {
            kernel.queue[i].targetMask = mask;
            break;
        }
}

void move(BattleKernel& kernel, u8 a, const Request& r)
{
    const u32 u = targetOf(r);
    PerformanceRecord* record = addRecord(kernel, Performance::Move, a, r.word, r.target);
    if (!record)
        return;
    // The path is computed before the fighter changes place, so it still starts from the old
    // position.
    computePath(kernel, a, u);
    // A low byte of 1 in W queues the movement and its path but leaves the fighter's place as it
    // was.
    if ((r.word & 0xFF) != 1) {
        if (kernel.inGear(a))
            moveToPlaceAs(kernel, a, u);
        else
            moveToPlaceOf(kernel, a, u);
    }
    // The frame takes in the targets and the mover: target mask 0x0001 with mover 3 gives 0x0009.
    if (kernel.links.stage)
        kernel.links.stage->frameSlots(static_cast<u16>(r.target | 1u << a));
}

void escape(BattleKernel& kernel, u8 a, const Request& r)
{
    addRecord(kernel, Performance::Escape, a, r.word);
    kernel.clock.ready[a] = 255;
    if (!isPartySlot(a))
        kernel.enemyScripts.standsAside[a - kFirstEnemySlot] = 1;
    // Clears every bit of status0 but Down, so a fallen fighter still counts as down after
    // leaving.
    kernel.combatants[a].status0 &= kKeptOnEscape;
}

void transform(BattleKernel& kernel, u8 a, const Request& r)
{
    const u32 k = targetOf(r);
    // Both sides must be enemies, because the script tables below are indexed from the first enemy
    // slot. An empty target mask ends here too: targetOf turns it into slot 0, a party slot.
    if (isPartySlot(k) || isPartySlot(a)) {
        kernel.fail(RulesFault::CombatantOutOfRange);
        return;
    }
    EnemyScriptState& s = kernel.enemyScripts;
    const u32 to = a - kFirstEnemySlot, from = k - kFirstEnemySlot;
    s.kindPlusOne[to] = s.kindPlusOne[from];
    kernel.places[a].id = kernel.places[k].id;
    s.banks[to].entries = s.banks[from].entries;
    s.hasEntry2[to] = s.hasEntry2[from];
    s.hasEntry3[to] = s.hasEntry3[from];
    s.stepEnabled[to] = s.stepEnabled[from];
    // The whole fighter record is overwritten, current values included, so nothing of the old
    // fighter's record survives the change.
    kernel.combatants[a] = kernel.combatants[k];
    addRecord(kernel, Performance::Transform, a, static_cast<u16>(k));
}

// Setting is adding to a base of 0. The sum is cut to eight bits, so 250 plus 10 gives 4, unlike
// the script's own byte arithmetic, which stops at 255.
void changeByteField(BattleKernel& kernel, u8 a, const Request& r, bool add)
{
    const u8 base = add ? combatantByteField(kernel, a, r.a) : 0;
    setCombatantByteField(kernel, a, r.a, static_cast<u8>(base + r.word));
}

void changeWordField(BattleKernel& kernel, u8 a, const Request& r, bool add)
{
    const u16 base = add ? combatantWordField(kernel, a, r.a) : 0;
    setCombatantWordField(kernel, a, r.a, static_cast<u16>(base + r.word));
}

void performKind(BattleKernel& kernel, u8 a, const Request& r)
{
    switch (static_cast<RequestKind>(r.kind)) {
    case RequestKind::End: break;
    case RequestKind::Attack: attack(kernel, a, r); break;
    case RequestKind::Move: move(kernel, a, r); break;
    case RequestKind::Pose: addRecord(kernel, Performance::Pose, a, r.word); break;
    // The low byte of W picks the performance and the whole word goes along as its parameter: W =
    // 0x0312 queues performance 0x12 with parameter 0x0312.
    case RequestKind::Performance: addRecord(kernel, static_cast<u8>(r.word), a, r.word); break;
    case RequestKind::PendingChange: kernel.clock.enemyRequestWord = r.target; break;
    case RequestKind::Escape: escape(kernel, a, r); break;
    case RequestKind::Transform: transform(kernel, a, r); break;
    case RequestKind::SetByteField: changeByteField(kernel, a, r, false); break;
    case RequestKind::AddByteField: changeByteField(kernel, a, r, true); break;
    case RequestKind::SetWordField: changeWordField(kernel, a, r, false); break;
    case RequestKind::AddWordField: changeWordField(kernel, a, r, true); break;
    case RequestKind::Message: prepareMessage(kernel, a, r.c); break;
    case RequestKind::Speech:
        if (r.c != 0)
            messagePart(kernel, a, r.c);
        addRecord(kernel, Performance::Speech, a, r.word);
        break;
    case RequestKind::Pause: addRecord(kernel, Performance::Pause, a, r.word & 0xFF); break;
    case RequestKind::Effect: addRecord(kernel, Performance::Effect, a, r.word, r.target); break;
    case RequestKind::ShowMessage: showLastMessage(kernel, a); break;
    default:
        // Kinds outside the enum land here, among them 32 from a refused write and 0x80 from a
        // generic request. They blank the performance of every record queued so far, while
        // queueCount stays as it is.
        for (PerformanceRecord& record : kernel.queue)
            record.performance = 255;
        break;
    }
}

/// Every request in order; an end request does not stop the walk, but one must be there.
void performAll(BattleKernel& kernel, u32 actor)
{
    bool ended = false;
    // The call stands left of the `||` so that requests after an end are still carried out. With
    // the operands swapped, the first end would short-circuit the rest.
    for (u32 n = 0; n < kRequestCount && !kernel.failed(); ++n)
        ended = !performRequest(kernel, actor, n) || ended;
    if (!ended)
        kernel.fail(RulesFault::RequestsWithoutEnd);
}

} // namespace

// True also covers faults and an `n` past the buffer, so a true result does not prove that
// anything was done.
bool performRequest(BattleKernel& kernel, u32 actor, u32 n)
{
    if (kernel.failed() || n >= kRequestCount)
        return true;
    if (actor >= kCombatantCount) {
        kernel.fail(RulesFault::CombatantOutOfRange);
        return true;
    }
    // The check comes before the request is read, so a full queue is a fault even for a request
    // that would add no record, the end request included.
    if (kernel.queueCount >= kActionQueueSize) {
        kernel.fail(RulesFault::ActionQueueFull);
        return true;
    }
    resetPerformanceRecord(kernel);
    const Request request = requestAt(kernel, n);
    if (request.kind == static_cast<u8>(RequestKind::End))
        return false;
    performKind(kernel, static_cast<u8>(actor), request);
    return true;
}

void performTurnRequests(BattleKernel& kernel, u32 actor)
{
    if (kernel.failed())
        return;
    performAll(kernel, actor);
    if (kernel.failed())
        return;
    const u8 a = static_cast<u8>(actor);
    if (kernel.inGear(actor))
        addRecord(kernel, Performance::InGearAtEnd, a, 0);
    if (kernel.queueCount >= kActionQueueSize) {
        kernel.fail(RulesFault::ActionQueueFull);
        return;
    }
    resetPerformanceRecord(kernel);
    // The closing record goes just behind the counted ones and queueCount is not raised, so it
    // needs one free slot of its own.
    PerformanceRecord& end = kernel.queue[kernel.queueCount];
    end.performance = Performance::EndOfRequests;
    end.actor = a;
}

// Unlike a turn, a reaction gets no closing records; its requests are simply added to the queue as
// it stands.
void performReactionRequests(BattleKernel& kernel, u32 actor)
{
    if (!kernel.failed())
        performAll(kernel, actor);
}

} // namespace corvath
