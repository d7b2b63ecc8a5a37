// The pictures of the Field program: its 3-D scene between the last two frames, and the windows, text and fades of
// its screen layer over it. The producer follows the field's VRAM and keeps the map's static scene on the GPU.
#pragma once

#include "Rendering/ScreenDrawListData.h"
#include "Rendering/ScreenPicture.h"
#include "graphics/screen/ScreenQuad.h"
#include "kernel/settings/PictureSettings.h"

namespace corvath {

class FieldProgram;
class FTexturePacks;
class FVramMirror;
class Kernel;

class FFieldScreenPicture final : public FScreenPicture {
public:
    void Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const override;

    /// How many target pixels the compass moves to the right, to the edge of the area that `CompassMode` names.
    int CompassShift(const FScreenPictureTarget& area) const;

    FScreenDrawListData DrawList;
    CompassPlace CompassMode = CompassPlace::SixteenByNine;
    std::vector<ScreenQuad> Quads;
    std::vector<ScreenQuad> PreviousQuads;
    std::vector<s32> QuadMatches;
    bool bInterpolateQuads = false; ///< The quads move from `PreviousQuads` by `QuadMatches`.
    float Fraction = 1;
    std::shared_ptr<const FFieldStaticScene> Scenery;
    std::shared_ptr<const FVramMirror> Mirror;
};

class FFieldScreen {
public:
    /// Without `texturePacks` no texture is replaced.
    FFieldScreen(FTexturePacks* texturePacks, int maxTextureSize);

    /// After each core frame while the field runs. `programStarted` drops all that belonged to another program.
    void AfterCoreFrame(const FieldProgram& field, bool programStarted);

    /// Null until the field has drawn a frame.
    FScreenPicturePtr MakePicture(const Kernel& kernel, const FieldProgram& field, float fraction);

private:
    FTexturePacks* TexturePacks;
    int MaxTextureSize;
    std::shared_ptr<FVramMirror> Mirror;
    std::shared_ptr<const FFieldStaticScene> Scenery;
    s32 SceneryId = -1; ///< The map load that `Scenery` was built for.
    std::vector<s32> QuadMatches;
    KeyIndex QuadKeys;
    TexelClassCache Texels;
    FPicturePool<FFieldScreenPicture> Pictures;
};

} // namespace corvath
