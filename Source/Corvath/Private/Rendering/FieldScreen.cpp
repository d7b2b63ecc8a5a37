/*
 * Turns the field's frame records into pictures that can be drawn at a point between two core
 * frames. After a core frame, AfterCoreFrame rebuilds the static scene when the map has changed,
 * brings the VRAM mirror up to date and matches the screen quads with those of the frame before.
 * MakePicture then fills a pooled picture from that state, so it gives null until a scene has been
 * built. The picture shares ownership of the scene and the mirror, and its Render draws the scene
 * first and the quads over it.
 */
#include "Rendering/FieldScreen.h"

#include "Rendering/FieldScenePasses.h"
#include "Rendering/ScreenDrawList.h"
#include "Rendering/ScreenDrawPass.h"
#include "Rendering/VramMirror.h"
#include "field/FieldProgram.h"
#include "fielddraw/FieldViewCamera.h"
#include "kernel/Kernel.h"

#include <cmath>

namespace corvath {

namespace {

/// The width of the area of that aspect centred in a window `height` high.
int CompassAreaWidth(CompassPlace place, platform::Size window)
{
    // The result can be wider than the window, so the caller clamps it. A height of 1080 gives
    // 1440, 1920 or 2520.
    switch (place) {
    case CompassPlace::FourByThree: return window.height * 4 / 3;
    case CompassPlace::SixteenByNine: return window.height * 16 / 9;
    case CompassPlace::TwentyOneByNine: return window.height * 21 / 9;
    default: return window.width;
    }
}

/// The free view that the picture was made with, between the two frames' when it blends them.
FreeViewAmounts PictureView(const FieldFrameRecord& newest, const FieldFrameRecord* previous, float fraction)
{
    const FreeViewAmounts& to = newest.view.amounts;
    if (!previous)
        return to;
    const FreeViewAmounts& from = previous->view.amounts;
    // Takes the shorter way round: from 350 to 10 the plain difference is -340 but the remainder
    // is 20, so a fraction of 0.5 gives 10 - 10 = 0 and not a swing through 180. Counting back
    // from the newest angle gives exactly that angle at fraction 1.
    const float turned = std::remainder(to.turn - from.turn, 360.0f);
    return {from.zoom + (to.zoom - from.zoom) * fraction, from.tilt + (to.tilt - from.tilt) * fraction,
            to.turn - (1 - fraction) * turned};
}

} // namespace

int FFieldScreenPicture::CompassShift(const FScreenPictureTarget& area) const
{
    if (CompassMode == CompassPlace::Off || DrawList.AreaIsPartial || area.bTouchOverlay)
        return 0;
    const platform::Size window = area.Rect.size();
    const int shown = std::min(CompassAreaWidth(CompassMode, window), window.width);
    // In a 2560 x 1080 window at x 0, 16:9 shows 1920 pixels, so its right edge is at 1920 + 320 =
    // 2240. For a picture that ends at 2000 the shift is then 240.
    const int right = area.Rect.x + shown + (window.width - shown) / 2;
    // A scene that stretches is laid out for no more than 21:9.
    const platform::Rect picture = area.FitRect(GetSize());
    const int widest = static_cast<int>(std::floor(picture.height * 2.3333333f + 0.5f));
    // The limit is the right edge of the centred 21:9 part: a picture of 3840 x 1080 at x 0 has a
    // widest of 2520 and a limit of 2520 + 660 = 3180.
    const int limit = DrawList.WideScene && picture.width > widest ? picture.x + widest + (picture.width - widest) / 2
                                                                   : picture.right();
    // Negative when the chosen area ends to the left of the picture's own right edge.
    return std::min(right, limit) - picture.right();
}

void FFieldScreenPicture::Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const
{
    AddFieldScenePasses(gpu, *Scenery, *Mirror, DrawList, target, area.FitSpan(GetSize()));
    ScreenQuadRun run{.Quads = Quads,
                      .Fraction = Fraction,
                      .Shift = CompassShift(area),
                      .SkipShifted = CompassMode == CompassPlace::Off};
    if (bInterpolateQuads) {
        run.PreviousQuads = PreviousQuads;
        run.Matches = QuadMatches;
    }
    AddScreenDrawPasses(gpu, *Mirror, nullptr, run, target, area.FitRect(GetSize()), GetSize());
}

FFieldScreen::FFieldScreen(FTexturePacks* texturePacks, int maxTextureSize)
    : TexturePacks(texturePacks), MaxTextureSize(maxTextureSize), Mirror(std::make_shared<FVramMirror>())
{
}

void FFieldScreen::AfterCoreFrame(const FieldProgram& field, bool programStarted)
{
    // Done before the early return below, so that the old program's scene is gone even while the
    // new one has no frame.
    if (programStarted) {
        Scenery.reset();
        SceneryId = -1;
        Pictures.Empty();
    }
    const FieldSceneState& scene = field.scene();
    const FieldFrameRecord* newest = field.currentFrameRecord();
    if (!newest || !scene.scenery)
        return;
    if (!Scenery || SceneryId != scene.mapStamp) {
        // Built as a new object and not in place, because pictures already handed out still hold
        // the old scene and may yet be drawn.
        auto built = std::make_shared<FFieldStaticScene>();
        built->BuildFromScenery(*scene.scenery);
        Scenery = std::move(built);
        SceneryId = scene.mapStamp;
        // Their pictures hold the scene of the map before.
        Pictures.Empty();
    }
    Mirror->FollowVram(scene.vram);
    // Without a previous record the list stays empty, and MakePicture compares its length with the
    // quads' before using it.
    QuadMatches.clear();
    if (const FieldFrameRecord* previous = field.previousFrameRecord())
        matchQuadsWithPrevious(previous->screenQuads, newest->screenQuads, QuadMatches, QuadKeys);
}

FScreenPicturePtr FFieldScreen::MakePicture(const Kernel& kernel, const FieldProgram& field, float fraction)
{
    const FieldFrameRecord* newest = field.currentFrameRecord();
    const FieldSceneState& scene = field.scene();
    if (!newest || !Scenery || !scene.scenery)
        return nullptr;

    // A picture comes back from the pool as its last user left it.
    const std::shared_ptr<FFieldScreenPicture> picture = Pictures.Acquire();
    picture->Scenery = Scenery;
    picture->Mirror = Mirror;
    picture->Fraction = fraction;
    picture->CompassMode = kernel.settings().field.compass;
    // These three are filled only under a condition further down, so values from the last use
    // would otherwise survive.
    picture->bInterpolateQuads = false;
    picture->PreviousQuads.clear();
    picture->QuadMatches.clear();

    const FieldFrameRecord* previous = field.previousFrameRecord();
    Texels.bindVram(scene.vram);
    const bool blended = BuildScreenDrawList(*scene.scenery, *newest, previous, *Scenery, kernel.settings().field,
                                             picture->DrawList, fraction, &Texels);
    // `blended` tells whether the list really mixes the two frames. The same choice goes to
    // PictureView below, so that both reckon with one view.
    RebaseToCamera(picture->DrawList, *newest, blended ? previous : nullptr, fraction);
    if (TexturePacks) {
        const FScreenDrawListData* drawLists[] = {&picture->DrawList};
        const std::vector<ScreenQuad>* quads[] = {&newest->screenQuads};
        Mirror->FollowVramWithReplacements(*TexturePacks, MaxTextureSize, scene.vram,
                                           {.Scenery = Scenery.get(), .DrawLists = drawLists, .Quads = quads});
    }
    // The upscaled filters need VRAM's edges, which the mirror keeps from the next core frame on.
    const FieldSettings& filters = kernel.settings().field;
    Mirror->SetKeepChanges(filters.sceneryFilter == TextureFilter::Upscaled ||
                           filters.spriteFilter == TextureFilter::Upscaled);

    // The player's camera control moves the view between core frames too.
    const FieldViewCamera& camera = field.viewCamera();
    const FreeViewAmounts shown = PictureView(*newest, blended ? previous : nullptr, fraction);
    if (const FreeViewAmounts wanted = camera.currentView(); wanted != shown)
        RebaseFromTo(picture->DrawList, camera.viewTransform(shown).toMatrix(),
                     camera.viewTransform(wanted).toMatrix());

    // Copied, so that the picture does not depend on the frame record after this call.
    picture->Quads = newest->screenQuads;
    if (previous && QuadMatches.size() == newest->screenQuads.size()) {
        picture->bInterpolateQuads = true;
        picture->PreviousQuads = previous->screenQuads;
        picture->QuadMatches = QuadMatches;
    }
    return picture;
}

} // namespace corvath
