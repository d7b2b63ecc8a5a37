// The arena's picture: its 3-D scene drawn with the field scene's passes and its screen quads over it, in one of
// three ways: plainly; blurred, the scene and its quads drawn aside and carried into the target by screen-blur
// passes; or with trails, the scene drawn over a fading copy of the pictures before it, once per arena frame.
#pragma once

#include "Rendering/DrawList/ScreenDrawListData.h"
#include "Rendering/ScreenPicture.h"
#include "graphics/screen/ScreenQuad.h"

#include <functional>

namespace corvath {

class FVramMirror;
struct FFieldStaticScene;

/// The arena draws 218 lines.
inline constexpr platform::Size kSkirrowScreenSize{320, 218};

/// The two pictures the trails alternate between, kept from frame to frame by the producer and shared by its
/// pictures; only drawing touches them.
class FSkirrowTrails {
public:
    /// The texture that holds the newest trails picture: a step is drawn, and `drawScene` called with it, once for
    /// each new `frame`; a new `epoch`, or a target of another size or format, starts again from black.
    const platform::Texture& Advance(platform::Gpu& gpu, const platform::Texture& target, const platform::Rect& area,
                                     s32 epoch, s32 frame, const std::function<void(platform::Texture&)>& drawScene);

    std::array<std::shared_ptr<platform::Texture>, 2> Targets;
    s32 Current = 0;
    s32 Epoch = 0;
    s32 Frame = 0;
    bool bValid = false;
};

/// The trails' fading copy of `source` into `target` within `area`.
void AddSkirrowTrailsPass(platform::Gpu& gpu, const platform::Texture& source, platform::Texture& target,
                          const platform::Rect& area);

class FSkirrowPicture final : public FScreenPicture {
public:
    void Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const override;
    platform::Size GetSize() const override { return kSkirrowScreenSize; }

    /// In runs of one texture source each: the prompt glyphs' (source 1) or the arena's.
    void DrawQuads(platform::Gpu& gpu, const std::vector<ScreenQuad>& quads, s32 canvasWidth, platform::Texture& target,
                   const FScreenPictureTarget& area) const;

    FScreenDrawListData Scene;
    std::vector<ScreenQuad> Quads;
    s32 QuadsWidth = kSkirrowScreenSize.width;
    FScreenDrawListData BlurredScene;
    std::vector<ScreenQuad> BlurredQuads;
    s32 BlurredQuadsWidth = kSkirrowScreenSize.width;
    s32 BlurPasses = 0;
    bool bTrails = false;
    s32 TrailsFrame = 0;
    s32 TrailsEpoch = 0;
    std::shared_ptr<FSkirrowTrails> Trails;
    std::shared_ptr<const FFieldStaticScene> Scenery;
    std::shared_ptr<const FVramMirror> VramMirror;
    std::shared_ptr<const FVramMirror> GlyphVramMirror;
};

} // namespace corvath
