/*
 * Builds the context that drawers start from; they then replace its rotation for each object and
 * keep the projection, screen centre and fog.
 */
#include "worldmap/drawing/DrawCamera.h"

namespace corvath {

GteContext initTerrainView(const DrawCamera& camera, s32 scale)
{
    GteContext context;
    context.rotation = camera.view;
    // The offsets are 16.16, with whole pixels in the high half.
    context.offsetX = 160 << 16;
    context.offsetY = camera.screenCentreY << 16;
    context.projection = static_cast<u16>(camera.projectionDistance);
    context.zScale3 = 341;
    context.zScale4 = 256;
    setFogNearFar(context, scale * camera.fogNear + camera.zoomDistance, scale * 3712 + camera.zoomDistance,
                  context.projection);
    return context;
}

} // namespace corvath
