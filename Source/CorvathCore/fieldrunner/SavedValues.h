// Copies the values that a battle leaves alone out of a state, and back into one.
#pragma once

namespace corvath {

struct FieldState;
struct SavedFieldValues;

void saveFieldValues(const FieldState& state, SavedFieldValues& saved);
void restoreFieldValues(FieldState& state, const SavedFieldValues& saved);

} // namespace corvath
