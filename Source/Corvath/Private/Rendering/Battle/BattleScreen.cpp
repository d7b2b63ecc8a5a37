/*
 * Turns a running battle into pictures in two stages. AfterCoreFrame records: it keeps the last
 * two frame captures, follows the video memory and holds on to the covers, the interrupted
 * pictures that the effects break up. MakePicture then builds the moment at a given fraction,
 * trying the start effect first, then the opening wave, then the scene. The pictures come from
 * pools and share the covers, the mirrors and the wave state by pointer; GPU work waits for their
 * Render.
 */
#include "Rendering/Battle/BattleScreen.h"

#include "Platform/Gpu/Gpu.h"
#include "Rendering/Battle/BattleScenePasses.h"
#include "Rendering/CachedPictures.h"
#include "Rendering/Field/FieldScene.h"
#include "Rendering/ScreenDraw/ScreenVertices.h"
#include "Rendering/TexturePacks/TexturePacks.h"
#include "Rendering/VramMirror.h"
#include "battle/session/BattleSession.h"
#include "battleprogram/BattleProgram.h"
#include "battleview/BattleStageView.h"
#include "battleview/HudBridge.h"
#include "graphics/glyphs/GlyphButtons.h"
#include "graphics/sheet/SpriteSheet.h"
#include "kernel/settings/PictureSettings.h"
#include "options/glyphs/PromptGlyphs.h"

#include <algorithm>

