// The three directional lights and the ambient colour that models are lit by.
#pragma once

#include "kernel/geometry/Matrix.h"

#include <array>

namespace corvath {

struct GteContext;

struct FlatLights {
    /// Row i points towards light i.
    Matrix lightMatrix{};

    /// Column i is the colour of light i.
    Matrix colourMatrix{};
    std::array<s32, 3> ambient{};

    /// `direction` is the way the light shines, of any length.
    void setLight(size_t index, const LongVector& direction, const std::array<s16, 3>& colour);
    void setAmbient(const std::array<u16, 3>& colour);

    /// Readies `target` for lighting the normals of a model that is turned by `rotation`.
    void loadIntoGte(GteContext& target, const Matrix& rotation) const;
};

} // namespace corvath
