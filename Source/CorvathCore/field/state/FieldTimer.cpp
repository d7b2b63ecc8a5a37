/*
 * Keeps minutes and seconds packed in one script variable and moves them one second up or down, as
 * the timer mode says.
 */
#include "field/state/FieldTimer.h"

#include "field/state/FieldState.h"

namespace corvath {

namespace {

constexpr s32 kTicksBetweenMoves = 30;
constexpr u16 kSecondsMask = 0x00FF;
constexpr u16 kOneMinute = 0x0100;
constexpr u16 kSecondsInAMinute = 60;

/// As in the released game, a minute shows its 60th second before it carries.
u16 countUp(u16 clock)
{
    return static_cast<u16>((clock & kSecondsMask) < kSecondsInAMinute ? clock + 1
                                                                       : (clock & ~kSecondsMask) + kOneMinute);
}

u16 countDown(u16 clock)
{
    if (clock == 0)
        return 0;
    // Borrows a minute when the seconds are spent: 0x0200, or 2:00, becomes 0x0200 - 0x0100 + 59 =
    // 0x013B, or 1:59.
    return static_cast<u16>((clock & kSecondsMask) != 0 ? clock - 1 : clock - kOneMinute + kSecondsInAMinute - 1);
}

} // namespace

void stepFieldTimer(FieldState& state)
{
    if (state.clock.timerCounter++ < kTicksBetweenMoves)
        return;
    // The counter keeps cycling while the timer is stopped; only the variable stands still.
    state.clock.timerCounter = 0;
    if (state.clock.timerMode & FieldClock::kTimerStopped)
        return;
    u16& clock = state.variables[FieldVariable::Timer];
    clock = state.clock.timerMode & FieldClock::kTimerCountsDown ? countDown(clock) : countUp(clock);
}

} // namespace corvath
