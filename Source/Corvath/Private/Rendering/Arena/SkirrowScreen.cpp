/*
 * Turns the arena program's frame records into pictures ready to draw, in two steps that must run
 * in order. AfterCoreFrame brings the VRAM mirror up to date and decides whether the newest record
 * is blended with the one before, keeping the matches between them; MakePicture relies on that
 * decision and those matches for the pictures it makes until the next core frame. Pictures come
 * from a pool and share the mirror and the trails, so a picture may still hold what an earlier use
 * left in it.
 */
#include "Rendering/Arena/SkirrowScreen.h"

#include "Rendering/Field/FieldScene.h"
#include "Rendering/TexturePacks/TexturePacks.h"
#include "Rendering/VramMirror.h"
#include "arena/drawing/SkirrowFrameRecord.h"
#include "arena/host/SkirrowProgram.h"
#include "kernel/settings/PictureSettings.h"
#include "options/glyphs/PromptGlyphs.h"

#include <cmath>

namespace corvath {
namespace {

constexpr float kSkirrowHeightBase = 218;

bool UpscalesTextures(const FieldSettings& settings)
{
    return settings.sceneryFilter == TextureFilter::Upscaled || settings.spriteFilter == TextureFilter::Upscaled;
}

/// A console colour byte widened to eight bits as the screen shows it.
float ColourChannel(u8 c)
{
    // The top three bits are repeated in the low three: 0x80 becomes 0x80 | 0x04 = 132, and 0xF8
    // becomes 255, so full brightness reaches exactly 1.
    return static_cast<float>((c & 0xF8) | (c >> 5)) / 255.0f;
}

FloatVector FloorUpOf(const ShortVector& up)
{
    const FloatVector v = -toFloatVector(up);
    const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
    // A zero vector has no direction, and dividing by its length would give no usable number.
    if (squared < 1e-8f)
        return {};
    if (squared == 1)
        return v;
    return v * (1 / std::sqrt(squared));
}

float ScaleOf(const SkirrowFrameRecord& frame)
{
    // A record 640 wide gives 320 / 640 = 0.5; a width of 0 counts as 1, so nothing divides by
    // zero.
    return static_cast<float>(kSkirrowScreenSize.width) / static_cast<float>(std::max(frame.width, 1));
}

} // namespace

FSkirrowProgramView ViewOfSkirrow(const SkirrowProgram& program)
{
    // The blur fields keep their defaults, so MakePicture adds no blur unless the caller fills
    // them in.
    return {.Current = program.newerRecord(),
            .Previous = program.olderRecord(),
            .bPreviousValid = program.continuous(),
            .Vram = &program.vram()};
}

FSkirrowScreen::FSkirrowScreen(FTexturePacks* texturePacks, int maxTextureSize, const PromptGlyphSource* glyphSource)
    : TexturePacks(texturePacks), MaxTextureSize(maxTextureSize), Mirror(std::make_shared<FVramMirror>()),
      GlyphSource(glyphSource), Glyphs(drawPromptGlyph), GlyphMirror(std::make_shared<FVramMirror>()),
      StaticScene(std::make_shared<FFieldStaticScene>()), Trails(std::make_shared<FSkirrowTrails>())
{
    // Matched primitives are always blended.
    Converter.matchDistance = 0;
}

FSkirrowScreen::~FSkirrowScreen() = default;

void FSkirrowScreen::AfterCoreFrame(const FieldSettings& settings, const FSkirrowProgramView& arena,
                                    bool bProgramStarted)
{
    if (bProgramStarted) {
        Pictures.Empty();
        bTrailsOn = false;
    }
    if (arena.Vram) {
        Mirror->SetKeepChanges(UpscalesTextures(settings));
        Mirror->FollowVram(*arena.Vram);
    }
    if (!arena.Current) {
        bTrailsOn = false;
        bInterpolate = false;
        return;
    }
    if (arena.Current->trails != 0) {
        // Counts only the change from off to on: off, on, on, off, on raises it twice, and each
        // new value makes the trails start again from black.
        if (!bTrailsOn)
            ++TrailsEpoch;
        bTrailsOn = true;
        bInterpolate = false;
        return;
    }
    bTrailsOn = false;
    bInterpolate = arena.bPreviousValid && arena.Previous;
    // The matches hold for this pair of records only, so the next core frame must find them anew.
    if (bInterpolate)
        arena.Current->scene.matchPrevious(arena.Previous->scene, Matches, Keys);
}

void FSkirrowScreen::AddScene(FScreenDrawListData& scene, std::vector<PolygonRecord>& records,
                              const FieldSettings& settings, const SkirrowFrameRecord& frame,
                              const InterpolatedFrame* blend)
{
    BuildRenderFrameDrawList({.Frame = frame.scene,
                              .Blend = blend,
                              .Settings = settings,
                              .Data = scene,
                              .Records = records,
                              .HeightBase = kSkirrowHeightBase,
                              .Scale = ScaleOf(frame)});
    scene.BackdropColor = {ColourChannel(frame.backdrop.r), ColourChannel(frame.backdrop.g),
                           ColourChannel(frame.backdrop.b), 1};
    scene.FloorUp = FloorUpOf(frame.up);
}

void FSkirrowScreen::AddQuads(std::vector<ScreenQuad>& quads, const SkirrowFrameRecord& frame,
                              const SkirrowFrameRecord* previous, float fraction,
                              std::shared_ptr<const FVramMirror>& glyphMirror)
{
    // One converter serves the sharp and the blurred frame, whose widths may differ, so the clip
    // is set on each call.
    Converter.clipWidth = frame.width;
    Converter.clipHeight = kSkirrowScreenSize.height;
    Primitives = frame.screen;
    if (previous)
        PreviousPrimitives = previous->screen;
    // Without `previous`, PreviousPrimitives may still hold an earlier frame's list, so null is
    // passed in its place.
    Converter.convert(Primitives, previous ? &PreviousPrimitives : nullptr, quads, fraction);
    if (GlyphSource && !Converter.textGlyphs.empty()) {
        Glyphs.overlayButtonGlyphs(quads, Converter.textGlyphs, *GlyphSource);
        GlyphMirror->FollowVram(Glyphs.vram());
        // Set only when there are glyphs and never reset here, so the blurred frame's call keeps
        // what the first one set.
        glyphMirror = GlyphMirror;
    }
}

FScreenPicturePtr FSkirrowScreen::MakePicture(const FieldSettings& settings, const FSkirrowProgramView& arena,
                                              float fraction)
{
    if (!arena.Current)
        return nullptr;
    const SkirrowFrameRecord& frame = *arena.Current;
    const std::shared_ptr<FSkirrowPicture> picture = Pictures.Acquire();
    picture->Scenery = StaticScene;
    picture->VramMirror = Mirror;
    picture->GlyphVramMirror.reset();

    const SkirrowFrameRecord* previous = bInterpolate && arena.bPreviousValid ? arena.Previous : nullptr;
    frame.scene.interpolate(previous ? &previous->scene : nullptr, Matches, Interp, fraction);
    AddScene(picture->Scene, Records, settings, frame, &Interp);
    picture->QuadsWidth = frame.width;

    picture->bTrails = frame.trails != 0;
    picture->TrailsFrame = static_cast<s32>(frame.frameNumber);
    picture->TrailsEpoch = TrailsEpoch;
    picture->Trails = Trails;
    if (frame.trails == 1)
        picture->Scene.TwoPassSprites = false;

    picture->Quads.clear();
    AddQuads(picture->Quads, frame, previous, fraction, picture->GlyphVramMirror);

    // With 0 passes BlurredScene may keep an older picture's content, which is then neither
    // examined nor drawn.
    picture->BlurPasses = arena.bBlur && arena.Blurred ? frame.blurCount : 0;
    picture->BlurredQuads.clear();
    if (picture->BlurPasses > 0) {
        const SkirrowFrameRecord& blurred = *arena.Blurred;
        // The blurred frame is shown as recorded, with no previous one to blend with.
        AddScene(picture->BlurredScene, BlurredRecords, settings, blurred, nullptr);
        picture->BlurredQuadsWidth = blurred.width;
        AddQuads(picture->BlurredQuads, blurred, nullptr, 1, picture->GlyphVramMirror);
    }

    // The arena's VRAM is as the mirror holds it, unless textures are replaced.
    FTexelKinds* kinds = arena.Vram && !(TexturePacks && TexturePacks->ReplacementsOn()) ? &TexelKinds : nullptr;
    if (kinds)
        kinds->bindVram(*arena.Vram);
    FindPassesThatKeepEveryTexel(picture->Scene, *StaticScene, kinds);
    if (picture->BlurPasses > 0)
        FindPassesThatKeepEveryTexel(picture->BlurredScene, *StaticScene, kinds);

    // Comes last because it is given the finished draw lists and quads; with no blur the spans are
    // cut to their first entry, leaving out the blurred lists.
    if (TexturePacks && arena.Vram) {
        const bool blurred = picture->BlurPasses > 0;
        const FScreenDrawListData* drawLists[] = {&picture->Scene, &picture->BlurredScene};
        const std::vector<ScreenQuad>* quads[] = {&picture->Quads, &picture->BlurredQuads};
        Mirror->FollowVramWithReplacements(*TexturePacks, MaxTextureSize, *arena.Vram,
                                           {.DrawLists = std::span(drawLists).first(blurred ? 2 : 1),
                                            .Quads = std::span(quads).first(blurred ? 2 : 1)});
    }
    return picture;
}

} // namespace corvath
