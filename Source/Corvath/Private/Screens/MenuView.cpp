/*
 * Keeps the last two frames of the running Menu and turns them into pictures at any point between
 * the two. `Follow` comes first: it copies a new frame into one of two slots, prepares its gear
 * and labels, and brings the VRAM mirror up to date. `MakePicture` may then be called repeatedly
 * with different fractions; it blends the held frame with the previous one and fills a picture
 * from the pool. `FMenuPicture::Render` later draws the layers from back to front. The mirrors and
 * the gear's static scene are shared between the view and its pictures.
 */
#include "Screens/MenuView.h"

#include "CorvathLog.h"
#include "Rendering/CachedPictures.h"
#include "Rendering/DrawList/ScreenDrawList.h"
#include "Rendering/Field/FieldScene.h"
#include "Rendering/Field/FieldScenePasses.h"
#include "Rendering/ScreenDraw/ScreenDrawPass.h"
#include "Rendering/ScreenDraw/ScreenVertices.h"
#include "Rendering/TexturePacks/TexturePacks.h"
#include "Rendering/VramMirror.h"
#include "Screens/OverlayPicture.h"
#include "field/camera/CameraGeometry.h"
#include "graphics/screen/PictureSize.h"
#include "menu/modules/gearshop/GearShopModule.h"
#include "menu/program/MenuHost.h"
#include "menufiles/MenuFiles.h"
#include "options/glyphs/PromptGlyphs.h"

