// Makes the draw list of a field frame, between that frame and the one before it.
#pragma once

#include "Rendering/DrawList/ScreenDrawListData.h"

namespace corvath {

struct FieldFrameRecord;
struct MapScenery;

/// `scene` is the one built from `scenery`, for the scene numbered `sceneNumber`: the frame's models and shadows are
/// drawn only when it is of that scene. `previous` and `texels` may be null. True when the frame was blended with
/// `previous`, which it is only when that is the frame just before it and the camera has not cut.
bool BuildScreenDrawList(const MapScenery& scenery, const FieldFrameRecord& record, const FieldFrameRecord* previous,
                         const FFieldStaticScene& scene, s32 sceneNumber, const FieldSettings& settings,
                         FScreenDrawListData& data, float fraction, TexelClassCache* texels);

/// Takes the rounding of the console's camera matrix out of every transform, which would show as a tremble.
void RebaseToCamera(FScreenDrawListData& data, const FieldFrameRecord& record, const FieldFrameRecord* previous,
                    float fraction);

} // namespace corvath
