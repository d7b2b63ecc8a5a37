// What the pad does while the presentation plays: the turn clock ticks, the pad's presses become the kernel's
// input code, start pauses the battle, and a pad that goes missing holds it.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleKernel;
class BattleStage;
class Pad;

class FrameInput {
public:
    enum class Phase : u8 { Done = 0, PadCheck = 1, PadReading = 2 };

    // Each answers true when the step is complete for this frame.
    bool firstPass(BattleKernel& kernel, Pad& pad, BattleStage& stage);
    bool continuePass(BattleKernel& kernel, Pad& pad, BattleStage& stage);
    bool furtherPass(BattleKernel& kernel, Pad& pad, BattleStage& stage);

    /// The play time stands still while this holds: the Battle program keeps the clock where it stood as it began.
    bool stopsPlayTime() const { return paused_ || held_; }
    bool paused() const { return paused_; }
    bool held() const { return held_; }

private:
    bool start(BattleKernel& kernel, Pad& pad, BattleStage& stage, bool tick);
    bool advance(BattleKernel& kernel, Pad& pad, BattleStage& stage);
    bool readPad(BattleKernel& kernel, Pad& pad, BattleStage& stage);
    void togglePause(BattleStage& stage);

    Phase phase_ = Phase::Done;
    u8 mode_ = 0;
    u8 code_ = 8;
    bool paused_ = false;
    bool held_ = false;
};

} // namespace corvath
