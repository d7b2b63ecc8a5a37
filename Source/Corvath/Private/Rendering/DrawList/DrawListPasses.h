// Cuts the game's drawing order into the passes of a draw list, with as few changes of state as keep that order.
#pragma once

#include "Rendering/DrawList/ScreenDrawListData.h"

namespace corvath {

/// Gives the range's corners to `Order` and draws them as `state` says. A `mergeable` pass may lengthen the last one.
void AppendPass(FScreenDrawListData& data, const PolygonRange& range, DrawListPass state, bool mergeable);

/// `untexturedMode` is the blend mode that the console's GPU would still hold.
void AddPolygonRange(FScreenDrawListData& data, const PolygonRange& range, BlendMode untexturedMode,
                     DrawDepthMode depthMode, bool depthFlag);

/// One after another with no depth test, as the console draws.
void AddPlainRanges(FScreenDrawListData& data, std::span<const PolygonRange> ranges);

/// Twice: first the depth of sprites and models (with `sceneryInDepth` of the scenery too), then all the colour.
void AddTwoPassRanges(FScreenDrawListData& data, std::span<PolygonRange> ranges, bool sceneryInDepth);

/// Which kinds of texel a range shows. Without a cache, or for a range where it makes no difference, both.
TexelClasses ClassifyRange(const FScreenDrawListData& data, const FFieldStaticScene& scene, const PolygonRange& range,
                           TexelClassCache* texels);

} // namespace corvath
