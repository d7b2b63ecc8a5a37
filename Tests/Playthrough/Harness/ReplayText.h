// A replay's file: the pad samples of one play of the game, a vertical blank to each, and the SHA-1 of the state
// that they end in. It is plain text, one run of like blanks to a line:
//
//     # Anything after a hash is a comment.
//     ends 3f786850e387550fdab836ed7e6dc881de23001b
//     120 -                            120 blanks with nothing held
//     6 Up+Cross                       port 1 holds Up and Cross
//     4 Right stick=255,128 analogue bystick=Right | Start
//
// A sample is its buttons joined by "+" ("-" for none) and then, only where they are not neutral: `stick=X,Y`, the
// stick bytes; `analogue`, the flag that makes them live; `bystick=`, the directions that the stick made; `extra=`,
// the buttons that travel beside it. The second port's sample follows a "|", and is neutral without one.
#pragma once

#include "base/Result.h"
#include "kernel/pad/PadSample.h"

#include <string>
#include <vector>

namespace corvath::test {

/// Both ports in one vertical blank.
struct ReplayBlank {
    PadSample first, second;

    bool operator==(const ReplayBlank&) const = default;
};

struct Replay {
    /// The comment lines at the head of the file, without their hashes.
    std::vector<std::string> notes;
    std::vector<ReplayBlank> blanks;
    /// 40 lowercase hex digits.
    std::string endState;
};

Result<Replay> parseReplay(std::string_view text);
std::string formatReplay(const Replay& replay);

} // namespace corvath::test
