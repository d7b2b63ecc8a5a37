#include "EnemyScriptWriter.h"

#include "BuildError.h"

#include <algorithm>
#include <cstring>

namespace sample {

namespace {

using Does = EnemyStep::Does;

/// The writer's own table: what each named step is in the game's instruction set.
struct Encoding {
    Does does;
    u8 opcode;
};
constexpr Encoding kEncodings[] = {
    {Does::SetRequestByte, 0x01},  {Does::RequestTarget, 0x52},
    {Does::PickPartyMember, 0x40}, {Does::PickWeakestEnemy, 0x48},
    {Does::Always, 0x80},          {Does::End, 0xFF},
    {Does::PickPartyGear, 0x4A},   {Does::CountStandingPartyMembers, 0x58},
    {Does::ByteIs, 0x81},          {Does::StandingPartyMask, 0x65},
    {Does::OrWords, 0x26},         {Does::WordIsNot, 0x90},
};

/// A condition that fails skips on to the first of these opcodes: the conditions, short of the end markers' range.
constexpr u8 kFirstSkipStop = 0x80, kPastSkipStops = 0xF0;

u8 opcodeOf(Does does)
{
    for (const Encoding& encoding : kEncodings)
        if (encoding.does == does)
            return encoding.opcode;
    throw BuildError("an enemy script step has no instruction");
}

void appendSteps(Bytes& out, const std::vector<EnemyStep>& steps)
{
    for (const EnemyStep& step : steps) {
        const u8 instruction[] = {opcodeOf(step.does), step.a, step.b, step.c};
        out.insert(out.end(), std::begin(instruction), std::end(instruction));
    }
    if (steps.empty() || steps.back().does != Does::End)
        throw BuildError("an enemy script entry runs on past its end");
}

void putOffset(Bytes& out, size_t entry, size_t offset)
{
    const corvath::u16 word = static_cast<corvath::u16>(offset);
    std::memcpy(out.data() + 2 * entry, &word, 2);
}

/// The request's bytes: its kind, the move, the performance; the low byte of its parameter at 4, the target mask at 6.
constexpr u8 kKind = 0, kMove = 1, kPerformance = 2, kParameter = 4, kTargetMask = 6;
constexpr u8 kAttackRequest = 1, kMoveRequest = 2, kRecordRequest = 4;
/// The record that ends an enemy's records, after which the show walks it home. The rules close a turn's records
/// with it themselves; a reaction's script writes its own.
constexpr u8 kWalkHome = 0xFE;
/// A move request's parameter that leaves the mover's place as it is: the show only walks it up to its target.
constexpr u8 kKeepsItsPlace = 1;
constexpr u8 kTargetWord = 0;
/// A word variable that a turn fills for a moment on its way to the target word.
constexpr u8 kScratchWord = 1;
/// The filter of `StandingPartyMask` that keeps only the members in a gear.
constexpr u8 kInGearOnly = 1;
/// The word variable that holds the bit of whoever acted on the enemy, which the rules fill before its reaction.
constexpr u8 kActorWord = 7;

/// An attack request on the fighters of word variable `target`.
std::vector<EnemyStep> useMoveOnWord(u8 target, u8 move, u8 performance)
{
    return {
        {Does::RequestTarget, kTargetMask, target},
        {Does::SetRequestByte, kMove, move},
        {Does::SetRequestByte, kPerformance, performance},
        {Does::SetRequestByte, kKind, kAttackRequest},
        {Does::End},
    };
}

std::vector<EnemyStep> useMoveOn(Does pick, u8 move, u8 performance)
{
    std::vector<EnemyStep> steps = useMoveOnWord(kTargetWord, move, performance);
    steps.insert(steps.begin(), {pick, kTargetWord});
    return steps;
}

/// A move up to the target in the target word that keeps the mover's place, then `then`'s request after its pick.
std::vector<EnemyStep> approachFirst(std::vector<EnemyStep> then)
{
    const std::vector<EnemyStep> move{
        {Does::RequestTarget, kTargetMask, kTargetWord},
        {Does::SetRequestByte, kParameter, kKeepsItsPlace},
        {Does::SetRequestByte, kKind, kMoveRequest},
    };
    then.insert(then.begin() + 1, move.begin(), move.end());
    return then;
}

} // namespace

Bytes writeEnemyScript(const EnemyScriptEntries& entries)
{
    Bytes out(8, 0xFF);
    const size_t turn = out.size();
    appendSteps(out, entries.turn);
    putOffset(out, 0, turn);
    putOffset(out, 1, turn);
    if (entries.reaction) {
        putOffset(out, 2, out.size());
        appendSteps(out, *entries.reaction);
    }
    return out;
}

std::vector<EnemyStep> attackPartyMember(u8 move, u8 performance)
{
    return useMoveOn(Does::PickPartyMember, move, performance);
}

std::vector<EnemyStep> attackPartyMemberOrGear(u8 move, u8 performance)
{
    // The draw of the member on foot comes first, as in `attackPartyMember`, so that a party on foot meets the same
    // random numbers either way.
    std::vector<EnemyStep> steps = useMoveOnWord(kTargetWord, move, performance);
    const std::vector<EnemyStep> aim{
        {Does::PickPartyMember, kTargetWord},
        {Does::StandingPartyMask, kScratchWord, kInGearOnly},
        {Does::OrWords, kTargetWord, kScratchWord, kTargetWord},
    };
    steps.insert(steps.begin(), aim.begin(), aim.end());
    return steps;
}

std::vector<EnemyStep> approachPartyGear(u8 move, u8 performance)
{
    // A fallen gear can no longer be picked, and a move on nobody would send the mover on after no target. The pick
    // comes before the test, so that while a gear stands the same random numbers are drawn as with the pick alone.
    std::vector<EnemyStep> steps = approachFirst(useMoveOn(Does::PickPartyGear, move, performance));
    steps.insert(steps.begin() + 1, {Does::WordIsNot, kTargetWord, 0, 0});
    steps.push_back({Does::Always});
    const std::vector<EnemyStep> onFoot = attackPartyMember(move, performance);
    steps.insert(steps.end(), onFoot.begin(), onFoot.end());
    return steps;
}

std::vector<EnemyStep> tendWeakestEnemy(u8 move, u8 performance)
{
    return useMoveOn(Does::PickWeakestEnemy, move, performance);
}

std::vector<EnemyStep> whenOneIsLeft(std::vector<EnemyStep> lastStand, const std::vector<EnemyStep>& otherwise)
{
    // A condition that fails skips the steps and the end behind it, up to the next condition.
    const auto stopsASkip = [](const EnemyStep& step) {
        const u8 opcode = opcodeOf(step.does);
        return opcode >= kFirstSkipStop && opcode < kPastSkipStops;
    };
    if (std::ranges::any_of(lastStand, stopsASkip))
        refuse("a turn for the last one standing has a condition of its own, on which a failed count would land");
    constexpr u8 kStandingByte = 8;
    std::vector<EnemyStep> steps{{Does::CountStandingPartyMembers, kStandingByte}, {Does::ByteIs, kStandingByte, 1}};
    steps.insert(steps.end(), lastStand.begin(), lastStand.end());
    steps.push_back({Does::Always});
    steps.insert(steps.end(), otherwise.begin(), otherwise.end());
    return steps;
}

std::vector<EnemyStep> strikeBack(u8 move, u8 performance)
{
    std::vector<EnemyStep> steps = useMoveOnWord(kActorWord, move, performance);
    const std::vector<EnemyStep> walkHome{
        {Does::SetRequestByte, kParameter, kWalkHome},
        {Does::SetRequestByte, kKind, kRecordRequest},
    };
    steps.insert(steps.end() - 1, walkHome.begin(), walkHome.end());
    return steps;
}

} // namespace sample
