/*
 * Makes a wave or a shatter when its start is asked, replacing an earlier one, and passes steps on
 * to it. With no shatter, stepping gives 0 and it counts as finished.
 */
#include "battleprogram/BattleTransitions.h"

namespace corvath {

void BattleTransitions::startWave(u8 waveKind)
{
    wave_ = std::make_unique<BattleScreenWave>();
    wave_->reset(waveKind);
}

void BattleTransitions::startShatter(u32& seed, const ArctangentTable& arctangents)
{
    shatter_ = std::make_unique<ScreenShatter>();
    shatter_->start(seed, arctangents);
}

s32 BattleTransitions::stepShatter()
{
    return shatter_ ? shatter_->step() : 0;
}

bool BattleTransitions::isShatterFinished() const
{
    return !shatter_ || shatter_->finished();
}

void BattleTransitions::stepWave(u8 parity)
{
    if (wave_)
        wave_->step(parity);
}

} // namespace corvath
