/*
 * Makes the pictures of the world map and draws them. After each core frame the maker brings its
 * VRAM mirror up to date and decides whether the picture from before the program is still needed;
 * for each picture asked for, it then blends the last two frame records, turns the result to the
 * present view and gathers the 2-D quads over it. A picture shares the maker's mirror and static
 * scene but owns its draw list, so a later call can update that list in place instead of building
 * it again. Rendering goes from the bottom up: the kept picture, the scene, then the quads.
 */
#include "Rendering/WorldMap/WorldMapPicture.h"

#include "Platform/Gpu/Gpu.h"
#include "Rendering/Field/FieldScene.h"
#include "Rendering/Field/FieldScenePasses.h"
#include "Rendering/ScreenDraw/ScreenDrawPass.h"
#include "Rendering/ScreenDraw/ScreenVertices.h"
#include "Rendering/TexturePacks/TexturePacks.h"
#include "Rendering/VramMirror.h"
#include "kernel/settings/PictureSettings.h"
#include "worldmap/camera/WorldMapCamera.h"
#include "worldmaprunner/WorldMapProgram.h"

#include <algorithm>

namespace corvath {
namespace {

bool UpscalesTextures(const FieldSettings& settings)
{
    return settings.sceneryFilter == TextureFilter::Upscaled || settings.spriteFilter == TextureFilter::Upscaled;
}

void Append(std::vector<ScreenQuad>& quads, const std::vector<ScreenQuad>& more)
{
    quads.insert(quads.end(), more.begin(), more.end());
}

/// The player's view as it is now, in the terms of the angles the frame was drawn with.
ViewAngles ViewAnglesNow(const RenderFrame& frame, const WorldMapProgram& program)
{
    // A frame without an orbit gets its own angles back, so that the turn to the present view has
    // no difference to make up.
    if (!frame.hasOrbit)
        return frame.viewAngles;
    const OrbitCamera& orbit = frame.orbit;
    const ViewedCamera viewed = applyViewPose(
        {static_cast<u16>(orbit.height), orbit.distance, orbit.pitch, orbit.yaw, orbit.roll}, program.viewPose());
    return {viewed.zoomRatio, viewed.tiltApplied, viewed.turnApplied};
}

} // namespace

void FWorldMapScreenPicture::Render(platform::Gpu& gpu, platform::Texture& target,
                                    const FScreenPictureTarget& area) const
{
    if (Under)
        Under->Render(gpu, target, area);
    // A picture made over the kept one has `bScene` false, but its draw list may still hold an
    // earlier scene; the flag is what keeps that from being drawn.
    if (bScene && Mirror && StaticScene) {
        // The mirror's queued draws have to run before the passes below, which are given the
        // mirror to draw with.
        Mirror->RunEnqueuedDraws(gpu);
        AddFieldScenePasses(gpu, *StaticScene, *Mirror, DrawList, target, area.FitSpan(kGameScreenSize), &KeptBuffers);
    }
    if (!Quads.empty())
        AddScreenDrawPass(gpu, nullptr, Mirror.get(), {.Quads = Quads}, target, area.FitRect(kGameScreenSize),
                          kWorldMapScreenSize);
}

FWorldMapPicture::FWorldMapPicture(FTexturePacks* texturePacks, int maxTextureSize)
    : TexturePacks(texturePacks), MaxTextureSize(maxTextureSize), Mirror(std::make_shared<FVramMirror>()),
      StaticScene(std::make_shared<FFieldStaticScene>())
{
}

FWorldMapPicture::~FWorldMapPicture() = default;

// Takes the kept picture and then tests the fade in the same call, so a program that opens with
// another kind of fade lets go of `lastPicture` at once. Once released, the picture cannot come
// back until a program starts again.
void FWorldMapPicture::AfterCoreFrame(const FieldSettings& settings, const WorldMapProgram& program,
                                      bool bProgramStarted, FScreenPicturePtr lastPicture)
{
    if (bProgramStarted) {
        Pictures.Empty();
        KeptPicture = std::move(lastPicture);
    }
    if (program.fade().kind != WorldMapScreenFade::kOverKeptPicture)
        KeptPicture.reset();
    if (const WorldMapDrawing* drawing = program.drawing()) {
        // Set before the mirror follows the VRAM, so that the choice already holds for the changes
        // of this frame.
        Mirror->SetKeepChanges(UpscalesTextures(settings));
        Mirror->FollowVram(drawing->vram);
    }
}

void FWorldMapPicture::AddScene(FWorldMapScreenPicture& picture, const FieldSettings& settings,
                                const WorldMapProgram& program, float fraction)
{
    const RenderFrame* frame = program.currentFrameRecord();
    picture.bScene = frame != nullptr;
    if (!frame)
        return;
    // The world map's own picture under a fade is drawn as it was last made.
    const bool still = program.fade().kind == WorldMapScreenFade::kOverOwnPicture;
    // With no previous frame and a blend of 1, a still picture shows the current record alone,
    // whatever `fraction` is.
    const RenderFrame* previous = still ? nullptr : program.previousFrameRecord();
    if (previous)
        frame->matchPrevious(*previous, Matches, Keys);
    else
        Matches.clear();
    const float t = still ? 1.0f : fraction;
    frame->interpolate(previous, Matches, Blend, t);
    frame->applyOrbitView(previous, Blend, t);
    frame->reorientToView(previous, ViewAnglesNow(*frame, program), Blend, t);
    // The texel classes are those of the world map's VRAM only while no texture is replaced.
    TexelClassCache* texels = nullptr;
    // With replacements on, `texels` stays null, and every later step that takes it does without
    // texel classes.
    if (program.drawing() && !(TexturePacks && TexturePacks->ReplacementsOn())) {
        Texels.bindVram(program.drawing()->vram);
        texels = &Texels;
    }
    const Vram* vram = program.drawing() ? &program.drawing()->vram : nullptr;
    // The frame numbers stand beside the addresses because a record refilled in place would keep
    // its address. The blend fraction and the view angles are left out on purpose: they differ
    // from picture to picture and must not force a new build.
    const FWorldMapDrawnFrom drawnFrom{.Frame = frame,
                                       .FrameNumber = frame->frameNumber,
                                       .Previous = previous,
                                       .PreviousNumber = previous ? previous->frameNumber : 0,
                                       .Entries = frame->entries.size(),
                                       .Records = frame->records.size(),
                                       .VramSerial = vram ? vram->serial() : 0,
                                       .VramGeneration = vram ? vram->generation() : 0,
                                       .bTexelClasses = texels != nullptr,
                                       .Settings = settings};
    const RenderFrameContext context{.Frame = *frame,
                                     .Blend = &Blend,
                                     .Settings = settings,
                                     .Data = picture.DrawList,
                                     .Records = picture.Records,
                                     .Slots = &picture.Slots,
                                     .Texels = texels};
    // The order of the tests matters: the slots may be used only when the list was built from the
    // same things. A picture never built has an empty `DrawnFrom`, which equals nothing, so it
    // goes straight to the build. A build is also needed when a scrolled strip now falls into,
    // say, two pieces instead of one. `DrawnFrom` is written only after a build, since an update
    // leaves it equal.
    if (picture.DrawnFrom != drawnFrom || !UpdateRenderFrameStrips(context)) {
        BuildRenderFrameDrawList(context);
        picture.DrawnFrom = drawnFrom;
    }
    if (texels)
        TexelKinds.bindVram(program.drawing()->vram);
    // Runs after a build and after an update alike, because both write to the draw list.
    FindPassesThatKeepEveryTexel(picture.DrawList, *StaticScene, texels ? &TexelKinds : nullptr);
    Append(picture.Quads, frame->minimap);
    Append(picture.Quads, frame->overlays);
    Append(picture.Quads, frame->fades);
    // Waits until the frame's three groups of quads are in, so that one call covers them all.
    if (texels)
        SettleTexelKinds(picture.Quads, *texels);
}

void FWorldMapPicture::AddFadeQuad(FWorldMapScreenPicture& picture, const WorldMapProgram& program) const
{
    const WorldMapScreenFade& fade = program.fade();
    // A negative level means no quad, while level 0 still adds a black one.
    if (fade.kind == WorldMapScreenFade::kNone || fade.level < 0)
        return;
    // A level above the byte range is held at white: 300 gives 255, where a bare cast would give
    // 44.
    const u8 grey = static_cast<u8>(std::clamp(fade.level, 0, 255));
    const Rgb colour{grey, grey, grey};
    ScreenQuad quad = ScreenQuad::fromRect({0, 0, 320, 216}, {colour, colour, colour, colour});
    quad.semiTransparent = SemiTransparency::Whole;
    // Only the low two bits choose the mode, so a blend of 5 counts as 1.
    quad.blendMode = static_cast<BlendMode>(fade.blend & 3);
    quad.clip = kUnboundedClip;
    // Over the whole of a wide window's drawing, not only its 4:3 middle.
    quad.wholePicture = true;
    picture.Quads.push_back(quad);
}

FScreenPicturePtr FWorldMapPicture::MakePicture(const FieldSettings& settings, const WorldMapProgram& program,
                                                float fraction)
{
    const bool overKept = program.fade().kind == WorldMapScreenFade::kOverKeptPicture;
    // Tested before a picture is taken from the pool. Over a kept picture no frame record is
    // needed, as the scene is not drawn.
    if (!overKept && !program.currentFrameRecord())
        return nullptr;
    const std::shared_ptr<FWorldMapScreenPicture> picture = Pictures.Acquire();
    // A pooled picture can come back with its earlier contents. The quads are gathered afresh, but
    // the draw list, slots and `DrawnFrom` are left alone, for `AddScene` to update in place.
    picture->Quads.clear();
    picture->Mirror = Mirror;
    picture->StaticScene = StaticScene;
    picture->Under = overKept ? KeptPicture : nullptr;
    picture->bScene = false;
    if (!overKept)
        AddScene(*picture, settings, program, fraction);
    // Added after the scene's quads, so that the program's fade is last in the list.
    AddFadeQuad(*picture, program);

    // Comes last because it is handed the finished draw list and quads, the fade included.
    if (TexturePacks && program.drawing()) {
        const FScreenDrawListData* drawLists[] = {&picture->DrawList};
        const std::vector<ScreenQuad>* quads[] = {&picture->Quads};
        Mirror->FollowVramWithReplacements(*TexturePacks, MaxTextureSize, program.drawing()->vram,
                                           {.Scenery = StaticScene.get(), .DrawLists = drawLists, .Quads = quads});
    }
    return picture;
}

} // namespace corvath
