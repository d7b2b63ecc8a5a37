// What the application draws the gear shop's gear from: the light the gear is shown in, and a view's record of the
// gear's polygons in the order they are drawn, made between core frames from the shop's models and its frame.
#pragma once

#include "field/state/FieldCamera.h"
#include "fielddraw/FieldFrameRecord.h"
#include "gears/model/ModelParts.h"

namespace corvath {

/// One light, mostly from above, and no point light.
struct GearViewLighting {
    /// A point-light slot's first field while the slot is off.
    static constexpr s16 kPointLightOff = -1;

    Matrix light{};
    Matrix colorMatrix{};
    /// In a colour channel's 8 bits.
    std::array<u8, 3> ambient{};
    std::array<s16, 3> pointLights{kPointLightOff, kPointLightOff, kPointLightOff};

    /// As the geometry unit takes them, which holds a back colour in 16ths of a channel's step.
    GearLighting gearLighting() const;
};

/// Built on first use, once.
const GearViewLighting& gearViewLighting();

/// One view's gear, as `GearShopModule::buildGearView` leaves it.
struct GearViewRecord {
    static constexpr u16 kProjectionDistance = 512;
    /// Polygons whose depth key is larger are not drawn.
    static constexpr u16 kDepthLimit = 1023;

    s32 frameNumber = 0;
    u32 shown = 0;
    /// The gear matrix as the camera and the scenery transform, its rotation alone as the other two, no unscaled
    /// transform, and the projection distance.
    FieldCameraGeometry geometry{};
    /// The gear's translation, as the view's eye and as its target.
    LongVector eye{}, target{};
    GearFrame gears;
    /// Every polygon drawn, in the order the models were drawn.
    std::vector<GearPartEntry> drawEntries;
    /// The same from the back to the front.
    std::vector<DrawOrderEntry> drawOrder;
};

} // namespace corvath
