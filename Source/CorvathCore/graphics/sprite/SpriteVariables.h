// The 26 bytes that a sprite script computes with. Scripts reach all of them by position, the stack pointer and
// the delay included, so they are kept as bytes.
#pragma once

#include "base/Arithmetic.h"
#include "kernel/geometry/Vector.h"

#include <array>

namespace corvath {

class SpriteVariables {
public:
    static constexpr s32 kStackPointer = -2;
    static constexpr s32 kSpare = -1;

    /// The stack is positions 0 to 15, and grows downwards.
    static constexpr s32 kStackTop = 16;
    static constexpr s32 kDelay = 16;
    static constexpr s32 kTargetPoint = 18;
    static constexpr s32 kLast = 23;

    static constexpr bool holds(s32 position) { return position >= kStackPointer && position <= kLast; }

    u8& operator[](s32 position) { return bytes_[position - kStackPointer]; }
    u8 operator[](s32 position) const { return bytes_[position - kStackPointer]; }

    s32 stackPointer() const { return wrap8((*this)[kStackPointer]); }
    void setStackPointer(s32 position) { (*this)[kStackPointer] = static_cast<u8>(position); }

    /// A child finds here the animation that its parent was playing when it spawned it.
    u8 spare() const { return (*this)[kSpare]; }
    void setSpare(s32 value) { (*this)[kSpare] = static_cast<u8>(value); }

    /// Steps until the script runs again; at 0 it does not.
    u16 delay() const { return word(kDelay); }
    void setDelay(s32 steps) { setWord(kDelay, steps); }
    void addDelay(s32 steps) { setDelay(delay() + steps); }

    ShortVector targetPoint() const
    {
        return {wrap16(word(kTargetPoint)), wrap16(word(kTargetPoint + 2)), wrap16(word(kTargetPoint + 4))};
    }

    void setTargetPoint(const ShortVector& point)
    {
        setWord(kTargetPoint, point.x);
        setWord(kTargetPoint + 2, point.y);
        setWord(kTargetPoint + 4, point.z);
    }

private:
    u16 word(s32 position) const { return static_cast<u16>((*this)[position] | (*this)[position + 1] << 8); }

    void setWord(s32 position, s32 value)
    {
        (*this)[position] = static_cast<u8>(value);
        (*this)[position + 1] = static_cast<u8>(value >> 8);
    }

    std::array<u8, kLast - kStackPointer + 1> bytes_{kStackTop};
};

} // namespace corvath
