#include "fielddraw/FieldView.h"
#include "fielddraw/scenery/MapScenery.h"
#include "fielddraw/scenery/SceneryFrame.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

/// One object of fogged draw mode: a flat textured square that faces the camera 2,000 units ahead of it.
MapScenery foggedSquare(s16 fogNear, s16 fogFar)
{
    MdlPart part;
    part.vertices = {{-50, -50, 0}, {50, -50, 0}, {-50, 50, 0}, {50, 50, 0}};
    part.primitives = {{.kind = kPolygonQuad | kPolygonTextured, .indices = {0, 1, 2, 3}}};
    MapScenery scenery;
    scenery.models = {{{part}}};
    SceneryObject object;
    object.transform = kIdentityMatrix;
    object.transform.t.z = 2000;
    object.builtTransform = object.transform;
    object.primitiveCount = 1;
    object.fog = true;
    object.noCull = true;
    scenery.objects = {object};
    scenery.primitiveRefs = {{.object = 0, .primitive = 0}};
    scenery.drawState.fog = {.on = false, .fogNear = fogNear, .fogFar = fogFar};
    return scenery;
}

FieldView straightAhead()
{
    FieldView view;
    view.geometry.camera = view.geometry.scenery = view.geometry.extraRotation = view.geometry.tiltOnly =
        kIdentityMatrix;
    view.geometry.distance = 256;
    return view;
}

// The fog's switch gives only its far colour: its near and far distances set the depth cue in every frame, so that
// an object of a fogged draw mode fades with them while the map's fog is off.
TEST(SceneryFrame, TheFogsDistancesCueDepthWhileTheFogIsOff)
{
    const auto colourWith = [](s16 fogNear, s16 fogFar) {
        SceneryFrame frame;
        foggedSquare(fogNear, fogFar).projectFrame(straightAhead(), FieldCulling::Original, frame);
        EXPECT_TRUE(frame.primitiveFrames.at(0).fogged);
        return frame.primitiveFrames.at(0).colours;
    };
    EXPECT_NE(colourWith(5600, 12300), colourWith(500, 2500));
    // A range below 100 leaves the depth cue as the frame's context had it.
    EXPECT_EQ(colourWith(500, 599), colourWith(1000, 1099));
}

} // namespace
} // namespace corvath