namespace corvath {
namespace {

bool UpscalesTextures(const FieldSettings& settings)
{
    // One upscaled filter is enough, because the mirror serves both kinds of texture.
    return settings.sceneryFilter == TextureFilter::Upscaled || settings.spriteFilter == TextureFilter::Upscaled;
}

/// The Menu's windows spin about the screen's centre as the transition turns them.
PrimitiveCamera CameraOf(const MenuTransition& transition)
{
    return {.angles = {transition.angleX, transition.angleY, transition.angleZ},
            .translation = {transition.offsetX, transition.offsetY, transition.depth}};
}

/// The scene passes keep what is drawn in depth apart by margins in the field's view units, whose world is drawn at
/// three times its size; the gear is drawn at its own. Seen three times as large and as far, it keeps its picture and
/// its parts lie as far apart in depth as a gear's do on the field.
void ScaleToFieldUnits(FloatTransform& view)
{
    // All four columns are scaled, the translation included, so the perspective division cancels
    // the factor: at three times, a point at x 10 and depth 100 moves to 30 and 300, and x over
    // depth stays 0.1.
    for (std::array<float, 4>& row : view.rows)
        for (float& element : row)
            element *= kWorldScale;
}

/// A label's texts show as the Menu's own do, at full brightness.
constexpr s32 kLabelLevel = 255;
// Each label takes two lines of the strip, one per text. Labels beyond this number are neither
// written nor drawn.
constexpr size_t kLabelRoom = CaptionStrip::kLineCount / 2;

} // namespace

void FMenuPicture::Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const
{
    // The gear's scene and the covered picture exclude each other as the lowest layer; with
    // neither, the quads are drawn straight onto the target.
    if (Scene)
        AddFieldScenePasses(gpu, *Scene, *Mirror, DrawList, target, area.FitSpan(kGameScreenSize));
    else if (Inner)
        Inner->Render(gpu, target, area);
    const platform::Rect screen = area.FitRect(kGameScreenSize);
    AddScreenDrawPasses(gpu, *Mirror, GlyphMirror.get(), {Quads}, target, screen, kGameScreenSize);
    // The labels need a pass of their own because their texels come from the caption strip's
    // mirror, not from the Menu's.
    if (!LabelQuads.empty())
        AddScreenDrawPass(gpu, nullptr, LabelMirror.get(), {LabelQuads}, target, screen, kGameScreenSize);
}

FMenuView::FMenuView(FTexturePacks* texturePacks, int maxTextureSize, const PromptGlyphSource* glyphSource)
    : TexturePacks(texturePacks), MaxTextureSize(maxTextureSize), Mirror(std::make_shared<FVramMirror>()),
      GearScene(std::make_shared<FFieldStaticScene>()), GlyphSource(glyphSource), Glyphs(drawPromptGlyph),
      GlyphMirror(std::make_shared<FVramMirror>()), LabelMirror(std::make_shared<FVramMirror>())
{
}

FMenuView::~FMenuView() = default;

void FMenuView::Clear()
{
    // With no held slot, the next frame goes into slot 0 and is not blended with one from before.
    // The borrowed pointers into the host go too.
    HeldSlot = -1;
    bHasPrevious = false;
    MenuVram = nullptr;
    Sheet = nullptr;
    Darkened.reset();
    DarkenedCovered.reset();
}

void FMenuView::Follow(const FieldSettings& settings, const MessageFont& font, MenuHost& host)
{
    const MenuFrameOutput& output = host.frameOutput();
    // Frame number 0 means that the Menu has made no frame yet, and an equal number that this one
    // is already held. Taking it twice would put the same frame in both slots and end the
    // blending.
    if (output.frameNumber == 0 || output.frameNumber == HeldFrameNumber())
        return;
    // A Menu that starts again counts its frames from the start.
    if (output.frameNumber < HeldFrameNumber())
        Clear();

    // Successive frames go to slots 0, 1, 0 and so on, so the slot overwritten is the older one.
    const s32 slot = HoldsFrame() ? 1 - HeldSlot : 0;
    // Read before `HeldSlot` changes, so that the first frame after `Clear` counts as having no
    // predecessor.
    bHasPrevious = HoldsFrame();
    HeldSlot = slot;
    FFrameSlot& frame = Slots[slot];
    frame.Primitives.primitives.assign(output.primitives.begin(), output.primitives.end());
    frame.Primitives.camera = CameraOf(output.transition);
    frame.Labels = output.labels;
    frame.NamedGlyphs = output.namedGlyphs;
    WriteLabels(font, frame.Labels);
    frame.FrameNumber = output.frameNumber;
    Settings = settings;
    // The slot still has the flag of an older frame. `DrawGear` sets it again only when the gear
    // could be built, and it reads `Settings`, which must be stored by then.
    frame.bShowsScene = false;
    if (const GearShopModel* models = host.modelView(); models && output.gear.shown)
        DrawGear(*models, output, frame);

    // Both pointers are borrowed from the host and used again by `MakePicture`, so `Clear` must
    // come before the host goes away.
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
    // Also fills `glyphRequests`, which the prompt glyphs below depend on.
    Converter.convert(frame.Primitives, previous ? &previous->Primitives : nullptr, picture->Quads, fraction);

    // A picture from the pool may have been used before, so every optional part is reset or set
    // anew.
    picture->GlyphMirror.reset();
    if (GlyphSource && Sheet && !Converter.glyphRequests.empty()) {
        Glyphs.retextureQuads(picture->Quads, Converter.glyphRequests, *GlyphSource, *Sheet, menuSheetGlyphs(),
                              frame.NamedGlyphs);
        GlyphMirror->FollowVram(Glyphs.vram());
        picture->GlyphMirror = GlyphMirror;
    }
    // The texel classes are those of the Menu's VRAM only while no texture is replaced.
    TexelClassCache* texels = nullptr;
    if (MenuVram && (!TexturePacks || !TexturePacks->ReplacementsOn())) {
        Texels.bindVram(*MenuVram);
        texels = &Texels;
        SettleTexelKinds(picture->Quads, Texels);
    }
    picture->LabelQuads.clear();
    DrawLabels(frame.Labels, picture->LabelQuads);
    picture->LabelMirror = LabelMirror;
    picture->Mirror = Mirror;
    picture->Scene.reset();
    picture->Inner.reset();
    if (frame.bShowsScene) {
        // The gear is blended only if the previous frame showed it too; otherwise there is no
        // earlier position to start from.
        const FieldFrameRecord* sceneBefore = previous && previous->bShowsScene ? &previous->Scene : nullptr;
        BuildScreenDrawList(NoScenery, frame.Scene, sceneBefore, *GearScene, frame.Scene.sceneNumber, Settings,
                            picture->DrawList, fraction, texels);
        ScaleToFieldUnits(picture->DrawList.Objects.at(static_cast<size_t>(GearScene->SceneryObjectCount - 1)));
        picture->Scene = GearScene;
    } else {
        // May take the first quad out of the list, so it has to run before the texture packs are
        // given the quads.
        picture->Inner = DarkenedBeneath(std::move(covered), picture->Quads);
    }

    if (TexturePacks) {
        const FScreenDrawListData* drawLists[] = {&picture->DrawList};
        const std::vector<ScreenQuad>* quads[] = {&picture->Quads};
        FTextureUses following{.Quads = quads};
        if (frame.bShowsScene) {
            following.Scenery = GearScene.get();
            following.DrawLists = drawLists;
            following.ModelUses = frame.Scene.gears.resources;
        }
        Mirror->FollowVramWithReplacements(*TexturePacks, MaxTextureSize, *MenuVram, following);
    }
    return picture;
}

FScreenPicturePtr FMenuView::DarkenedBeneath(FScreenPicturePtr covered, std::vector<ScreenQuad>& quads)
{
    // Only a still picture under an untextured first quad is worth keeping. In all other cases the
    // covered picture is returned as it came, and its quad stays in the list.
    if (!covered || !covered->StaysStill() || quads.empty() || quads.front().texture) {
        Darkened.reset();
        DarkenedCovered.reset();
        return covered;
    }
    // The kept picture is reused while both the covered picture and the quad are the same. A quad
    // whose colour changes during a fade makes a new one each time.
    if (!Darkened || DarkenedCovered != covered || DarkenedBy != quads.front()) {
        const auto overlay = std::make_shared<FOverlayPicture>();
        overlay->Inner = covered;
        overlay->Quads = {quads.front()};
        overlay->Mirror = Mirror;
        Darkened = std::make_shared<FStillPicture>(overlay);
        DarkenedCovered = std::move(covered);
        DarkenedBy = quads.front();
    }
    // The quad is now part of the darkened picture; left in the list, it would be drawn a second
    // time.
    quads.erase(quads.begin());
    return Darkened;
}

void FMenuView::DrawGear(const GearShopModel& models, const MenuFrameOutput& output, FFrameSlot& frame)
{
    GearViewRecord& view = frame.GearView;
    const Outcome drawn = GearShopModule::buildGearView(models, output.gear, static_cast<s32>(output.frameNumber),
                                                        Settings.culling, view);
    // On failure `bShowsScene` stays false, and the Menu is shown over the covered picture without
    // the gear.
    if (drawn.failed()) {
        LogCorvath.error("The gear shop's gear cannot be drawn: %s", drawn.error().c_str());
        return;
    }
    FieldFrameRecord& scene = frame.Scene;
    scene.frameNumber = view.frameNumber;
    scene.showsField = true;
    scene.view.geometry = view.geometry;
    scene.view.eye = view.eye;
    scene.view.target = view.target;
    scene.displayRect = {0, 0, kPictureWidth, kPictureHeight};
    scene.gears = view.gears;
    scene.gearParts = view.drawEntries;
    scene.drawOrder = view.drawOrder;
    frame.bShowsScene = true;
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
