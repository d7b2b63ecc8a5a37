/*
 * Keeps the lights as matrices and hands them to a GTE context for one model. Folding the rotation
 * into the light rows lets normals stay in the model's own space, so the load has to be repeated
 * when the rotation changes.
 */
#include "graphics/model/FlatLights.h"

#include "kernel/geometry/GteContext.h"

namespace corvath {

void FlatLights::setLight(size_t index, const LongVector& direction, const std::array<s16, 3>& colour)
{
    const ShortVector towards = normalizeVectorShort(-direction);
    lightMatrix.m[index] = {towards.x, towards.y, towards.z};
    for (size_t channel = 0; channel < colour.size(); ++channel)
        colourMatrix.m[channel][index] = colour[channel];
}

void FlatLights::setAmbient(const std::array<u16, 3>& colour)
{
    // Drops the low four bits: 0x7B is kept as 0x70.
    for (size_t channel = 0; channel < colour.size(); ++channel)
        ambient[channel] = colour[channel] & 0xFFF0;
}

void FlatLights::loadIntoGte(GteContext& target, const Matrix& rotation) const
{
    target.light = multiplyMatrix(lightMatrix, rotation);
    target.colorMatrix = colourMatrix;
    target.backColor = ambient;
}

} // namespace corvath
