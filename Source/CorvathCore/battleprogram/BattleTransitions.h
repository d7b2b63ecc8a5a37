// The battle-start transitions that the program keeps for its session: the previous picture shattered or waved
// away, which the engine layer draws while the session is in its start.
#pragma once

#include "battle/session/StartTransition.h"
#include "battleview/effects/BattleScreenWave.h"
#include "battleview/effects/ScreenShatter.h"

#include <memory>

namespace corvath {

class BattleTransitions final : public StartTransition {
public:
    void startWave(u8 waveKind) override;
    void startShatter(u32& seed, const ArctangentTable& arctangents) override;
    s32 stepShatter() override;
    bool isShatterFinished() const override;
    void stepWave(u8 parity) override;

    const ScreenShatter* shatter() const { return shatter_.get(); }
    const BattleScreenWave* screenWave() const { return wave_.get(); }

private:
    std::unique_ptr<ScreenShatter> shatter_;
    std::unique_ptr<BattleScreenWave> wave_;
};

} // namespace corvath
