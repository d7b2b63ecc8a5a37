#include "Screens/MenuView.h"

#include "Rendering/ScreenDraw/ScreenDrawPass.h"
#include "Rendering/TexturePacks/TexturePacks.h"
#include "Rendering/VramMirror.h"
#include "kernel/settings/PictureSettings.h"
#include "menu/files/MenuFiles.h"
#include "menu/program/MenuHost.h"
#include "options/glyphs/PromptGlyphs.h"

namespace corvath {
namespace {

bool UpscalesTextures(const FieldSettings& settings)
{
    return settings.sceneryFilter == TextureFilter::Upscaled || settings.spriteFilter == TextureFilter::Upscaled;
}

/// The Menu's windows spin about the screen's centre as the transition turns them.
PrimitiveCamera CameraOf(const MenuTransition& transition)
{
    return {.angles = {transition.angleX, transition.angleY, transition.angleZ},
            .translation = {transition.offsetX, transition.offsetY, transition.depth}};
}

/// A label's texts show as the Menu's own do, at full brightness.
constexpr s32 kLabelLevel = 255;
constexpr size_t kLabelRoom = CaptionStrip::kLineCount / 2;

} // namespace

void FMenuPicture::Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const
{
    if (Inner)
        Inner->Render(gpu, target, area);
    const platform::Rect screen = area.FitRect(kGameScreenSize);
    AddScreenDrawPasses(gpu, *Mirror, GlyphMirror.get(), {Quads}, target, screen, kGameScreenSize);
    if (!LabelQuads.empty())
        AddScreenDrawPass(gpu, nullptr, LabelMirror.get(), {LabelQuads}, target, screen, kGameScreenSize);
}

FMenuView::FMenuView(FTexturePacks* texturePacks, int maxTextureSize, const PromptGlyphSource* glyphSource)
    : TexturePacks(texturePacks), MaxTextureSize(maxTextureSize), Mirror(std::make_shared<FVramMirror>()),
      GlyphSource(glyphSource), Glyphs(drawPromptGlyph), GlyphMirror(std::make_shared<FVramMirror>()),
      LabelMirror(std::make_shared<FVramMirror>())
{
}

FMenuView::~FMenuView() = default;

void FMenuView::Clear()
{
    HeldSlot = -1;
    bHasPrevious = false;
    MenuVram = nullptr;
    Sheet = nullptr;
}

void FMenuView::Follow(const FieldSettings& settings, const MessageFont& font, MenuHost& host)
{
    const MenuFrameOutput& output = host.frameOutput();
    if (output.frameNumber == 0 || output.frameNumber == HeldFrameNumber())
        return;
    // A Menu that starts again counts its frames from the start.
    if (output.frameNumber < HeldFrameNumber())
        Clear();

    const s32 slot = HoldsFrame() ? 1 - HeldSlot : 0;
    bHasPrevious = HoldsFrame();
    HeldSlot = slot;
    FFrameSlot& frame = Slots[slot];
    frame.Primitives.primitives.assign(output.primitives.begin(), output.primitives.end());
    frame.Primitives.camera = CameraOf(output.transition);
    frame.Labels = output.labels;
    WriteLabels(font, frame.Labels);
    frame.FrameNumber = output.frameNumber;

    MenuVram = &host.vram();
    Sheet = host.module().menuFiles ? &host.module().menuFiles->sheet : nullptr;
    if (Sheet)
        output.pageIndicator.draw(*Sheet, frame.Primitives.primitives);

    Mirror->SetKeepChanges(UpscalesTextures(settings));
    Mirror->FollowVram(*MenuVram);
}

FScreenPicturePtr FMenuView::MakePicture(FScreenPicturePtr covered, float fraction)
{
    if (!HoldsFrame())
        return nullptr;
    const std::shared_ptr<FMenuPicture> picture = Pictures.Acquire();
    const FFrameSlot& frame = Slots[HeldSlot];
    const FFrameSlot* previous = bHasPrevious ? &Slots[1 - HeldSlot] : nullptr;
    Converter.convert(frame.Primitives, previous ? &previous->Primitives : nullptr, picture->Quads, fraction);

    picture->GlyphMirror.reset();
    if (GlyphSource && Sheet && !Converter.glyphRequests.empty()) {
        Glyphs.retextureQuads(picture->Quads, Converter.glyphRequests, *GlyphSource, *Sheet, menuSheetGlyphs());
        GlyphMirror->FollowVram(Glyphs.vram());
        picture->GlyphMirror = GlyphMirror;
    }
    picture->LabelQuads.clear();
    DrawLabels(frame.Labels, picture->LabelQuads);
    picture->LabelMirror = LabelMirror;
    picture->Inner = std::move(covered);
    picture->Mirror = Mirror;

    if (TexturePacks) {
        const std::vector<ScreenQuad>* quads[] = {&picture->Quads};
        Mirror->FollowVramWithReplacements(*TexturePacks, MaxTextureSize, *MenuVram, {.Quads = quads});
    }
    return picture;
}

void FMenuView::WriteLabels(const MessageFont& font, const std::vector<MenuLabel>& labels)
{
    for (size_t label = 0; label < std::min(labels.size(), kLabelRoom); ++label) {
        LabelTexts.setText(labels[label].text, font, 2 * label);
        LabelTexts.setText(labels[label].secondText, font, 2 * label + 1);
    }
    if (!labels.empty())
        LabelMirror->FollowVram(LabelTexts.vram());
}

void FMenuView::DrawLabels(const std::vector<MenuLabel>& labels, std::vector<ScreenQuad>& quads) const
{
    constexpr VramRect kScreen{0, 0, kPictureWidth, kPictureHeight};
    for (size_t label = 0; label < std::min(labels.size(), kLabelRoom); ++label) {
        const MenuLabel& each = labels[label];
        const MenuLabelPlacement& place = each.placement;
        if (!each.text.empty())
            LabelTexts.draw(place.x, place.y, kLabelLevel, kScreen, quads, 2 * label);
        if (!each.secondText.empty())
            LabelTexts.draw(place.secondX, place.y, kLabelLevel, kScreen, quads, 2 * label + 1);
    }
}

} // namespace corvath
