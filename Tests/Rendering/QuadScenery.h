// Scenery for the draw list's tests, and a frame to show it in: objects of one textured quad each, 10 units square,
// with texels 8 to 23 across and 16 to 31 down.
#pragma once

#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/scenery/MapScenery.h"

namespace corvath::test {

inline MapScenery quadScenery(u16 objects, u16 page, u16 clut, u8 kind)
{
    MdlPart part;
    part.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}};
    part.primitives = {{.kind = kind, .indices = {0, 1, 2, 3}, .texels = {{{8, 16}, {23, 16}, {8, 31}, {23, 31}}}}};
    MapScenery scenery;
    scenery.models = {{{part}}};
    for (u16 object = 0; object < objects; ++object) {
        scenery.objects.emplace_back().firstPrimitive = object;
        scenery.objects.back().primitiveCount = 1;
        scenery.primitiveRefs.push_back({object, 0, {}, decodeTexturePage(page), decodeClutWord(clut)});
    }
    return scenery;
}

/// A frame that shows the field through a camera at the origin, 512 from its screen, with `objects` at rest and
/// their polygons still black.
inline FieldFrameRecord quadFrame(size_t objects)
{
    FieldFrameRecord frame;
    frame.showsField = true;
    frame.displayRect = {0, 0, 320, 224};
    frame.view.geometry.camera = kIdentityMatrix;
    frame.view.geometry.distance = 512;
    frame.scenery.objectFrames.assign(objects, {.floatTransform = {}, .atRest = true});
    frame.scenery.primitiveFrames.resize(objects);
    frame.objectPositions.resize(objects);
    return frame;
}

} // namespace corvath::test
