// Whether what a script or the player has asked for may happen in this frame.
#pragma once

#include "field/FieldRequest.h"

#include <optional>

namespace corvath {

struct FieldState;

/// A battle, a map change or another program has been asked for, and the field has not yet left for it.
bool isDepartureAskedFor(const FieldState& state);
/// Nothing is pending, and nothing is being loaded.
bool isFieldIdle(const FieldState& state);

bool isBattleDue(const FieldState& state);
/// The first call for a map only notes its number, so a change comes a frame after it is asked for at the earliest.
bool checkMapChangeDue(FieldState& state);
std::optional<FieldRequestKind> dueProgramExit(const FieldState& state);

bool isLeaderInTheAir(const FieldState& state);

} // namespace corvath
