// The message log, while it is open, and its pictures.
#pragma once

#include "Screens/OverlayPicture.h"
#include "graphics/glyphs/PromptGlyphBank.h"
#include "kernel/overlays/MessageLogOverlay.h"

namespace corvath {

class FMessageLogView {
public:
    FMessageLogView();

    /// Without a `glyphSource` the messages show the console's buttons.
    FScreenPicturePtr Wrap(const PromptGlyphSource* glyphSource, FScreenPicturePtr picture);

    /// Empty while the log is closed.
    std::optional<MessageLogOverlay> Overlay;

private:
    PromptGlyphBank glyphs_;
    std::shared_ptr<FVramMirror> glyphMirror_ = std::make_shared<FVramMirror>();
    std::vector<TextGlyphRequest> marks_;
    FOverlayPictures<> pictures_;
};

} // namespace corvath
