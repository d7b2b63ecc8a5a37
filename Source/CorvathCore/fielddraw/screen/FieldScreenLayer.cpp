/*
 * Puts together, for one frame, the screen quads that lie over the field's scene, with the fade
 * and wave values that go with them in the record. buildFieldScreenFrame resets the record's
 * lists, has windows_ place its anchors and then calls buildFieldScreenQuads, where the phase
 * picks the layers. Quads are appended from back to front, so the order of the calls is the order
 * on the screen. The record's view and showsField are read here and must be set beforehand.
 */
#include "fielddraw/screen/FieldScreenLayer.h"

#include "field/camera/CameraGeometry.h"
#include "field/state/FieldState.h"
#include "fielddraw/FieldDrawingTables.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/screen/OverlayQuads.h"
#include "graphics/screen/PictureSize.h"

namespace corvath {

namespace {

void addVeil(Rgb colour, BlendMode mode, u32 key, std::vector<ScreenQuad>& quads)
{
    ScreenQuad& quad = quads.emplace_back(ScreenQuad::fromRect(kUnboundedClip, {colour, colour, colour, colour}));
    quad.semiTransparent = SemiTransparency::ByTexel;
    quad.blendMode = mode;
    quad.clip = kUnboundedClip;
    quad.key = key;
}

void addTint(const ColourTween& tint, u32 key, std::vector<ScreenQuad>& quads)
{
    if (tint.active)
        addVeil(Rgb::fromWord(packFixedColour(tint.colour)), static_cast<BlendMode>(tint.mode & 3), key, quads);
}

/// The compass is seen at the view's own tilt, from far enough away to keep its shape.
CompassView compassViewOf(const FieldView& view)
{
    constexpr s32 kUnscaled = kFixedOne / kWorldScale;
    return {.matrix = {scaleMatrix(view.geometry.tiltOnly, {kUnscaled, kUnscaled, kUnscaled}).m},
            .point = {0, 0, 4096},
            .distance = 128};
}

/// Clips the quads to the display rectangle, and halves a layout that is 640 wide.
void fitToDisplay(const FieldState& state, std::vector<ScreenQuad>& quads)
{
    const bool halved = state.vramRequests.hiResStill;
    // A hi-res still counts as unclipped at twice the picture's width. When drawClip is the whole
    // picture, the quads keep the clips they came with.
    const bool clipped = state.look.drawClip != VramRect::of(0, 0, (halved ? 2 : 1) * kPictureWidth, kPictureHeight);
    for (ScreenQuad& quad : quads) {
        if (clipped)
            quad.clip = state.look.drawClip;
        if (!halved)
            continue;
        for (ScreenVertex& vertex : quad.vertices)
            vertex.x /= 2;
        // Comes after drawClip is assigned, as that too is in the 640 layout. The width rounds up
        // so that an odd last column stays: 301 becomes 151.
        quad.clip = VramRect::of(quad.clip.x / 2, quad.clip.y, (quad.clip.width + 1) / 2, quad.clip.height);
    }
}

} // namespace

size_t FieldScreenLayer::buildFieldScreenQuads(const FieldState& state, const FieldDrawingTables& tables,
                                               FramePhase phase, FieldFrameRecord& record)
{
    const FieldVramRequests& screen = state.vramRequests;
    std::vector<ScreenQuad>& quads = record.screenQuads;
    if (phase == FramePhase::MapPicture) {
        // This phase ends before fitToDisplay, so the picture keeps the clip that
        // addScenePictureQuads sets.
        addScenePictureQuads(screen.mapPicture, quads);
        return quads.size();
    }

    if (phase == FramePhase::MapChange) {
        addTint(screen.fade, kLowerTintKey, quads);
    } else {
        addOverlayLayoutQuads(tables, state.cockpitHud, quads);
        drawCompass(screen, tables.compass, compassViewOf(record.view), compassQuads_);
        addSceneOverlayQuads(compassQuads_, quads);
        // Windows come after this tint and keep their colours, while the upper tint further down
        // covers them too.
        addTint(screen.fade, kLowerTintKey, quads);
        windows_.addQuads(state, tables, record);
        if (screen.hiResStillHold)
            addStillPictureStrips(quads);
        addTint(screen.screenFade, kUpperTintKey, quads);
        addIconMarkQuads(screen, quads);
        // Level 32 subtracts a grey of 128. The cast keeps eight bits, so 63 is the highest level
        // that fits.
        if (screen.menuFade.shown)
            addVeil(Rgb::grey(static_cast<u8>(4 * screen.menuFade.level)), BlendMode::Subtract, kMenuFadeKey, quads);
    }

    // Taken before the held picture is appended, so it is also the index at which that picture's
    // quads start.
    const size_t below = quads.size();
    addCaptureFadeQuads(record.fade, quads);
    if (phase == FramePhase::MapChange)
        addTint(screen.screenFade, kUpperTintKey, quads);
    if (phase == FramePhase::Paused)
        addFieldMovieFrameQuad(tables, state.clock.frameParity, quads);
    fitToDisplay(state, quads);
    return below;
}

void FieldScreenLayer::buildFieldScreenFrame(const FieldState& state, const FieldDrawingTables& tables,
                                             FramePhase phase, bool screenOnly, FieldFrameRecord& record)
{
    const SixValueTween& wave = state.vramRequests.screenWave;
    record.displayRect = state.look.drawClip;
    record.waveOn = record.showsField && wave.stepped;
    // waveCells is not cleared, so its contents count only while waveOn is set.
    record.waveGrid.clear();
    if (record.waveOn) {
        buildWaveCells(wave, record.waveCells);
        buildWaveGrid(wave, record.waveGrid);
    }

    const PictureHold& hold = state.vramRequests.pictureHold;
    record.fade = {.active = screenOnly || hold.active,
                   .blended = hold.zoom,
                   .held = hold.capture,
                   .level = hold.alpha[state.clock.frameParity & 1],
                   .scale = hold.scale,
                   .captureSerial = hold.captureSerial};
    record.screenQuads.clear();
    record.textSprites.clear();
    if (screenOnly)
        return addCaptureFadeQuads(record.fade, record.screenQuads);
    windows_.updateWindowAnchors(state, record.view);
    // The fade must be filled in by now, because the call reads it for the held picture.
    record.fade.quadsBeneath = static_cast<u32>(buildFieldScreenQuads(state, tables, phase, record));
}

} // namespace corvath
