// Palette programs: an animation takes its colours from a VRAM rectangle, a fixed colour or the objects' colour
// matrix, derives a share t (in 32nds) from its timing curve each frame, scales or blends its colours by it and
// sends the result to VRAM, into another animation's source, or into the collector that gathers the stage's
// palette writes while its tint is on. When the curve runs out it writes its untouched colours back and ends.
#pragma once

#include "base/Types.h"

#include <array>
#include <span>
#include <vector>

namespace corvath {

class BattleMachine;

/// Bits of `ClutAnimationSpec::mode`.
namespace ClutMode {
inline constexpr u32 kFirstSource = 0x00F;  ///< The first source's fill mode.
inline constexpr u32 kSecondSource = 0x0F0; ///< The second source's, shifted by 4.
inline constexpr u32 kHoldsOutput = 0x100;
inline constexpr u32 kHoldsSecond = 0x200;
inline constexpr u32 kHoldsFirst = 0x400;
} // namespace ClutMode

/// Where a frame's result goes when it is not another animation of the same list.
inline constexpr s16 kClutToVram = -1;
inline constexpr s16 kClutToCollector = -2;

enum class ClutKind : u8 { Scale = 0, Blend = 1, MatrixScale = 4, MatrixBlend = 5 };
enum class ClutCurve : u8 { Cosine = 0, Rising = 1, Falling = 2, FallingToFloor = 3 };

/// What starts an animation; the sequences and key events build it from their operands.
struct ClutAnimationSpec {
    u8 kind = 0;  ///< `ClutKind`; other values run and compute nothing.
    u32 mode = 0; ///< `ClutMode` bits.
    s16 target = kClutToVram;
    bool matrixSource = false; ///< Its colours live in the colour matrix.
    std::array<u16, 3> firstSource{};
    std::array<u16, 3> secondSource{};
    s16 x = 0, y = 0;        ///< VRAM units, or matrix columns and rows for the matrix kinds.
    s16 width = 0, rows = 0; ///< 0 stands for 256.
    s16 rate = 0;            ///< Phase added per frame.
    s16 divisor = 0;
    s16 start = 0;
    u8 curve = 0; ///< `ClutCurve`; above 3 falls to a floor as 3 does.
};

struct ClutRect {
    s16 x = 0, y = 0, width = 0, rows = 0;
};

struct ClutAnimation {
    bool running = false;
    u8 kind = 0;
    bool fed = false; ///< Another animation fed it; whoever reads it clears it.
    s16 target = kClutToVram;
    u16 total = 0; ///< Width times rows, kept in 16 bits.
    s16 phase = 0;
    s16 rate = 0, divisor = 0, start = 0;
    s16 lastT = -1;
    u8 curve = 0;
    bool matrixSource = false;
    ClutRect rect;
    std::vector<u16> first, second, output;
    bool hasFirst = false, hasSecond = false, hasOutput = false;
};

/// Ignored while the animation runs.
void startClutAnimation(BattleMachine& machine, ClutAnimation& animation, const ClutAnimationSpec& spec);
/// `n` further frames' worth of phase, and one frame's colours; `list` holds the animations its target names.
void stepClutAnimation(BattleMachine& machine, std::span<ClutAnimation> list, ClutAnimation& animation, s32 n);
/// Writes a palette animation's first source back to VRAM when it has one.
void stopClutAnimation(BattleMachine& machine, ClutAnimation& animation);
void fillClutSourceFromMatrix(BattleMachine& machine, std::vector<u16>& source, u32 mode,
                              const ClutAnimation& animation, const std::array<u16, 3>& parameters);

} // namespace corvath
