/*
 * Builds a map's name from the number bits alone.
 */
#include "field/map/MapScripts.h"

#include "field/state/FieldLinks.h"

namespace corvath {

std::string mapName(s32 map)
{
    return concat("field map ", map & FieldMap::kNumberMask);
}

} // namespace corvath
