// The Menu over the program that opened it. After each core frame the view copies the Menu's newest frame into one of
// two slots, so that the picture can place what moves between that frame and the one before; the picture lays the
// Menu's quads, with the page dots and the player's own buttons, over the picture that the Menu covers. A gear that
// the Menu shows is drawn by the field's scene passes into the slot's own scene, which then covers the picture below.
#pragma once

#include "Rendering/DrawList/ScreenDrawListData.h"
#include "Rendering/ScreenPicture.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/scenery/MapScenery.h"
#include "graphics/glyphs/PromptGlyphBank.h"
#include "graphics/primitives/PrimitiveQuadConverter.h"
#include "graphics/texture/TexelClassCache.h"
#include "kernel/overlays/CaptionStrip.h"
#include "kernel/settings/PictureSettings.h"
#include "menu/base/MenuFrameOutput.h"
#include "menu/modules/gearshop/GearView.h"

#include <array>

namespace corvath {

class FTexturePacks;
class GearShopModel;
class FVramMirror;
class MenuHost;
class MessageFont;
class SpriteSheet;
struct FFieldStaticScene;

struct FMenuPicture final : FScreenPicture {
    void Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const override;

    /// What the Menu covers; may be null. Not drawn while the Menu shows a scene of its own.
    FScreenPicturePtr Inner;
    /// The gear's scene, when `Scene` is set.
    FScreenDrawListData DrawList;
    std::shared_ptr<const FFieldStaticScene> Scene;
    /// On the game's 320 x 224 screen.
    std::vector<ScreenQuad> Quads;
    std::shared_ptr<const FVramMirror> Mirror;
    /// Set when some of `Quads` show prompt glyphs.
    std::shared_ptr<const FVramMirror> GlyphMirror;
    /// The labels' texts, over the Menu's own quads; they sample `LabelMirror`.
    std::vector<ScreenQuad> LabelQuads;
    std::shared_ptr<const FVramMirror> LabelMirror;
};

class FMenuView {
public:
    /// Without `texturePacks` no texture is replaced; without `glyphSource` prompts show the console's buttons.
    FMenuView(FTexturePacks* texturePacks, int maxTextureSize, const PromptGlyphSource* glyphSource = nullptr);
    ~FMenuView();

    /// After each core frame while a Menu lives. A frame that the view holds already changes nothing. The labels are
    /// written in `font`.
    void Follow(const FieldSettings& settings, const MessageFont& font, MenuHost& host);
    /// While no Menu lives: no frame, and none before it.
    void Clear();

    bool HoldsFrame() const { return HeldSlot >= 0; }
    /// The frame's number in the slot that is shown; 0 without one.
    u32 HeldFrameNumber() const { return HoldsFrame() ? Slots[HeldSlot].FrameNumber : 0; }

    /// Over `covered`, which may be null. Null until the view holds a frame.
    FScreenPicturePtr MakePicture(FScreenPicturePtr covered, float fraction);

    /// Whether the frame that is shown draws the gear of the gear shop (`MenuHost::modelView`).
    bool ShowsScene() const { return HoldsFrame() && Slots[HeldSlot].bShowsScene; }

private:
    /// `covered`, or, when it stays still and the Menu's first quad has no texture (the darkening over the whole
    /// picture), both as one still picture, drawn once for as long as neither changes; that quad then leaves `quads`.
    FScreenPicturePtr DarkenedBeneath(FScreenPicturePtr covered, std::vector<ScreenQuad>& quads);
    void WriteLabels(const MessageFont& font, const std::vector<MenuLabel>& labels);
    void DrawLabels(const std::vector<MenuLabel>& labels, std::vector<ScreenQuad>& quads) const;

    struct FFrameSlot {
        /// The Menu's primitives with the page dots after them, and the transition's pose as their camera.
        GpuPrimitiveList Primitives;
        std::vector<MenuLabel> Labels;
        std::vector<NamedGlyph> NamedGlyphs;
        u32 FrameNumber = 0;
        /// The gear's polygons in the order they are drawn, and the scene that shows them.
        GearViewRecord GearView;
        FieldFrameRecord Scene;
        bool bShowsScene = false;
    };

    /// Into `frame`'s scene; a gear that cannot be drawn leaves the slot without one.
    void DrawGear(const GearShopModel& models, const MenuFrameOutput& output, FFrameSlot& frame);

    FTexturePacks* TexturePacks;
    int MaxTextureSize;
    std::shared_ptr<FVramMirror> Mirror;
    FieldSettings Settings;
    /// A gear's scene has no scenery.
    MapScenery NoScenery;
    std::shared_ptr<const FFieldStaticScene> GearScene;
    TexelClassCache Texels;

    std::array<FFrameSlot, 2> Slots;
    s32 HeldSlot = -1;
    bool bHasPrevious = false;
    /// The Menu's, which outlive the frames that the view holds of it.
    const Vram* MenuVram = nullptr;
    const SpriteSheet* Sheet = nullptr;

    PrimitiveQuadConverter Converter;
    const PromptGlyphSource* GlyphSource;
    PromptGlyphBank Glyphs;
    std::shared_ptr<FVramMirror> GlyphMirror;
    /// Two lines for each label that it has room for.
    CaptionStrip LabelTexts;
    std::shared_ptr<FVramMirror> LabelMirror;
    FPicturePool<FMenuPicture> Pictures;
    /// Null while what the Menu covers is drawn anew for each picture.
    FScreenPicturePtr Darkened;
    FScreenPicturePtr DarkenedCovered;
    ScreenQuad DarkenedBy;
};

} // namespace corvath
