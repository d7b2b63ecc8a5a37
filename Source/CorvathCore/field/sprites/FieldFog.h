// The map's fog in the terms of the geometry unit.
#pragma once

#include "field/state/SceneLook.h"
#include "kernel/geometry/GteContext.h"

namespace corvath {

/// The scenery takes the fog's distances whether the fog is on or not: its switch gives only the far colour, so an
/// object of a fogged draw mode fades with them on a map without fog too. False when the context's projection
/// distance is 0.
inline bool loadSceneryFog(GteContext& context, const FieldFogSettings& fog)
{
    if (fog.on)
        context.farColor = {fog.farColour.r * 16, fog.farColour.g * 16, fog.farColour.b * 16};
    return setFogNearFar(context, fog.fogNear, fog.fogFar, context.projection);
}

/// Sprites and sprite models take nothing of it while it is off.
inline bool loadFog(GteContext& context, const FieldFogSettings& fog)
{
    return !fog.on || loadSceneryFog(context, fog);
}

} // namespace corvath
