/*
 * Builds the draw list of one frame, blended with the frame before it where the two belong
 * together. `BuildScreenDrawList` sets the values of the whole frame, decides whether the previous
 * record may be used and then lets the converter add geometry and drawing order. `RebaseToCamera`
 * works on the transforms of a finished list and moves them from the console's rounded camera into
 * the exact one.
 */
#include "Rendering/DrawList/ScreenDrawList.h"

#include "Rendering/DrawList/DrawListConverter.h"
#include "Rendering/Interpolation.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/scenery/MapScenery.h"
#include "graphics/colour/Colour15.h"
#include "graphics/screen/PictureSize.h"

namespace corvath {
namespace {

// A camera that moves or turns further than this in one frame has cut.
constexpr s32 kLongestCameraMove = 1024;
// About the cosine of 30 degrees; a smaller cosine means a wider turn.
constexpr float kLeastViewCosine = 0.866f;

/// How far the two forms of the camera may disagree about its target and still be the same camera.
constexpr float kLargestCameraError = 256;

FloatVector NormalisedOrZero(const FloatVector& vector)
{
    // Vectors shorter than 0.0001 become zero, which avoids dividing by almost nothing. In
    // `Continues` a zero direction gives a dot product of 0, which counts as a cut.
    return dot(vector, vector) < 1e-8f ? FloatVector{} : vector * (1 / length(vector));
}

FloatMatrix CameraOf(const FieldFrameRecord& record)
{
    return toFloatMatrix(record.view.geometry.camera);
}

/// The console clears to 15-bit colour, whose five bits a channel keeps.
float ClearChannel(u8 level)
{
    // Dropping the low three bits makes the levels 200 to 207 all 25 before they are widened
    // again.
    return static_cast<float>(widenChannel(level >> 3)) / 255;
}

void SetFrameValues(const FieldFrameRecord& record, FScreenDrawListData& data)
{
    const Rgb colour = record.clearColour;
    data.BackdropColor = {ClearChannel(colour.r), ClearChannel(colour.g), ClearChannel(colour.b)};
    data.ProjectionDistance = record.view.geometry.distance;
    // Column 1 is where the camera matrix sends the world's y axis, so this direction is in view
    // space.
    data.FloorUp = -NormalisedOrZero(CameraOf(record).column(1));
    const VramRect area = record.displayRect;
    data.Area = {area.x, area.y, area.width, area.height};
    data.AreaIsPartial = area != VramRect{0, 0, kPictureWidth, kPictureHeight};
}

bool Continues(const FieldFrameRecord& previous, const FieldFrameRecord& record)
{
    const auto direction = [](const FieldFrameRecord& frame) { return NormalisedOrZero(CameraOf(frame).m[2]); };
    // Only the very next frame continues: 10 goes on to 11, but neither to 12 nor to 10 again.
    // Eye, target and direction are all tested, as a cut may keep any one of them.
    return previous.showsField && previous.frameNumber + 1 == record.frameNumber &&
           IsWithin(previous.view.eye, record.view.eye, kLongestCameraMove) &&
           IsWithin(previous.view.target, record.view.target, kLongestCameraMove) &&
           dot(direction(previous), direction(record)) >= kLeastViewCosine;
}

/// From the view of the console's camera matrix into that of the exact one.
std::optional<FloatMatrix> CameraCorrection(const FieldFrameRecord& record)
{
    if (!record.view.transform)
        return std::nullopt;
    const FloatMatrix rounded = CameraOf(record), exact = record.view.transform->toMatrix();
    const FloatVector target = toFloatVector(record.view.target);
    // Both matrices are applied to the same target. If the results lie too far apart, the exact
    // camera shows another view and no correction is made.
    if (length(rounded.apply(target) - exact.apply(target)) > kLargestCameraError)
        return std::nullopt;
    return CameraChange(rounded, exact);
}

} // namespace

// Returns whether the list was blended with `previous`. False can therefore mean either an
// unblended list or one with no geometry.
bool BuildScreenDrawList(const MapScenery& scenery, const FieldFrameRecord& record, const FieldFrameRecord* previous,
                         const FFieldStaticScene& scene, s32 sceneNumber, const FieldSettings& settings,
                         FScreenDrawListData& data, float fraction, TexelClassCache* texels)
{
    data.Reset();
    data.TakeSettings(settings);
    SetFrameValues(record, data);
    const bool isOfScenery = record.scenery.objectFrames.size() == scenery.objects.size() &&
                             record.scenery.primitiveFrames.size() == scenery.primitiveRefs.size();
    // The frame is indexed by the scenery's own numbers, so a record made for other scenery must
    // not get further. Settings, clear colour and area are already set by then.
    if (!record.showsField || !isOfScenery)
        return false;

    if (previous && !Continues(*previous, record))
        previous = nullptr;
    // `SetFrameValues` has put in the current distance, which is the far end of this blend.
    if (previous)
        data.ProjectionDistance = Blend(previous->view.geometry.distance, data.ProjectionDistance, fraction);

    FDrawListConverter converter{scenery, scene, record, previous, fraction, data, sceneNumber};
    // Geometry goes first, because the drawing order refers to the corners that it adds.
    converter.AppendGeometry();
    converter.AppendDrawOrder(texels);
    return previous != nullptr;
}

// Does not itself test whether `previous` leads into `record`; the result of `BuildScreenDrawList`
// tells the caller that.
void RebaseToCamera(FScreenDrawListData& data, const FieldFrameRecord& record, const FieldFrameRecord* previous,
                    float fraction)
{
    std::optional<FloatMatrix> change = CameraCorrection(record);
    if (!change)
        return;
    // If only the current frame has a correction, it is applied in full, whatever the fraction.
    if (const std::optional<FloatMatrix> before = previous ? CameraCorrection(*previous) : std::nullopt) {
        for (size_t row = 0; row < change->m.size(); ++row)
            change->m[row] = lerp(before->m[row], change->m[row], fraction);
        change->t = lerp(before->t, change->t, fraction);
    }
    RebaseTransforms(data, *change);
}

} // namespace corvath
