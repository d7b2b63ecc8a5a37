// The bits of a fighter's status words (`Combatant::status0` to `status9`, with their guard and innate partners)
// that the hit and damage rules read, each under the meaning the rules give it. `StatusBit` holds the two that
// every rule reads alike.
#pragma once

#include "base/Types.h"

namespace corvath {

namespace status0_bit {
inline constexpr u16 kAlwaysHit = 0x2000;
inline constexpr u16 kAccuracyDown = 0x0400;     ///< Takes 50 from the attacker's accuracy.
inline constexpr u16 kWeaponFactorDown = 0x0200; ///< Takes one from the weapon factor.
inline constexpr u16 kDefenceDown = 0x0100;      ///< Read only with the defence-down fix.
inline constexpr u16 kDefenceFactor = 0x0040;    ///< Halves the defence factor under the alternative rules.
inline constexpr u16 kPartyCondition = 0x0002;   ///< Cleared when an ally hits.
} // namespace status0_bit

namespace status2_bit {
inline constexpr u16 kCounterStance = 0x2000; ///< Cleared by a draw when hit.
inline constexpr u16 kAlwaysHit = 0x1000;     ///< Also stops counters; cleared when hit.
inline constexpr u16 kEtherPowerDown = 0x0400;
inline constexpr u16 kEtherDefenceFactor = 0x0200; ///< Under the alternative rules.
inline constexpr u16 kDrawnToStandIn = 0x0020;     ///< The fighter's single attacks on the party go to the stand-in.
} // namespace status2_bit

namespace status5_bit {
inline constexpr u16 kDefenceUp = 0x4000;
inline constexpr u16 kWeaponFactorUp = 0x2000;
inline constexpr u16 kAccuracyUp = 0x1000; ///< Adds 30 to the attacker's accuracy.
inline constexpr u16 kEvasion = 0x0800;    ///< Takes 50 from the attacker's threshold.
inline constexpr u16 kDesperation = 0x0400;
/// Never hit; also the defence bonus that the released game reads in place of `kDefenceUp`.
inline constexpr u16 kNeverHit = 0x0100;
inline constexpr u16 kEvenGuardForm = 0x0040; ///< A hit on one draw in two, else guarded.
inline constexpr u16 kEvenMissForm = 0x0020;  ///< A hit on one draw in two, else missed.
} // namespace status5_bit

namespace status7_bit {
inline constexpr u16 kEtherPowerUp = 0x8000;
inline constexpr u16 kEtherDefenceUp = 0x4000;
inline constexpr u16 kEtherDoubled = 0x2000; ///< Doubles ether power and status turns.
inline constexpr u16 kCounterattacks = 0x1000;
inline constexpr u16 kPendingSeal = 0x0400;
inline constexpr u16 kNoEpLoss = 0x0200;
} // namespace status7_bit

namespace status9_bit {
inline constexpr u16 kHalfSumAttack = 0x0001; ///< Adds half the attack values' sum, with a fixed multiplier.
} // namespace status9_bit

} // namespace corvath
