// How scripts have asked the scene to look: its colours, fog, sky and lights.
#pragma once

#include "graphics/colour/Rgb.h"
#include "graphics/scene/Backdrop.h"
#include "graphics/vram/VramRect.h"
#include "kernel/geometry/Matrix.h"

#include <array>

namespace corvath {

struct FieldFogSettings {
    bool on = false;
    Rgb baseColour{128, 128, 128};
    Rgb farColour{255, 255, 255};
    s16 fogNear = 5600;
    s16 fogFar = 12300;
};

/// Colours the gears by an actor's distance from a point.
struct PointLight {
    static constexpr u16 kForNobody = 0xFFFF;

    u16 actor = kForNobody;
    std::array<s16, 3> nearColour{}, farColour{};
    s32 range = 0;
    ShortVector position{};
};

/// Which slots move with `sceneryScroll`; any other mode moves none.
enum class DriftMode : u8 { Scenery, SceneryAndFreeActors };

struct SceneLook {
    static constexpr u8 kNoCulling = 0x80;      ///< A bit of `sceneryDrift`.
    static constexpr size_t kColourMatrix = 16; ///< Where it starts in `lightMatrices`.
    static constexpr size_t kCoefficients = 9;  ///< Of each of the two.

    DriftMode driftMode() const { return static_cast<DriftMode>(sceneryDrift & ~kNoCulling); }

    Rgb clearColor{};
    VramRect drawClip{0, 0, 320, 224};
    u16 backdropDepth = 1824; ///< The depth base of everything that is sorted.
    std::array<s32, 2> cullMargins{};
    FieldFogSettings fog;
    Skybox sky;
    bool backdropHidden = false;

    /// The light matrix and then the colour matrix, as the 16 words each that scripts can address:
    /// nine coefficients, a pad and a translation.
    std::array<s16, 32> lightMatrices{504,  -4033, -504, 0,    0, 0, 0,   0, 0, 0, 0, 0, 0, 0, 0, 0, //
                                      2048, 0,     0,    2048, 0, 0, 2048};
    Rgb ambientColor{30, 30, 30};
    std::array<PointLight, 3> pointLights{};
    std::array<std::array<s16, 3>, 3> pointLightColour{};

    u8 sceneryDrift = 0;
    ShortVector sceneryScroll{}; ///< The drift of one tick.
    LongVector driftSum{};
};

} // namespace corvath
