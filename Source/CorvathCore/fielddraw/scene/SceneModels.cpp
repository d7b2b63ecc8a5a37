#include "fielddraw/scene/SceneModels.h"

#include "field/state/FieldState.h"

namespace corvath {

std::vector<SceneryModelItem> collectSceneryModels(const FieldState& state)
{
    return std::vector(state.actors.size(), SceneryModelItem{kRoundShadowHalfSize, kRoundShadowHalfSize});
}

} // namespace corvath
