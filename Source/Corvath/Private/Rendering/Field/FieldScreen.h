// The pictures of the Field program: its 3-D scene between the last two frames, and the windows, text and fades of
// its screen layer over it. The producer follows the field's VRAM, keeps the map's static scene on the GPU, holds
// the pictures that the field fades from or copies into VRAM, and shows a movie that plays on the field.
#pragma once

#include "Rendering/DrawList/KeptTexels.h"
#include "Rendering/DrawList/ScreenDrawListData.h"
#include "Rendering/ScreenPicture.h"
#include "Screens/MoviePicture.h"
#include "base/Sha1.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/scene/SceneModels.h"
#include "graphics/glyphs/PromptGlyphBank.h"
#include "graphics/screen/ScreenQuad.h"
#include "kernel/settings/PictureSettings.h"

#include <map>
#include <optional>

namespace corvath {

class FCoverPicture;
class FieldProgram;
class FTexturePacks;
class FVramMirror;
class Kernel;
struct FieldSettings;

class FFieldScreenPicture final : public FScreenPicture {
public:
    void Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const override;

    /// How many target pixels the compass moves to the right, to the edge of the area that `CompassMode` names.
    int CompassShift(const FScreenPictureTarget& area) const;

    FScreenDrawListData DrawList;
    CompassPlace CompassMode = CompassPlace::SixteenByNine;
    /// Shown in place of the scene.
    std::shared_ptr<const FMovieFrameTextures> Movie;
    std::vector<ScreenQuad> Quads;
    std::vector<ScreenQuad> PreviousQuads;
    std::vector<s32> QuadMatches;
    bool bInterpolateQuads = false; ///< The quads move from `PreviousQuads` by `QuadMatches`.
    float Fraction = 1;
    /// The frame's held picture; `quadsBeneath` of `Quads` are drawn beneath it.
    FrameFade ScreenCopy;
    /// The earlier picture that is held, when the frame shows it.
    std::shared_ptr<const FCoverPicture> Cover;
    /// Set when some of `Quads` show prompt glyphs.
    std::shared_ptr<const FVramMirror> GlyphMirror;
    std::shared_ptr<const FFieldStaticScene> Scenery;
    std::shared_ptr<const FVramMirror> Mirror;

private:
    void AddQuadPasses(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area, size_t first,
                       size_t end) const;
};

/// The earlier pictures that a frame's copies write into VRAM, by the capture serial that names them.
using FFieldFramePictures = std::map<u32, std::shared_ptr<const FCoverPicture>>;

/// Writes the pictures that `copies` name into the VRAM texture of `mirror`, as the next picture that samples it
/// draws. A copy whose picture is not there writes black.
void WriteFieldScreensIntoVram(const std::shared_ptr<FVramMirror>& mirror, std::span<const VramArea> copies,
                               const FFieldFramePictures& framePictures);

class FFieldScreen {
public:
    /// Without `texturePacks` no texture is replaced; without `glyphSource` prompts show the console's buttons.
    FFieldScreen(FTexturePacks* texturePacks, int maxTextureSize, const PromptGlyphSource* glyphSource = nullptr);
    ~FFieldScreen();

    /// After each core frame while the field runs. `programStarted` drops all that belonged to another program,
    /// and keeps `lastPicture`, the one shown before, for the field to fade from.
    void AfterCoreFrame(const Kernel& kernel, const FieldProgram& field, bool programStarted,
                        FScreenPicturePtr lastPicture);

    /// Null until the field has drawn a frame.
    FScreenPicturePtr MakePicture(const Kernel& kernel, const FieldProgram& field, float fraction);

private:
    /// Holds the picture of the frame before the newest one, which the newest one's capture serial names.
    void BeginFieldPicture(const Kernel& kernel, const FieldProgram& field, u32 captureSerial);
    /// Fills `picture` from `record`, blended with `previous` when it is given. True when the draw list was.
    bool PrepareFieldPicture(const FieldSettings& settings, FFieldScreenPicture& picture, const MapScenery& scenery,
                             const Vram& vram, const FieldFrameRecord& record, const FieldFrameRecord* previous,
                             float fraction, const std::vector<s32>* matches);
    void AddPromptGlyphs(FFieldScreenPicture& picture, const FieldFrameRecord& record);
    void FollowFieldMovie(const Kernel& kernel, const FieldProgram& field);
    void ListGearTextures(const FieldProgram& field);

    FTexturePacks* TexturePacks;
    int MaxTextureSize;
    std::shared_ptr<FVramMirror> Mirror;

    const PromptGlyphSource* GlyphSource;
    PromptGlyphBank Glyphs;
    std::shared_ptr<FVramMirror> GlyphMirror;

    std::shared_ptr<const FFieldStaticScene> Scenery;
    s32 SceneryId = -1;                          ///< The map load that `Scenery` was built for.
    Sha1Digest SceneryHash{};                    ///< Of the scenery that `Scenery` was built from.
    std::vector<SceneryModelItem> SceneryModels; ///< The model items that `Scenery` was built with.
    std::vector<s32> QuadMatches;
    KeyIndex QuadKeys;

    FMovieFrameState Movie;
    std::shared_ptr<const FMovieFrameTextures> ShownMovie;
    bool bMovieFillsScreen = false;

    /// The field as it looked when the newest capture was asked for.
    std::shared_ptr<const FCoverPicture> PreviousPicture;
    /// The picture inside `PreviousPicture`, when the field drew it.
    std::shared_ptr<FFieldScreenPicture> CapturedPicture;
    /// The capture serial of the newest frame seen, which names the pictures that frames ask for again. Empty
    /// until the program's first frame, whatever serial that has.
    std::optional<u32> PictureFrame;
    /// What the program before showed last.
    FScreenPicturePtr StartCover;
    FFieldFramePictures FramePictures;
    /// The newest frame's copies as they were last written.
    std::vector<VramArea> ScreenCopies;

    FPicturePool<FFieldScreenPicture> Pictures;
    TexelClassCache Texels;
    FTexelKinds TexelKinds;
    /// The keyed pictures of the field's gears, by which texture packs know them wherever they lie in VRAM.
    std::vector<RegionTextureRef> GearTextures;
};

} // namespace corvath
