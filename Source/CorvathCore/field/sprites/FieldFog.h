// The map's fog in the terms of the geometry unit.
#pragma once

#include "field/state/SceneLook.h"
#include "kernel/geometry/GteContext.h"

namespace corvath {

/// Changes nothing while the fog is off. False when the context's projection distance is 0.
inline bool loadFog(GteContext& context, const FieldFogSettings& fog)
{
    if (!fog.on)
        return true;
    context.farColor = {fog.farColour.r * 16, fog.farColour.g * 16, fog.farColour.b * 16};
    return setFogNearFar(context, fog.fogNear, fog.fogFar, context.projection);
}

} // namespace corvath
