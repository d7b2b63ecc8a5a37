// The countdowns of the controller's two rumble motors. The application drives the motors from `running`.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

struct VibrationTimers {
    static constexpr size_t kMotorCount = 2;

    /// In vertical blanks.
    std::array<u16, kMotorCount> countdowns{};
    std::array<bool, kMotorCount> running{};

    void setVibrationTimer(size_t motor, u16 vblanks)
    {
        if (motor < kMotorCount)
            countdowns[motor] = vblanks;
    }

    /// One vertical blank.
    void step()
    {
        for (size_t motor = 0; motor < kMotorCount; ++motor) {
            running[motor] = countdowns[motor] != 0;
            if (running[motor])
                --countdowns[motor];
        }
    }
};

} // namespace corvath
