#include "Rendering/FieldScreen.h"

#include "Rendering/FieldScenePasses.h"
#include "Rendering/ScreenDrawList.h"
#include "Rendering/ScreenDrawPass.h"
#include "Rendering/VramMirror.h"
#include "field/FieldProgram.h"
#include "kernel/Kernel.h"

namespace corvath {

void FFieldScreenPicture::Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const
{
    AddFieldScenePasses(gpu, *Scenery, *Mirror, DrawList, target, area.FitSpan(GetSize()));
    ScreenQuadRun run{.Quads = Quads, .Fraction = Fraction};
    if (bInterpolateQuads) {
        run.PreviousQuads = PreviousQuads;
        run.Matches = QuadMatches;
    }
    AddScreenDrawPasses(gpu, *Mirror, nullptr, run, target, area.FitRect(GetSize()), GetSize());
}

FFieldScreen::FFieldScreen() : Mirror(std::make_shared<FVramMirror>()) {}

void FFieldScreen::AfterCoreFrame(const FieldProgram& field, bool programStarted)
{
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
        auto built = std::make_shared<FFieldStaticScene>();
        built->BuildFromScenery(*scene.scenery);
        Scenery = std::move(built);
        SceneryId = scene.mapStamp;
        // Their pictures hold the scene of the map before.
        Pictures.Empty();
    }
    Mirror->FollowVram(scene.vram);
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
    picture->bInterpolateQuads = false;
    picture->PreviousQuads.clear();
    picture->QuadMatches.clear();

    const FieldFrameRecord* previous = field.previousFrameRecord();
    Texels.bindVram(scene.vram);
    const bool blended = BuildScreenDrawList(*scene.scenery, *newest, previous, *Scenery, kernel.settings().field,
                                             picture->DrawList, fraction, &Texels);
    RebaseToCamera(picture->DrawList, *newest, blended ? previous : nullptr, fraction);

    picture->Quads = newest->screenQuads;
    if (previous && QuadMatches.size() == newest->screenQuads.size()) {
        picture->bInterpolateQuads = true;
        picture->PreviousQuads = previous->screenQuads;
        picture->QuadMatches = QuadMatches;
    }
    return picture;
}

} // namespace corvath
