// The 16 bytes that a finished battle hands back to the program that follows it.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

class GameState;
struct ProgramRequest;

struct OutcomeRecord {
    u8 endCode;
    u8 chainedBattle; ///< The battle that follows, plus 1.
    u8 chainedTransition;
    u8 chainFlag;
    std::array<u8, 3> movieBytes; ///< The first with bit 7 set.
    u8 zero7;
    u16 movieWord;
    u8 movieFlag;
    u8 zero11;
    u8 counterReset;
    u8 requestValue;
    u8 requestFlag;
    u8 songFade; ///< The results' fanfare played.

    bool operator==(const OutcomeRecord&) const = default;

    /// The chain, the movie, the counter, the request's byte and the song fade into the request, then the program
    /// that follows: the Battle program's, which defines it.
    void applyTo(ProgramRequest& request, GameState& game) const;
};
static_assert(sizeof(OutcomeRecord) == 16);
static_assert(offsetof(OutcomeRecord, movieWord) == 8 && offsetof(OutcomeRecord, songFade) == 15);

} // namespace corvath
