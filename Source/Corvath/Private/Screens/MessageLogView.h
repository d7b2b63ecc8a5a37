// The message log, while it is open, and its pictures.
#pragma once

#include "Screens/OverlayPicture.h"
#include "graphics/glyphs/PromptGlyphBank.h"
#include "kernel/overlays/MessageLogOverlay.h"

namespace corvath {

class FMessageLogView {
public:
    FMessageLogView();

    /// Without a `glyphSource` the messages show the console's buttons. The overlay is the screen's, and null
    /// while the log is closed.
    FScreenPicturePtr Wrap(const PromptGlyphSource* glyphSource, MessageLogOverlay* overlay, FScreenPicturePtr picture);

private:
    PromptGlyphBank glyphs_;
    std::shared_ptr<FVramMirror> glyphMirror_ = std::make_shared<FVramMirror>();
    std::vector<TextGlyphRequest> marks_;
    FOverlayPictures<> pictures_;
};

} // namespace corvath
