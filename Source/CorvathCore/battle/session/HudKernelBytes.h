// The bytes through which the rules and the HUD speak without a command: the ring's and the faces' bytes and the
// HUD's answer that window 0 stands; and the meaning the HUD gives the input's mode.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

/// Which displays the HUD shows: the command input's mode byte (`CommandInputState::inputMode`) as the HUD reads it.
/// The rules set it at the battle's start, from a script's instructions and as the results begin.
enum class HudMode : u8 {
    /// No party displays: the results.
    None = 0,
    /// Every battle display, from the battle's start and by a script's instruction.
    Full = 1,
    /// The reduced displays of a battle event.
    Reduced = 2,
};

struct HudKernelBytes {
    /// The HUD sets it once window 0 has grown to its size; the rules read and clear it.
    u8 windowZeroOpened = 0;
    /// Not 0: party slots 1 and 2 show face 11.
    u8 fixedFaces = 0;
    /// 1: the gauge at the lower left is drawn beside the member's marker.
    u8 cornerGauge = 0;
    /// 1: the command ring is drawn; 1 in the fade byte makes command 4 dim the ring it built instead.
    u8 ringShown = 0;
    u8 ringFade = 0;
    /// Not 0 while the last button of the entered sequence is not yet final: the combo row matches without it.
    u8 sequencePending = 0;
};

} // namespace corvath
