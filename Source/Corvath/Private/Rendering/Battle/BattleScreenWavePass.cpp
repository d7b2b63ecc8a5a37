/*
 * Draws the opening wave from a progress value that may skip steps or repeat. Whole steps are
 * drawn once each into two alternating trail textures, and the moment shown is one trail copied to
 * the target with the current, partly blended step on top. The wave can only be stepped forward,
 * so the state keeps the largest progress seen, and a new target size or format replays the steps
 * from the start.
 */
#include "Rendering/Battle/BattleScreenWavePass.h"

#include "Platform/Gpu/Gpu.h"
#include "graphics/screen/PictureSize.h"

#include <cmath>

namespace corvath {
namespace {

constexpr u8 kOpeningWave = WaveKind::Capture;
constexpr platform::Colour kBlack{0, 0, 0, 1};

/// Remakes both trails for `target` and `rect`, each the source picture, and restarts the wave.
void MakeTrails(FBattleWaveState& state, platform::Gpu& gpu, const platform::Texture* source,
                const platform::Texture& target, const platform::Rect& rect)
{
    for (std::unique_ptr<platform::Texture>& trail : state.Trails) {
        trail = std::make_unique<platform::Texture>(
            platform::TextureDesc{.name = "BattleScreenWave", .size = target.size(), .format = target.desc().format});
        gpu.clear(*trail, kBlack);
        if (source)
            AddFieldPicturePass(gpu, *source, *trail,
                                {.Vertices = UnitQuadVertices(),
                                 .Placement = {static_cast<float>(rect.width), static_cast<float>(rect.height),
                                               static_cast<float>(rect.x), static_cast<float>(rect.y)},
                                 .bScissor = true,
                                 .ScissorRect = rect});
    }
    // Elapsed is left as it is: with StepsDrawn back at 0, the next loop over the steps redraws
    // the trails up to the present moment.
    state.TrailRect = rect;
    state.StepsDrawn = 0;
    state.Wave.reset(kOpeningWave);
    state.Mesh.LastCounter = -1;
    state.Mesh.bConsecutive = false;
}

// Looking at the first trail is enough, as MakeTrails makes both alike.
bool TrailsFit(const FBattleWaveState& state, const platform::Texture& target, const platform::Rect& rect)
{
    const platform::Texture* first = state.Trails[0].get();
    return first && first->size() == target.size() && first->desc().format == target.desc().format &&
           state.TrailRect == rect;
}

/// Steps the wave up to `step` and makes the mesh and the geometry that step's.
void BringToStep(FBattleWaveState& state, s32 step, float fraction)
{
    while (state.Wave.steps < step)
        state.Wave.step(static_cast<u8>(1 - (state.Wave.steps & 1)));
    state.Mesh.Advance(step, [&](FFieldPictureMesh& mesh) { mesh.BuildFromScreenWave(state.Wave, step & 1); });
    const bool flat = state.Wave.kind == WaveKind::Fade || state.Wave.kind == WaveKind::Darken;
    state.Geometry.Mode = flat ? FieldPictureMode::Add : FieldPictureMode::Average;
    state.Mesh.Emit(state.Geometry, fraction);
}

} // namespace

FBattleWaveState::FBattleWaveState()
{
    Wave.reset(kOpeningWave);
}

FBattleWaveState::~FBattleWaveState() = default;

void DrawBattleWaveTriangles(platform::Gpu& gpu, const platform::Texture* source, const FFieldPictureGeometry& geometry,
                             platform::Texture& target, const platform::Rect& rect)
{
    if (!source || rect.width <= 0 || rect.height <= 0)
        return;
    const auto w = static_cast<float>(rect.width), h = static_cast<float>(rect.height);
    // Height sets the scale, so a rect 448 high doubles the 224 lines. The offset puts the
    // picture's centre column in the middle of the rect, whatever its width.
    const float s = h / kPictureHeight;
    const float o = w / 2 - kPictureCentreX * s;
    AddFieldPicturePass(gpu, *source, target,
                        {.Vertices = geometry.Vertices,
                         .Placement = {s, s, rect.x + o, static_cast<float>(rect.y)},
                         .SourcePlacement = {s / w, s / h, o / w, 0},
                         .Shades = geometry.Shades,
                         .Mode = geometry.Mode,
                         .bScissor = true,
                         .ScissorRect = rect});
}

void AddBattleScreenWavePasses(FBattleWaveState& state, platform::Gpu& gpu, const platform::Texture* source,
                               float progress, bool late, platform::Texture& target, const platform::Rect& rect)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    if (late) {
        gpu.clear(target, kBlack, rect);
        return;
    }
    if (!TrailsFit(state, target, rect))
        MakeTrails(state, gpu, source, target, rect);

    // A picture with less progress than one already drawn repeats the latest moment, since the
    // trails cannot be undone.
    state.Elapsed = std::max(state.Elapsed, progress);
    const auto steps = static_cast<s32>(std::ceil(state.Elapsed));
    // Each whole step goes into the trail of its parity, which thus keeps every second step.
    while (state.StepsDrawn < steps - 1) {
        const s32 step = ++state.StepsDrawn;
        BringToStep(state, step, 1.0f);
        DrawBattleWaveTriangles(gpu, source, state.Geometry, *state.Trails[static_cast<size_t>(step & 1)], rect);
    }
    // At Elapsed 4.25 steps is 5: the loop has drawn 1 to 4, trail 1 holds steps 1 and 3 and is
    // copied, and step 5 goes over it at fraction 0.25. Step 5 enters its trail in full once
    // Elapsed passes 5.
    gpu.copy(*state.Trails[static_cast<size_t>(steps & 1)], rect, target, {rect.x, rect.y});
    BringToStep(state, steps, state.Elapsed - static_cast<float>(steps - 1));
    DrawBattleWaveTriangles(gpu, source, state.Geometry, target, rect);
}

} // namespace corvath
