// A map's lights, as its models are lit by them.
#pragma once

#include "field/map/FieldArchive.h"
#include "graphics/model/FlatLights.h"

namespace corvath {

FlatLights readMapLights(const MapLightVectors& vectors);

} // namespace corvath
