#include "field/FieldLights.h"

#include "field/camera/CameraGeometry.h"
#include "field/map/MapLights.h"
#include "field/state/FieldState.h"
#include "kernel/geometry/GteContext.h"

namespace corvath {

namespace {

GteContext lightContext(const MapLightVectors& lights, const Matrix& transform)
{
    GteContext context;
    readMapLights(lights).loadIntoGte(context, transform);
    return context;
}

bool isLitByCamera(const ActorSlot& slot)
{
    return slot.drawKind == ModelDrawKind::CameraLit && !slot.isSprite();
}

/// As the scenery is lit: by the model's rotation in view space, at half size.
Matrix lightingTransform(const FieldState& state, size_t index)
{
    const ActorSlot& slot = state.actorSlots[index];
    const FieldCameraGeometry& view = state.camera.view;
    const FieldActor* actor = state.findActor(static_cast<s64>(index));

    Matrix transform;
    if (actor && actor->extraRotationAxis != RotationAxis::None) {
        ShortVector angles;
        angles[static_cast<size_t>(actor->extraRotationAxis) - 1] = actor->extraRotationAngle;
        transform = multiplyMatrix(view.camera, multiplyMatrix(slot.base, makeRotationMatrix(angles)));
    } else if (slot.attached) {
        transform = multiplyMatrix(multiplyMatrix(view.camera, slot.attachment), slot.base);
    } else {
        transform = multiplyMatrix(view.scenery, slot.base);
    }
    constexpr s32 kHalf = kFixedOne / 2;
    return scaleMatrix(transform, {kHalf, kHalf, kHalf});
}

} // namespace

void FieldLights::enterMap(const MapLightVectors& lights)
{
    lightRecord = lightRecordCopy = lightContext(lights, makeLookAtTransform({}, {})).light;
    lightValid = true;
}

// The game remakes the light from the last gear model while gears are in use; how is not known, so the gears keep
// what the models left.
void FieldLights::followModels(const FieldState& state, const MapLightVectors& lights)
{
    for (size_t index = state.actorSlots.size(); index-- > 0;) {
        if (!isLitByCamera(state.actorSlots[index]))
            continue;
        const GteContext context = lightContext(lights, lightingTransform(state, index));
        lightRecord = lightRecordCopy = context.light;
        gearLight = {context.colorMatrix, context.backColor};
        lightValid = gearLightValid = true;
        return;
    }
}

void FieldLights::takeLightRecord(const Matrix& record)
{
    if (record != lightRecord)
        lightValid = gearLightValid = false;
    lightRecord = lightRecordCopy = record;
}

} // namespace corvath
