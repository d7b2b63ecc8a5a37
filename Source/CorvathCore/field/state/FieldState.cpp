/*
 * Creates a field state with its effects and message windows already allocated, and answers
 * questions about gears by passing them to the gear module.
 */
#include "field/state/FieldState.h"

#include "field/effects/FieldEffects.h"
#include "field/windows/FieldMessageWindows.h"
#include "gears/module/GearModule.h"
#include "gears/packs/FieldGearModel.h"
#include "graphics/images/Tim.h"

namespace corvath {

// Here, where the types that the header only names are complete.
FieldState::FieldState()
    : effects(std::make_unique<FieldEffects>()), messageWindows(std::make_unique<FieldMessageWindows>())
{
}
// After a move the source holds null effects and message windows, so nothing may use it as a
// running state until it is assigned anew.
FieldState::FieldState(FieldState&&) noexcept = default;
FieldState& FieldState::operator=(FieldState&&) noexcept = default;
FieldState::~FieldState() = default;

GearSlotModel* FieldState::gearModelOf(u32 slot) const
{
    return gearModels.gearModule ? gearModels.gearModule->modelIn(slot) : nullptr;
}

std::optional<Matrix> FieldState::gearJointTransform(u32 slot, s32 joint) const
{
    return gearModels.gearModule ? gearModels.gearModule->boneTransform(slot, joint) : std::nullopt;
}

} // namespace corvath
