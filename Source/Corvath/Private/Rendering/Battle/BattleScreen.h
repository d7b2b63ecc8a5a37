// The pictures of the Battle program: the picture that was on screen when the battle began, broken up by the start's
// shatter or wave; the same picture under the opening wave while the opening runs; and then the battle's own scene
// between its last two frames, with the HUD's quads over it.
#pragma once

#include "Rendering/Battle/BattleDrawList.h"
#include "Rendering/Battle/BattleScreenWavePass.h"
#include "Rendering/DrawList/KeptTexels.h"
#include "Rendering/ScreenPicture.h"
#include "battleview/frame/BattleFrameCapture.h"
#include "graphics/glyphs/PromptGlyphBank.h"
#include "graphics/primitives/PrimitiveQuadConverter.h"

namespace corvath {

class BattleProgram;
class FCoverPicture;
class FTexturePacks;
class FVramMirror;
struct FieldSettings;

/// What the producer reads of a running battle.
struct FBattleProgramView {
    /// The fighters are in, and the frame is worth drawing.
    bool Ready = false;
    /// The opening wave's count; above `kOpeningDone` it is not running.
    s32 OpeningCount = 334;
    const BattleFrameData* Frame = nullptr;
    const corvath::Vram* Vram = nullptr;
    /// What the HUD's sheet shows, for texture packs to look up.
    std::span<const TextureRef> HudTextureUses;
    /// The sheet whose button frames the prompts show for a console pad; none leaves them as drawn.
    const SpriteSheet* HudSheet = nullptr;
    // The start's effects, each only while they run.
    const ScreenShatter* Shatter = nullptr;
    const BattleScreenWave* StartWave = nullptr;
    s32 StartCounter = 0;
    bool StartEffectsOver = true;

    static constexpr s32 kOpeningDone = 333;
};

/// Nothing but the start's effects when the program shows its battle through something other than the battle's
/// own stage.
FBattleProgramView ViewOfBattle(const BattleProgram& program);

class FBattleStartPicture final : public FScreenPicture {
public:
    void Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const override;

    FFieldPictureGeometry Geometry;
    std::shared_ptr<const FCoverPicture> Cover;
};

class FBattleWavePicture final : public FScreenPicture {
public:
    void Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const override;

    float Progress = 0;
    bool bLate = false; ///< The opening is at its last counts.
    std::shared_ptr<const FCoverPicture> Cover;
    std::shared_ptr<FBattleWaveState> WaveState;
};

class FBattleScenePicture final : public FScreenPicture {
public:
    void Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const override;

    FBattleLayers Layers;
    std::shared_ptr<const FFieldStaticScene> StaticScene;
    std::shared_ptr<const FVramMirror> Mirror;
    std::shared_ptr<const FVramMirror> GlyphMirror;
};

class FBattleScreen {
public:
    /// Without `texturePacks` no texture is replaced; without `glyphSource` prompts show the console's buttons.
    FBattleScreen(FTexturePacks* texturePacks, int maxTextureSize, const PromptGlyphSource* glyphSource = nullptr);
    ~FBattleScreen();

    /// After each core frame while the battle runs. `bProgramStarted` drops all that belonged to the battle before,
    /// and keeps `lastPicture` for the start to break up.
    void AfterCoreFrame(const FieldSettings& settings, const FBattleProgramView& battle, bool bProgramStarted,
                        FScreenPicturePtr lastPicture);

    /// Null while the battle has nothing to show.
    FScreenPicturePtr MakePicture(const FieldSettings& settings, const FBattleProgramView& battle, float fraction);

    /// 1 for a release whose battle commands take the Japanese face buttons, else 0: its prompts picture the other
    /// button of the confirm and cancel pair.
    void SetGlyphStyle(u8 style);

private:
    FScreenPicturePtr MakeStartPicture(const FBattleProgramView& battle, float fraction);
    bool HasCurrentCapture(const BattleFrameData& frame) const;
    /// The HUD's button pictures and the button marks in its texts show the controls the player uses.
    void AddPromptGlyphs(FBattleScenePicture& picture, const FBattleProgramView& battle);

    FTexturePacks* TexturePacks;
    int MaxTextureSize;
    std::shared_ptr<FVramMirror> Mirror;

    /// The newest first, each with the HUD's primitives of its frame.
    std::array<BattleFrameCapture, 2> Captures;
    std::array<GpuPrimitiveList, 2> HudLists;
    /// The stage has been ready once since the battle began: the results are drawn over it after its show ends.
    bool bStageShown = false;
    bool bHasCurrent = false;
    bool bHasPrevious = false;
    BattleFrameBlend Blended;
    BattleBlendScratch BlendScratch;

    /// The battle's scene has no static half.
    std::shared_ptr<const FFieldStaticScene> StaticScene;
    /// The HUD's primitives of the frame shown, with the face buttons where the player's bindings put them.
    GpuPrimitiveList Primitives;
    PrimitiveQuadConverter Converter;
    const PromptGlyphSource* GlyphSource;
    u8 GlyphStyle = 0;
    PromptGlyphBank Glyphs;
    std::shared_ptr<FVramMirror> GlyphMirror;
    FPicturePool<FBattleScenePicture> ScenePictures;
    TexelClassCache Texels;
    FTexelKinds TexelKinds;

    std::shared_ptr<const FCoverPicture> StartCover;
    /// The start effects' two frames of broken picture.
    FFieldPictureMesh StartStates;
    FPicturePool<FBattleStartPicture> StartPictures;

    std::shared_ptr<const FCoverPicture> WaveCover;
    std::shared_ptr<FBattleWaveState> WaveState;
    FPicturePool<FBattleWavePicture> WavePictures;
};

} // namespace corvath
