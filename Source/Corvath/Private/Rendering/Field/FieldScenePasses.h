// Draws a field frame's 3-D scene into a picture: its render targets, its raster passes, and the copy into place.
#pragma once

#include "Platform/Geometry.h"

#include <optional>
#include <vector>

namespace platform {
class Gpu;
class Texture;
} // namespace platform

namespace corvath {

class FVramMirror;
struct FFieldSceneBuffers;
struct FKeptSceneBuffers;
struct FFieldStaticScene;
struct FScreenDrawListData;

/// Draws `data` into `target` within `area`, which shows the console's 224 lines from its top to its bottom. A picture
/// drawn many times from one draw list keeps its buffers in `kept`.
void AddFieldScenePasses(platform::Gpu& gpu, const FFieldStaticScene& scene, const FVramMirror& mirror,
                         const FScreenDrawListData& data, platform::Texture& target, const platform::Rect& area,
                         FKeptSceneBuffers* kept = nullptr);

/// One raster pass of `data.Passes[first .. end - 1]`. `resolve` takes the colour of a multisampled `colour`.
void AddFieldSceneDrawPass(platform::Gpu& gpu, const FFieldStaticScene& scene, const FVramMirror& mirror,
                           const FScreenDrawListData& data, const FFieldSceneBuffers& buffers,
                           platform::Texture& colour, platform::Texture* resolve, const platform::Rect& viewport,
                           bool clear, size_t first, size_t end, const std::optional<platform::Rect>& scissor);

/// The triangles that wave a scene of `size`: in pixels of the picture, where each corner is drawn and where it
/// samples.
std::vector<platform::Vec4> WaveVertices(const FScreenDrawListData& data, platform::Size size);

/// The part of a scene of `size` that is drawn, or none when that is all of it.
std::optional<platform::Rect> FieldSceneScissor(const FScreenDrawListData& data, platform::Size size);

} // namespace corvath
