// A message window drawn the console's way: glyphs go into a texture as they are typed, two lines to a band of 13
// rows, and `MessageWindow::emitPrimitives` cuts each visible line from it.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

class GlyphRunLayout;
class MessageFont;
class MessageWindow;
struct TextGlyphRequest;
struct VramImage;

/// From the top of one line on the screen to the top of the next.
constexpr s32 kMessageLinePitch = 14;

struct TextPlacement {
    /// The texture's corner in VRAM.
    s16 textureX = 0;
    s16 textureY = 0;
    /// The first line's corner.
    s16 screenX = 0;
    s16 screenY = 0;
    /// The CLUT words that show plane 0 and plane 1.
    std::array<u16, 2> cluts{};
};

/// Button marks are requested when there are both a layout and requests.
struct TextLayoutContext {
    GlyphRunLayout* layout = nullptr;
    const MessageFont* font = nullptr;
    std::vector<TextGlyphRequest>* requests = nullptr;
};

/// Draws the last tick's glyphs into `strip`, a band that the caller keeps between calls, and appends the uploads
/// that bring the texture up to date.
void renderWindowTextPixels(std::vector<u16>& strip, const MessageFont* font, const MessageWindow& window, s16 textureX,
                            s16 textureY, std::vector<VramImage>& uploads);

} // namespace corvath
