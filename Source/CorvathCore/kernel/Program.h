// What the runner asks of each of the game's programs.
#pragma once

#include "base/Result.h"
#include "base/Types.h"

#include <span>

namespace corvath {

struct PadSample;

enum class ProgramStatus : u8 {
    KeepRunning,
    StartRequested, ///< Start the program that the kernel's request names.
    RestartConsole,
};

/// Which of the player's speeds applies to what a program is doing.
enum class SpeedRule : u8 {
    Normal,
    Exploration, ///< On a map or the world map, outside menus, movies and the title: L1 and R1 may fast-forward.
    Battle,      ///< A battle is under way.
};

/// No program asks for a longer frame, in vertical blanks: the field's lasts 2 more than a script's 16-bit value.
inline constexpr s32 kLongestFrame = 2 + 0xFFFF;

class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    virtual ~Program() = default;

    /// How many vertical blanks the next frame lasts.
    virtual s32 vblanksPerFrame() const = 0;

    /// Runs one frame on the first port's samples, one for each vertical blank, oldest first. The
    /// program steps the kernel once for each.
    virtual Outcome runFrame(std::span<const PadSample> samples) = 0;

    virtual ProgramStatus status() const = 0;

    virtual SpeedRule speedRule() const { return SpeedRule::Normal; }
};

} // namespace corvath
