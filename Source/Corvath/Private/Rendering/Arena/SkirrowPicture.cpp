/*
 * Draws one picture of the arena into a target: the scene first, by way of the trails, the blur or
 * neither, and then the sharp quads over it. Trails are looked at first, so a picture that asks
 * for both gets no blur. The trails' two textures outlive the picture and carry state between
 * calls, while the blur's textures are made anew for each Render. The VRAM mirror's queued draws
 * run before the scene and quads are drawn from it.
 */
#include "Rendering/Arena/SkirrowPicture.h"

#include "Platform/Gpu/Gpu.h"
#include "Platform/Gpu/StorageBuffer.h"
#include "Rendering/Blur/ScreenBlurPass.h"
#include "Rendering/Field/FieldScene.h"
#include "Rendering/Field/FieldSceneBuffers.h"
#include "Rendering/Field/FieldScenePasses.h"
#include "Rendering/ScreenDraw/ScreenDrawPass.h"
#include "Rendering/VramMirror.h"

namespace corvath {
namespace {

constexpr platform::Shader FSkirrowTrailsPS{"/Corvath/Private/SkirrowTrails.glsl", "MainPS", {}};

std::shared_ptr<platform::Texture> PictureTexture(const char* name, const platform::Texture& like)
{
    auto texture = std::make_shared<platform::Texture>(platform::TextureDesc{name, like.size(), like.desc().format});
    return texture;
}

bool Matches(const std::shared_ptr<platform::Texture>& kept, const platform::Texture& target)
{
    return kept && kept->size() == target.size() && kept->desc().format == target.desc().format;
}

} // namespace

const platform::Texture& FSkirrowTrails::Advance(platform::Gpu& gpu, const platform::Texture& target,
                                                 const platform::Rect& area, s32 epoch, s32 frame,
                                                 const std::function<void(platform::Texture&)>& drawScene)
{
    const bool kept = bValid && Epoch == epoch && Matches(Targets[0], target) && Matches(Targets[1], target);
    // Several pictures may show the same arena frame; returning the finished one keeps the trails
    // from fading faster when more pictures are drawn.
    if (kept && Frame == frame)
        return *Targets[static_cast<size_t>(Current)];
    if (!kept) {
        for (std::shared_ptr<platform::Texture>& texture : Targets) {
            texture = PictureTexture("SkirrowTrails", target);
            gpu.clear(*texture, platform::kBlack);
        }
    }
    const platform::Texture& source = *Targets[static_cast<size_t>(Current)];
    // A pass cannot read the texture it draws into, so the two swap roles: with `Current` 0,
    // texture 0 is read and 1 drawn, and `Current` then becomes 1 to name the newest.
    platform::Texture& destination = *Targets[static_cast<size_t>(Current ^ 1)];
    AddSkirrowTrailsPass(gpu, source, destination, area);
    drawScene(destination);
    Current ^= 1;
    Epoch = epoch;
    Frame = frame;
    bValid = true;
    return destination;
}

void AddSkirrowTrailsPass(platform::Gpu& gpu, const platform::Texture& source, platform::Texture& target,
                          const platform::Rect& area)
{
    if (area.empty())
        return;
    gpu.run({.target = &target,
             .viewport = area,
             .parameters = {{"Source", platform::SampledTexture{&source, {}}}},
             .draws = {{.pixelShader = FSkirrowTrailsPS}}});
}

void FSkirrowPicture::Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const
{
    if (!VramMirror || !Scenery)
        return;
    VramMirror->RunEnqueuedDraws(gpu);
    const platform::Rect span = area.FitSpan(kSkirrowScreenSize);
    if (bTrails && Trails) {
        const platform::Texture& newest =
            Trails->Advance(gpu, target, span, TrailsEpoch, TrailsFrame, [&](platform::Texture& into) {
                // With no passes to draw, the faded copy stands alone, so the old trails go on
                // fading.
                if (span.empty() || Scene.Passes.empty())
                    return;
                const FFieldSceneBuffers buffers = CreateFieldSceneBuffers(*Scenery, Scene, span.size());
                AddFieldSceneDrawPass(gpu, *Scenery, *VramMirror, Scene, buffers, into, nullptr, span, false, 0,
                                      Scene.Passes.size(), std::nullopt);
            });
        // The quads are drawn later and on the target only, so they never enter the kept textures
        // and leave no trails.
        if (!span.empty())
            gpu.copy(newest, span, target, {span.x, span.y});
    } else if (BlurPasses > 0) {
        const std::shared_ptr<platform::Texture> picture = PictureTexture("SkirrowPicture", target);
        gpu.clear(*picture, platform::kBlack);
        AddFieldScenePasses(gpu, *Scenery, *VramMirror, BlurredScene, *picture, span);
        // These quads go in before the blur and are softened with the scene; `Quads`, drawn last,
        // stay sharp.
        DrawQuads(gpu, BlurredQuads, BlurredQuadsWidth, *picture, area);
        // Output pixels to an arena line.
        const float step = static_cast<float>(span.height) / static_cast<float>(kSkirrowScreenSize.height);
        std::shared_ptr<platform::Texture> source = picture;
        // Each pass reads the result of the one before, and the last writes the target: with 3
        // passes, picture to A, A to B, B to target; with 1, picture straight to target. For a
        // span 872 pixels high `step` is 872 / 218 = 4.
        for (s32 pass = 1; pass <= BlurPasses; ++pass) {
            if (pass == BlurPasses) {
                AddScreenBlurPass(gpu, *source, target, span, step);
                break;
            }
            std::shared_ptr<platform::Texture> blurred = PictureTexture("SkirrowPictureBlurred", target);
            AddScreenBlurPass(gpu, *source, *blurred, span, step);
            source = std::move(blurred);
        }
    } else {
        AddFieldScenePasses(gpu, *Scenery, *VramMirror, Scene, target, span);
    }
    DrawQuads(gpu, Quads, QuadsWidth, target, area);
}

void FSkirrowPicture::DrawQuads(platform::Gpu& gpu, const std::vector<ScreenQuad>& quads, s32 canvasWidth,
                                platform::Texture& target, const FScreenPictureTarget& area) const
{
    if (quads.empty() || !VramMirror)
        return;
    // The quads' canvas is stretched over the arena's rectangle whatever its width, so at a width
    // of 640 two units cover what one does at 320.
    AddScreenDrawPasses(gpu, *VramMirror, GlyphVramMirror.get(), {.Quads = quads}, target,
                        area.FitRect(kSkirrowScreenSize), {canvasWidth, kSkirrowScreenSize.height});
}

} // namespace corvath
