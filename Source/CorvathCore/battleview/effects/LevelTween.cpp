/*
 * Moves a tint level toward a target by counting frames down and hands it to the first tint layer.
 * start() fixes both ends and takes the first step, step() works the level out anew from the
 * frames left, and writeLook() stores it only when it has changed. tintColour() then blends a
 * colour with a given layer and keeps no state.
 */
#include "battleview/effects/LevelTween.h"

#include "base/Arithmetic.h"
#include "battleview/stage/StageLook.h"

#include <algorithm>

namespace corvath {

bool LevelTween::start(StageTintLayers& layers, s16 target, s32 steps, s16 newMode, s16 newRed, s16 newGreen,
                       s16 newBlue)
{
    const bool wasIdle = !active;
    if (wasIdle) {
        for (StageTintLayer& layer : layers.layers)
            layer.active = 0;
        current = lastWritten = 0;
    }
    startLevel = current;
    active = true;
    targetLevel = target;
    totalFrames = remainingFrames = 2 * steps;
    mode = newMode;
    red = newRed;
    green = newGreen;
    blue = newBlue;
    if (totalFrames > 0) {
        remainingFrames = totalFrames - 1;
        // The rest of the way is counted in 1/32: from 0 to 32 with 4 frames in all and 3 left,
        // the share is 24 and the level 32 - 24 = 8.
        current = wrap16(target - (target - startLevel) * divide((totalFrames - 1) * 32, totalFrames) / 32);
    } else if (totalFrames == 0 && startLevel == 0) {
        active = false;
    }
    return wasIdle;
}

bool LevelTween::step()
{
    if (remainingFrames > 0) {
        --remainingFrames;
        current = wrap16(targetLevel - divide(remainingFrames * 32, totalFrames) * (targetLevel - startLevel) / 32);
        return true;
    }
    // With the count used up, a level other than 0 stays active and holds its tint; only level 0
    // ends the tween.
    if (current != 0)
        return active;
    active = false;
    return false;
}

void LevelTween::writeLook(StageTintLayers& layers)
{
    if (current == lastWritten)
        return;
    lastWritten = current;
    StageTintLayer& first = layers.layers[0];
    if (mode < 0) {
        first.active = 0;
    } else {
        first.active = 1;
        first.type = static_cast<u8>(mode);
        // An amount of 32 leaves colours unchanged in tintColour(), so level 0 shows no tint.
        first.amount = static_cast<u8>(32 - current);
        first.red = wrap8(red);
        first.green = wrap8(green);
        first.blue = wrap8(blue);
    }
    layers.changed = 1;
}

TintColour tintColour(const StageTintLayers& layers, size_t index, TintColour& colour)
{
    const StageTintLayer& layer = layers.layers[index];
    std::array<s32, 3> base{layer.red * 8, layer.green * 8, layer.blue * 8};
    if (layer.active != 0) {
        const s32 average = (colour[0] + colour[1] + colour[2]) / 3;
        for (size_t channel = 0; channel < 3; ++channel) {
            switch (layer.type) {
            case 0: base[channel] += colour[channel]; break;
            case 1: base[channel] += colour[channel] >> 1; break;
            case 2: base[channel] += colour[channel] >> 2; break;
            case 3: base[channel] += average; break;
            case 4: base[channel] = 0; break;
            default: break;
            }
        }
    }
    for (size_t channel = 0; channel < 3; ++channel) {
        // Colour 200 over base 100 with amount 8 gives 100 + 8 * 100 / 32 = 125.
        const s32 tinted = base[channel] + layer.amount * (colour[channel] - base[channel]) / 32;
        colour[channel] = static_cast<u8>(std::clamp(tinted, 0, 255));
    }
    return colour;
}

} // namespace corvath
