/*
 * Spreads five vectors over three lights and an ambient colour: entries 0 and 1 are the first
 * light's direction and colour, 2 and 3 serve the second and the third, and 4 is the ambient
 * colour.
 */
#include "field/map/MapLights.h"

#include <algorithm>

namespace corvath {

FlatLights readMapLights(const MapLightVectors& vectors)
{
    FlatLights lights;
    for (size_t light = 0; light < 3; ++light) {
        // The third light repeats the second.
        const size_t first = 2 * std::min<size_t>(light, 1);
        const ShortVector& colour = vectors[first + 1];
        lights.setLight(light, toLongVector(vectors[first]), {colour.x, colour.y, colour.z});
    }
    const ShortVector& ambient = vectors.back();
    lights.setAmbient({static_cast<u16>(ambient.x), static_cast<u16>(ambient.y), static_cast<u16>(ambient.z)});
    return lights;
}

} // namespace corvath
