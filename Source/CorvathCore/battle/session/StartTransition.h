// The picture that leaves the screen as a battle begins: the previous one shattered into pieces or waved away.
// The presentation makes and draws it; the session starts it, steps it on its frames and reads when it may end.
#pragma once

#include "base/Types.h"

namespace corvath {

struct ArctangentTable;

class StartTransition {
public:
    virtual ~StartTransition() = default;

    /// Wave kinds 0 to 3.
    virtual void startWave(u8 waveKind) = 0;
    virtual void startShatter(u32& seed, const ArctangentTable& arctangents) = 0;
    /// The setup step of the shatter's frame: 1 to 4 on its first four, then 0.
    virtual s32 stepShatter() = 0;
    /// The pieces have come to rest on the shatter's last step.
    virtual bool isShatterFinished() const = 0;
    virtual void stepWave(u8 parity) = 0;
};

} // namespace corvath
