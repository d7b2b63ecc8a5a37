// The stage's level tween: how far the stage's look is tinted, moving toward a target level over pairs of frames
// and written into the first tint layer, and the tint by which a layer shifts one of the stage's colours.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

struct StageTintLayers;

struct LevelTween {
    bool active = false;
    s16 startLevel = 0;
    s16 targetLevel = 0;
    s16 lastWritten = 0;
    s16 current = 0;
    s16 mode = -1; ///< The tint layer's type; negative leaves the layer off.
    s16 red = 0, green = 0, blue = 0;
    s32 totalFrames = 0;
    s32 remainingFrames = 0;

    /// Toward `target` over 2 x `steps` frames; true when the tween was not running before.
    bool start(StageTintLayers& layers, s16 target, s32 steps, s16 mode, s16 red, s16 green, s16 blue);
    /// True while more is to come.
    bool step();
    /// The first layer from the current level, when it changed since the last write.
    void writeLook(StageTintLayers& layers);
};

using TintColour = std::array<u8, 3>;

/// `colour` tinted by layer `index`, also written back into it. An inactive layer blends toward its bare offsets.
TintColour tintColour(const StageTintLayers& layers, size_t index, TintColour& colour);

} // namespace corvath
