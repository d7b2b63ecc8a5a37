// The lights that the field's drawing leaves in the geometry unit. Gears are lit by what is left there, and so is
// whatever the next program draws first.
#pragma once

#include "field/map/FieldArchive.h"

namespace corvath {

struct FieldState;

struct GearLight {
    Matrix colourMatrix{};
    std::array<s32, 3> backColour{};
};

struct FieldLights {
    /// The map's lights as a camera at the origin sees them.
    void enterMap(const MapLightVectors& lights);
    /// The map's lights as the last model that the camera lights has them; nothing changes without such a model.
    void followModels(const FieldState& state, const MapLightVectors& lights);
    /// What another program has handed back. A record that is not ours makes the rest stale.
    void takeLightRecord(const Matrix& record);

    Matrix lightRecord{};
    Matrix lightRecordCopy{};
    GearLight gearLight;
    bool lightValid = false;
    bool gearLightValid = false;
};

} // namespace corvath
