// One controller port during one vertical blank: what the player did, and what the game's pad code makes of it.
#pragma once

#include "kernel/pad/PadButtons.h"

namespace corvath {

/// A stick's bytes grow to the right and downward.
constexpr u8 kStickCentre = 128;

enum class PadSampleFlag : u8 {
    /// The stick bytes are live.
    Analogue = 0x01,
};

/// Neutral until set.
struct PadSample {
    PadButtons buttons{};

    /// The directions among `buttons` that the stick made and no direction key holds.
    PadButtons stickButtons{};
    u8 stickX = kStickCentre;
    u8 stickY = kStickCentre;
    Flags<PadSampleFlag> flags{};

    /// For the port's own controls; never merged into `buttons`.
    PadButtons extraButtons{};

    bool operator==(const PadSample&) const = default;
};

/// Neutral until set.
struct PadReading {
    GameButtons held{};

    /// Held now and not in the previous vertical blank.
    GameButtons pressed{};

    /// `pressed`, or on an auto-repeat beat everything held.
    GameButtons repeat{};

    GameButtons stick{};
    u8 stickX = kStickCentre;
    u8 stickY = kStickCentre;
    bool analogue = false;
    GameButtons extra{};

    bool operator==(const PadReading&) const = default;
};

} // namespace corvath
