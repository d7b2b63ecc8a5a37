/*
 * Turns the arena's six setup bytes into named fields and back in the same order, and refuses a
 * one-match request whose kind or gears are out of range, so the code that starts the match can
 * switch on the kind without a default case.
 */
#include "arena/host/SkirrowMatchRequest.h"

#include "kernel/state/ProgramId.h"

namespace corvath {

namespace {

constexpr u8 kRequestKinds = 3;

} // namespace

SkirrowMatchRequest SkirrowMatchRequest::fromBytes(const std::array<u8, 6>& bytes)
{
    return {bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]};
}

std::array<u8, 6> SkirrowMatchRequest::bytes() const
{
    return {mode, matchKind, gear0, gear1, winsNeeded, computerLevel};
}

Outcome checkSkirrowMatchRequest(const SkirrowMatchRequest& request)
{
    if (request.mode == SkirrowMatchRequest::kScriptMode ||
        (request.matchKind < kRequestKinds && request.gear0 < kSkirrowGearCount && request.gear1 < kSkirrowGearCount))
        return {};
    // The message lists all six bytes: kind 3 with gears 0 and 1, two wins and level 0 ends in "0
    // 3 0 1 2 0".
    std::string sentence = std::string(programName(ProgramId::Arena)) + " was asked for a match it has none of:";
    for (const u8 byte : request.bytes())
        sentence += " " + std::to_string(byte);
    return failure(std::move(sentence));
}

} // namespace corvath
