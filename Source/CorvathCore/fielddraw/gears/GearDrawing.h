// The field's own drawing of the gears' models: each part lit and projected into the frame's polygons, a grey shadow
// on the ground under each model, and the cloths, all keyed for the frame's draw order.
#pragma once

#include "field/map/FieldArchive.h"
#include "fielddraw/gears/GearFrame.h"
#include "gears/model/ModelParts.h"
#include "gears/module/GearSlotModel.h"

namespace corvath {

class GearModule;
class GearScene;
struct FieldCameraGeometry;
struct FieldFrameRecord;
struct FieldLights;
struct FieldState;
struct GearPartEntry;

/// A colour that leaves a model's own colours as they are.
inline constexpr Rgb kNoTint{128, 128, 128};

struct GearDrawOptions {
    const FieldCameraGeometry* view = nullptr;
    /// What the drawing before the gears left. Without its light matrix no cloth can be lit.
    std::optional<Matrix> light;
    GearLighting colours = defaultGearLighting();
    u16 depthLimit = 0;
    FieldCulling culling = FieldCulling::Original;
    bool shadows = true;
    /// By bit, the slots whose models are not drawn, though they are shown.
    u16 hiddenSlots = 0;
    /// By model number; a model past the end is not tinted.
    std::span<const Rgb> tints;
};

/// Appends the module's models, numbered from `base`, to `frame` and the polygons it draws to `order`.
Outcome drawGearModule(const GearModule& module, s32 base, const GearDrawOptions& options, GearFrame& frame,
                       std::vector<GearPartEntry>& order);

/// The field's gears, in the view of the frame `record` holds, and after them the models of the gear scene's
/// modules, numbered from 10 on, each module taking ten. They are lit by the light record that the field's models
/// left, in the colours of the last model that the camera lights, or else in those of the map's lights.
Outcome drawFieldGears(const FieldState& state, const FieldLights& lights, const MapLightVectors& mapLights,
                       FieldCulling culling, FieldFrameRecord& record, const GearScene* scene = nullptr);

/// The light matrix of the last active light entry of the module's scene, as `lighting` lights it. A gears' module
/// keeps no light entries, since a timeline that would light a point light stops it, so there is never one.
std::optional<Matrix> gearSceneLightMatrix(const GearModule& module, const GearLighting& lighting);

/// Changes whenever the field makes a new module, or its module builds, replaces or frees a model.
u32 gearChangeKey(const FieldState& state);
/// The same with the changes of the gear scene's modules mixed in: the key of a frame's gears.
u32 gearChangeKey(const FieldState& state, u32 sceneChanges);

/// A channel times a tint channel, where 128 is one.
Rgb tintColour(Rgb colour, Rgb tint);

} // namespace corvath
