#include "field/map/MapScripts.h"

#include "field/map/MapFixes.h"
#include "field/state/FieldLinks.h"

namespace corvath {

std::string mapName(s32 map)
{
    return concat("field map ", map & FieldMap::kNumberMask);
}

Result<EventScriptImage> applyMapMods(u32 map, const MapArchive& files, const FieldFixes& fixes)
{
    Result<EventScriptImage> image = parseEventScriptSection(files.scriptBytes);
    if (image.failed())
        return failure(kUnreadableMap);
    applyMapScriptFixes(map, *image, fixes);
    return image;
}

} // namespace corvath
