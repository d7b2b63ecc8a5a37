// The gear shop's gear as a view of the application draws it: the field's drawing of a gears' module, seen through
// the shop's gear matrix, and its polygons put in the order the console's ordering table would draw them.
#include "menu/modules/gearshop/GearView.h"

#include "fielddraw/gears/GearDrawing.h"
#include "menu/base/MenuFrameOutput.h"
#include "menu/modules/gearshop/GearShopModule.h"

#include <algorithm>

namespace corvath {

namespace {

/// Mostly from above, in 4.12; it is taken in each part's own space, as the field's gears take theirs.
constexpr MatrixRow kLightDirection{1350, -3641, 1350};
constexpr s16 kLightColour = 1536;
constexpr u8 kAmbientLevel = 60;
/// The geometry unit's back colour holds a channel's step in 16ths.
constexpr s32 kBackColourShift = 4;

GearViewLighting makeGearViewLighting()
{
    GearViewLighting lighting;
    lighting.light.m[0] = kLightDirection;
    for (MatrixRow& row : lighting.colorMatrix.m)
        row[0] = kLightColour;
    lighting.ambient.fill(kAmbientLevel);
    return lighting;
}

FieldCameraGeometry gearGeometry(const Matrix& gear)
{
    Matrix rotation = gear;
    rotation.t = {};
    return {.camera = gear,
            .scenery = gear,
            .extraRotation = rotation,
            .tiltOnly = rotation,
            .unscaled = {},
            .distance = GearViewRecord::kProjectionDistance};
}

/// Far entries first, and among those at one depth the later first.
void orderDrawEntries(std::span<const GearPartEntry> entries, std::vector<DrawOrderEntry>& order)
{
    order.clear();
    for (size_t i = 0; i < entries.size(); ++i)
        order.push_back({static_cast<u32>(i), DrawKind::GearPart, entries[i].subKind});
    std::ranges::sort(order, [&](const DrawOrderEntry& a, const DrawOrderEntry& b) {
        const u16 depthA = entries[a.index].depth, depthB = entries[b.index].depth;
        return depthA != depthB ? depthA > depthB : a.index > b.index;
    });
    for (DrawOrderEntry& entry : order)
        entry.index = entries[entry.index].index;
}

} // namespace

GearLighting GearViewLighting::gearLighting() const
{
    GearLighting out{.light = light, .colorMatrix = colorMatrix};
    for (size_t channel = 0; channel < ambient.size(); ++channel)
        out.backColor[channel] = s32{ambient[channel]} << kBackColourShift;
    return out;
}

const GearViewLighting& gearViewLighting()
{
    static const GearViewLighting lighting = makeGearViewLighting();
    return lighting;
}

Outcome GearShopModule::buildGearView(const GearShopModel& models, const MenuFrameGear& frameGear, s32 frameNumber,
                                      FieldCulling viewMode, GearViewRecord& out)
{
    out.frameNumber = frameNumber;
    out.shown = frameGear.shown;
    out.geometry = gearGeometry(frameGear.matrix);
    out.eye = out.target = frameGear.matrix.t;

    out.gears.clear();
    out.drawEntries.clear();
    out.gears.changeKey = models.module().changeCounter;
    if (out.shown) {
        const GearLighting lighting = gearViewLighting().gearLighting();
        const GearDrawOptions options{.view = &out.geometry,
                                      .light = lighting.light,
                                      .colours = lighting,
                                      .depthLimit = GearViewRecord::kDepthLimit,
                                      .culling = viewMode};
        CORVATH_CHECK(drawGearModule(models.module(), 0, options, out.gears, out.drawEntries));
    }
    orderDrawEntries(out.drawEntries, out.drawOrder);
    return {};
}

} // namespace corvath
