// The producer of the arena's pictures: after each core frame it follows the arena's VRAM and matches the newest
// frame record with the one before it; for each frame of the application it fills a picture with the newest frame
// blended towards the previous one, its screen primitives as quads, and the blurred frame or the trails it asks for.
#pragma once

#include "Rendering/Arena/SkirrowPicture.h"
#include "Rendering/DrawList/KeptTexels.h"
#include "Rendering/WorldMap/RenderFrameDrawList.h"
#include "graphics/glyphs/PromptGlyphBank.h"
#include "graphics/primitives/PrimitiveQuadConverter.h"

namespace corvath {

class FTexturePacks;
class FVramMirror;
class SkirrowProgram;
class Vram;
struct FieldSettings;
struct SkirrowFrameRecord;

/// What the producer reads of the arena program.
struct FSkirrowProgramView {
    /// None before the first picture.
    const SkirrowFrameRecord* Current = nullptr;
    const SkirrowFrameRecord* Previous = nullptr;
    /// The previous record was built for the arena frame just before the current one.
    bool bPreviousValid = false;
    bool bBlur = false;
    const SkirrowFrameRecord* Blurred = nullptr;
    const corvath::Vram* Vram = nullptr;
};

/// The running arena's records and VRAM.
FSkirrowProgramView ViewOfSkirrow(const SkirrowProgram& program);

class FSkirrowScreen {
public:
    /// Without `texturePacks` no texture is replaced; without `glyphSource` prompts show the console's buttons.
    FSkirrowScreen(FTexturePacks* texturePacks, int maxTextureSize, const PromptGlyphSource* glyphSource = nullptr);
    ~FSkirrowScreen();

    void AfterCoreFrame(const FieldSettings& settings, const FSkirrowProgramView& arena, bool bProgramStarted);
    /// Null while the arena has no frame record.
    FScreenPicturePtr MakePicture(const FieldSettings& settings, const FSkirrowProgramView& arena, float fraction);

    s32 TrailsEpochForTest() const { return TrailsEpoch; }

private:
    void AddScene(FScreenDrawListData& scene, std::vector<PolygonRecord>& records, const FieldSettings& settings,
                  const SkirrowFrameRecord& frame, const InterpolatedFrame* blend);
    void AddQuads(std::vector<ScreenQuad>& quads, const SkirrowFrameRecord& frame, const SkirrowFrameRecord* previous,
                  float fraction, std::shared_ptr<const FVramMirror>& glyphMirror);

    FTexturePacks* TexturePacks;
    int MaxTextureSize;
    std::vector<s32> Matches;
    KeyIndex Keys;
    bool bInterpolate = false;
    InterpolatedFrame Interp;
    GpuPrimitiveList Primitives, PreviousPrimitives, BlurredPrimitives;
    PrimitiveQuadConverter Converter;
    std::shared_ptr<FVramMirror> Mirror;
    const PromptGlyphSource* GlyphSource;
    PromptGlyphBank Glyphs;
    std::shared_ptr<FVramMirror> GlyphMirror;
    std::shared_ptr<const FFieldStaticScene> StaticScene;
    FPicturePool<FSkirrowPicture> Pictures;
    std::shared_ptr<FSkirrowTrails> Trails;
    s32 TrailsEpoch = 0;
    bool bTrailsOn = false;
    std::vector<PolygonRecord> Records, BlurredRecords;
    FTexelKinds TexelKinds;
};

} // namespace corvath
