// Screen quads of our own over another picture.
#pragma once

#include "Rendering/ScreenPicture.h"
#include "Rendering/VramMirror.h"
#include "graphics/screen/ScreenQuad.h"

namespace corvath {

/// The quads lie in the game's 320 x 224 screen, whatever the size of the picture under them.
struct FOverlayPicture : FScreenPicture {
    void Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const override;
    platform::Size GetSize() const override { return Inner ? Inner->GetSize() : kGameScreenSize; }

    /// Where in the target the quads' screen lies, and its size in their units.
    virtual std::pair<platform::Rect, platform::Size> PlaceQuads(const FScreenPictureTarget& area) const;

    FScreenPicturePtr Inner; ///< May be null.
    std::vector<ScreenQuad> Quads;
    std::shared_ptr<const FVramMirror> Mirror;
    std::shared_ptr<const FVramMirror> GlyphMirror; ///< For the quads that show prompt glyphs, if any do.
};

/// What every overlay needs to make its pictures: their pool, and the mirror of the overlay's own `Vram`.
template <class Picture = FOverlayPicture>
class FOverlayPictures {
public:
    /// `draw` replaces a list of quads with the overlay's, which sample `vram`. When there are none the answer is
    /// `inner` itself.
    template <class Draw>
    FScreenPicturePtr Wrap(FScreenPicturePtr inner, const Vram& vram, Draw draw,
                           std::shared_ptr<const FVramMirror> glyphMirror = nullptr)
    {
        const std::shared_ptr<Picture> picture = pictures_.Acquire();
        picture->Inner = nullptr;
        draw(picture->Quads);
        if (picture->Quads.empty())
            return inner;
        mirror_->FollowVram(vram);
        picture->Inner = std::move(inner);
        picture->Mirror = mirror_;
        picture->GlyphMirror = std::move(glyphMirror);
        return picture;
    }

private:
    std::shared_ptr<FVramMirror> mirror_ = std::make_shared<FVramMirror>();
    FPicturePool<Picture> pictures_;
};

} // namespace corvath
