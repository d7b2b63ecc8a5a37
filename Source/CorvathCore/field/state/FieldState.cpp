#include "field/state/FieldState.h"

#include "graphics/images/Tim.h"

namespace corvath {

// Here, where the types that the header only names are complete.
FieldState::FieldState() = default;
FieldState::FieldState(FieldState&&) noexcept = default;
FieldState& FieldState::operator=(FieldState&&) noexcept = default;
FieldState::~FieldState() = default;

} // namespace corvath
