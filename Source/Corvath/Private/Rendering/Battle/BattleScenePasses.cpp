/*
 * Layers one battle picture into the target from back to front, since each step paints over the
 * ones before it. The back list goes through the full field scene passes; the middle and front
 * lists are then drawn straight onto that result by AddLayerPass, with the flash quads and the
 * screen quads in between.
 */
#include "Rendering/Battle/BattleScenePasses.h"

#include "Platform/Gpu/StorageBuffer.h"
#include "Rendering/Battle/BattleDrawList.h"
#include "Rendering/Field/FieldSceneBuffers.h"
#include "Rendering/Field/FieldScenePasses.h"
#include "Rendering/ScreenDraw/ScreenDrawPass.h"

namespace corvath {
namespace {

/// A layer drawn over what is there, into the rows of the scene, with none of the scene's own targets.
void AddLayerPass(platform::Gpu& gpu, const FFieldStaticScene& scene, const FVramMirror& mirror,
                  const FScreenDrawListData& data, platform::Texture& target, const platform::Rect& rect)
{
    // An empty list makes no buffers and no pass.
    if (rect.empty() || data.Passes.empty())
        return;
    const FFieldSceneBuffers buffers = CreateFieldSceneBuffers(scene, data, rect.size());
    AddFieldSceneDrawPass(gpu, scene, mirror, data, buffers, target, &target, rect, false, 0, data.Passes.size(),
                          std::nullopt);
}

} // namespace

void AddBattleScenePasses(platform::Gpu& gpu, const FFieldStaticScene& scene, const FVramMirror& mirror,
                          const FVramMirror* glyphMirror, const FBattleLayers& layers, platform::Texture& target,
                          const FScreenPictureTarget& area)
{
    const platform::Rect span = area.FitSpan(kGameScreenSize);
    AddFieldScenePasses(gpu, scene, mirror, layers.Back, target, span);
    if (!layers.FlashQuads.empty())
        AddScreenDrawPass(gpu, nullptr, &mirror, {.Quads = layers.FlashQuads}, target, span, kGameScreenSize);
    AddLayerPass(gpu, scene, mirror, layers.Middle, target, span);
    // These quads alone take the glyph mirror, which may be null, and they are placed by FitRect
    // where the scene layers use FitSpan.
    if (!layers.ScreenQuads.empty())
        AddScreenDrawPasses(gpu, mirror, glyphMirror, {.Quads = layers.ScreenQuads}, target,
                            area.FitRect(kGameScreenSize), kGameScreenSize);
    AddLayerPass(gpu, scene, mirror, layers.Front, target, span);
}

} // namespace corvath