namespace corvath {
namespace {

/// A matched HUD primitive that jumped further than this is drawn where it is.
constexpr float kLargestQuadMove = 64;
/// The wave's progress stops at its last step.
constexpr float kLastWaveStep = 164;

// One upscaled filter is enough, because scenery and sprites share the one mirror that
// AfterCoreFrame sets up with this answer.
bool UpscalesTextures(const FieldSettings& settings)
{
    return settings.sceneryFilter == TextureFilter::Upscaled || settings.spriteFilter == TextureFilter::Upscaled;
}

/// A start picture shows the broken picture as the effect blends it: the shatter replaces, the darker waves add.
FieldPictureMode StartMode(const FBattleProgramView& battle)
{
    // The shatter is tested first because StartWave may be null while it runs; the caller makes
    // sure that one of the two is set.
    if (battle.Shatter)
        return FieldPictureMode::Replace;
    // Kind 1 adds, kind 2 averages.
    return battle.StartWave->kind < 2 ? FieldPictureMode::Add : FieldPictureMode::Average;
}

} // namespace

// The view borrows: its pointers lead into the program and its battle machine, so it must not
// outlive them. HudSheet stays null here, for the caller to fill in.
FBattleProgramView ViewOfBattle(const BattleProgram& program)
{
    FBattleProgramView view{.Shatter = program.shatter(),
                            .StartWave = program.screenWave(),
                            .StartCounter = program.session().frameCounter(),
                            .StartEffectsOver = program.session().state() != SessionState::Transition};
    // A null stage also gives null here. The view then keeps its defaults, not Ready and without a
    // Frame, so that only a start effect can yield a picture.
    const auto* stage = dynamic_cast<const BattleStageView*>(program.stage());
    if (!stage)
        return view;
    const BattleMachine& machine = stage->machine();
    view.Ready = machine.ready != 0;
    view.OpeningCount = machine.waveCount;
    view.Frame = &machine.publishedFrame();
    view.Vram = &machine.vram;
    if (machine.hud)
        view.HudTextureUses = machine.hud->sheetTextureRegions();
    return view;
}

void FBattleStartPicture::Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const
{
    const platform::Rect picture = area.FitSpan(GetSize());
    // The cover is asked for by size alone, without the span's position, because the triangle pass
    // reads it as a source that fills its whole texture.
    const platform::Texture* cover =
        Cover ? Cover->Draw(gpu, {platform::Rect::covering(picture.size()), area.Scale, area.bTouchOverlay}) : nullptr;
    if (picture.empty())
        return;
    gpu.clear(target, Geometry.BackColor, picture);
    DrawBattleWaveTriangles(gpu, cover, Geometry, target, picture);
}

// Rendering moves the shared WaveState forward, so the trails carry on from one wave picture to
// the next while each picture holds just its own progress.
void FBattleWavePicture::Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const
{
    const platform::Rect picture = area.FitSpan(GetSize());
    const platform::Texture* cover =
        Cover ? Cover->Draw(gpu, {platform::Rect::covering(picture.size()), area.Scale, area.bTouchOverlay}) : nullptr;
    AddBattleScreenWavePasses(*WaveState, gpu, cover, Progress, bLate, target, picture);
}

void FBattleScenePicture::Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const
{
    // Draws queued for the mirror have to land before the passes below sample it.
    Mirror->RunEnqueuedDraws(gpu);
    AddBattleScenePasses(gpu, *StaticScene, *Mirror, GlyphMirror.get(), Layers, target, area);
}

FBattleScreen::FBattleScreen(FTexturePacks* texturePacks, int maxTextureSize, const PromptGlyphSource* glyphSource)
    : TexturePacks(texturePacks), MaxTextureSize(maxTextureSize), Mirror(std::make_shared<FVramMirror>()),
      StaticScene(std::make_shared<FFieldStaticScene>()), GlyphSource(glyphSource), Glyphs(drawPromptGlyph),
      GlyphMirror(std::make_shared<FVramMirror>())
{
    Converter.clipWidth = kPictureWidth;
    Converter.clipHeight = kPictureHeight;
    Converter.matchDistance = kLargestQuadMove;
}

FBattleScreen::~FBattleScreen() = default;

// Tells whether Captures[0] was taken from this very frame. This stops one frame from being
// captured twice, and keeps MakePicture from blending captures that belong to another frame.
bool FBattleScreen::HasCurrentCapture(const BattleFrameData& frame) const
{
    return bHasCurrent && Captures[0].frame == static_cast<u32>(frame.frameNumber);
}

void FBattleScreen::AfterCoreFrame(const FieldSettings& settings, const FBattleProgramView& battle,
                                   bool bProgramStarted, FScreenPicturePtr lastPicture)
{
    // Becomes true again only if this call takes a new capture after an earlier one. A core frame
    // that brings no new battle frame is thus shown without a blend, instead of replaying the last
    // movement.
    bHasPrevious = false;
    if (bProgramStarted) {
        bStageShown = false;
        bHasCurrent = false;
        ScenePictures.Empty();
        StartPictures.Empty();
        StartStates.LastCounter = -1;
        StartStates.bConsecutive = false;
        // lastPicture is copied here, not moved, as the same call may still hand it to WaveCover
        // further down.
        StartCover = std::make_shared<FCoverPicture>(lastPicture);
        // A battle left in the middle of its opening would otherwise open the next one where it stopped.
        WaveCover.reset();
        WaveState.reset();
        WavePictures.Empty();
    }
    // A start picture made earlier keeps the cover alive through its own pointer.
    if (StartCover && battle.StartEffectsOver)
        StartCover.reset();
    bStageShown = bStageShown || battle.Ready;
    if (!bStageShown || !battle.Frame)
        return;

    // Count 333 still belongs to the wave, 334 to the scene.
    if (battle.OpeningCount > FBattleProgramView::kOpeningDone) {
        WaveCover.reset();
        WaveState.reset();
        WavePictures.Empty();
        // The video memory is followed on each such call, even when the frame itself was captured
        // before.
        if (battle.Vram) {
            Mirror->SetKeepChanges(UpscalesTextures(settings));
            Mirror->FollowVram(*battle.Vram);
        }
        if (!HasCurrentCapture(*battle.Frame)) {
            // The swap turns the newest capture into the previous one and leaves the oldest to be
            // overwritten. The HUD lists swap along so that both arrays keep describing the same
            // frames, and bHasPrevious must take bHasCurrent before that is set.
            std::swap(Captures[0], Captures[1]);
            std::swap(HudLists[0], HudLists[1]);
            bHasPrevious = bHasCurrent;
            captureBattleFrame(*battle.Frame, Captures[0]);
            HudLists[0] = battle.Frame->hud;
            bHasCurrent = true;
        }
        return;
    }
    // Captures from before the opening no longer count, so the first scene frame after it has
    // nothing to blend from.
    bHasCurrent = false;
    // Only the first call of an opening takes lastPicture; later calls leave the cover and the
    // trails of the running wave alone.
    if (!WaveCover) {
        WaveCover = std::make_shared<FCoverPicture>(std::move(lastPicture));
        WaveState = std::make_shared<FBattleWaveState>();
    }
}

// Needs Shatter or StartWave to be set. The mesh is built when Advance asks for it at the start
// counter, and Emit then writes the geometry for the fraction.
FScreenPicturePtr FBattleScreen::MakeStartPicture(const FBattleProgramView& battle, float fraction)
{
    const std::shared_ptr<FBattleStartPicture> picture = StartPictures.Acquire();
    StartStates.Advance(battle.StartCounter, [&](FFieldPictureMesh& mesh) {
        if (battle.Shatter) {
            mesh.BuildFromStartMesh(*battle.Shatter);
        } else {
            // The buffer of its last step, which that step darkened.
            mesh.BuildFromScreenWave(*battle.StartWave, static_cast<u8>(battle.StartWave->steps & 1));
        }
    });
    picture->Geometry.Mode = StartMode(battle);
    StartStates.Emit(picture->Geometry, fraction);
    picture->Cover = StartCover;
    return picture;
}

// Must follow Converter.convert, which fills the glyph requests read here and the quads changed
// here.
void FBattleScreen::AddPromptGlyphs(FBattleScenePicture& picture, const FBattleProgramView& battle)
{
    // A picture from the pool may still hold the glyph mirror of an earlier use.
    picture.GlyphMirror.reset();
    if (!GlyphSource || !battle.HudSheet || (Converter.glyphRequests.empty() && Converter.textGlyphs.empty()))
        return;
    Glyphs.retextureQuads(picture.Layers.ScreenQuads, Converter.glyphRequests, *GlyphSource, *battle.HudSheet,
                          battleSheetGlyphs(GlyphStyle != 0));
    Glyphs.overlayButtonGlyphs(picture.Layers.ScreenQuads, Converter.textGlyphs, *GlyphSource);
    // Follows the glyph memory only after both calls above, so that the glyphs of either are in
    // it.
    GlyphMirror->FollowVram(Glyphs.vram());
    picture.GlyphMirror = GlyphMirror;
}

void FBattleScreen::SetGlyphStyle(u8 style)
{
    GlyphStyle = style;
    Glyphs.setSwappedLayout(style != 0);
}

FScreenPicturePtr FBattleScreen::MakePicture(const FieldSettings& settings, const FBattleProgramView& battle,
                                             float fraction)
{
    if (battle.Shatter || battle.StartWave)
        return MakeStartPicture(battle, fraction);
    if (!bStageShown || !battle.Frame)
        return nullptr;
    const BattleFrameData& frame = *battle.Frame;

    if (WaveCover && battle.OpeningCount <= FBattleProgramView::kOpeningDone) {
        const std::shared_ptr<FBattleWavePicture> picture = WavePictures.Acquire();
        const s32 count = battle.OpeningCount;
        picture->bLate = count >= FBattleProgramView::kOpeningDone - 1;
        // Two counts make one wave step: count 10 at fraction 0.5 gives (0.5 + 8) * 0.5 = 4.25.
        // Count 1 would give a negative value and is held at 0; count 331 gives at least 164.5 and
        // is held at 164.
        picture->Progress =
            std::clamp((std::clamp(fraction, 0.0f, 1.0f) + static_cast<float>(count - 2)) * 0.5f, 0.0f, kLastWaveStep);
        picture->Cover = WaveCover;
        picture->WaveState = WaveState;
        return picture;
    }

    const std::shared_ptr<FBattleScenePicture> picture = ScenePictures.Acquire();
    picture->StaticScene = StaticScene;
    picture->Mirror = Mirror;
    // If the frame shown is not the one captured, the layers are split from the frame as it
    // stands, without a blend.
    const bool blended = HasCurrentCapture(frame);
    if (blended)
        interpolateBattleFrame(Captures[0], bHasPrevious ? &Captures[1] : nullptr, Blended, BlendScratch, fraction);
    // Texels are classified from the video memory, which does not hold a texture pack's images, so
    // replacements turn the classification off.
    const bool replaces = TexturePacks && TexturePacks->ReplacementsOn();
    TexelClassCache* texels = nullptr;
    if (battle.Vram && !replaces) {
        Texels.bindVram(*battle.Vram);
        texels = &Texels;
    }
    FBattleLayers& layers = picture->Layers;
    SplitBattleLayers(frame, blended ? &Blended : nullptr, settings, texels, layers);
    if (texels)
        TexelKinds.bindVram(*battle.Vram);
    for (FScreenDrawListData* list : {&layers.Back, &layers.Middle, &layers.Front})
        FindPassesThatKeepEveryTexel(*list, *StaticScene, texels ? &TexelKinds : nullptr);
    // A copy, because arranging the face buttons changes the list and the published frame is
    // const.
    Primitives = frame.hud;
    if (GlyphSource)
        Glyphs.arrangeFaceButtons(Primitives.primitives, *GlyphSource);
    Converter.convert(Primitives, blended && bHasPrevious ? &HudLists[1] : nullptr, layers.ScreenQuads, fraction);
    AddPromptGlyphs(*picture, battle);
    if (texels) {
        SettleTexelKinds(layers.FlashQuads, *texels);
        SettleTexelKinds(layers.ScreenQuads, *texels);
    }

    // Comes last, since the mirror looks up replacements for just what the finished draw lists and
    // quads use.
    if (battle.Vram && TexturePacks) {
        const FScreenDrawListData* drawLists[] = {&layers.Back, &layers.Middle, &layers.Front};
        const std::vector<ScreenQuad>* quads[] = {&layers.FlashQuads, &layers.ScreenQuads};
        Mirror->FollowVramWithReplacements(
            *TexturePacks, MaxTextureSize, *battle.Vram,
            {.Scenery = StaticScene.get(), .DrawLists = drawLists, .Quads = quads, .Extra = battle.HudTextureUses});
    }
    return picture;
}

} // namespace corvath
