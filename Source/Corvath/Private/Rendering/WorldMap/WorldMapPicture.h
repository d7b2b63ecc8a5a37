// The world map's picture maker and the pictures it makes: the 3-D frame blended between the last two frames it drew
// and turned to the view that the player has at the moment, with the minimap, the message windows and the fades over
// it, and the program's own fades over the picture it opened on.
#pragma once

#include "Rendering/DrawList/KeptTexels.h"
#include "Rendering/Field/FieldSceneBuffers.h"
#include "Rendering/ScreenPicture.h"
#include "Rendering/WorldMap/RenderFrameDrawList.h"
#include "graphics/screen/KeyIndex.h"
#include "graphics/screen/ScreenQuad.h"
#include "graphics/texture/TexelClassCache.h"
#include "kernel/settings/PictureSettings.h"

namespace corvath {

class FTexturePacks;
class FVramMirror;
class WorldMapProgram;
struct FFieldStaticScene;

/// The world map draws 320 x 216 pixels, stretched over the picture's 224 lines.
inline constexpr platform::Size kWorldMapScreenSize{320, 216};

/// What a picture's draw list was built from. Between two core frames only the blend and the player's view move, so
/// a picture made again from the same frames, VRAM and settings has its transforms and strips brought up to date in
/// place.
struct FWorldMapDrawnFrom {
    const RenderFrame* Frame = nullptr;
    s32 FrameNumber = 0;
    const RenderFrame* Previous = nullptr;
    s32 PreviousNumber = 0;
    size_t Entries = 0;
    size_t Records = 0;
    u32 VramSerial = 0;
    u32 VramGeneration = 0;
    bool bTexelClasses = false;
    FieldSettings Settings;

    bool operator==(const FWorldMapDrawnFrom&) const = default;
};

class FWorldMapScreenPicture final : public FScreenPicture {
public:
    void Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const override;

    FScreenDrawListData DrawList;
    std::vector<PolygonRecord> Records;
    /// Where `DrawList` holds the pieces of each scrolling strip.
    std::vector<StripSlot> Slots;
    /// None until the draw list is first built.
    std::optional<FWorldMapDrawnFrom> DrawnFrom;
    std::vector<ScreenQuad> Quads;
    /// Drawn first, under everything else, when the world map shows the program's picture before it.
    FScreenPicturePtr Under;
    bool bScene = false;
    std::shared_ptr<const FFieldStaticScene> StaticScene;
    std::shared_ptr<const FVramMirror> Mirror;
    /// The scene's buffers, kept from one drawing of the picture to the next.
    mutable FKeptSceneBuffers KeptBuffers;
};

class FWorldMapPicture {
public:
    FWorldMapPicture(FTexturePacks* texturePacks, int maxTextureSize);
    ~FWorldMapPicture();

    /// After each core frame while the world map runs. `bProgramStarted` keeps `lastPicture` for the opening fade.
    void AfterCoreFrame(const FieldSettings& settings, const WorldMapProgram& program, bool bProgramStarted,
                        FScreenPicturePtr lastPicture);
    /// Null while the world map has nothing to show.
    FScreenPicturePtr MakePicture(const FieldSettings& settings, const WorldMapProgram& program, float fraction);

private:
    void AddScene(FWorldMapScreenPicture& picture, const FieldSettings& settings, const WorldMapProgram& program,
                  float fraction);
    void AddFadeQuad(FWorldMapScreenPicture& picture, const WorldMapProgram& program) const;

    FTexturePacks* TexturePacks;
    int MaxTextureSize;
    std::shared_ptr<FVramMirror> Mirror;
    std::shared_ptr<const FFieldStaticScene> StaticScene;
    FScreenPicturePtr KeptPicture;
    FPicturePool<FWorldMapScreenPicture> Pictures;
    std::vector<s32> Matches;
    KeyIndex Keys;
    InterpolatedFrame Blend;
    TexelClassCache Texels;
    FTexelKinds TexelKinds;
};

} // namespace corvath
