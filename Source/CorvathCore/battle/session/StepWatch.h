// What a follower of a running battle is told as its three step machines move: each state of the session, each
// step of a turn and each step of the results, as it runs, those that pass within one frame too. A debugger or a
// test lends one to the kernel; the rules tell it and never ask it anything.
#pragma once

#include "base/Types.h"

namespace corvath {

enum class SessionState : u8;
enum class TurnStep : u8;

class StepWatch {
public:
    virtual ~StepWatch() = default;
    virtual void sessionState(SessionState state) = 0;
    virtual void turnStep(TurnStep step) = 0;
    /// 1 to 34.
    virtual void resultStep(u8 step) = 0;
};

} // namespace corvath
