#include "field/state/FieldState.h"

#include "fielddraw/FieldEffects.h"
#include "fielddraw/FieldMessageWindows.h"
#include "graphics/images/Tim.h"

namespace corvath {

// Here, where the types that the header only names are complete.
FieldState::FieldState()
    : effects(std::make_unique<FieldEffects>()), messageWindows(std::make_unique<FieldMessageWindows>())
{
}
FieldState::FieldState(FieldState&&) noexcept = default;
FieldState& FieldState::operator=(FieldState&&) noexcept = default;
FieldState::~FieldState() = default;

} // namespace corvath
