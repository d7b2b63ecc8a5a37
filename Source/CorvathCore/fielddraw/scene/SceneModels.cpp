/*
 * Gives an empty list of model items whatever the state.
 */
#include "fielddraw/scene/SceneModels.h"

namespace corvath {

std::vector<SceneryModelItem> collectSceneryModels(const FieldState&)
{
    return {};
}

} // namespace corvath
